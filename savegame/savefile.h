#pragma once
// A save game on disk: read whole and verified; written under the file's lock
// (LockedFile) so that the old file stays whole until a new one, read back
// from the disk and verified, takes its name.
#include "backups.h"
#include "savegame.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace imp::save {

// The largest file taken for a save: real ones are well under a megabyte.
constexpr qint64 MaxSaveSize = 64 * 1024 * 1024;

// True when the file at `path` starts as a save does (looksLikeSave); reads
// only its first bytes. False for a file that cannot be read.
bool isSaveFile(const QString& path);

// Reads and verifies the save at `path`. Throws Failure.
SaveGame readSaveFile(const QString& path);

// Writes `data` to `path` (a new file or over one): first verified as a save,
// then into a new file in the same folder, to the disk, read back and
// verified again, and only then put in the old file's place (whose
// permissions it takes), the old file backed up into the first of `folders`
// that takes it. Throws Failure; the old file is untouched and no temporary
// file is left when anything fails.
BackupResult writeSaveFile(const QString& path, const QByteArray& data,
                           const QStringList& folders = {},
                           const QDateTime& when = QDateTime::currentDateTime());

// The same under the lock taken before the last look: refused when the file
// is no longer the bytes `read` (the game saved over it meanwhile, say) or
// another writer holds it; the old file goes into a backup in the first of
// `folders` that takes it unless one holds it already (a failed backup does
// not stop the write). Throws Failure.
BackupResult storeSaveGame(const QString& path, const QByteArray& read, const QByteArray& data,
                           const QStringList& folders, const QDateTime& when);

} // namespace imp::save
