// The window's commands, each handed on to the open document or to the class
// that does its work; files dropped on the window.
#include "mainwindow.h"

#include "aboutbox.h"
#include "backupsview.h"
#include "documenthistory.h"
#include "filecommands.h"
#include "gamecheckviews.h"
#include "gamecommands.h"
#include "handler.h"
#include "import/oldprofileimport.h"
#include "textcommands.h"
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

bool TForm1::ReadImp(const QString& path) { return m_document->ReadImp(path); }
void TForm1::WriteImp(const QString& path) { m_document->WriteImp(path); }
void TForm1::NewProfile() { m_document->NewProfile(); }
void TForm1::SetChanged() { m_document->SetChanged(); }
void TForm1::ClearChanged() { m_document->ClearChanged(); }
void TForm1::startRecovery(const QString& folder) { m_document->startRecovery(folder); }

void TForm1::mNewExecute() { m_files->newProfile(); }
void TForm1::mOpenExecute() { m_files->openFrom(m_document->WorkDir()); }
void TForm1::mSaveExecute() { m_files->save(); }
void TForm1::mSaveAsExecute() { m_files->saveAs(); }
void TForm1::FormDropFiles(const QStringList& paths) { m_files->drop(paths); }
void TForm1::mBackupsExecute() { m_backups->show(); }
void TForm1::mImportOldExecute() { ui::OldProfileImport::run(this, *m_document); }

void TForm1::mFindGameExecute() { m_games->findGame(); }
void TForm1::openGameInstall(const imp::GameInstall& install) { m_games->openInstall(install); }
void TForm1::mPutInGameExecute() { m_games->putInGame(); }
void TForm1::putInGame(const imp::GameInstall& install) { m_games->putInGame(install); }

// Undo and redo first record typing that is not yet a step. Undo then takes back that typing, and
// redo finds nothing to do, because pushing a new step drops the undone ones.
void TForm1::mUndoExecute() { m_document->history()->undo(); }
void TForm1::mRedoExecute() { m_document->history()->redo(); }
void TForm1::mHistoryExecute() { m_document->history()->showView(); }

void TForm1::mGameCheckExecute() { m_gameCheck->showList(); }

void TForm1::mCopyTextExecute() { m_text->copyText(); }
void TForm1::mPasteTextExecute() { m_text->pasteText(); }
void TForm1::mExportTextExecute() { m_text->exportText(); }
void TForm1::mImportTextExecute() { m_text->importText(); }
void TForm1::mCompareExecute() { m_text->compare(); }

// Sends the window a close event, as its own close button does; if that event is ignored, the
// window stays open.
void TForm1::mExitExecute() { close(); }

void TForm1::mHelpExecute()
{
    // A missing help file or viewer is not reported.
    const QString help = m_document->AppDir() + QStringLiteral("/vandrel.chm");
    // isFile() is false for a folder of that name as well as for a missing path, so only a file is
    // handed to the desktop.
    if (QFileInfo(help).isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(help));
}

void TForm1::mAboutPrgExecute()
{
    // Has to be alive before exec() starts its nested event loop and lasts until the box is
    // closed.
    ui::ModalLoopScope modal; // events inside the box report their own errors
    aboutBox()->exec();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt delivers a drop only if the drag was accepted here; a drag without URLs, such as plain
    // text, is left unaccepted.
    if (m_dropsRegistered && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths << QDir::toNativeSeparators(url.toLocalFile());
    }
    event->acceptProposedAction();
    // The lambda holds its own copy of the paths and so does not depend on this function's local
    // list.
    ui::runHandler(this, [this, paths] { FormDropFiles(paths); });
}
