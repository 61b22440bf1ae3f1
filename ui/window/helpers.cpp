// The window's helpers: the open document, the check against the game and the
// text commands. Each is made here and given what it needs of the window; the
// window's commands hand on to them.
#include "mainwindow.h"

#include "catalogmodel.h"
#include "documenthistory.h"
#include "gamecheckrunner.h"
#include "inventorypanel.h"
#include "profiletextfields.h"
#include "recovery.h"
#include "savecheck.h"
#include "statuspane.h"
#include "textcommands.h"
#include <QTabWidget>

// The document reaches the window through these hooks, so the panels, the caption and the save
// command stay the window's own. The other helpers' callbacks use m_document, so this must have
// run before any of them is called.
void TForm1::createDocument()
{
    m_document = new ui::OpenDocument(this, mUndo, mRedo);
    ui::OpenDocument::Hooks& hooks = m_document->hooks;
    hooks.showInPanels = [this](const QString& path, const QStringList& names) {
        showDocument(path, names);
    };
    hooks.showModified = [this](bool modified) { showModified(modified); };
    hooks.showCaption = [this](const QString& caption) { showCaption(caption); };
    hooks.checkFields = [this] { checkFields(); };
    hooks.saveAs = [this] { mSaveAsExecute(); };
    hooks.showSource = [this] { showSourceLimits(); };
}

// The sign, the pages and the panels are handed over as they are now and m_inventory is used
// below, so they must be made first. The callbacks look up m_document at each call instead.
void TForm1::createGameCheck()
{
    m_gameCheck = new ui::GameCheckRunner(
        this, m_gameSign, {PageControl, Tab1, Tab2, m_identity, m_attributes, m_inventory});
    m_gameCheck->current = [this] { return m_document->currentImage(); };
    m_gameCheck->saved = [this] { return m_document->savedImage(); };
    m_gameCheck->applyImage = [this](const imp::ImpBuf& image, const QString& label) {
        m_document->applyImage(image, label);
    };
    m_gameCheck->inContext = [this](QList<imp::GameFinding> findings) {
        const imp::save::SaveGame* game = m_document->saveGame();
        // Findings pass through unchanged unless a save game is loaded and the source is one of
        // its slots. The null test comes first because the state below is read through `game`.
        if (!game || !m_document->source().isSaveSlot())
            return findings;
        return imp::save::findingsInContext(std::move(findings),
                                            game->impSlot(m_document->source().slot).state);
    };
    // The slots' markers, once there are slots to mark.
    m_inventory->onMade = [this] {
        // The check learns of the new slots first; then the lock state already held is applied
        // again, so that widgets made just now get it too.
        m_gameCheck->slotsMade();
        lockInventory(m_inventoryLocked);
    };
}

// The text commands get the window's data through these functions, so this must run before the
// copy, paste, export, import and compare commands below.
void TForm1::createTextCommands()
{
    m_text = new ui::TextCommands(this);
    m_text->saved = [this] { return m_document->savedImage(); };
    m_text->apply = [this](const imp::ImpBuf& image, const QString& label) {
        m_document->applyImage(image, label);
    };
    // Looked up at each call from the path of that moment, so another profile brings its own names
    // without this being set again.
    m_text->names = [this] {
        return imp::namesForProfile(m_document->profilePath(), m_document->AppDir());
    };
    // The cast is there because a Qt 6 list reports its size in a type that can be wider than int.
    m_text->catalogSize = [this] {
        return static_cast<int>(m_inventory->catalog()->names().size());
    };
    m_text->workDir = [this] { return m_document->WorkDir(); };
}

void TForm1::startRecovery(const QString& folder) { m_document->startRecovery(folder); }

void TForm1::mUndoExecute() { m_document->history()->undo(); }
void TForm1::mRedoExecute() { m_document->history()->redo(); }
void TForm1::mHistoryExecute() { m_document->history()->showView(); }

void TForm1::mGameCheckExecute() { m_gameCheck->showList(); }

void TForm1::mCopyTextExecute() { m_text->copyText(); }
void TForm1::mPasteTextExecute() { m_text->pasteText(); }
void TForm1::mExportTextExecute() { m_text->exportText(); }
void TForm1::mImportTextExecute() { m_text->importText(); }
void TForm1::mCompareExecute() { m_text->compare(); }
