#include "documenthistory.h"

#include "changelabel.h"
#include "editkeys.h"
#include "failure.h"
#include "imagelist.h"
#include "profilestep.h"
#include "prompt.h"
#include "recoveryrecord.h"
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QUndoStack>
#include <QUndoView>

namespace ui {

DocumentHistory::DocumentHistory(QWidget* window, QAction* undo, QAction* redo)
    : QObject(window), m_window(window), m_undo(undo), m_redo(redo)
{
    setObjectName(QStringLiteral("DocumentHistory"));
    // Nothing to undo or redo until the first change.
    updateActions();
    watchEditKeys();
}

DocumentHistory::~DocumentHistory() = default;

void DocumentHistory::watchEditKeys()
{
    m_editKeys = new EditKeys(m_window);
    m_editKeys->fieldUndoes = [this](QLineEdit* field) {
        // Typing not yet a step: the field takes it back itself.
        if (!field->isUndoAvailable())
            return false;
        const std::optional<imp::ImpBuf> now = current();
        return m_committed && now && now->bytes != m_committed->bytes;
    };
    m_editKeys->fieldRedoes = [](QLineEdit* field) { return field->isRedoAvailable(); };
    m_editKeys->endEdit = [this] { commitEdit(true); };
    qApp->installEventFilter(m_editKeys);
    // Leaving a text field ends its edit; the field has limited its number by then.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        auto* field = qobject_cast<QLineEdit*>(old);
        if (field && field->window() == m_window)
            commitEdit(true);
    });
}

void DocumentHistory::end()
{
    m_ended = true;
    // No edit ends while the fields go: focus moves as they are destroyed.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    delete m_editKeys;
    m_editKeys = nullptr;
    delete m_view;
    m_view = nullptr;
    if (m_stack)
        disconnect(m_stack, nullptr, this, nullptr);
    delete m_stack;
    m_stack = nullptr;
}

QUndoStack* DocumentHistory::stack()
{
    if (m_stack)
        return m_stack;
    m_stack = new QUndoStack(this);
    m_stack->setObjectName(QStringLiteral("History"));
    // Back at the profile as read or saved, the document is unmodified.
    connect(m_stack, &QUndoStack::indexChanged, this, [this] { setModified(!m_stack->isClean()); });
    connect(m_stack, &QUndoStack::cleanChanged, this, [this](bool clean) { setModified(!clean); });
    connect(m_stack, &QUndoStack::indexChanged, this, &DocumentHistory::updateActions);
    updateActions();
    return m_stack;
}

void DocumentHistory::startOver()
{
    if (m_stack)
        m_stack->clear();
}

void DocumentHistory::markClean(const imp::ImpBuf& fallback)
{
    m_committed = current().value_or(fallback);
    m_reported = false;
    if (m_stack)
        m_stack->setClean();
}

void DocumentHistory::forgetClean() { stack()->resetClean(); }

QLineEdit* DocumentHistory::typingField() const
{
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return field && field->window() == m_window && !field->isReadOnly() ? field : nullptr;
}

void DocumentHistory::reportChange()
{
    m_reported = true;
    // A user's action runs several rules, each marking the document: one step
    // for all of them, once the action is over.
    if (m_commitQueued)
        return;
    m_commitQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_commitQueued = false;
            commitEdit(false);
        },
        Qt::QueuedConnection);
}

void DocumentHistory::commitEdit(bool evenWhileTyping)
{
    // Only a change the panels reported is a step: a keystroke whose rule
    // failed before it marked the document changes nothing yet.
    if (m_restoring || m_applying || m_ended || !m_committed || !m_reported)
        return;
    if (!evenWhileTyping && typingField())
        return; // the field's edit ends with Enter, leaving it, or Save
    const std::optional<imp::ImpBuf> now = current();
    if (!now)
        return;
    m_reported = false;
    if (now->bytes == m_committed->bytes)
        return;
    const imp::ImpBuf before = *m_committed;
    m_committed = now;
    push(imp::describeChange(before, *now), before, *now);
}

void DocumentHistory::push(const QString& label, const imp::ImpBuf& before,
                           const imp::ImpBuf& after)
{
    stack()->push(new ProfileStep(label, before, after,
                                  [this](const imp::ImpBuf& image) { restore(image); }));
}

void DocumentHistory::restore(const imp::ImpBuf& image)
{
    m_restoring = true;
    try {
        show(image);
    } catch (const imp::Failure& failure) {
        Prompt::report(m_window, failure.text());
    }
    m_restoring = false;
    m_committed = current().value_or(image);
    m_reported = false;
}

