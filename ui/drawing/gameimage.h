#pragma once
// The game's pictures, decoded by the core, as Qt images.
#include <QImage>

namespace imp {
struct RgbaImage;
}

namespace ui {

// The picture placed at its offsets from the top-left corner, transparent
// where the game's image is: the part at negative offsets is cut off.
QImage toImage(const imp::RgbaImage& picture);

} // namespace ui
