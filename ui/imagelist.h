#pragma once
// The 20 small pictures shared by the actions, the tool bar, the status pane and
// the voice button, and the window icon.
#include <QIcon>
#include <QPixmap>

namespace ui::ImageList {

QPixmap pixmap(int index);
// An icon showing `normal`, and `disabled` while its control is disabled.
QIcon icon(int normal, int disabled);
QIcon windowIcon();

} // namespace ui::ImageList
