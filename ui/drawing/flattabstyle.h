#pragma once
// The page tabs' look: each tab is its caption alone, 22 pixels high with 8
// pixels of room either side, the chosen tab's caption bold, and no focus
// frame, also when the tabs are reached with the Tab key.
class QStyle;

namespace ui {

QStyle* flatTabStyle();

} // namespace ui
