#pragma once
// The editor's single window: the frame (menu, tool bar, status pane, the two
// pages) and its commands, each handed on to the open document (its bytes,
// file, modified state, history, backups, recovery and game check) or to a
// small class of its own: the file, game and text commands, the backups view,
// the settings. The frame is built in mainwindow.cpp, the commands are in
// commands.cpp.
#include "opendocument.h"
#include <QMainWindow>
#include <QString>

class QAction;
class QFrame;

namespace imp {
struct GameInstall;
} // namespace imp
namespace ui {
class BackupsView;
class FileCommands;
class GameCheckSign;
class GameCheckViews;
class GameCommands;
class ProfilePages;
class StatusPane;
class TextCommands;
} // namespace ui
class TForm2;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Start-up: takes the program folder, reads the settings, loads the template.
    void FormCreate(const QString& appDir);

    // The modified state and its two indicators (Save and the status pane).
    void SetChanged();
    void ClearChanged();

    // Reading and writing a profile.
    bool ReadImp(const QString& path);
    void WriteImp(const QString& path);
    void NewProfile();

    // Document commands.
    void mNewExecute();
    void mOpenExecute();
    void mSaveExecute();
    void mSaveAsExecute();
    void mExitExecute();
    void mHelpExecute();
    void mAboutPrgExecute();
    // Lists what the game will make of the profile on screen.
    void mGameCheckExecute();
    // The profile as text.
    void mCopyTextExecute();
    void mPasteTextExecute();
    void mExportTextExecute();
    void mImportTextExecute();
    void mCompareExecute();
    void FormDropFiles(const QStringList& paths);
    // The list of backups, from which one is restored or opened.
    void mBackupsExecute();
    // Lists the game's installs found on this machine; opens the one chosen.
    void mFindGameExecute();
    // The older 804-byte profile converted and shown unsaved (import/).
    void mImportOldExecute();
    // Writes the profile as Data/IMP.dat of an install chosen from those found
    // (or a folder named), backing up what was there (install/).
    void mPutInGameExecute();
    void putInGame(const imp::GameInstall& install);
    // A save game's character written as IMP.dat, and an IMP.dat's character
    // put into the save's slot as one edit.
    void mExportImpExecute();
    void mImportImpExecute();
    // Opens the install's profile, or offers the template saved into its Data
    // folder; the install is remembered for the file dialogs.
    void openGameInstall(const imp::GameInstall& install);
    QString gameFolder() const { return m_gameDir; }

    // The document's history: undo, redo and the list of steps.
    void mUndoExecute();
    void mRedoExecute();
    void mHistoryExecute();

    void IniRead();
    void IniWrite();

    // Unsaved work kept in `folder` while the profile is modified, and the
    // record an editor gone left there brought back now.
    void startRecovery(const QString& folder);

    // The open document, which every command hands its work on to.
    ui::OpenDocument& document() const { return *m_document; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createFrame();
    void createActions();
    void createMenus();
    void createToolBar();
    void createPanels();
    void createStatusBar();
    // The document, and the classes the window's commands hand their work on to.
    void createDocument();
    void createCommands();
    TForm2* aboutBox();
    void FormDestroy();

    void showModified(bool modified);

    ui::OpenDocument* m_document = nullptr;
    bool m_dropsRegistered = false;
    bool m_destroyed = false;
    QString m_gameDir; // the install last chosen in "Найти игру"

    QAction* m1 = nullptr;
    QAction* mNew = nullptr;
    QAction* mOpen = nullptr;
    QAction* mSave = nullptr;
    QAction* mSaveAs = nullptr;
    QAction* mBackups = nullptr;
    QAction* mFindGame = nullptr;
    QAction* mImportOld = nullptr;
    QAction* mPutInGame = nullptr;
    QAction* mExportImp = nullptr;
    QAction* mImportImp = nullptr;
    QAction* mExit = nullptr;
    QAction* m4 = nullptr;
    QAction* mUndo = nullptr;
    QAction* mRedo = nullptr;
    QAction* mHistory = nullptr;
    QAction* m2 = nullptr;
    QAction* mConfig = nullptr;
    QAction* m3 = nullptr;
    QAction* mAboutPrg = nullptr;
    QAction* mHelp = nullptr;
    QAction* mGameCheck = nullptr;
    QAction* mCopyText = nullptr;
    QAction* mPasteText = nullptr;
    QAction* mExportText = nullptr;
    QAction* mImportText = nullptr;
    QAction* mCompare = nullptr;

    QWidget* m_client = nullptr;
    QFrame* m_toolBar = nullptr;
    ui::StatusPane* Status = nullptr;
    ui::GameCheckSign* m_gameSign = nullptr;
    ui::ProfilePages* m_pages = nullptr;
    TForm2* m_about = nullptr;
    ui::BackupsView* m_backups = nullptr;
    ui::GameCheckViews* m_gameCheck = nullptr;
    ui::TextCommands* m_text = nullptr;
    ui::FileCommands* m_files = nullptr;
    ui::GameCommands* m_games = nullptr;
};
