#pragma once
// The system calls under the editor's writes: files written whole and synced,
// temporary files under a name the editor knows as its own, and the seam the
// tests use to stop or fail a write at a chosen step.
#include <QByteArray>
#include <QString>
#include <functional>

namespace imp {

// The steps of a replacement, in order, as the fault seam sees them.
enum class WriteStep {
    TempWritten,   // the new bytes are on disk under a temporary name
    OriginWritten, // a backup's ".from" has its name, the backup not yet
    BackupWritten, // the backup has its name
    BeforeReplace, // the last look at the file before it is replaced
    Replaced,      // the new file has the name
};

namespace faults {
// Called at each step; tests stop a child process there or change the file.
inline std::function<void(WriteStep)> atStep;
// When not negative, the bytes still written before every write fails with
// "no space", as on a device that fills up.
inline qint64 writeLimit = -1;
} // namespace faults

void reachStep(WriteStep step);

// The name a temporary file of this process gets beside `name`:
// ".<name>.vandrel-<process id>-<number>.tmp".
QString temporaryName(const QString& name);
// True for names temporaryName() gives; `owner` gets the process id.
bool isTemporaryName(const QString& name, qint64* owner = nullptr);

// Removes the temporary files in `folder` that processes no longer running
// left behind (a crash, a kill); those of running processes stay.
void removeStaleTemporaries(const QString& folder);

// Writes all of `data` to `fd`; false with errno set on failure.
bool writeAll(int fd, const QByteArray& data);

// A new temporary file in the folder `dirFd`, beside `name`, opened for
// writing with `mode`; its name goes to `tempName`. -1 with errno set when
// none can be made.
int createTemporary(int dirFd, const QString& name, unsigned mode, QString& tempName);

// The names in the folder, as decodePath gives them; empty when it cannot be read.
QStringList folderNames(const QString& folder);

// True when `path` names something, links followed; any name the system holds.
bool pathExists(const QString& path);
// The size of the file at `path`, links followed; -1 when there is none.
qint64 pathSize(const QString& path);

} // namespace imp
