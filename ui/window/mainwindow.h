#pragma once
// The editor's single window: the frame (menu, tool bar, status pane, the two
// pages), the modified state, the document commands, start-up and shutdown.
// The history, the game check and the text commands are classes of their own,
// to which the window's commands hand on.
#include "document.h"
#include <QFileDialog>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <optional>

class QAction;
class QUndoStack;
class QUndoView;
class QTabWidget;
class QFrame;

namespace inout {
struct GameInstall;
struct RecoveryRecord;
struct BackupEntry;
} // namespace inout
namespace ui {
class AttributesPanel;
class BackupsDialog;
class DocumentHistory;
class FieldMarkers;
class GameCheckList;
class GameCheckRunner;
class GameCheckSign;
class IdentityPanel;
class CompareDialog;
class InventoryPanel;
class StatusPane;
class Recovery;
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
    bool Changed() const { return m_changed; }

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
    // The list of backups, from which one is restored or opened (backupsview.cpp).
    void mBackupsExecute();
    // Lists the game's installs found on this machine; opens the one chosen.
    void mFindGameExecute();
    // The older 804-byte profile converted and shown unsaved (import/).
    void mImportOldExecute();
    // Writes the profile as Data/IMP.dat of an install chosen from those found
    // (or a folder named), backing up what was there (install/).
    void mPutInGameExecute();
    void putInGame(const inout::GameInstall& install);
    // Opens the install's profile, or offers the template saved into its Data
    // folder; the install is remembered for the file dialogs.
    void openGameInstall(const inout::GameInstall& install);
    QString gameFolder() const { return m_gameDir; }
    ui::BackupsDialog* backupsDialog() const { return m_backups; }

    // The document's history: undo, redo and the list of steps.
    void mUndoExecute();
    void mRedoExecute();
    void mHistoryExecute();
    // A change made outside any control (a fix of the game check, a profile
    // pasted whole): runs `change`, which may set controls or change the image
    // directly, and records it as one step named `label`, the document then
    // modified. Typing not yet a step becomes one of its own first. A change
    // that leaves the profile as it was records nothing. Bytes that a control
    // holds are taken from the control: set the control to change them.
    void applyUserEdit(const QString& label, const std::function<void()>& change);
    // The history and its view, made on first need.
    QUndoStack* history();
    bool hasHistory() const;
    QUndoView* historyView() const;
    // Where backups are written now; empty when no folder takes them.
    QString backupFolder() const;

    void IniRead();
    void IniWrite();

    // Unsaved work kept in `folder` while the profile is modified, and the
    // record an editor gone left there brought back now (recovered.cpp).
    void startRecovery(const QString& folder);
    ui::Recovery* recovery() const { return m_recovery; }

    const ui::Document& document() const { return m_doc; }
    QString AppDir() const { return m_doc.AppDir; }
    QString WorkDir() const { return m_workDir; }
    QString CurFile() const { return m_curFile; }
    bool acceptsDrops() const { return m_dropsRegistered; }
    ui::IdentityPanel* identity() const { return m_identity; }
    ui::AttributesPanel* attributes() const { return m_attributes; }
    ui::InventoryPanel* inventory() const { return m_inventory; }
    ui::StatusPane* status() const { return Status; }
    ui::GameCheckSign* gameCheck() const { return m_gameSign; }
    // The list window of the game check, made on first need.
    ui::GameCheckList* gameList();
    ui::FieldMarkers* fieldMarkers() const;
    QFileDialog* openDialog() { return fileDialog(QFileDialog::AcceptOpen); }
    QFileDialog* saveDialog() { return fileDialog(QFileDialog::AcceptSave); }
    TForm2* aboutBox();
    ui::CompareDialog* compareDialog() const;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createFrame();
    void createActions();
    void createMenus();
    void createToolBar();
    void createPages();
    void createStatusBar();
    // The helpers the window hands its work on to (helpers.cpp).
    void createHistory();
    void createGameCheck();
    void createTextCommands();
    QFileDialog* fileDialog(QFileDialog::AcceptMode mode);
    void FormDestroy();

