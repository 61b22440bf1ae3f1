// The list of backups and what it puts on screen: a backup restored as the
// profile of the file it was made from, or opened as a new untitled profile.
// A backup file itself is never the document's file, so no Save writes there.
#include "mainwindow.h"

#include "backups.h"
#include "backupsdialog.h"
#include "documenthistory.h"
#include "failure.h"
#include "gamepaths.h"
#include "inventorypanel.h"
#include "itemcatalog.h"
#include "profilefile.h"
#include "prompt.h"
#include "utf8.h"
#include <QFileInfo>

namespace {

QString made(const imp::BackupEntry& backup)
{
    return backup.when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

} // namespace

void TForm1::mBackupsExecute()
{
    if (!m_backups) {
        m_backups = new ui::BackupsDialog(this);
        m_backups->onRestore = [this](const imp::BackupEntry& b) { return restoreBackup(b); };
        m_backups->onOpen = [this](const imp::BackupEntry& b) { return openBackup(b); };
    }
    m_backups->list(backupFolders());
    m_backups->show();
    m_backups->raise();
    m_backups->activateWindow();
}

bool TForm1::readBackup(const imp::BackupEntry& backup, imp::ImpBuf& image)
{
    switch (imp::readProfileFile(backup.path, image)) {
    case imp::ReadOutcome::OpenFailed:
        ui::Prompt::error(this, u8("Проблема чтения файла ") + backup.path);
        return false;
    case imp::ReadOutcome::NotProfile:
        ui::Prompt::error(this, u8("Выбранный файл не соответствует формату IMP.dat"));
        return false;
    case imp::ReadOutcome::Ok:
        break;
    }
    // As Open: the edits on screen go only when the user says so.
    return mayReplaceProfile(Replacement::Open);
}

bool TForm1::restoreBackup(const imp::BackupEntry& backup)
{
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
        openProfile(backup.origin);
        if (m_curFile != backup.origin)
            return false;
        applyProfileImage(image, u8("Восстановить резервную копию от %1").arg(made(backup)));
        if (!m_changed) // the file holds the backup's bytes already
            return true;
    } else {
        // The file is gone or no profile: the backup stands in for it.
        showUnsaved(backup.origin, image);
    }
    m_workDir = imp::folderPart(backup.origin);
    setStatusCaption(backup.origin +
                     u8("  (восстановлена резервная копия от %1, не сохранено)").arg(made(backup)));
    return true;
}

bool TForm1::openBackup(const imp::BackupEntry& backup)
{
    imp::ImpBuf image;
    if (!readBackup(backup, image))
        return false;
    showUnsaved(QString(), image);
    setStatusCaption(u8("(резервная копия от %1, не сохранено)").arg(made(backup)));
    return true;
}

bool TForm1::isBackupFile(const QString& path) const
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

void TForm1::openedBackup(const QString& path)
{
    const imp::ImpBuf image = m_doc.ImpBuf; // as just read
    showUnsaved(QString(), image);
    m_workDir = imp::folderPart(path);
    setStatusCaption(
        u8("(резервная копия от %1, не сохранено)")
            .arg(QFileInfo(path).lastModified().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))));
}

void TForm1::showUnsaved(const QString& file, const imp::ImpBuf& image)
{
    // An untitled profile takes its names from beside the template, as after New.
    const QString path = imp::namesLookupPath(file, m_doc.AppDir);
    QList<QByteArray> catalog = imp::loadItemCatalog(imp::itemCatalogPath(path, m_doc.AppDir));
    m_inventory->checkLoad(catalog, image);
    showProfile(path, image, std::move(catalog));
    m_curFile = file;
    m_backedUp.clear();
    ClearChanged();
    startHistory();
    // No step is the saved one: undo never makes it unmodified.
    m_history->forgetClean();
}
