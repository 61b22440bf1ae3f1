#include "backuporigin.h"

#include "backups.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace imp {

namespace {
// A path is far shorter; more is no origin file of ours.
constexpr qint64 OriginLimit = 65536;
} // namespace

QString originFilePath(const QString& backupPath) { return backupPath + QStringLiteral(".from"); }

bool writeBackupOrigin(const QString& backupPath, const QString& origin)
{
    QSaveFile file(originFilePath(backupPath));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QDir::toNativeSeparators(origin).toUtf8() + '\n');
    return file.commit();
}

QString readBackupOrigin(const QString& backupPath)
{
    QFile file(originFilePath(backupPath));
    if (!file.open(QIODevice::ReadOnly) || file.size() > OriginLimit)
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    const QString line = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    return QFileInfo(line).isAbsolute() ? line : QString();
}

QList<BackupEntry> listBackups(const QStringList& folders)
{
    QList<BackupEntry> entries;
    QStringList seen;
    for (const QString& folder : folders) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (canonical.isEmpty() || seen.contains(canonical))
            continue;
        seen << canonical;
        for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
            if (isBackupName(info.fileName()))
                entries.append({info.absoluteFilePath(), readBackupOrigin(info.absoluteFilePath()),
                                info.lastModified()});
        }
    }
    std::sort(entries.begin(), entries.end(), [](const BackupEntry& a, const BackupEntry& b) {
        return a.when != b.when ? a.when > b.when
                                : QFileInfo(a.path).fileName() > QFileInfo(b.path).fileName();
    });
    return entries;
}

} // namespace imp
