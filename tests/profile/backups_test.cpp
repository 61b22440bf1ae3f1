/*
 * Tests how a profile is copied into a backup folder: the name it gets, the folder that is chosen,
 * what comes back when no folder can be written, and how many old backups stay. The copying tests
 * start from Folders, which writes one small profile into a temporary directory and names two
 * backup folders without creating them. They then call backUpFile with the fixed time When, so the
 * expected file names can be spelled out in full. The last test looks at backupFolders alone and
 * steers it through XDG_DATA_HOME.
 */
#include "backups.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace imp;

namespace {

const QDateTime When(QDate(2026, 12, 16), QTime(15, 30, 12));

// WriteOnly empties a file that already exists, so a second call replaces the contents. The parent
// folder must be there beforehand, as nothing here creates it.
void write(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(data), data.size());
}

// A file that can't be opened reads as empty, just like an empty one, so the tests compare the
// result with bytes that are not empty.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Members are set up in the order they stand and the paths are built from dir, so dir must stay
// first. The directory is removed with the object, and the paths lead nowhere after that.
struct Folders {
    QTemporaryDir dir;
    QString profile = dir.path() + QStringLiteral("/IMP.dat");
    QString primary = dir.path() + QStringLiteral("/app/backups");
    QString fallback = dir.path() + QStringLiteral("/data/backups");
    // The length has to be given, because without it the array would end at the first zero, after
    // one byte. The 16 are eight bytes of numbers, the seven letters and the literal's closing
    // zero.
    QByteArray bytes = QByteArray("\x33\0\0\0\x0f\0\0\0profile", 16);
    Folders() { write(profile, bytes); }
};

} // namespace

TEST(Backups, NameIsBaseNameDateTimeDat)
{
    // Only the last suffix is replaced, and in small letters: my.merc.DAT keeps the dot inside its
    // name and ends in .dat.
    EXPECT_EQ(backupName(QStringLiteral("/games/IMP.dat"), When),
              QStringLiteral("IMP-2026-12-16-153012.dat"));
    EXPECT_EQ(backupName(QStringLiteral("/x/my.merc.DAT"), When),
              QStringLiteral("my.merc-2026-12-16-153012.dat"));
    // A save game's backup stays a save; both are told apart from other files.
    EXPECT_EQ(backupName(QStringLiteral("/g/SavedGames/SaveGame09.SAV"), When),
              QStringLiteral("SaveGame09-2026-12-16-153012.sav"));
    // The -2 is the counter that a second backup in the same second gets; pruning and listing
    // would pass over such files if the name were not recognised.
    EXPECT_TRUE(isBackupName(QStringLiteral("SaveGame09-2026-12-16-153012-2.sav")));
    EXPECT_TRUE(isBackupName(QStringLiteral("IMP-2026-12-16-153012.dat")));
    EXPECT_FALSE(isBackupName(QStringLiteral("IMP-2026-12-16-153012.txt")));
}

TEST(Backups, CopiesTheBytesUnchangedAndNeverOverwrites)
{
    Folders f;
    const BackupResult first = backUpFile(f.profile, {f.primary, f.fallback}, When);
    ASSERT_TRUE(first.error.isEmpty()) << first.error.toStdString();
    EXPECT_EQ(first.path, f.primary + QStringLiteral("/IMP-2026-12-16-153012.dat"));
    EXPECT_EQ(contents(first.path), f.bytes);

    // The same second again: a new name, the first backup untouched.
    write(f.profile, QByteArray("changed"));
    const BackupResult second = backUpFile(f.profile, {f.primary, f.fallback}, When);
    EXPECT_EQ(second.path, f.primary + QStringLiteral("/IMP-2026-12-16-153012-2.dat"));
    EXPECT_EQ(contents(second.path), QByteArray("changed"));
    EXPECT_EQ(contents(first.path), f.bytes);
    // The first folder took both copies, so the second must not even have been created.
    EXPECT_FALSE(QDir(f.fallback).exists());
}

TEST(Backups, FallsBackWhereTheFirstFolderCannotBeWritten)
{
    Folders f;
    // A file where the folder should be: no user, not even root, can make it.
    QDir().mkpath(QFileInfo(f.primary).absolutePath());
    write(f.primary, "in the way");
    // The question for a folder and the copy itself have to settle on the same one, so both are
    // asked.
    EXPECT_EQ(writableBackupFolder({f.primary, f.fallback}), f.fallback);
    const BackupResult result = backUpFile(f.profile, {f.primary, f.fallback}, When);
    EXPECT_EQ(result.path, f.fallback + QStringLiteral("/IMP-2026-12-16-153012.dat"));
    EXPECT_EQ(contents(result.path), f.bytes);
}

