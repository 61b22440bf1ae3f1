#pragma once
// Replacing a file that the editor read, and only that one. The file is
// locked for the read-modify-write (an advisory lock other copies of the
// editor and vandrel-profile honour), and just before the new bytes take its
// name it must still be the file that was read: the same device and inode,
// the same bytes. Its folder is opened once and every step goes through it, so
// a folder or a name swapped meanwhile (a symbolic link put in its place)
// cannot send the write elsewhere. The bytes replaced go to a backup first
// unless a backup of them is there already; a write that does not happen takes
// its backup away again.
#include "backups.h"
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace imp {

// What a file was when read.
struct FileIdentity {
    bool exists = false; // false: there was no file of that name
    quint64 device = 0;
    quint64 inode = 0;
    QByteArray bytes;
    bool operator==(const FileIdentity&) const = default;
};

enum class ReplaceOutcome {
    Replaced, // the file holds the new bytes
    Changed,  // the file is not the one read (changed, replaced or removed): nothing written
    Failed,   // the write failed or was refused: the file is as it was
};

struct ReplaceResult {
    ReplaceOutcome outcome = ReplaceOutcome::Failed;
    QString error;        // Changed, Failed: why, for the user
    BackupResult backup;  // the backup made, or why none could be (the write went on);
                          // both empty when none was needed
    FileIdentity written; // Replaced: the file as it is now
};

// The text for ReplaceOutcome::Changed.
QString changedOnDiskText();

// A file held under the lock from its read to its replacement.
class LockedFile {
public:
    // Opens the folder of `path` (a symbolic link as the name is followed to
    // its file once, here), waits for the lock (a few seconds at most) and
    // reads the file. A missing file is read as not existing and locks its
    // folder. The editor's temporary files that killed writes left in the
    // folder are removed first. Throws Failure when the file cannot be read
    // or locked.
    explicit LockedFile(const QString& path);
    ~LockedFile();
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    const FileIdentity& identity() const { return m_identity; }
    // The file's full path, links resolved: the name a backup records.
    const QString& path() const { return m_path; }

    // Checks the new bytes as they were read back from the disk, before they
    // replace the file; throws Failure to refuse them.
    using Verify = std::function<void(const QByteArray& written)>;

    // Replaces the file with `data` if it is still the one read; backs up the
    // bytes replaced into the first of `folders` that takes them (none given:
    // no backup). With `verify`, the new bytes are read back and must be
    // `data` and pass it first; a refusal is Failed and leaves the file as it
    // was, with no temporary file and no backup.
    ReplaceResult replace(const QByteArray& data, const QStringList& folders, const QDateTime& when,
                          const Verify& verify = {});

private:
    bool stillTheOneRead() const;
    // Why the temporary file `tempName` does not pass `verify` as read back;
    // empty when it does.
    QString verifiedTemporary(const QByteArray& tempName, const QByteArray& data,
                              const Verify& verify) const;
    ReplaceResult replaceInPlace(const QByteArray& data, const QStringList& folders,
                                 const QDateTime& when, const Verify& verify);

    QString m_path;
    QString m_folder;
    QString m_name;
    int m_dirFd = -1;
    int m_fd = -1;       // the file read, holding the lock; -1 when none
    unsigned m_mode = 0; // its permissions
    FileIdentity m_identity;
};

// Reads what the file at `path` is now, for a later replaceIfStill. Throws
// Failure when it exists and cannot be read.
FileIdentity identifyFile(const QString& path);

// Replaces the file at `path` with `data` when it is still `expected` (for a
// file that did not exist: when there is still none), backing up what is
// there; for the window, whose read and save are far apart.
ReplaceResult replaceIfStill(const QString& path, const FileIdentity& expected,
                             const QByteArray& data, const QStringList& folders,
                             const QDateTime& when);

} // namespace imp
