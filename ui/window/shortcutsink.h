#pragma once
#include <QObject>

class QAction;
class QWidget;

namespace ui {

// Takes an action's shortcut away from every widget of one window before any of
// them sees it, so that the keys do nothing there, also in a text field that
// would otherwise act on them (Ctrl+K deletes to the end of a line).
class ShortcutSink : public QObject {
public:
    ShortcutSink(QWidget* window, const QAction* action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QWidget* m_window;
    const QAction* m_action;
};

} // namespace ui
