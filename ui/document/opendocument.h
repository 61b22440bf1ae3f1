#pragma once
// The open document: the profile's 724 bytes and what belongs to them (where
// they came from, the working folder, the modified and backed-up state, the
// history of the user's changes, the recovery record, and the file on disk as
// it was read). Every profile that reaches the screen (a read, New, undo and
// redo, a paste or an import, a value taken from a comparison, a fix, a backup,
// a recovery record) goes through show(), its item names found by one rule:
// the loose file beside the profile, then the game's BinaryData.slf, then the
// program's files. The window shows what show() hands it and asks the
// questions through the prompt seam.
#include "diskfile.h"
#include "document.h"
#include "documentsource.h"
#include "impbuf.h"
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QWidget;

namespace imp {
struct BackupEntry;
struct BackupResult;
struct RecoveryRecord;
namespace save {
class SaveGame;
}
} // namespace imp

namespace ui {

class DocumentHistory;
class FileWatcher;
class GameCheckRunner;
class Recovery;

// The item names a profile is shown with, and where they came from.
struct ItemCatalog {
    QStringList names;
    QString note;    // where the names came from, when worth saying on the status line
    QString refused; // a game library beside the profile passed over: why
};

class OpenDocument : public QObject {
public:
    // The document shown in `window`, whose Undo and Redo actions the history
    // drives. Set the hooks below before the first read.
    OpenDocument(QWidget* window, QAction* undo, QAction* redo);
    ~OpenDocument() override;

    // What the window does for the document.
    struct Hooks {
        // Shows the document's bytes in every control with `names` as the
        // item catalog; `path` is the file whose folder gives the catalogs.
        std::function<void(const QString& path, const QStringList& names)> showInPanels;
        // The modified state's indicators (Save, the status pane).
        std::function<void(bool modified)> showModified;
        std::function<void(const QString& caption)> showCaption;
        // Throws where a number field holds text its byte cannot take yet.
        std::function<void()> checkFields;
        // Save As, for a changed file the user saves elsewhere.
        std::function<void()> saveAs;
        // The document's source changed (a save game's character or not).
        std::function<void()> showSource;
    };
    Hooks hooks;

    // The bytes and the editing state the panels share.
    Document& doc() { return m_doc; }
    const Document& doc() const { return m_doc; }
    const imp::ImpBuf& bytes() const { return m_doc.ImpBuf; }
    QString AppDir() const { return m_doc.AppDir; }
    void setAppDir(const QString& appDir) { m_doc.AppDir = appDir; }

    // Where the bytes came from; CurFile() is its file, empty while untitled.
    const DocumentSource& source() const { return m_source; }
    QString CurFile() const { return m_source.path; }
    QString WorkDir() const { return m_workDir; }
    void setWorkDir(const QString& folder) { m_workDir = folder; }
    bool Changed() const { return m_changed; }
    DocumentHistory* history() const { return m_history; }
    Recovery* recovery() const { return m_recovery; }
    // The check against the game, run again after each batch of changes.
    GameCheckRunner* gameCheck() const { return m_check; }

    // The file whose folder gives the catalogs: the template's while untitled.
    QString profilePath() const;
    // The path of the profile as last shown (the template's for New).
    QString shownPath() const { return m_shownPath; }
    // The item names the profile is shown with.
    const QStringList& itemNames() const { return m_catalog.names; }

    // The one road to the screen: `image` becomes the document's bytes and
    // every control shows it with `catalog`. Throws (changing nothing) where a
    // slot's item is not in the catalog.
    void show(const QString& path, const imp::ImpBuf& image, const ItemCatalog& catalog);
    // The same, the catalogs found for `path` by the one rule.
    void show(const QString& path, const imp::ImpBuf& image);

    // Reads the profile at `path` and shows it, the read rules applied; false
    // after a message when it is no profile. Nothing changes on a failure.
    bool ReadImp(const QString& path);
    // Reads `path` and makes it the document's file, unmodified. A file that
    // is no 724-byte profile but starts as a save game opens as one.
    void openFile(const QString& path);
    // Reads the save game at `path` and shows one of its IMP characters (the
    // user chooses where it holds several); false after a message when the
    // file does not read or holds none. Nothing changes on a failure.
    bool openSave(const QString& path);
    // The save game the document's character belongs to; null for a profile.
    const imp::save::SaveGame* saveGame() const { return m_save.get(); }
    // The template again, untitled and unmodified, whatever stops its read.
    void NewProfile();
    // Makes `path` the document's file (Save As); a file chosen anew is in no
    // backup yet.
    void chooseFile(const QString& path);
    // Writes the bytes to `path`, a backup first where the bytes replaced are
    // in none yet.
    void WriteImp(const QString& path);
    // Save: asks first where another program has changed the file since it
    // was read; false when the user chose not to write.
    bool mayWriteOver(const QString& path);

    // The modified state.
    void SetChanged();
    void ClearChanged();

