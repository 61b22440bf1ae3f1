// The window's helpers: the document's history, the check against the game and
// the text commands. Each is made here and given what it needs of the window;
// the window's commands hand on to them.
#include "mainwindow.h"

#include "catalogmodel.h"
#include "documenthistory.h"
#include "gamecheckrunner.h"
#include "inventorypanel.h"
#include "profiletextfields.h"
#include "textcommands.h"
#include <QTabWidget>

void TForm1::createHistory()
{
    m_history = new ui::DocumentHistory(this, mUndo, mRedo);
    m_history->current = [this] { return currentImage(); };
    m_history->show = [this](const imp::ImpBuf& image) {
        showProfile(m_shownPath, image, m_inventory->catalog()->names());
    };
    m_history->setModified = [this](bool modified) { setModified(modified); };
}

void TForm1::createGameCheck()
{
    m_gameCheck = new ui::GameCheckRunner(
        this, m_gameSign, m_doc, {PageControl, Tab1, Tab2, m_identity, m_attributes, m_inventory});
    m_gameCheck->current = [this] { return currentImage(); };
    m_gameCheck->saved = [this] { return savedImage(); };
    m_gameCheck->applyEdit = [this](const QString& label, const std::function<void()>& change) {
        applyUserEdit(label, change);
    };
    m_gameCheck->applyImage = [this](const imp::ImpBuf& image, const QString& label) {
        applyProfileImage(image, label);
    };
    // The slots' markers, once there are slots to mark.
    m_inventory->onMade = [this] { m_gameCheck->slotsMade(); };
}

void TForm1::createTextCommands()
{
    m_text = new ui::TextCommands(this);
    m_text->saved = [this] { return savedImage(); };
    m_text->apply = [this](const imp::ImpBuf& image, const QString& label) {
        applyProfileImage(image, label);
    };
    m_text->names = [this] { return imp::namesForProfile(profilePath(), m_doc.AppDir); };
    m_text->catalogSize = [this] {
        return static_cast<int>(m_inventory->catalog()->names().size());
    };
    m_text->workDir = [this] { return m_workDir; };
}

void TForm1::mUndoExecute() { m_history->undo(); }
void TForm1::mRedoExecute() { m_history->redo(); }
void TForm1::mHistoryExecute() { m_history->showView(); }

void TForm1::applyUserEdit(const QString& label, const std::function<void()>& change)
{
    m_history->applyUserEdit(label, change);
}

QUndoStack* TForm1::history() { return m_history->stack(); }
bool TForm1::hasHistory() const { return m_history->hasStack(); }
QUndoView* TForm1::historyView() const { return m_history->view(); }
void TForm1::startHistory() { m_history->startOver(); }
void TForm1::commitEdit(bool evenWhileTyping) { m_history->commitEdit(evenWhileTyping); }

void TForm1::mGameCheckExecute() { m_gameCheck->showList(); }
ui::GameCheckList* TForm1::gameList() { return m_gameCheck->list(); }
ui::FieldMarkers* TForm1::fieldMarkers() const { return m_gameCheck->markers(); }

void TForm1::mCopyTextExecute() { m_text->copyText(); }
void TForm1::mPasteTextExecute() { m_text->pasteText(); }
void TForm1::mExportTextExecute() { m_text->exportText(); }
void TForm1::mImportTextExecute() { m_text->importText(); }
void TForm1::mCompareExecute() { m_text->compare(); }
ui::CompareDialog* TForm1::compareDialog() const { return m_text->compareDialog(); }
