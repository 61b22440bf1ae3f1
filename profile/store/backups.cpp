#include "backups.h"

#include "backuporigin.h"
#include "failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>

namespace imp {

namespace {

// Writes `data` as a new file under `folder`, never over an existing one.
// Returns the path written, or empty with `error` set.
QString writeNew(const QString& folder, const QString& name, const QByteArray& data, QString& error)
{
    if (!QDir().mkpath(folder)) {
        error = openErrorText(folder + QStringLiteral("/") + name);
        return {};
    }
    const QString stem = name.chopped(4);
    for (int n = 1; n < 1000; ++n) {
        const QString candidate = folder + QStringLiteral("/") +
                                  (n == 1 ? name : stem + QStringLiteral("-%1.dat").arg(n));
        QFile file(candidate);
        errno = 0;
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(candidate))
                continue; // taken: the next suffix
            error = errno ? fileErrorText(errno) : QString::fromLatin1(texts::FileAccessDenied);
            return {};
        }
        errno = 0;
        if (file.write(data) != data.size() || !file.flush()) {
            error = errno ? fileErrorText(errno) : QString::fromLatin1(texts::DiskFull);
            file.close();
            file.remove(); // a part-written copy is no backup
            return {};
        }
        file.close();
        return candidate;
    }
    error = QString::fromLatin1(texts::FileAccessDenied);
    return {};
}

} // namespace

bool isBackupName(const QString& name)
{
    static const QRegularExpression pattern(
        QStringLiteral("-\\d{4}-\\d{2}-\\d{2}-\\d{6}(-\\d+)?\\.dat$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

QString backupName(const QString& path, const QDateTime& when)
{
    return QFileInfo(path).completeBaseName() + QLatin1Char('-') +
           when.toString(QStringLiteral("yyyy-MM-dd-HHmmss")) + QStringLiteral(".dat");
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
    if (!source.open(QIODevice::ReadOnly))
        return {{}, openErrorText(path)};
    const QByteArray data = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return {{}, source.errorString()};
    source.close();

    QString error = QString::fromLatin1(texts::FileAccessDenied);
    for (const QString& folder : folders) {
        const QString written = writeNew(folder, backupName(path, when), data, error);
        if (!written.isEmpty()) {
            // Where it came from, for the list of backups.
            writeBackupOrigin(written, QFileInfo(path).absoluteFilePath());
            pruneBackups(folder, keep);
            return {written, {}};
        }
    }
    return {{}, error};
}

void pruneBackups(const QString& folder, int keep)
{
    QFileInfoList backups;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        if (isBackupName(info.fileName()))
            backups << info;
    }
    // Newest first: by the time written, and by name for the same second.
    std::sort(backups.begin(), backups.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const QDateTime ta = a.lastModified();
        const QDateTime tb = b.lastModified();
        return ta != tb ? ta > tb : a.fileName() > b.fileName();
    });
    for (qsizetype i = keep; i < backups.size(); ++i) {
        QFile::remove(backups[i].absoluteFilePath());
        QFile::remove(originFilePath(backups[i].absoluteFilePath()));
    }
}

} // namespace imp
