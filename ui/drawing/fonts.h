#pragma once
// The editor is laid out in pixels for an 8-point "MS Sans Serif"; where that
// font does not exist the closest sans fonts stand in at the same pixel heights.
#include <QFont>

namespace ui {

QFont uiFont(int pixelSize, bool bold = false);

} // namespace ui
