#include "editkeys.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

namespace ui {

namespace {

enum class HistoryKey { None, Undo, Redo };

HistoryKey historyKey(const QKeyEvent& key)
{
    const QKeySequence pressed(key.keyCombination());
    if (pressed == QKeySequence(Qt::CTRL | Qt::Key_Z))
        return HistoryKey::Undo;
    if (pressed == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) ||
        pressed == QKeySequence(Qt::CTRL | Qt::Key_Y))
        return HistoryKey::Redo;
    return HistoryKey::None;
}

} // namespace

EditKeys::EditKeys(QWidget* window) : QObject(window), m_window(window) {}

bool EditKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field || field->window() != m_window || field->isReadOnly())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyPress &&
        (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        // After the field has taken the key (a number field limits its value).
        QMetaObject::invokeMethod(
            this, [this] { endEdit(); }, Qt::QueuedConnection);
        return false;
    }
    const HistoryKey which = historyKey(*key);
    if (which == HistoryKey::None)
        return false;
    if (which == HistoryKey::Undo ? fieldUndoes(field) : fieldRedoes(field))
        return false; // the field's own undo or redo
    if (event->type() == QEvent::ShortcutOverride) {
        // Not taken by the field: the window's shortcut runs, on the typing
        // made a step first.
        endEdit();
        event->ignore();
    }
    // A key press that no enabled shortcut took does not reach the field.
    return true;
}

} // namespace ui