void DocumentHistory::showUnrecorded(const std::function<void()>& change)
{
    m_restoring = true;
    try {
        change();
    } catch (...) {
        m_restoring = false;
        throw;
    }
    m_restoring = false;
}

void DocumentHistory::applyUserEdit(const QString& label, const std::function<void()>& change)
{
    commitEdit(true);
    // Before any profile was read the document holds the default bytes.
    if (!m_committed)
        markClean(imp::ImpBuf());
    const imp::ImpBuf before = *m_committed;
    m_applying = true;
    try {
        change();
    } catch (...) {
        m_applying = false;
        m_reported = true;
        commitEdit(true); // what the change did before it failed stays undoable
        throw;
    }
    m_applying = false;
    const std::optional<imp::ImpBuf> now = current();
    if (!now || now->bytes == before.bytes)
        return;
    m_committed = now;
    m_reported = false;
    push(label, before, *now);
    setModified(true);
}

void DocumentHistory::undo()
{
    commitEdit(true);
    if (m_stack)
        m_stack->undo();
}

void DocumentHistory::redo()
{
    commitEdit(true);
    if (m_stack)
        m_stack->redo();
}

void DocumentHistory::showView()
{
    commitEdit(true);
    if (!m_view) {
        // A tool window of its own beside the main one; choosing a step
        // brings the document to it.
        m_view = new QUndoView(stack(), m_window);
        m_view->setObjectName(QStringLiteral("HistoryView"));
        m_view->setWindowFlags(Qt::Tool);
        m_view->setWindowTitle(QString::fromUtf8("История изменений"));
        m_view->setEmptyLabel(QString::fromUtf8("Как в файле"));
        m_view->setCleanIcon(ImageList::icon(ImageList::SavePicture, ImageList::SaveGrey));
        m_view->resize(260, m_window->height());
        m_view->move(m_window->frameGeometry().topRight() + QPoint(4, 0));
        // Undo and redo by their keys from the list too.
        m_view->addActions({m_undo, m_redo});
    }
    m_view->show();
    m_view->raise();
}

void DocumentHistory::updateActions()
{
    const bool canUndo = m_stack && m_stack->canUndo();
    const bool canRedo = m_stack && m_stack->canRedo();
    m_undo->setEnabled(canUndo);
    m_redo->setEnabled(canRedo);
    const QString undo = QString::fromUtf8("Отменить");
    const QString redo = QString::fromUtf8("Повторить");
    m_undo->setText(canUndo ? undo + QStringLiteral(": ") + m_stack->undoText() : undo);
    m_redo->setText(canRedo ? redo + QStringLiteral(": ") + m_stack->redoText() : redo);
}

void DocumentHistory::fillRecord(imp::RecoveryRecord& record) const
{
    record.cleanIndex = 0;
    if (m_stack) {
        for (int i = 0; i < m_stack->count(); ++i) {
            const auto* step = dynamic_cast<const ProfileStep*>(m_stack->command(i));
            if (!step)
                break;
            record.steps.append({step->text(), step->before(), step->after()});
        }
        record.index = qMin(m_stack->index(), int(record.steps.size()));
        record.cleanIndex = m_stack->cleanIndex();
    }
    const std::optional<imp::ImpBuf> now = current();
    record.profile = now.value_or(m_committed.value_or(imp::ImpBuf()));
    // Typing not yet a step is kept as one, so that undo takes it back.
    if (now && m_committed && now->bytes != m_committed->bytes) {
        record.steps.resize(record.index);
        if (record.cleanIndex > record.index)
            record.cleanIndex = -1;
        record.steps.append({imp::describeChange(*m_committed, *now), *m_committed, *now});
        record.index = int(record.steps.size());
    }
}

void DocumentHistory::restoreRecord(const imp::RecoveryRecord& record, bool fileUnchanged)
{
    // The steps pushed as done, the unmodified one marked unless the file has
    // changed since, then the undone ones undone.
    startOver();
    QUndoStack* steps = stack();
    for (int i = 0; i <= record.steps.size(); ++i) {
        if (i == record.cleanIndex && fileUnchanged)
            steps->setClean();
        if (i < record.steps.size()) {
            const imp::RecoveryStep& s = record.steps[i];
            push(s.label, s.before, s.after);
        }
    }
    if (!fileUnchanged || record.cleanIndex < 0)
        steps->resetClean();
    steps->setIndex(record.index);
    restore(record.profile);
    setModified(!steps->isClean());
}

} // namespace ui