TEST(Backups, NoFolderTakesItReportsWhy)
{
    Folders f;
    const QString blocked = f.dir.path() + QStringLiteral("/blocked");
    write(blocked, "a file");
    // Both paths lie under a plain file, so neither folder can be created and the list runs out.
    const QStringList folders{blocked + QStringLiteral("/backups"),
                              blocked + QStringLiteral("/b2")};
    EXPECT_TRUE(writableBackupFolder(folders).isEmpty());
    const BackupResult result = backUpFile(f.profile, folders, When);
    EXPECT_TRUE(result.path.isEmpty());
    EXPECT_FALSE(result.error.isEmpty());
    // A missing source is no backup either.
    EXPECT_TRUE(
        backUpFile(f.dir.path() + QStringLiteral("/none.dat"), {f.primary}, When).path.isEmpty());
}

TEST(Backups, KeepsTheNewest)
{
    Folders f;
    QDir().mkpath(f.primary);
    // 203 backups, each a second older than the next; and files that are not backups.
    for (int i = 0; i < KeptBackups + 3; ++i) {
        // Name and modification time both come from the same moment, so the files have one clear
        // order whichever of the two is looked at.
        const QDateTime at = When.addSecs(i);
        const QString path = f.primary + QLatin1Char('/') + backupName(f.profile, at);
        write(path, "old");
        // Opened again after write() has closed its own file, so no later write moves the time.
        // ReadWrite keeps the contents, where WriteOnly alone would empty them.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(at, QFileDevice::FileModificationTime));
    }
    write(f.primary + QStringLiteral("/notes.txt"), "mine");
    write(f.primary + QStringLiteral("/IMP.dat"), "mine");

    // Ten seconds past KeptBackups lies beyond the loop's last stamp, KeptBackups + 2, so this
    // name is new and the latest of them.
    const BackupResult result = backUpFile(f.profile, {f.primary}, When.addSecs(KeptBackups + 10));
    ASSERT_FALSE(result.path.isEmpty());
    // Each backup written now has the file naming its origin beside it.
    QStringList left = entries(f.primary);
    EXPECT_EQ(left.removeAll(QFileInfo(result.path).fileName() + QStringLiteral(".from")), 1);
    // 203 old backups and the new one make 204, cut down to 200; notes.txt and IMP.dat are no
    // backups and come on top, giving 202. The .from file has just been taken out of the list.
    EXPECT_EQ(left.size(), KeptBackups + 2);
    EXPECT_TRUE(left.contains(QFileInfo(result.path).fileName()));
    EXPECT_TRUE(left.contains(QStringLiteral("notes.txt")));
    EXPECT_TRUE(left.contains(QStringLiteral("IMP.dat")));
    // The four oldest went.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(left.contains(backupName(f.profile, When.addSecs(i)))) << i;
    // The edge from the other side: number 4 is the oldest that stays, so pruning took four and
    // not five.
    EXPECT_TRUE(left.contains(backupName(f.profile, When.addSecs(4))));
}

// The one rule of the editor and vandrel-profile: the program folder's
// backups where its settings file is, then the per-user folder's.
TEST(Backups, GoBesideTheSettingsFileElseIntoTheUsersFolder)
{
    QTemporaryDir home;
    QTemporaryDir program;
    // The variable belongs to the whole process, so its value is kept here and put back by the
    // last line for the tests that follow.
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QString user = home.path() + QStringLiteral("/vandrel/backups");
    EXPECT_EQ(backupFolders(QString()), QStringList{user});
    // The folder exists but holds no vandrel.ini yet, so it doesn't count. The per-user folder is
    // named although it hasn't been created.
    EXPECT_EQ(backupFolders(program.path()), QStringList{user});
    QFile settings(program.filePath(QStringLiteral("vandrel.ini")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // An empty settings file is left behind: its being there decides, not what it says.
    settings.close();
    EXPECT_EQ(backupFolders(program.path()),
              (QStringList{program.filePath(QStringLiteral("backups")), user}));
    // The per-user folder as the program folder: listed once.
    ASSERT_TRUE(QDir().mkpath(home.path() + QStringLiteral("/vandrel")));
    // The QFile is used again for another path, which Qt allows only while it is closed.
    settings.setFileName(home.path() + QStringLiteral("/vandrel/vandrel.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.close();
    EXPECT_EQ(backupFolders(home.path() + QStringLiteral("/vandrel")), QStringList{user});
    qputenv("XDG_DATA_HOME", old);
}
