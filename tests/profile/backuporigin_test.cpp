/*
 * Checks the record of where a backup came from: a text file beside the backup, named like it plus
 * ".from", that holds the path of the source. The tests make real files in temporary folders, let
 * backUpFile or writeBackupOrigin write the record, then see through readBackupOrigin, listBackups
 * or a plain folder listing what became of it. Where age matters, files get modification times
 * counted back from the fixed time When, so the order doesn't hang on how fast a test runs.
 */
#include "backuporigin.h"
#include "backups.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace imp;

namespace {

const QDateTime When(QDate(2026, 12, 16), QTime(15, 30, 12));

// Returns void because the ASSERT_ macros leave with a bare return. A failure ends this helper
// alone: the calling test runs on, already marked as failed.
void write(const QString& path, const QByteArray& data, const QDateTime& at = {})
{
    // Opening a QFile for writing makes no folders, so the parents come first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(data), data.size());
    ASSERT_TRUE(file.flush()); // before the time is set: a later write would move it
    if (at.isValid()) {
        ASSERT_TRUE(file.setFileTime(at, QFileDevice::FileModificationTime));
    }
}

} // namespace

TEST(BackupOrigin, EachBackupNamesTheFileItCameFrom)
{
    QTemporaryDir dir;
    const QString profile = dir.filePath(QString::fromUtf8("Игра/Data/IMP.dat"));
    const QString folder = dir.filePath(QStringLiteral("backups"));
    write(profile, "profile bytes");
    const BackupResult result = backUpFile(profile, {folder}, When);
    ASSERT_FALSE(result.path.isEmpty());
    QFile from(result.path + QStringLiteral(".from"));
    ASSERT_TRUE(from.open(QIODevice::ReadOnly));
    // The format is held byte for byte: a header line, the path in UTF-8, a closing newline. The
    // Cyrillic folder name would show up a wrong encoding.
    EXPECT_EQ(from.readAll(), "vandrel-from 2\n" + profile.toUtf8() + '\n');
    EXPECT_EQ(readBackupOrigin(result.path), profile);

    // The game folder renamed: the backup still names where it came from.
    ASSERT_TRUE(QDir(dir.path()).rename(QString::fromUtf8("Игра"), QStringLiteral("Game")));
    // The recorded path no longer exists here, so the listing has to give it back as written,
    // without looking for the file.
    const QList<BackupEntry> entries = listBackups({folder});
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].path, result.path);
    EXPECT_EQ(entries[0].origin, profile);
}

TEST(BackupOrigin, ListIsNewestFirstWithUnknownOrigins)
{
    QTemporaryDir dir;
    const QString primary = dir.filePath(QStringLiteral("app/backups"));
    const QString fallback = dir.filePath(QStringLiteral("data/backups"));
    const QString old = primary + QStringLiteral("/IMP-2026-01-01-100000.dat");
    const QString mid = fallback + QStringLiteral("/IMP-2026-02-01-100000.dat");
    const QString young = primary + QStringLiteral("/Other-2026-03-01-100000.dat");
    write(old, "a", When.addDays(-3));
    write(mid, "b", When.addDays(-2));
    write(young, "c", When.addDays(-1));
    ASSERT_TRUE(writeBackupOrigin(mid, QStringLiteral("/games/ja2/Data/IMP.dat")));
    write(primary + QStringLiteral("/notes.txt"), "not a backup");
    write(old + QStringLiteral(".from"), "relative/path.dat\n"); // no full path: unknown
    // primary is passed twice, yet its two backups may come out only once: with the one from
    // fallback that makes three.
    const QList<BackupEntry> entries = listBackups({primary, fallback, primary});
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].path, young);
    EXPECT_EQ(entries[1].path, mid);
    EXPECT_EQ(entries[2].path, old);
    EXPECT_TRUE(entries[0].origin.isEmpty());
    EXPECT_EQ(entries[1].origin, QStringLiteral("/games/ja2/Data/IMP.dat"));
    EXPECT_TRUE(entries[2].origin.isEmpty());
    // when is the modification time, 15 December 2026, and not the 1 March 2026 that stands in the
    // name.
    EXPECT_EQ(entries[0].when, When.addDays(-1));
}

TEST(BackupOrigin, PruningTakesTheOriginFileAlong)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString gone = folder + QStringLiteral("/IMP-2026-01-01-100000.dat");
    const QString kept = folder + QStringLiteral("/IMP-2026-01-02-100000.dat");
    write(gone, "a", When.addDays(-2));
    write(kept, "b", When.addDays(-1));
    ASSERT_TRUE(writeBackupOrigin(gone, QStringLiteral("/x/IMP.dat")));
    ASSERT_TRUE(writeBackupOrigin(kept, QStringLiteral("/x/IMP.dat")));
    pruneBackups(folder, 1);
    // A .from file must not count as a backup of its own, or the kept backup and its record would
    // be two against a limit of one.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("IMP-2026-01-02-100000.dat"),
                           QStringLiteral("IMP-2026-01-02-100000.dat.from")}));
}
