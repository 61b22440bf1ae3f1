// Backups of the profile files the editor writes over.
#include "mainwindow.h"

#include "backups.h"
#include <QDateTime>
#include <QFileInfo>
#include <QStandardPaths>

QStringList TForm1::backupFolders() const
{
    // Beside the settings file; where that cannot be written, the user's own
    // data folder for the program.
    QStringList folders{m_doc.AppDir + QStringLiteral("/backups")};
    const QString own = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!own.isEmpty())
        folders << own + QStringLiteral("/backups");
    return folders;
}

QString TForm1::backupFolder() const { return inout::writableBackupFolder(backupFolders()); }

QString TForm1::backUpBeforeOverwrite(const QString& path)
{
    // Once per file opened or chosen: later saves write over the editor's own.
    if (m_backedUp == path)
        return {};
    m_backedUp = path;
    if (!QFileInfo(path).isFile())
        return {};
    const inout::BackupResult backup =
        inout::backUpFile(path, backupFolders(), QDateTime::currentDateTime());
    if (!backup.path.isEmpty())
        return {};
    // The save goes on: it loses nothing a save without a backup would not.
    return QString::fromUtf8("(резервная копия не записана: %1)").arg(backup.error);
}
