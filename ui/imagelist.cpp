#include "imagelist.h"

#include "lazyicon.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QString>

// The pictures live in the ui library's resources; a static library's
// resources must be registered by hand before the first use.
static void registerPictures()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    (void)registered;
}

namespace ui::ImageList {

namespace {

QString path(int index)
{
    registerPictures();
    return QStringLiteral(":/icons/list/%1.png").arg(index, 2, 10, QLatin1Char('0'));
}

// Read as the PNG it is. Left to find the format itself, Qt first loads every
// installed image plugin to ask each whether it reads PNG; the window icon is
// read before the window is shown, so that would delay the window.
QPixmap readPng(const QString& file)
{
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace

// Built through QIcon, which also takes the "@2x" file beside each picture
// where the display's scale asks for it (QPixmap alone would not).
QPixmap pixmap(int index) { return QIcon(path(index)).pixmap(QSize(16, 16)); }

// Read when first drawn: the grey pictures of enabled commands and those of
// the hidden service menu are never drawn, and none is drawn before the
// window is on screen.
QIcon icon(int normal, int disabled)
{
    return lazyIcon([normal, disabled] {
        QIcon icon;
        icon.addFile(path(normal), QSize(), QIcon::Normal);
        icon.addFile(path(disabled), QSize(), QIcon::Disabled);
        return icon;
    });
}

QIcon windowIcon()
{
    registerPictures();
    QIcon icon;
    icon.addPixmap(readPng(QStringLiteral(":/icons/vandrel32.png")));
    // The "@2x" picture, as QIcon would take it from the file name on a display
    // whose scale is above 1.
    if (qApp->devicePixelRatio() > 1.0)
        icon.addPixmap(readPng(QStringLiteral(":/icons/vandrel32@2x.png")));
    return icon;
}

} // namespace ui::ImageList
