#include "aboutbox.h"

#include "imagelist.h"

#include "fonts.h"

#include <QDesktopServices>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QUrl>

namespace {

// Every text but the author caption ends at this distance from the left edge.
constexpr int RightEdge = 176;

const char* const AuthorName = "VR";
const char* const WebAddress = "vandrel.example";

// A label sized to its text, with its left edge at `left` and its top at `top`.
QLabel* addLabel(QWidget* parent, const char* objectName, const QString& text, const QFont& font,
                 int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->adjustSize();
    label->move(left, top);
    return label;
}

// A label sized to its text whose right edge stands at RightEdge.
QLabel* addRightLabel(QWidget* parent, const char* objectName, const QString& text,
                      const QFont& font, int top)
{
    QLabel* label = addLabel(parent, objectName, text, font, 0, top);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->move(RightEdge - label->width(), top);
    return label;
}

QFont productFont()
{
    // "Arial Black" where it exists; otherwise a heavy narrow sans of the same
    // height, which keeps the name clear of the icon on its left.
    QFont font;
    font.setFamilies({QStringLiteral("Arial Black"), QStringLiteral("Liberation Sans Narrow"),
                      QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(37);
    font.setWeight(QFont::Black);
    return font;
}

} // namespace

TForm2::TForm2(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("О программе"));
    setModal(true);
    setFont(ui::uiFont(11));
    setFixedSize(190, 160);
    setSizeGripEnabled(false);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture"));
    picture->setGeometry(16, 13, 32, 32);
    const QPixmap icon = ui::ImageList::windowIcon().pixmap(32, 32);
    if (!icon.isNull()) {
        picture->setPixmap(icon);
        picture->resize(icon.size());
    }

    addRightLabel(this, "ProductName", QStringLiteral("Vandrel"), productFont(), 0);

    addRightLabel(this, "Version", QStringLiteral("v. 0.6.12.01"), font(), 50);
    addRightLabel(this, "Description", QStringLiteral("Редактор файлов IMP.dat"), ui::uiFont(13),
                  78);
    addLabel(this, "AuthorCaption", QStringLiteral("Автор:"), font(), 121, 118);
    addRightLabel(this, "AuthorName", QString::fromLatin1(AuthorName), ui::uiFont(11, true), 118);

    QFont linkFont = font();
    linkFont.setUnderline(true);
    webLink_ = addRightLabel(this, "WebLink", webAddress(), linkFont, 139);
    QPalette linkPalette = webLink_->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        linkPalette.setColor(group, QPalette::WindowText, QColor(0, 0, 0x80));
    webLink_->setPalette(linkPalette);
    webLink_->setCursor(Qt::PointingHandCursor);
    webLink_->installEventFilter(this);
}

QString TForm2::webAddress() { return QString::fromLatin1(WebAddress); }

void TForm2::FormActivate()
{
    if (!mainWindow_)
        return;
    const QRect main = mainWindow_->frameGeometry();
    const QRect box = frameGeometry();
    const int left = mainWindow_->x() + (main.width() - box.width()) / 2;
    const int top = mainWindow_->y() + (main.height() - box.height()) / 2 - 100;
    move(left, top);
}

bool TForm2::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(e);
}

void TForm2::keyPressEvent(QKeyEvent* e)
{
    // The box has no buttons, and Escape does not close it; only the close
    // button and the system menu (Alt+F4) do.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TForm2::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == webLink_ && e->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(e);
        if (mouse->button() == Qt::LeftButton &&
            webLink_->rect().contains(mouse->position().toPoint())) {
            WebLinkClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TForm2::WebLinkClick()
{
    // The link's text is the address; a failure to open it is not reported.
    QDesktopServices::openUrl(QUrl::fromUserInput(webLink_->text()));
}
