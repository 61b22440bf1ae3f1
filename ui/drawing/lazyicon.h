#pragma once
// An icon whose pictures are read when it is first drawn or asked about, not
// when it is made.
#include <QIcon>
#include <functional>

namespace ui {

// `make` builds the icon as it would be built at once; it runs on first use.
QIcon lazyIcon(std::function<QIcon()> make);

} // namespace ui
