// Backups of the profile files the editor writes over.
#include "mainwindow.h"

#include "profileroad.h"
#include <QDateTime>

QStringList TForm1::backupFolders() const { return imp::backupFolders(m_doc.AppDir); }

QString TForm1::backupFolder() const { return imp::writableBackupFolder(backupFolders()); }

QString TForm1::saveWithBackup(const QString& path, const QByteArray& bytes)
{
    // Once per file opened or chosen: later saves write over the editor's own.
    // A write refused before it starts takes no backup and leaves the next
    // save to take it.
    const bool first = m_backedUp != path;
    const imp::BackupResult backup = imp::saveProfile(
        path, bytes, first ? backupFolders() : QStringList{}, QDateTime::currentDateTime());
    m_backedUp = path;
    if (!first || backup.error.isEmpty())
        return {}; // taken, or no file there to back up
    // The save went on: it lost nothing a save without a backup would not.
    return QString::fromUtf8("(резервная копия не записана: %1)").arg(backup.error);
}
