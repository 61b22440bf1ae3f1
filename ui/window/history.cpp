// The document's history: every change of the user's is one step holding the
// profile, as a save would write it, before and after. Undo and redo put a
// profile back through the road a read takes, so the change handlers, the game
// check, the portrait and the voice follow, and the window shows what the
// bytes say. The modified state follows the steps: back at the step last read
// or saved, the document is unmodified.
#include "mainwindow.h"

#include "catalogmodel.h"
#include "changelabel.h"
#include "editkeys.h"
#include "failure.h"
#include "handler.h"
#include "imagelist.h"
#include "inventorypanel.h"
#include "profilestep.h"
#include "prompt.h"
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QUndoStack>
#include <QUndoView>

void TForm1::createEditKeys()
{
    m_editKeys = new ui::EditKeys(this);
    m_editKeys->fieldUndoes = [this](QLineEdit* field) {
        // Typing not yet a step: the field takes it back itself.
        if (!field->isUndoAvailable())
            return false;
        const std::optional<inout::ImpBuf> now = currentImage();
        return m_committed && now && now->bytes != m_committed->bytes;
    };
    m_editKeys->fieldRedoes = [](QLineEdit* field) { return field->isRedoAvailable(); };
    m_editKeys->endEdit = [this] { commitEdit(true); };
    qApp->installEventFilter(m_editKeys);
    // Leaving a text field ends its edit; the field has limited its number by then.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        auto* field = qobject_cast<QLineEdit*>(old);
        if (field && field->window() == this)
            commitEdit(true);
    });
}

QUndoStack* TForm1::history()
{
    if (m_history)
        return m_history;
    m_history = new QUndoStack(this);
    m_history->setObjectName(QStringLiteral("History"));
    // Back at the profile as read or saved, the document is unmodified.
    connect(m_history, &QUndoStack::indexChanged, this,
            [this] { setModified(!m_history->isClean()); });
    connect(m_history, &QUndoStack::cleanChanged, this,
            [this](bool clean) { setModified(!clean); });
    connect(m_history, &QUndoStack::indexChanged, this, &TForm1::updateHistoryActions);
    updateHistoryActions();
    return m_history;
}

void TForm1::startHistory()
{
    if (m_history)
        m_history->clear();
}

void TForm1::markClean()
{
    // The profile on screen is the one read or saved: the step it stands at is
    // the unmodified one.
    m_committed = currentImage().value_or(m_doc.ImpBuf);
    m_reported = false;
    if (m_history)
        m_history->setClean();
}

std::optional<inout::ImpBuf> TForm1::currentImage() const
{
    inout::ImpBuf image = m_doc.ImpBuf;
    try {
        storeProfile(image, SlotWidgets::Shown);
    } catch (const inout::Failure&) {
        return std::nullopt; // a field holds no storable number yet
    }
    return image;
}

QLineEdit* TForm1::typingField() const
{
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return field && field->window() == this && !field->isReadOnly() ? field : nullptr;
}

void TForm1::queueCommit()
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

void TForm1::commitEdit(bool evenWhileTyping)
{
    // Only a change the panels reported is a step: a keystroke whose rule
    // failed before it marked the document changes nothing yet.
    if (m_restoring || m_applying || m_destroyed || !m_committed || !m_reported)
        return;
    if (!evenWhileTyping && typingField())
        return; // the field's edit ends with Enter, leaving it, or Save
    const std::optional<inout::ImpBuf> now = currentImage();
    if (!now)
        return;
    m_reported = false;
    if (now->bytes == m_committed->bytes)
        return;
    const inout::ImpBuf before = *m_committed;
    m_committed = now;
    history()->push(
        new ui::ProfileStep(inout::describeChange(before, *now), before, *now,
                            [this](const inout::ImpBuf& image) { restoreImage(image); }));
}

void TForm1::restoreImage(const inout::ImpBuf& image)
{
    m_restoring = true;
    try {
        showProfile(m_shownPath, image, m_inventory->catalog()->names());
    } catch (const inout::Failure& failure) {
        ui::Prompt::report(this, failure.text());
    }
    m_restoring = false;
    m_committed = currentImage().value_or(image);
    m_reported = false;
}

void TForm1::applyUserEdit(const QString& label, const std::function<void()>& change)
{
    commitEdit(true);
    if (!m_committed)
        markClean();
    const inout::ImpBuf before = *m_committed;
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
    const std::optional<inout::ImpBuf> now = currentImage();
    if (!now || now->bytes == before.bytes)
        return;
    m_committed = now;
    m_reported = false;
    history()->push(new ui::ProfileStep(
        label, before, *now, [this](const inout::ImpBuf& image) { restoreImage(image); }));
    setModified(true);
}

void TForm1::mUndoExecute()
{
    commitEdit(true);
    if (m_history)
        m_history->undo();
}

void TForm1::mRedoExecute()
{
    commitEdit(true);
    if (m_history)
        m_history->redo();
}

void TForm1::mHistoryExecute()
{
    commitEdit(true);
    if (!m_historyView) {
        // A tool window of its own beside the main one; choosing a step
        // brings the document to it.
        m_historyView = new QUndoView(history(), this);
        m_historyView->setObjectName(QStringLiteral("HistoryView"));
        m_historyView->setWindowFlags(Qt::Tool);
        m_historyView->setWindowTitle(QString::fromUtf8("История изменений"));
        m_historyView->setEmptyLabel(QString::fromUtf8("Как в файле"));
        m_historyView->setCleanIcon(
            ui::ImageList::icon(ui::ImageList::SavePicture, ui::ImageList::SaveGrey));
        m_historyView->resize(260, height());
        m_historyView->move(frameGeometry().topRight() + QPoint(4, 0));
        // Undo and redo by their keys from the list too.
        m_historyView->addActions({mUndo, mRedo});
    }
    m_historyView->show();
    m_historyView->raise();
}

void TForm1::updateHistoryActions()
{
    const bool canUndo = m_history && m_history->canUndo();
    const bool canRedo = m_history && m_history->canRedo();
    mUndo->setEnabled(canUndo);
    mRedo->setEnabled(canRedo);
    const QString undo = QString::fromUtf8("Отменить");
    const QString redo = QString::fromUtf8("Повторить");
    mUndo->setText(canUndo ? undo + QStringLiteral(": ") + m_history->undoText() : undo);
    mRedo->setText(canRedo ? redo + QStringLiteral(": ") + m_history->redoText() : redo);
}
