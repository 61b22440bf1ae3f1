#include "safereplace.h"

#include "failure.h"
#include "fileops.h"
#include "nativepath.h"
#include "profilefile.h"
#include "utf8.h"

#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace imp {

namespace {

// Far more than any file the editor writes; more is not read whole.
constexpr qint64 ReadLimit = 64 * 1024 * 1024;
// How long a lock held by another writer is waited for, in steps of 20 ms.
constexpr int LockTries = 500;

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool lockWaiting(int fd)
{
    for (int i = 0; i < LockTries; ++i) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        ::usleep(20000);
    }
    return false;
}

QString lockedText() { return u8("файл занят: его сейчас записывает другая программа"); }

// The bytes of `fd` from its start; false on a read error.
bool readWhole(int fd, qint64 size, QByteArray& bytes)
{
    if (size > ReadLimit)
        return false;
    bytes.resize(static_cast<qsizetype>(size) + 1);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got =
            ::pread(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done),
                    static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        done += got;
    }
    bytes.resize(done);
    return done <= size;
}

// The path with a symbolic link as its last name followed, once.
QString resolved(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    struct stat info {};
    if (::lstat(encodePath(absolute).constData(), &info) != 0 || !S_ISLNK(info.st_mode))
        return absolute;
    char target[PATH_MAX];
    if (::realpath(encodePath(absolute).constData(), target) == nullptr)
        return absolute; // a dangling link: refused when opened
    return decodePath(QByteArray(target));
}

} // namespace

QString changedOnDiskText()
{
    return u8("файл изменён другой программой после того, как был прочитан; ничего не записано");
}

