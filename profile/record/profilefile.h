#pragma once
// Reading and writing the 724-byte profile file itself.
#include "impbuf.h"
#include <QString>

namespace imp {

enum class ReadOutcome {
    Ok,         // `image` holds the file
    OpenFailed, // the file could not be opened
    NotProfile, // wrong size or header
};

// Opens the file for reading only, checks the acceptance rule and reads all 724
// bytes; anything but a regular file is an open failure. Throws Failure for an
// I/O error after a successful open (a file shorter than 8 bytes gives "Read
// beyond end of file"). `image` changes only on Ok.
ReadOutcome readProfileFile(const QString& path, ImpBuf& image);

// The checks that refuse a replacement before anything is written: a file
// without write permission or a folder, or a missing folder. Throws Failure.
void checkReplaceable(const QString& path);

// Replaces the file at `path` with `data` without ever truncating it in place:
// the bytes go to a new file in the same folder, reach the disk, and then take
// the old file's name in one step, with the old file's permissions, owner and
// group. A file without write permission is refused. Throws Failure with the
// platform-style text; on failure the previous file is untouched. An existing
// file is overwritten in place only where a new file cannot stand in for it:
// the folder refuses new files, the file has other names (hard links), or its
// owner or group cannot be given to a new file. A failure there can leave it
// part-written, and is reported all the same.
// The advisory lock the editor's writers share is held meanwhile.
void writeFileReplacing(const QString& path, const QByteArray& data);
// The same for a caller that holds the lock already.
void writeFileReplacingUnlocked(const QString& path, const QByteArray& data);

} // namespace imp
