#pragma once
// The application's style: the desktop's own, with the pictures Qt asks of it
// for controls that are made but seldom shown read when first drawn.
class QStyle;

namespace ui {

// Owned by the application once set with QApplication::setStyle.
QStyle* newAppStyle();

} // namespace ui
