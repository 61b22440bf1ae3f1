#pragma once
// The keys of the document's history inside the window's text fields. A text
// field keeps Ctrl+Z and Ctrl+Shift+Z / Ctrl+Y for its own typing while that
// typing is not yet a step of the document; otherwise they go to the window's
// Undo and Redo. Enter in a text field ends its edit, as leaving it does.
#include <QObject>
#include <functional>

class QLineEdit;

namespace ui {

class EditKeys : public QObject {
public:
    explicit EditKeys(QWidget* window);

    // True when the field's own undo (redo) should take the key.
    std::function<bool(QLineEdit*)> fieldUndoes;
    std::function<bool(QLineEdit*)> fieldRedoes;
    // Makes the typing so far a step of the document.
    std::function<void()> endEdit;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
};

} // namespace ui
