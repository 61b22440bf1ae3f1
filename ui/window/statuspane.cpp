#include "statuspane.h"

#include "imagelist.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace ui {

namespace {
constexpr int ImageLeft = 2;
constexpr int ImageSize = 16;
} // namespace

StatusPane::StatusPane(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Status"));
    m_caption = new QLabel(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(ImageLeft + ImageSize + 4, 1, 2, 1);
    layout->addWidget(m_caption);
}

void StatusPane::setCaption(const QString& caption) { m_caption->setText(caption); }

QString StatusPane::caption() const { return m_caption->text(); }

void StatusPane::showCaption(const QString& caption)
{
    setCaption(m_actionNote.isEmpty() ? caption
               : caption.isEmpty()    ? m_actionNote
                                      : caption + QStringLiteral("  ") + m_actionNote);
}

void StatusPane::addNote(const QString& note)
{
    // Shown now, and kept through the captions the same action still sets.
    const QString shown = caption();
    setCaption(shown.isEmpty() ? note : shown + QStringLiteral("  ") + note);
    m_actionNote = m_actionNote.isEmpty() ? note : m_actionNote + QStringLiteral("  ") + note;
    QMetaObject::invokeMethod(
        this, [this] { m_actionNote.clear(); }, Qt::QueuedConnection);
}

void StatusPane::paintEvent(QPaintEvent* /*event*/)
{
    // Painted here rather than by a label: a disabled label would grey the
    // grey image once more.
    QPainter painter(this);
    painter.drawPixmap(
        ImageLeft, (height() - ImageSize) / 2,
        ImageList::pixmap(isEnabled() ? ImageList::ModifiedPicture : ImageList::UnmodifiedPicture));
}

} // namespace ui
