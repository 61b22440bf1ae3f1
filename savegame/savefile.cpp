#include "savefile.h"

#include "failure.h"
#include "fileops.h"
#include "profilefile.h"
#include "regularfile.h"
#include "safereplace.h"
#include "utf8.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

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

bool syncFile(QFile& file)
{
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return file.flush();
#endif
}

// The new name's entry reaches the disk too.
void syncFolder(const QString& folder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

bool replaceWith(const QString& from, const QString& to)
{
#ifdef Q_OS_WIN
    return MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(from).utf16()),
                       reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(to).utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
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

void writeSaveFile(const QString& path, const QByteArray& data)
{
    const SaveGame before(data); // refuses to write what the game would not load
    // A link keeps pointing at the save: the file it names is the one replaced.
    const QFileInfo link(path);
    const QFileInfo old(link.isSymLink() ? link.symLinkTarget() : path);
    // Under the name the editor knows as its own temporary, so that one a
    // killed write leaves behind is cleared away later.
    QFile file(old.absolutePath() + u'/' + temporaryName(old.fileName()));
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw Failure(fileErrorText(errno != 0 ? errno : EACCES));
    // Until it has the save's name, the temporary goes again on any failure.
    struct Remover {
        QFile& file;
        bool keep = false;
        ~Remover()
        {
            if (!keep)
                file.remove();
        }
    } remover{file};
    if (file.write(data) != data.size() || !file.flush() || !syncFile(file))
        throw Failure(fileErrorText(errno != 0 ? errno : EIO));
    file.close();
    // What reached the disk, read back, is what replaces the old file.
    const QByteArray back = readWhole(file.fileName());
    if (back != data)
        throw Failure(u8("записанный файл при чтении не совпал с данными"));
    const SaveGame after(back);
    if (old.exists())
        QFile::setPermissions(file.fileName(), old.permissions());
    else
        QFile::setPermissions(file.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadGroup | QFileDevice::ReadOther);
    errno = 0;
    if (!replaceWith(file.fileName(), old.absoluteFilePath()))
        throw Failure(fileErrorText(errno != 0 ? errno : EACCES));
    remover.keep = true;
    syncFolder(old.absolutePath());
}

BackupResult storeSaveGame(const QString& path, const QByteArray& read, const QByteArray& data,
                           const QStringList& folders, const QDateTime& when)
{
    checkReplaceable(path);
    if (identifyFile(path).bytes != read)
        throw Failure(changedOnDiskText());
    BackupResult backup;
    if (!folders.isEmpty() && QFileInfo(path).isFile())
        backup = backUpFile(path, folders, when);
    writeSaveFile(path, data);
    return backup;
}

} // namespace imp::save
