#include "backups.h"

#include "backuporigin.h"
#include "failure.h"
#include "fileops.h"
#include "nativepath.h"
#include "regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace imp {

namespace {

// Gives the temporary file `from` the name `to` unless that name is taken.
bool renameNoReplace(int dirFd, const QString& from, const QString& to)
{
    const QByteArray source = encodePath(from);
    const QByteArray target = encodePath(to);
    if (::renameat2(dirFd, source.constData(), dirFd, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a second name, then the first goes.
    if (::linkat(dirFd, source.constData(), dirFd, target.constData(), 0) != 0)
        return false;
    ::unlinkat(dirFd, source.constData(), 0);
    return true;
}

// A whole, synced file under a temporary name in the folder; empty with
// `error` set when it cannot be written (and then nothing is left of it).
QString writeTemporary(int dirFd, const QString& beside, const QByteArray& data, unsigned mode,
                       QString& error)
{
    QString name;
    const int fd = createTemporary(dirFd, beside, 0600, name);
    if (fd < 0) {
        error = fileErrorText(errno);
        return {};
    }
    const bool ok =
        writeAll(fd, data) && ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && ::fsync(fd) == 0;
    const int cause = errno;
    if (::close(fd) != 0 || !ok) {
        error = fileErrorText(ok ? errno : cause);
        ::unlinkat(dirFd, encodePath(name).constData(), 0);
        return {};
    }
    return name;
}

// Writes the backup under `folder`, never over an existing one: its ".from"
// takes its name first, then the backup, so a backup never stands without
// its origin and never part-written. Returns the path written, or empty
// with `error` set.
QString writeNew(const QString& folder, const QString& name, const QByteArray& data, unsigned mode,
                 const QString& origin, QString& error)
{
    if (!QDir().mkpath(folder)) {
        error = openErrorText(folder + QStringLiteral("/") + name);
        return {};
    }
    const int dirFd = ::open(encodePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        error = fileErrorText(errno);
        return {};
    }
    const QString dataTemp = writeTemporary(dirFd, name, data, mode, error);
    const QString originTemp =
        dataTemp.isEmpty() ? QString()
                           : writeTemporary(dirFd, name, originFileBytes(origin), mode, error);
    QString written;
    const QString stem = name.chopped(4);
    const QString suffix = name.right(4);
    for (int n = 1; !originTemp.isEmpty() && n < 1000; ++n) {
        const QString candidate = n == 1 ? name : stem + QStringLiteral("-%1").arg(n) + suffix;
        const QString candidateOrigin = candidate + QStringLiteral(".from");
        struct stat info {};
        if (::fstatat(dirFd, encodePath(candidate).constData(), &info, AT_SYMLINK_NOFOLLOW) == 0)
            continue; // taken: the next suffix
        if (!renameNoReplace(dirFd, originTemp, candidateOrigin)) {
            if (errno == EEXIST)
                continue;
            error = fileErrorText(errno);
            break;
        }
        reachStep(WriteStep::OriginWritten);
        if (!renameNoReplace(dirFd, dataTemp, candidate)) {
            const int cause = errno;
            ::renameat(dirFd, encodePath(candidateOrigin).constData(), dirFd,
                       encodePath(originTemp).constData());
            if (cause == EEXIST)
                continue;
            error = fileErrorText(cause);
            break;
        }
        reachStep(WriteStep::BackupWritten);
        ::fsync(dirFd);
        written = folder + QStringLiteral("/") + candidate;
        break;
    }
    if (written.isEmpty()) {
        if (error.isEmpty())
            error = QString::fromLatin1(texts::FileAccessDenied);
        for (const QString& temp : {dataTemp, originTemp})
            if (!temp.isEmpty())
                ::unlinkat(dirFd, encodePath(temp).constData(), 0);
    }
    ::close(dirFd);
    return written;
}

} // namespace

bool isBackupName(const QString& name)
{
    static const QRegularExpression pattern(
        QStringLiteral("-\\d{4}-\\d{2}-\\d{2}-\\d{6}(-\\d+)?\\.(dat|sav)$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(matchableName(name)).hasMatch();
}

QString backupName(const QString& path, const QDateTime& when)
{
    // A save game's backup stays a .sav, so that the game and a file manager
    // take it for one; anything else backed up is a profile.
    const QFileInfo file(path);
    const bool save = file.suffix().compare(QLatin1String("sav"), Qt::CaseInsensitive) == 0;
    return file.completeBaseName() + QLatin1Char('-') +
           when.toString(QStringLiteral("yyyy-MM-dd-HHmmss")) +
           (save ? QStringLiteral(".sav") : QStringLiteral(".dat"));
}

QString settingsFile(const QString& programDir)
{
    return programDir + QStringLiteral("/vandrel.ini");
}

QString userDataFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/vandrel");
}

QStringList backupFolders(const QString& programDir)
{
    QStringList folders;
    if (!programDir.isEmpty() && QFileInfo(settingsFile(programDir)).isFile())
        folders << QDir::cleanPath(programDir + QStringLiteral("/backups"));
    const QString user = userDataFolder();
    if (!user.isEmpty() && !folders.contains(QDir::cleanPath(user + QStringLiteral("/backups"))))
        folders << QDir::cleanPath(user + QStringLiteral("/backups"));
    return folders;
}

QString writableBackupFolder(const QStringList& folders)
{
    for (const QString& folder : folders) {
        if (QDir().mkpath(folder) && QFileInfo(folder).isWritable())
            return folder;
    }
    return {};
}

BackupResult backUpFile(const QString& path, const QStringList& folders, const QDateTime& when,
                        int keep)
{
    QFile source(path);
    QString why;
    if (!openRegularFile(source, &why))
        return {{}, openErrorText(path)};
    const QByteArray data = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return {{}, source.errorString()};
    struct stat info {};
    const unsigned mode = ::fstat(source.handle(), &info) == 0 ? info.st_mode & 07777u : 0600u;
    source.close();
    return backUpBytes(QFileInfo(path).absoluteFilePath(), data, mode, folders, when, keep);
}

BackupResult backUpBytes(const QString& origin, const QByteArray& data, unsigned mode,
                         const QStringList& folders, const QDateTime& when, int keep)
{
    QString error = QString::fromLatin1(texts::FileAccessDenied);
    for (const QString& folder : folders) {
        const QString written =
            writeNew(folder, backupName(origin, when), data, mode, origin, error);
        if (!written.isEmpty()) {
            removeLeftovers(folder);
            pruneBackups(folder, keep);
            return {written, {}};
        }
    }
    return {{}, error};
}

bool isBackedUp(const QString& origin, const QByteArray& data, const QStringList& folders)
{
    for (const QString& folder : folders) {
        for (const QString& name : folderNames(folder)) {
            if (!isBackupName(name))
                continue;
            const QString backup = folder + QStringLiteral("/") + name;
            QFile file(backup);
            if (QFileInfo(backup).size() != data.size() || readBackupOrigin(backup) != origin ||
                !openRegularFile(file))
                continue;
            if (file.readAll() == data)
                return true;
        }
    }
    return false;
}

void removeBackup(const QString& backupPath)
{
    // The backup first: a ".from" alone is listed nowhere.
    ::unlink(encodePath(backupPath).constData());
    ::unlink(encodePath(originFilePath(backupPath)).constData());
}

void removeLeftovers(const QString& folder)
{
    removeStaleTemporaries(folder);
    const QString fromSuffix = QStringLiteral(".from");
    QStringList lone;
    const auto present = [&folder](const QString& name) {
        struct stat info {};
        return ::lstat(encodePath(folder + QStringLiteral("/") + name).constData(), &info) == 0;
    };
    for (const QString& name : folderNames(folder)) {
        if (name.endsWith(fromSuffix) && isBackupName(name.chopped(fromSuffix.size())) &&
            !present(name.chopped(fromSuffix.size())))
            lone << name;
    }
    if (lone.isEmpty())
        return;
    // The temporaries are looked at after the ".from" files: a writer whose
    // ".from" was seen alone still has its backup's temporary file, or has
    // given the backup its name by the time it is looked for below.
    for (const QString& name : folderNames(folder)) {
        if (isTemporaryName(name))
            return; // its writer runs (the dead ones' are gone): next time
    }
    for (const QString& name : lone) {
        const QString path = folder + QStringLiteral("/") + name;
        struct stat info {};
        if (!present(name.chopped(fromSuffix.size())) &&
            ::lstat(encodePath(path).constData(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink(encodePath(path).constData());
    }
}

void pruneBackups(const QString& folder, int keep)
{
    // Newest first: by the time written, and by name for the same second.
    const QList<BackupEntry> backups = listBackups({folder});
    for (qsizetype i = keep; i < backups.size(); ++i)
        removeBackup(backups[i].path);
}

} // namespace imp
