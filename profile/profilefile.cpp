#include "profilefile.h"

#include "failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

namespace inout {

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

} // namespace

ReadOutcome readProfileFile(const QString& path, ImpBuf& image)
{
    QFile file(path);
    // Read access is all a read needs, so a write-protected profile opens too.
    if (!file.open(QIODevice::ReadOnly))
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

void writeFileReplacing(const QString& path, const QByteArray& data)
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

    QSaveFile file(path);
    // Never truncate the old file in place: a failure must leave it whole.
    // QSaveFile gives the new file the old one's permissions.
    file.setDirectWriteFallback(false);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        throw Failure(writeErrorText(errno, file.error()));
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
    errno = 0;
    if (!file.commit())
        throw Failure(writeErrorText(errno, file.error()));
}

} // namespace inout
