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

QPixmap pixmap(int index)
{
    registerPictures();
    return QPixmap(QStringLiteral(":/icons/list/%1.png").arg(index, 2, 10, QLatin1Char('0')));
}

QIcon icon(int normal, int disabled)
{
    QIcon result;
    result.addPixmap(pixmap(normal), QIcon::Normal);
    result.addPixmap(pixmap(disabled), QIcon::Disabled);
    return result;
}

QIcon windowIcon()
{
    registerPictures();
    return QIcon(QStringLiteral(":/icons/vandrel32.png"));
}

} // namespace ui::ImageList
