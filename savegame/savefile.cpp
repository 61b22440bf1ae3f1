#include "savefile.h"

#include "failure.h"
#include "profilefile.h"
#include "regularfile.h"
#include "safereplace.h"
#include "utf8.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace imp::save {

namespace {

QByteArray readWhole(const QString& path)
{
    QFile file(path);
    QString error;
    if (!openRegularFile(file, &error))
        throw Failure(error.isEmpty() ? openErrorText(path) : error);
    if (file.size() > MaxSaveSize)
        throw Failure(u8("файл больше %1 МБ: это не сохранённая игра").arg(MaxSaveSize >> 20));
    errno = 0;
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Failure(fileErrorText(errno != 0 ? errno : EIO));
    return data;
}

// Refuses bytes the game would not load, read back or not.
void verifySave(const QByteArray& bytes) { const SaveGame check(bytes); }

// Replaces the save under its lock; the new bytes are verified as a save
// before, and once more as read back from the disk before they take its name.
BackupResult replaceSave(LockedFile& file, const QByteArray& data, const QStringList& folders,
                         const QDateTime& when)
{
    verifySave(data);
    const ReplaceResult result = file.replace(data, folders, when, verifySave);
    if (result.outcome != ReplaceOutcome::Replaced)
        throw Failure(result.error);
    return result.backup;
}

} // namespace

bool isSaveFile(const QString& path)
{
    QFile file(path);
    if (!openRegularFile(file))
        return false;
    return looksLikeSave(file.read(FourByteLayout.header), file.size());
}

SaveGame readSaveFile(const QString& path) { return SaveGame(readWhole(path)); }

BackupResult writeSaveFile(const QString& path, const QByteArray& data, const QStringList& folders,
                           const QDateTime& when)
{
    LockedFile file(path);
    return replaceSave(file, data, folders, when);
}

BackupResult storeSaveGame(const QString& path, const QByteArray& read, const QByteArray& data,
                           const QStringList& folders, const QDateTime& when)
{
    checkReplaceable(path);
    // From here to the new name the file is under the lock, and it must
    // still be the bytes read: what the game saved meanwhile is not lost.
    LockedFile file(path);
    if (!file.identity().exists || file.identity().bytes != read)
        throw Failure(changedOnDiskText());
    return replaceSave(file, data, folders, when);
}

} // namespace imp::save