LockedFile::LockedFile(const QString& path) : m_path(resolved(path))
{
    const qsizetype slash = m_path.lastIndexOf(QLatin1Char('/'));
    m_folder = slash <= 0 ? QStringLiteral("/") : m_path.left(slash);
    m_name = m_path.mid(slash + 1);
    if (m_name.isEmpty())
        throw Failure(texts::InvalidFilename);
    m_dirFd = ::open(encodePath(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_dirFd < 0)
        throw Failure(errno == EACCES ? texts::FileAccessDenied : texts::InvalidFilename);
    // What a killed write of the editor left here goes before the next one.
    removeStaleTemporaries(m_folder);
    const QByteArray name = encodePath(m_name);
    // The lock is on the file read; a writer that replaced it meanwhile leaves
    // the name to another file, which is then read and locked afresh.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::openat(m_dirFd, name.constData(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat now {};
        if (fd < 0 && errno == ENOENT) {
            // No file: the folder holds the lock until one is made.
            if (!lockWaiting(m_dirFd)) {
                ::close(m_dirFd);
                throw Failure(lockedText());
            }
            if (::fstatat(m_dirFd, name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 &&
                errno == ENOENT)
                return;
            ::flock(m_dirFd, LOCK_UN);
            continue;
        }
        struct stat info {};
        const int cause = errno;
        if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            if (fd >= 0)
                ::close(fd);
            ::close(m_dirFd);
            throw Failure(fd < 0 && cause != ELOOP ? fileErrorText(cause)
                                                   : QString::fromLatin1(texts::FileAccessDenied));
        }
        if (!lockWaiting(fd)) {
            ::close(fd);
            ::close(m_dirFd);
            throw Failure(lockedText());
        }
        if (::fstatat(m_dirFd, name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
            !sameFile(now, info) || ::fstat(fd, &info) != 0) {
            ::close(fd);
            continue;
        }
        if (!readWhole(fd, info.st_size, m_identity.bytes)) {
            ::close(fd);
            ::close(m_dirFd);
            throw Failure(info.st_size > ReadLimit
                              ? u8("файл больше 64 МиБ: редактор его не заменяет")
                              : fileErrorText(EIO));
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        m_fd = fd;
        m_mode = info.st_mode & 07777u;
        m_identity.exists = true;
        m_identity.device = static_cast<quint64>(info.st_dev);
        m_identity.inode = static_cast<quint64>(info.st_ino);
        return;
    }
    ::close(m_dirFd);
    throw Failure(lockedText());
}

LockedFile::~LockedFile()
{
    if (m_fd >= 0)
        ::close(m_fd); // the lock goes with it
    if (m_dirFd >= 0)
        ::close(m_dirFd);
}

QString LockedFile::verifiedTemporary(const QByteArray& tempName, const QByteArray& data,
                                      const Verify& verify) const
{
    const int fd = ::openat(m_dirFd, tempName.constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info {};
    QByteArray back;
    const bool read = fd >= 0 && ::fstat(fd, &info) == 0 && readWhole(fd, info.st_size, back);
    const int cause = errno;
    if (fd >= 0)
        ::close(fd);
    if (!read)
        return fileErrorText(cause != 0 ? cause : EIO);
    if (back != data)
        return u8("записанный файл при чтении не совпал с данными");
    try {
        verify(back);
    } catch (const Failure& failure) {
        return failure.text();
    }
    return {};
}

bool LockedFile::stillTheOneRead() const
{
    struct stat now {};
    const bool named =
        ::fstatat(m_dirFd, encodePath(m_name).constData(), &now, AT_SYMLINK_NOFOLLOW) == 0;
    if (!m_identity.exists)
        return !named && errno == ENOENT;
    struct stat held {};
    QByteArray bytes;
    return named && ::fstat(m_fd, &held) == 0 && sameFile(now, held) &&
           readWhole(m_fd, held.st_size, bytes) && bytes == m_identity.bytes;
}

ReplaceResult LockedFile::replaceInPlace(const QByteArray& data, const QStringList& folders,
                                         const QDateTime& when, const Verify& verify)
{
    // Written where it stands, the file is checked before: nothing can be read
    // back before it replaces the old bytes.
    if (verify) {
        try {
            verify(data);
        } catch (const Failure& failure) {
            return {ReplaceOutcome::Failed, failure.text(), {}, {}};
        }
    }
    ReplaceResult result;
    if (!folders.isEmpty() && !isBackedUp(m_path, m_identity.bytes, folders))
        result.backup = backUpBytes(m_path, m_identity.bytes, m_mode, folders, when);
    reachStep(WriteStep::BeforeReplace);
    if (!stillTheOneRead()) {
        if (!result.backup.path.isEmpty())
            removeBackup(result.backup.path);
        return {ReplaceOutcome::Changed, changedOnDiskText(), {}, {}};
    }
    try {
        writeFileReplacingUnlocked(m_path, data);
    } catch (const Failure& failure) {
        if (!result.backup.path.isEmpty())
            removeBackup(result.backup.path);
        return {ReplaceOutcome::Failed, failure.text(), {}, {}};
    }
    reachStep(WriteStep::Replaced);
    result.outcome = ReplaceOutcome::Replaced;
    result.written = m_identity;
    result.written.bytes = data;
    return result;
}

ReplaceResult LockedFile::replace(const QByteArray& data, const QStringList& folders,
                                  const QDateTime& when, const Verify& verify)
{
    struct stat held {};
    if (m_identity.exists) {
        // Like a read-only attribute, the missing write bit is honoured even
        // by a user who could replace the file anyway.
        if (::fstat(m_fd, &held) != 0 || !(held.st_mode & S_IWUSR))
            return {ReplaceOutcome::Failed, QString::fromLatin1(texts::FileAccessDenied), {}, {}};
        // Other names (hard links) keep the file only when it is written in place.
        if (held.st_nlink > 1)
            return replaceInPlace(data, folders, when, verify);
    }
    QString temp;
    const int fd = createTemporary(m_dirFd, m_name, m_identity.exists ? 0600 : 0666, temp);
    if (fd < 0) {
        const int cause = errno;
        // A folder the user may not add files to can still hold a profile the
        // user may write: that one is written where it stands.
        if (m_identity.exists && (cause == EACCES || cause == EPERM))
            return replaceInPlace(data, folders, when, verify);
        return {ReplaceOutcome::Failed, fileErrorText(cause), {}, {}};
    }
    const QByteArray tempName = encodePath(temp);
    const auto dropTemp = [&] {
        ::close(fd);
        ::unlinkat(m_dirFd, tempName.constData(), 0);
    };
    if (m_identity.exists) {
        // The owner and group of someone else's file survive only a write in place.
        struct stat made {};
        if (::fstat(fd, &made) != 0 ||
            ((made.st_uid != held.st_uid || made.st_gid != held.st_gid) &&
             ::fchown(fd, held.st_uid, held.st_gid) != 0)) {
            dropTemp();
            return replaceInPlace(data, folders, when, verify);
        }
    }
    if (!writeAll(fd, data) || (m_identity.exists && ::fchmod(fd, m_mode) != 0) ||
        ::fsync(fd) != 0) {
        const int cause = errno;
        dropTemp();
        return {ReplaceOutcome::Failed, fileErrorText(cause), {}, {}};
    }
    reachStep(WriteStep::TempWritten);
    if (verify) {
        // What reached the disk, read back, is what replaces the file.
        const QString refusal = verifiedTemporary(tempName, data, verify);
        if (!refusal.isEmpty()) {
            dropTemp();
            return {ReplaceOutcome::Failed, refusal, {}, {}};
        }
    }

    ReplaceResult result;
    if (m_identity.exists && !folders.isEmpty() && !isBackedUp(m_path, m_identity.bytes, folders))
        result.backup = backUpBytes(m_path, m_identity.bytes, m_mode, folders, when);
    const auto refuse = [&](ReplaceOutcome outcome, const QString& why) {
        dropTemp();
        if (!result.backup.path.isEmpty())
            removeBackup(result.backup.path);
        return ReplaceResult{outcome, why, {}, {}};
    };
    reachStep(WriteStep::BeforeReplace);
    if (!stillTheOneRead())
        return refuse(ReplaceOutcome::Changed, changedOnDiskText());

    const QByteArray name = encodePath(m_name);
    if (m_identity.exists) {
        // Swapped, not renamed over: what was under the name is then at hand
        // to make sure it was the file read, and put back where it was not.
        if (::renameat2(m_dirFd, tempName.constData(), m_dirFd, name.constData(),
                        RENAME_EXCHANGE) == 0) {
            struct stat old {};
            if (::fstatat(m_dirFd, tempName.constData(), &old, AT_SYMLINK_NOFOLLOW) != 0 ||
                !sameFile(old, held)) {
                ::renameat2(m_dirFd, tempName.constData(), m_dirFd, name.constData(),
                            RENAME_EXCHANGE);
                return refuse(ReplaceOutcome::Changed, changedOnDiskText());
            }
            ::unlinkat(m_dirFd, tempName.constData(), 0);
        } else if ((errno != EINVAL && errno != ENOSYS) ||
                   ::renameat(m_dirFd, tempName.constData(), m_dirFd, name.constData()) != 0) {
            return refuse(ReplaceOutcome::Failed, fileErrorText(errno));
        }
    } else if (::renameat2(m_dirFd, tempName.constData(), m_dirFd, name.constData(),
                           RENAME_NOREPLACE) != 0) {
        const int cause = errno;
        if (cause == EEXIST)
            return refuse(ReplaceOutcome::Changed, changedOnDiskText());
        if ((cause != EINVAL && cause != ENOSYS) ||
            ::linkat(m_dirFd, tempName.constData(), m_dirFd, name.constData(), 0) != 0)
            return refuse(errno == EEXIST ? ReplaceOutcome::Changed : ReplaceOutcome::Failed,
                          errno == EEXIST ? changedOnDiskText() : fileErrorText(errno));
        ::unlinkat(m_dirFd, tempName.constData(), 0);
    }
    reachStep(WriteStep::Replaced);
    ::fsync(m_dirFd);
    struct stat made {};
    ::fstat(fd, &made);
    ::close(fd);
    result.outcome = ReplaceOutcome::Replaced;
    result.written = {true, static_cast<quint64>(made.st_dev), static_cast<quint64>(made.st_ino),
                      data};
    return result;
}

FileIdentity identifyFile(const QString& path) { return LockedFile(path).identity(); }

ReplaceResult replaceIfStill(const QString& path, const FileIdentity& expected,
                             const QByteArray& data, const QStringList& folders,
                             const QDateTime& when)
{
    try {
        LockedFile file(path);
        if (file.identity() != expected)
            return {ReplaceOutcome::Changed, changedOnDiskText(), {}, {}};
        return file.replace(data, folders, when);
    } catch (const Failure& failure) {
        return {ReplaceOutcome::Failed, failure.text(), {}, {}};
    }
}

} // namespace imp