    // The question before a new or another profile replaces a modified one.
    enum class Replacement { New, Open };
    bool mayReplace(Replacement replacement);

    // The profile as a save would write it now: none while a field holds no
    // storable value; savedImage() throws the field's message instead.
    std::optional<imp::ImpBuf> currentImage() const;
    imp::ImpBuf savedImage() const;
    // A whole profile as one user edit named `label`, the file kept.
    void applyImage(const imp::ImpBuf& image, const QString& label);
    void applyUserEdit(const QString& label, const std::function<void()>& change);

    // A profile from elsewhere (an older layout converted) shown untitled and
    // unsaved, the dialogs moved to `folder`, the status line saying `caption`.
    void showImported(const imp::ImpBuf& image, const QString& folder, const QString& caption);

    // Backups.
    QStringList backupFolders() const;
    bool restoreBackup(const imp::BackupEntry& backup);
    bool openBackup(const imp::BackupEntry& backup);
    bool isBackupFile(const QString& path) const;

    // Unsaved work kept in `folder` while modified, and the record an editor
    // gone left there, brought back now.
    void startRecovery(const QString& folder);

    // Stops following the window, while it is still whole.
    void end();

    // The whole save with the character from here written under another
    // name, which the document then holds ("Сохранить как…" of a save).
    void saveSaveElsewhere();

private:
    // The one catalog rule, for the profile at `profilePath`.
    ItemCatalog catalogFor(const QString& profilePath) const;
    QString templatePath() const;
    void setModified(bool modified);
    // The status line: `caption`, then where the item names came from.
    void setStatusCaption(const QString& caption);
    void restoreRecovered(const imp::RecoveryRecord& record);
    // Another program changed the file read: asks whether to read it again,
    // write over it or save elsewhere.
    void checkDisk();
    enum class OutsideChoice { Reload, Overwrite, SaveElsewhere, Later };
    OutsideChoice askOutsideChange();
    bool outsideChange() const;
    bool readBackup(const imp::BackupEntry& backup, imp::ImpBuf& image);
    void openedBackup(const QString& path);
    void showUnsaved(const QString& file, const imp::ImpBuf& image);
    imp::RecoveryRecord recoverySnapshot() const;
    void setSource(const DocumentSource& source);
    // Save for a save game's character: the character taken back into the
    // save and the save written by the save-game core's safe writer.
    void writeSave();
    // The character of slot `id` of `save`, read from `path`, shown as the
    // document, unmodified.
    void showSaveCharacter(std::unique_ptr<imp::save::SaveGame> save, const QString& path, int id);
    // The save file as it is now; none when it is gone or cannot be read.
    std::optional<QByteArray> saveOnDisk() const;
    // The answers to an outside change of the save: the slot's character
    // read again; the user's edits written into the save as it is now, which
    // is backed up first; the whole edited save written under another name.
    void answerForSave(OutsideChoice choice);
    void rereadSave();
    void overwriteSave();
    // The save with the character from here, the edit in the focused field
    // ended; throws Failure where the save cannot take it.
    QByteArray saveWithEdits();
    // The save written as `data` under `path` is the document from now on.
    void showSaveWritten(const QByteArray& data, const QString& path,
                         const imp::BackupResult& backup);
    // A backup of a save game restored: the save as it is now opened, and the
    // backup's character of the same slot put into it as one edit.
    bool restoreSaveBackup(const imp::BackupEntry& backup);
    QString saveCaption() const;
    // A whole profile put into a save's character keeps what the save decides:
    // the slot's voice (header bytes 0..3) and a hired character's kit (the
    // soldier carries its own). Returns the status line's note of what was
    // kept; empty when nothing differed.
    QString keepSaveParts(imp::ImpBuf& image) const;
    void remember(const QString& path, const DiskFile& disk);
    void watch();

    QWidget* m_window;
    Document m_doc;
    DocumentSource m_source;
    QString m_workDir;
    bool m_changed = false;
    QString m_shownPath;   // the profile's path as last shown
    ItemCatalog m_catalog; // the names on screen
    QString m_itemsNote;
    // The bytes of the file at m_keptPath (the one last opened, chosen or
    // written) that need no backup before they are replaced: those already
    // in one, and those this editor wrote there itself.
    QString m_keptPath;
    std::optional<QByteArray> m_inBackup;
    std::optional<QByteArray> m_written;
    DiskFile m_disk;                     // the document's file as read or written
    DiskFile m_readDisk;                 // the file the last read took, as it was
    std::optional<QByteArray> m_noticed; // an outside change already put to the user
    bool m_asking = false;
    FileWatcher* m_watcher = nullptr;
    // The save game as last read or written, for a save slot's character,
    // and the bytes this editor wrote to it (those need no second backup).
    std::unique_ptr<imp::save::SaveGame> m_save;
    std::optional<QByteArray> m_saveWritten;
    DocumentHistory* m_history = nullptr;
    Recovery* m_recovery = nullptr;
    GameCheckRunner* m_check = nullptr;
};

} // namespace ui
