#include "appstyle.h"

#include "lazyicon.h"
#include <QPointer>
#include <QProxyStyle>

namespace ui {

namespace {

// A menu bar makes its overflow button (shown only when the menus do not fit)
// as it is made, and the button asks for its picture at once. Reading that
// picture would make Qt load every installed image plugin before the window is
// shown; the window's menus always fit.
class AppStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override
    {
        if (option || (icon != SP_ToolBarHorizontalExtensionButton &&
                       icon != SP_ToolBarVerticalExtensionButton))
            return QProxyStyle::standardIcon(icon, option, widget);
        return lazyIcon([base = QPointer<QStyle>(baseStyle()), icon] {
            return base ? base->standardIcon(icon) : QIcon();
        });
    }
};

} // namespace

QStyle* newAppStyle() { return new AppStyle; }

} // namespace ui