    // Makes a complete, checked profile the document and shows it in every
    // control, running none of the user's handlers.
    void showProfile(const QString& path, const inout::ImpBuf& image, QList<QByteArray> catalog);
    // Throws where a number field holds text its byte cannot take yet: the
    // profile is then not taken for a save, a step or the check.
    void checkFields() const;
    // Reads the profile at `path` and makes it the document, unmodified.
    void openProfile(const QString& path);
    void setStatusCaption(const QString& caption);
    void prepareFileDialog(QFileDialog* dialog, const QString& title, const QString& folder);
    // The question before a new or another profile replaces a modified one;
    // true when nothing is unsaved or the user answers Yes.
    enum class Replacement { New, Open };
    bool mayReplaceProfile(Replacement replacement);
    // Opens the profile chosen in the open dialog shown in `folder`, asking
    // first when the document is modified.
    void openFromDialog(const QString& folder);

    void setModified(bool modified);
    // startHistory forgets every step (after New, Open, a drop); commitEdit
    // makes the typing so far a step.
    void startHistory();
    void commitEdit(bool evenWhileTyping);
    // Writes the profile's bytes over `path`; before the first write over a
    // file opened or chosen, its bytes go into the backup folder. Returns what
    // the status pane should add, if anything; throws where the write fails.
    QString saveWithBackup(const QString& path, const QByteArray& bytes);
    QStringList backupFolders() const;
    bool restoreBackup(const inout::BackupEntry& backup);
    bool openBackup(const inout::BackupEntry& backup);
    bool readBackup(const inout::BackupEntry& backup, inout::ImpBuf& image);
    // A file in a backup folder named as a backup; opened by Open or a drop, it
    // is shown as by "Открыть" of the backups list (openedBackup), untitled.
    bool isBackupFile(const QString& path) const;
    void openedBackup(const QString& path);
    // Shows `image` as the profile of `file` (empty: untitled), modified, with
    // no step of the history matching any file.
    void showUnsaved(const QString& file, const inout::ImpBuf& image);
    inout::RecoveryRecord recoverySnapshot() const;
    void restoreRecovered(const inout::RecoveryRecord& record);

    // The profile on screen as bytes (profileimage.cpp). The profile as a save
    // would write it now: none while a field holds no storable value; the
    // throwing one fails with the field's message.
    std::optional<inout::ImpBuf> currentImage() const;
    inout::ImpBuf savedImage() const;
    // The file whose folder gives the profile's catalogs: the template's for
    // an untitled profile.
    QString profilePath() const;
    // The one way a whole profile (a paste, an import, a value taken from a
    // comparison, a fix, a backup) changes the document: one user edit named
    // `label`.
    void applyProfileImage(const inout::ImpBuf& image, const QString& label);

    ui::Document m_doc;
    QString m_workDir;
    QString m_curFile;
    bool m_changed = false;
    bool m_dropsRegistered = false;
    bool m_destroyed = false;

    QString m_shownPath; // the profile's path as last read
    QString m_backedUp;  // the file already backed up since it was opened or chosen
    QString m_gameDir;   // the install last chosen in "Найти игру"
    QString m_itemsNote; // where the item names on screen came from, when worth saying

    QAction* m1 = nullptr;
    QAction* mNew = nullptr;
    QAction* mOpen = nullptr;
    QAction* mSave = nullptr;
    QAction* mSaveAs = nullptr;
    QAction* mBackups = nullptr;
    QAction* mFindGame = nullptr;
    QAction* mImportOld = nullptr;
    QAction* mPutInGame = nullptr;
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
    QAction* Izm = nullptr;

    QWidget* m_client = nullptr;
    QFrame* m_toolBar = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* Tab1 = nullptr;
    QWidget* Tab2 = nullptr;
    ui::StatusPane* Status = nullptr;
    ui::GameCheckSign* m_gameSign = nullptr;
    ui::IdentityPanel* m_identity = nullptr;
    ui::AttributesPanel* m_attributes = nullptr;
    ui::InventoryPanel* m_inventory = nullptr;
    QFileDialog* OpenIMP = nullptr;
    QFileDialog* SaveDialog = nullptr;
    TForm2* m_about = nullptr;
    ui::Recovery* m_recovery = nullptr;
    ui::BackupsDialog* m_backups = nullptr;
    ui::DocumentHistory* m_history = nullptr;
    ui::GameCheckRunner* m_gameCheck = nullptr;
    ui::TextCommands* m_text = nullptr;
};
