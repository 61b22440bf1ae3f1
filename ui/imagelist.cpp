#include "imagelist.h"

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

} // namespace

// Built through QIcon, which also takes the "@2x" file beside each picture
// where the display's scale asks for it (QPixmap alone would not).
QPixmap pixmap(int index) { return QIcon(path(index)).pixmap(QSize(16, 16)); }

QIcon icon(int normal, int disabled)
{
    QIcon result;
    result.addFile(path(normal), QSize(), QIcon::Normal);
    result.addFile(path(disabled), QSize(), QIcon::Disabled);
    return result;
}

QIcon windowIcon()
{
    registerPictures();
    return QIcon(QStringLiteral(":/icons/vandrel32.png"));
}

} // namespace ui::ImageList
