/*
 * Wraps the POSIX calls used for writing profile files by way of temporaries. createTemporary
 * makes a file under a name that carries the process id, writeAll fills it, and
 * removeStaleTemporaries later reads that id back to tell a dead process's leftovers from files
 * still in use. Failures come back as return values with errno, so callers must read errno before
 * making another call.
 */
#include "fileops.h"

#include "nativepath.h"

#include <QRegularExpression>
#include <QStringList>
#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace imp {

namespace {
// Atomic, so threads of one process get different numbers and thus different names.
std::atomic<int> temporaries{0};
} // namespace

void reachStep(WriteStep step)
{
    // Calling an empty std::function throws, so an unset hook has to be skipped.
    if (faults::atStep)
        faults::atStep(step);
}

QString temporaryName(const QString& name)
{
    return QStringLiteral(".%1.vandrel-%2-%3.tmp")
        .arg(name)
        .arg(static_cast<qint64>(::getpid()))
        .arg(++temporaries);
}

bool isTemporaryName(const QString& name, qint64* owner)
{
    // A file name may contain a line break, which the dot must match too. At most ten digits keep
    // the captured id within qint64.
    static const QRegularExpression pattern(
        QStringLiteral("^\\..+\\.vandrel-(\\d{1,10})-\\d{1,10}\\.tmp$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(matchableName(name));
    if (!match.hasMatch())
        return false;
    if (owner)
        *owner = match.captured(1).toLongLong();
    return true;
}

void removeStaleTemporaries(const QString& folder)
{
    const int dirFd = ::open(encodePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    for (const QString& name : folderNames(folder)) {
        qint64 owner = 0;
        if (!isTemporaryName(name, &owner) || owner == ::getpid())
            continue;
        // Signal 0 delivers nothing and only tests whether the process exists; EPERM means it does
        // but belongs to another user.
        const bool running = ::kill(static_cast<pid_t>(owner), 0) == 0 || errno == EPERM;
        struct stat info {};
        if (running ||
            ::fstatat(dirFd, encodePath(name).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode))
            continue;
        ::unlinkat(dirFd, encodePath(name).constData(), 0);
    }
    ::close(dirFd);
}

bool writeAll(int fd, const QByteArray& data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        qsizetype chunk = data.size() - done;
        // With a limit of 4 and 10 bytes to write, the first pass writes at most 4; once the limit
        // reaches 0, the next pass fails with ENOSPC.
        if (faults::writeLimit >= 0) {
            if (faults::writeLimit == 0) {
                errno = ENOSPC;
                return false;
            }
            chunk = std::min<qsizetype>(chunk, faults::writeLimit);
        }
        const ssize_t got = ::write(fd, data.constData() + done, static_cast<size_t>(chunk));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may accept fewer bytes than asked, so the loop goes on from what was taken.
        done += got;
        if (faults::writeLimit >= 0)
            faults::writeLimit -= got;
    }
    return true;
}

int createTemporary(int dirFd, const QString& name, unsigned mode, QString& tempName)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = temporaryName(name);
        const int fd = ::openat(dirFd, encodePath(tempName).constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                static_cast<mode_t>(mode));
        // Only a name already in use is worth another try with the next number; other errors go
        // straight to the caller, who owns a returned descriptor.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

QStringList folderNames(const QString& folder)
{
    QStringList names;
    DIR* dir = ::opendir(encodePath(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << decodePath(name);
    }
    ::closedir(dir);
    return names;
}

bool pathExists(const QString& path)
{
    // stat follows links, so a link whose target is gone counts as absent.
    struct stat info {};
    return !path.isEmpty() && ::stat(encodePath(path).constData(), &info) == 0;
}

qint64 pathSize(const QString& path)
{
    struct stat info {};
    if (path.isEmpty() || ::stat(encodePath(path).constData(), &info) != 0)
        return -1;
    return static_cast<qint64>(info.st_size);
}

} // namespace imp
