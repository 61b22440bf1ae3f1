#pragma once
// A save game on disk: read whole and verified; written so that the old file
// stays whole until a verified new one takes its name.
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

// Writes `data` to `path`: first verified as a save, then into a new file in
// the same folder, to the disk, read back and verified again, and only then
// renamed over the old file (whose permissions it takes). Throws Failure; the
// old file is untouched when anything fails.
void writeSaveFile(const QString& path, const QByteArray& data);

// The checks that refuse the write, among them a file that is no longer the
// bytes `read` (the game saved over it meanwhile, say), a backup of the old
// file into the first of `folders` that takes it (a failed backup does not
// stop the write), then writeSaveFile(). Throws Failure.
BackupResult storeSaveGame(const QString& path, const QByteArray& read, const QByteArray& data,
                           const QStringList& folders, const QDateTime& when);

} // namespace imp::save
