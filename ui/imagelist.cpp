#include "imagelist.h"

#include <QString>

namespace ui::ImageList {

QPixmap pixmap(int index)
{
    return QPixmap(QStringLiteral(":/icons/list/%1.png").arg(index, 2, 10, QLatin1Char('0')));
}

QIcon icon(int normal, int disabled)
{
    QIcon result;
    result.addPixmap(pixmap(normal), QIcon::Normal);
    result.addPixmap(pixmap(disabled), QIcon::Disabled);
    return result;
}

QIcon windowIcon() { return QIcon(QStringLiteral(":/icons/vandrel32.png")); }

} // namespace ui::ImageList
