// Backups and the open document: a backup restored as the profile of the file
// it was made from, or opened as a new untitled profile. A backup file itself
// is never the document's file, so no Save writes there.
#include "opendocument.h"

#include "backuporigin.h"
#include "backups.h"
#include "documenthistory.h"
#include "failure.h"
#include "gamepaths.h"
#include "profilefile.h"
#include "profileroad.h"
#include "prompt.h"
#include "savefile.h"
#include "utf8.h"
#include <QFileInfo>

namespace ui {

namespace {

QString made(const QDateTime& when) { return when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")); }

} // namespace

QStringList OpenDocument::backupFolders() const { return imp::backupFolders(m_doc.AppDir); }

bool OpenDocument::readBackup(const imp::BackupEntry& backup, imp::ImpBuf& image)
{
    switch (imp::readProfileFile(backup.path, image)) {
    case imp::ReadOutcome::OpenFailed:
        Prompt::error(m_window, u8("Проблема чтения файла ") + backup.path);
        return false;
    case imp::ReadOutcome::NotProfile:
        Prompt::error(m_window, u8("Выбранный файл не соответствует формату IMP.dat"));
        return false;
    case imp::ReadOutcome::Ok:
        break;
    }
    // As Open: the edits on screen go only when the user says so.
    return mayReplace(Replacement::Open);
}

bool OpenDocument::restoreBackup(const imp::BackupEntry& backup)
{
    if (!backup.origin.isEmpty() && imp::save::isSaveFile(backup.path))
        return restoreSaveBackup(backup);
    imp::ImpBuf image;
    if (backup.origin.isEmpty() || !readBackup(backup, image))
        return false;
    // The file as it is now is read first, so the restore is one step that
    // undo takes back, and the first Save keeps the bytes it replaces.
    imp::ImpBuf onDisk;
    bool readable = false;
    try {
        readable = imp::readProfileFile(backup.origin, onDisk) == imp::ReadOutcome::Ok;
    } catch (const imp::Failure&) {
    }
    if (readable) {
        openFile(backup.origin);
        if (CurFile() != backup.origin)
            return false;
        applyImage(image, u8("Восстановить резервную копию от %1").arg(made(backup.when)));
        if (!m_changed) // the file holds the backup's bytes already
            return true;
    } else {
        // The file is gone or no profile: the backup stands in for it.
        showUnsaved(backup.origin, image);
    }
    m_workDir = imp::folderPart(backup.origin);
    setStatusCaption(
        backup.origin +
        u8("  (восстановлена резервная копия от %1, не сохранено)").arg(made(backup.when)));
    return true;
}

bool OpenDocument::openBackup(const imp::BackupEntry& backup)
{
    imp::ImpBuf image;
    if (!readBackup(backup, image))
        return false;
    showUnsaved(QString(), image);
    setStatusCaption(u8("(резервная копия от %1, не сохранено)").arg(made(backup.when)));
    return true;
}

bool OpenDocument::isBackupFile(const QString& path) const
{
    const QFileInfo file(path);
    if (!imp::isBackupName(file.fileName()))
        return false;
    const QString folder = file.canonicalPath();
    for (const QString& backups : backupFolders()) {
        if (!folder.isEmpty() && QFileInfo(backups).canonicalFilePath() == folder)
            return true;
    }
    return false;
}

void OpenDocument::openedBackup(const QString& path)
{
    const imp::ImpBuf image = m_doc.ImpBuf; // as just read
    showUnsaved(QString(), image);
    m_workDir = imp::folderPart(path);
    setStatusCaption(
        u8("(резервная копия от %1, не сохранено)").arg(made(QFileInfo(path).lastModified())));
}

void OpenDocument::showUnsaved(const QString& file, const imp::ImpBuf& image)
{
    // An untitled profile takes its names from beside the template, as after New.
    show(file.isEmpty() ? templatePath() : file, image);
    setSource(DocumentSource::file(file));
    ClearChanged();
    m_history->startOver();
    // No step is the saved one: undo never makes it unmodified.
    m_history->forgetClean();
}

} // namespace ui
