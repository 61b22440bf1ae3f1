#pragma once
// One instance of a proxy style for every widget that takes it, made on first
// use and owned by the application: widgets do not own the styles set on them.
#include <QApplication>
#include <QPointer>
#include <QStyle>

namespace ui {

template <typename Style> QStyle* sharedStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new Style;
        style->setParent(qApp);
    }
    return style;
}

} // namespace ui
