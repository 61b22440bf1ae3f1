/*
 * Swallows one action's current key combination within one window: accepting the override keeps Qt
 * from running a shortcut, and the key press that follows is filtered out too.
 */
#include "shortcutsink.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

namespace ui {

ShortcutSink::ShortcutSink(QWidget* window, const QAction* action)
    : QObject(window), m_window(window), m_action(action)
{
}

bool ShortcutSink::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != m_window)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Read at each event, so a changed shortcut counts at once.
    if (QKeySequence(key->keyCombination()) != m_action->shortcut())
        return false;
    event->accept(); // an override: no shortcut runs either
    return true;
}

} // namespace ui
