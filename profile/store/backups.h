#pragma once
// Backups of profile files: before the editor first writes over a file it has
// opened or chosen, the file's bytes go, unchanged, into a backup folder. The
// folder is `backups` beside the settings file, or the user's data folder for
// the program where that one cannot be written; it keeps the newest
// KeptBackups files.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace imp {

constexpr int KeptBackups = 200;

// The editor's settings file in its program folder `programDir`.
QString settingsFile(const QString& programDir);

// The per-user folder of the editor and vandrel-profile alike:
// ~/.local/share/vandrel (empty where the platform gives none).
QString userDataFolder();

// Where the editor and vandrel-profile alike keep backups: `backups` in the
// program folder `programDir` when the editor keeps its settings file there,
// then the per-user folder's `backups` (once, where the two are one).
QStringList backupFolders(const QString& programDir);

// The name of a backup of `path` made at `when`: the file's base name, the date
// and time, ".dat" ("IMP-2026-12-16-153012.dat" for IMP.dat), or ".sav" for a
// save game ("SaveGame09-2026-12-16-153012.sav").
QString backupName(const QString& path, const QDateTime& when);

// True for the names backupName() gives: "name-yyyy-MM-dd-HHmmss.dat" (or
// ".sav"), or with "-N" before the suffix.
bool isBackupName(const QString& name);

// The first of `folders` that exists or can be made and takes new files; empty
// when none does.
QString writableBackupFolder(const QStringList& folders);

struct BackupResult {
    QString path;  // the backup written; empty when none could be
    QString error; // why not, when path is empty
};

// Copies the bytes of the file at `path` into the first of `folders` that
// takes them, under backupName(); an existing backup is never overwritten (a
// name taken already gets "-2", "-3", ... before ".dat"). The backup is
// written whole under a temporary name, synced and then named, with the
// file's permissions, its ".from" named before it. Then removes the oldest
// backups of that folder beyond `keep`.
BackupResult backUpFile(const QString& path, const QStringList& folders, const QDateTime& when,
                        int keep = KeptBackups);

// The same for `data`, the bytes of the file `origin` (an absolute path) as
// read, the backup and its ".from" getting the permissions `mode`.
BackupResult backUpBytes(const QString& origin, const QByteArray& data, unsigned mode,
                         const QStringList& folders, const QDateTime& when, int keep = KeptBackups);

// True when one of `folders` holds a backup of `origin` with exactly `data`.
bool isBackedUp(const QString& origin, const QByteArray& data, const QStringList& folders);

// Removes a backup and its ".from", for a write that did not happen.
void removeBackup(const QString& backupPath);

// Removes what killed writes left in the backup folder `folder`: the
// temporary files of processes no longer running, and a ".from" whose backup
// never got its name (a kill between the two names, or between the two
// removals of removeBackup). Such a ".from" stays while any running process
// has a temporary file in the folder: that one may be between its two names
// right now, and its backup takes its name from a temporary file there.
void removeLeftovers(const QString& folder);

// Leaves the newest `keep` backups in `folder` (by time written, then name) and
// removes the rest. Only files named as backups are counted or removed.
void pruneBackups(const QString& folder, int keep);

} // namespace imp
