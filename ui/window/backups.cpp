// Backups of the profile files the editor writes over.
#include "mainwindow.h"

#include "profileroad.h"
#include <QDateTime>

QStringList TForm1::backupFolders() const { return inout::backupFolders(m_doc.AppDir); }

QString TForm1::backupFolder() const { return inout::writableBackupFolder(backupFolders()); }

QString TForm1::saveWithBackup(const QString& path, const QByteArray& bytes)
{
    // Every save backs up the bytes it replaces unless a backup holds them
    // already, so a change made meanwhile by another program is kept too. A
    // write refused or failed takes no backup.
    const inout::BackupResult backup =
        inout::saveProfile(path, bytes, backupFolders(), QDateTime::currentDateTime());
    m_backedUp = path;
    if (backup.error.isEmpty())
        return {}; // taken, or none needed
    // The save went on: it lost nothing a save without a backup would not.
    return QString::fromUtf8("(резервная копия не записана: %1)").arg(backup.error);
}
