#pragma once
// Where each backup came from: beside the backup "<backup>.from", holding the
// full path of the file the backup was made from (UTF-8, one line), so the
// list of backups names the file even after folders were renamed. Backups
// made before there were such files have no origin.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace imp {

QString originFilePath(const QString& backupPath);
// False when the file could not be written; the backup stands all the same.
bool writeBackupOrigin(const QString& backupPath, const QString& origin);
// Empty when unknown.
QString readBackupOrigin(const QString& backupPath);

struct BackupEntry {
    QString path;   // the backup
    QString origin; // the file it was made from; empty when unknown
    QDateTime when; // when it was written
};

// The backups in `folders` (files named as backups), newest first.
QList<BackupEntry> listBackups(const QStringList& folders);

} // namespace imp
namespace inout = imp; // the former name
