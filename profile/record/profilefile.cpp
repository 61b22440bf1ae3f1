#include "profilefile.h"

#include "failure.h"
#include "nativepath.h"
#include "regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace imp {

namespace {

// Reads exactly `size` bytes; a file that ends early is the classic
// "Read beyond end of file".
void readExactly(QFile& file, std::uint8_t* into, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const qint64 got = file.read(reinterpret_cast<char*>(into) + done, size - done);
        if (got < 0)
            throw Failure(fileErrorText(EIO));
        if (got == 0)
            throw Failure(texts::ReadBeyondEnd);
        done += got;
    }
}

// The text for a failed step of a replacement. errno names the cause best;
// Qt's own error kind stands in when a later call has cleared it.
QString writeErrorText(int error, QFileDevice::FileError kind)
{
    if (error != 0)
        return fileErrorText(error);
    switch (kind) {
    case QFileDevice::ResourceError:
        return QString::fromLatin1(texts::DiskFull);
    case QFileDevice::WriteError:
        return fileErrorText(EIO);
    default:
        return QString::fromLatin1(texts::FileAccessDenied);
    }
}

// Hands the file's bytes to the disk, as QSaveFile's commit does for a new file.
bool syncToDisk(QFile& file)
{
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    Q_UNUSED(file);
    return true;
#endif
}

// Overwrites an existing file where it stands, for a folder that refuses the
// new file of a replacement. Opened read-write, which does not truncate: the
// old bytes stay until the new ones cover them, and a longer old file is cut
// only after the whole profile is written.
void writeInPlace(const QString& path, const QByteArray& data)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        throw Failure(writeErrorText(errno, file.error()));
    errno = 0;
    if (file.write(data) != data.size() || !file.flush() || !file.resize(data.size()) ||
        !syncToDisk(file)) {
        const int error = errno;
        const QFileDevice::FileError kind = file.error();
        throw Failure(writeErrorText(error, kind));
    }
    errno = 0;
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw Failure(writeErrorText(errno, file.error()));
}

// A file with a second name must keep it: a new file in its place would
// leave the other name holding the old bytes.
bool hasOtherNames(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat info {};
    return ::stat(encodePath(path).constData(), &info) == 0 && info.st_nlink > 1;
#else
    Q_UNUSED(path);
    return false;
#endif
}

// Gives the new file of a replacement the old one's owner and group. False
// when that is not allowed (a plain user saving a file of someone else's):
// the replacement would then hand the file over to the saver.
bool takeOwnership(QSaveFile& file, const QFileInfo& old)
{
#ifdef Q_OS_UNIX
    struct stat info {};
    if (::fstat(file.handle(), &info) != 0)
        return false;
    const auto owner = static_cast<uid_t>(old.ownerId());
    const auto group = static_cast<gid_t>(old.groupId());
    if (info.st_uid == owner && info.st_gid == group)
        return true;
    return ::fchown(file.handle(), owner, group) == 0;
#else
    Q_UNUSED(file);
    Q_UNUSED(old);
    return true;
#endif
}

} // namespace

ReadOutcome readProfileFile(const QString& path, ImpBuf& image)
{
    QFile file(path);
    // Read access is all a read needs, so a write-protected profile opens too.
    if (!openRegularFile(file))
        return ReadOutcome::OpenFailed;

    // Into a scratch image, so that a failed read leaves the editor's as it was.
    std::array<std::uint8_t, ImpSize> data{};
    const qint64 size = file.size();
    // The header is read before the size is judged: a file of fewer than 8
    // bytes is a read error, not a foreign file.
    readExactly(file, data.data(), 8);
    if (!isProfile(size, data.data()))
        return ReadOutcome::NotProfile;
    if (!file.seek(0))
        throw Failure(fileErrorText(EIO));
    readExactly(file, data.data(), ImpSize);
    image.bytes = data;
    return ReadOutcome::Ok;
}

void checkReplaceable(const QString& path)
{
    const QFileInfo old(path);
    if (old.exists()) {
        // Like a read-only attribute, the missing write bit is honoured even
        // by a user who could replace the file anyway.
        if (old.isDir() || !old.permissions().testFlag(QFileDevice::WriteOwner))
            throw Failure(texts::FileAccessDenied);
    } else if (!QDir(old.absolutePath()).exists()) {
        throw Failure(texts::InvalidFilename);
    }
}

void writeFileReplacing(const QString& path, const QByteArray& data)
{
#ifdef Q_OS_UNIX
    // Held for the write, against another copy of the editor writing the same file.
    const int fd =
        ::open(encodePath(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        for (int i = 0; i < 500 && ::flock(fd, LOCK_EX | LOCK_NB) != 0; ++i)
            ::usleep(20000);
    }
    try {
        writeFileReplacingUnlocked(path, data);
    } catch (...) {
        if (fd >= 0)
            ::close(fd);
        throw;
    }
    if (fd >= 0)
        ::close(fd);
#else
    writeFileReplacingUnlocked(path, data);
#endif
}

void writeFileReplacingUnlocked(const QString& path, const QByteArray& data)
{
    // Qt's file classes would write a name that is not UTF-8 under another,
    // look-alike name: refused rather than written to the wrong file.
    if (QFile::encodeName(path) != encodePath(path))
        throw Failure(QString::fromUtf8(
            "в имени файла есть байты не из UTF-8: на месте такой файл не записать"));
    checkReplaceable(path);
    const QFileInfo old(path);

    // Hard links and an owner of someone else's survive only a write in place.
    if (old.exists() && hasOtherNames(path)) {
        writeInPlace(path, data);
        return;
    }
    QSaveFile file(path);
    // Never truncate the old file in place: a failure must leave it whole.
    // QSaveFile gives the new file the old one's permissions.
    file.setDirectWriteFallback(false);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        const int error = errno;
        const QFileDevice::FileError kind = file.error();
        // A folder the user may not add files to can still hold a profile the
        // user may write: that one is written where it stands.
        if (old.exists() && !QFileInfo(old.absolutePath()).isWritable()) {
            writeInPlace(path, data);
            return;
        }
        throw Failure(writeErrorText(error, kind));
    }
    // QSaveFile buffers, and its commit() does not notice a failed flush of
    // that buffer: it would put a short file in the old one's place. So the
    // bytes are flushed, and checked, before the commit.
    errno = 0;
    if (file.write(data) != data.size() || !file.flush()) {
        const int error = errno;
        const QFileDevice::FileError kind = file.error();
        file.cancelWriting();
        throw Failure(writeErrorText(error, kind));
    }
    // Where the new file may not take the old one's owner and group, the old
    // file is written where it stands.
    if (old.exists() && !takeOwnership(file, old)) {
        file.cancelWriting();
        writeInPlace(path, data);
        return;
    }
    errno = 0;
    if (!file.commit())
        throw Failure(writeErrorText(errno, file.error()));
}

} // namespace imp
