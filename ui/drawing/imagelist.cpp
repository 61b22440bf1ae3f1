#include "imagelist.h"

#include "lazyicon.h"

#include <QGuiApplication>
#include <QImage>
#include <QResource>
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

// The window icon is read before the window is shown, so it is kept as raw
// pixels (bytes R, G, B, A, row by row): a PNG there would bring in Qt's
// image-plugin scan and the PNG decoder, about a millisecond.
QPixmap rawPicture(const QString& file, int side, qreal scale)
{
    const QByteArray pixels = QResource(file).uncompressedData();
    if (pixels.size() != qsizetype(side) * side * 4)
        return QPixmap();
    QPixmap picture = QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(pixels.constData()),
                                                side, side, side * 4, QImage::Format_RGBA8888)
                                             .copy());
    picture.setDevicePixelRatio(scale);
    return picture;
}

} // namespace

// Built through QIcon, which also takes the "@2x" file beside each picture
// where the display's scale asks for it (QPixmap alone would not).
QPixmap pixmap(Picture index) { return QIcon(path(index)).pixmap(QSize(16, 16)); }

// Read when first drawn: the grey pictures of enabled commands and those of
// the hidden service menu are never drawn, and none is drawn before the
// window is on screen.
QIcon icon(Picture normal, Picture disabled)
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
    icon.addPixmap(rawPicture(QStringLiteral(":/icons/vandrel32.rgba"), 32, 1.0));
    // The "@2x" picture, as QIcon would take "vandrel32@2x.png" beside the PNG
    // on a display whose scale is above 1.
    if (qApp->devicePixelRatio() > 1.0)
        icon.addPixmap(rawPicture(QStringLiteral(":/icons/vandrel32@2x.rgba"), 64, 2.0));
    return icon;
}

} // namespace ui::ImageList
