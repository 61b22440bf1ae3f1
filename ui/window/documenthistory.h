#pragma once
// The document's history: every change of the user's is one step holding the
// profile, as a save would write it, before and after. Undo and redo put a
// profile back through `show`, the road a read takes: the profile's bytes
// become the document and every control, the portrait and the game check show
// them, with none of the user's handlers run. The modified state follows the
// steps: back at the step last read or saved, the document is unmodified.
// Typing in a text field of the window is a step once its edit ends: Enter,
// leaving the field, or a command of the history.
#include "impbuf.h"
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QAction;
class QLineEdit;
class QUndoStack;
class QUndoView;
class QWidget;

namespace imp {
struct RecoveryRecord;
}

namespace ui {

class EditKeys;

class DocumentHistory : public QObject {
public:
    // The history of the document in `window`; it enables `undo` and `redo`
    // and names the steps they take.
    DocumentHistory(QWidget* window, QAction* undo, QAction* redo);
    ~DocumentHistory() override;

    // The profile as a save would write it now; none while a field holds no
    // storable value. Set before the first change.
    std::function<std::optional<imp::ImpBuf>()> current;
    // Puts a profile on screen as a read does; may throw imp::Failure.
    std::function<void(const imp::ImpBuf&)> show;
    // The document is modified or not.
    std::function<void(bool)> setModified;

    // A change of the user's was reported: one step for all the changes of one
    // action, once it is over.
    void reportChange();
    // Records the changes since the last step as one, unless they are still
    // being typed into a field and `evenWhileTyping` is false.
    void commitEdit(bool evenWhileTyping);
    // A change made outside any control: runs `change` and records it as one
    // step named `label`, the document then modified. Typing not yet a step
    // becomes one of its own first; a change that leaves the profile as it
    // was records nothing.
    void applyUserEdit(const QString& label, const std::function<void()>& change);
    // Runs `change`, which puts a profile on screen, as no step of its own.
    void showUnrecorded(const std::function<void()>& change);

    void undo();
    void redo();
    // The list of steps, a tool window beside the main one.
    void showView();

    // Forgets every step (after New, Open, a drop).
    void startOver();
    // The profile on screen is the one read or saved (`fallback`, the
    // document's bytes, while a field holds no storable value): the step the
    // history stands at is the unmodified one.
    void markClean(const imp::ImpBuf& fallback);
    // No step is the saved one: undo never makes the document unmodified.
    void forgetClean();

    // The steps, the profile on screen and the typing not yet a step, as a
    // recovery record keeps them.
    void fillRecord(imp::RecoveryRecord& record) const;
    // Makes the steps of `record` the history and shows its profile; the step
    // it marks unmodified stays so only while `fileUnchanged`.
    void restoreRecord(const imp::RecoveryRecord& record, bool fileUnchanged);

    // The steps, made on first need.
    QUndoStack* stack();
    bool hasStack() const { return m_stack != nullptr; }
    QUndoView* view() const { return m_view; }

    // Stops following the window's keys and focus and drops the steps, while
    // the window is still whole.
    void end();

private:
    void watchEditKeys();
    QLineEdit* typingField() const;
    void restore(const imp::ImpBuf& image);
    void push(const QString& label, const imp::ImpBuf& before, const imp::ImpBuf& after);
    void updateActions();

    QWidget* m_window;
    QAction* m_undo;
    QAction* m_redo;
    EditKeys* m_editKeys = nullptr;
    QUndoStack* m_stack = nullptr;
    QUndoView* m_view = nullptr;
    std::optional<imp::ImpBuf> m_committed; // the profile as the last step left it
    bool m_restoring = false;
    bool m_applying = false;
    bool m_commitQueued = false;
    bool m_reported = false; // a change was reported since the last step
    bool m_ended = false;
};

} // namespace ui
