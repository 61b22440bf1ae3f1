/*
 * Wraps decoded pixels as a Qt image without copying them, then returns an image that owns its
 * pixels, shifted by the picture's offsets if it has any.
 */
#include "gameimage.h"

#include "stiimage.h"
#include <QPainter>
#include <algorithm>

namespace ui {

QImage toImage(const imp::RgbaImage& picture)
{
    // Borrows the bytes of `picture`, so this image must not leave the function.
    const QImage pixels(reinterpret_cast<const uchar*>(picture.pixels.constData()), picture.width,
                        picture.height, picture.width * 4, QImage::Format_RGBA8888);
    if (picture.xOffset == 0 && picture.yOffset == 0)
        return pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied); // a deep copy
    // Offset -3 with width 10 gives 7 columns; a picture wholly outside still gives 1, since a
    // zero side would make a null image.
    const int width = std::max(1, picture.xOffset + picture.width);
    const int height = std::max(1, picture.yOffset + picture.height);
    QImage placed(width, height, QImage::Format_ARGB32_Premultiplied);
    placed.fill(Qt::transparent);
    QPainter painter(&placed);
    painter.drawImage(picture.xOffset, picture.yOffset, pixels);
    return placed;
}

} // namespace ui
