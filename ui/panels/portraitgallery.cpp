/*
 * Builds eight picture buttons from a face source and reports the number of the one chosen. The
 * constructor stores them in m_pictures in order, so portrait n is at index n - 1. A click emits
 * chosen and then accepts the dialog. keyPressEvent finds the focused button in the same list, and
 * its Enter branch calls click(), so that route also ends in the click handler.
 */
#include "portraitgallery.h"

#include "facesource.h"
#include "fieldtable.h"
#include "utf8.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPixmap>
#include <QPushButton>

namespace ui {

namespace {

// The part of a portrait shown, cut from its top left corner without scaling; the button adds 8
// pixels each way, making it 114 by 130.
constexpr int PictureWidth = 106;
constexpr int PictureHeight = 122;

} // namespace

PortraitGallery::PortraitGallery(QWidget* parent, FaceSource& faces, bool female, int current,
                                 const std::function<void(const QString&)>& note)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PortraitGallery"));
    setWindowTitle(female ? u8("Портреты: женщина") : u8("Портреты: мужчина"));
    auto* row = new QHBoxLayout(this);
    for (int number = 1; number <= 8; ++number) {
        const FaceSource::Picture picture = faces.portrait(female, number);
        if (note && !picture.note.isEmpty())
            note(picture.note);
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("Portrait%1").arg(number));
        button->setFixedSize(PictureWidth + 8, PictureHeight + 8);
        button->setIconSize(QSize(PictureWidth, PictureHeight));
        if (!picture.image.isNull())
            button->setIcon(
                QPixmap::fromImage(picture.image.copy(0, 0, PictureWidth, PictureHeight)));
        // Keeps the dialog from making a picture its default button, so Enter is left to
        // keyPressEvent.
        button->setAutoDefault(false);
        const QString whose = picture.image.isNull() ? u8("нет картинки")
                              : picture.fromGame     ? u8("из игры")
                                                     : u8("рисунок редактора");
        button->setAccessibleName(imp::fieldCaption(imp::FieldId::Portrait) +
                                  QStringLiteral(" %1 (%2)").arg(number).arg(whose));
        // The portrait chosen now is heard as such, and has the focus first.
        button->setAccessibleDescription(number == current ? whose + u8(", выбран сейчас") : whose);
        button->setToolTip(QStringLiteral("%1 (%2)").arg(number).arg(whose));
        connect(button, &QPushButton::clicked, this, [this, number] {
            Q_EMIT chosen(number);
            accept();
        });
        row->addWidget(button);
        m_pictures.append(button);
    }
    // An out-of-range number is clamped: 0 focuses index 0, and 12 focuses index 7.
    m_pictures.value(qBound(1, current, 8) - 1)->setFocus();
}

void PortraitGallery::keyPressEvent(QKeyEvent* event)
{
    // -1 when no picture has the focus: Right then goes to the first one, while Left and Enter do
    // nothing.
    const qsizetype at = m_pictures.indexOf(qobject_cast<QPushButton*>(focusWidget()));
    qsizetype to = -1;
    switch (event->key()) {
    case Qt::Key_Left:
        to = at - 1;
        break;
    case Qt::Key_Right:
        to = at + 1;
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = m_pictures.size() - 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (at >= 0) {
            m_pictures[at]->click();
            return;
        }
        break;
    default:
        QDialog::keyPressEvent(event);
        return;
    }
    // Movement stops at the ends instead of wrapping: Left from index 0 gives -1, which is
    // dropped.
    if (to >= 0 && to < m_pictures.size())
        m_pictures[to]->setFocus();
}

} // namespace ui
