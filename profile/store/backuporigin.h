#pragma once
// Where each backup came from: beside the backup "<backup>.from" names the
// file the backup was made from, so the list of backups names it even after
// folders were renamed. The file: the line "vandrel-from 2", then the full
// path as one line in which '\' is "\\" and every byte that is a space, a
// control byte or not part of UTF-8 is "\xNN", so any name the system can
// hold comes back exactly. A file of one plain line (UTF-8, an absolute
// path, ended by its only line feed) is an origin of the first form. Anything
// else is refused: that backup's origin is unknown. Backups made before there
// were such files have no origin.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace imp {

QString originFilePath(const QString& backupPath);
// The bytes of a ".from" naming `origin`.
QByteArray originFileBytes(const QString& origin);
// The origin a ".from" names; empty when the bytes do not parse.
std::optional<QString> parseOriginFile(const QByteArray& bytes);
// False when the file could not be written; the backup stands all the same.
bool writeBackupOrigin(const QString& backupPath, const QString& origin);
// Empty when unknown: no ".from", one that is not a regular file (a link is
// not followed), or one that does not parse.
QString readBackupOrigin(const QString& backupPath);

struct BackupEntry {
    QString path;   // the backup
    QString origin; // the file it was made from; empty when unknown
    QDateTime when; // when it was written
};

// The backups in `folders` (files named as backups), newest first.
QList<BackupEntry> listBackups(const QStringList& folders);

} // namespace imp
