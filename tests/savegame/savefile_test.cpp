// Saves on disk: the verified, atomic write under the lock with its backup,
// and finding saves in installs and in the home of today's engine.
#include "failure.h"
#include "fileops.h"
#include "safereplace.h"
#include "savefile.h"
#include "savefinder.h"
#include "savefixture.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace imp;
using namespace imp::save;

namespace {

void put(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(data), data.size());
}

QByteArray get(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(SaveFile, WritesAnEditAndBacksUpTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u8("SaveGame01.sav"));
    const QByteArray old = fixture::save(fixture::Two);
    put(path, old);
    SaveGame save = readSaveFile(path);
    ImpBuf image = save.character(53);
    image.setByte(304, 80);
    save.setCharacter(53, image);
    const BackupResult backup = storeSaveGame(
        path, old, save.written(), {dir.filePath(u8("backups"))}, QDateTime::currentDateTime());
    EXPECT_EQ(get(path), save.written());
    ASSERT_FALSE(backup.path.isEmpty()) << qPrintable(backup.error);
    EXPECT_EQ(get(backup.path), old);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{u8("SaveGame01.sav")});
}

TEST(SaveFile, WritesThroughALink)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(u8("saves/SaveGame01.sav"));
    put(target, fixture::save(fixture::Two));
    const QString link = dir.filePath(u8("link.sav"));
    ASSERT_TRUE(QFile::link(target, link));
    SaveGame save = readSaveFile(link);
    ImpBuf image = save.character(53);
    image.setByte(304, 80);
    save.setCharacter(53, image);
    writeSaveFile(link, save.written());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(get(target), save.written());
}

// The game saved over the file after it was read: nothing is written.
TEST(SaveFile, RefusesAFileChangedSinceItWasRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u8("SaveGame01.sav"));
    const QByteArray read = fixture::save(fixture::Two);
    const QByteArray now = fixture::save(fixture::Two, u8("Другое имя"));
    put(path, now);
    SaveGame save(read);
    ImpBuf image = save.character(53);
    image.setByte(304, 80);
    save.setCharacter(53, image);
    EXPECT_THROW(storeSaveGame(path, read, save.written(), {}, QDateTime::currentDateTime()),
                 Failure);
    EXPECT_EQ(get(path), now);
}

// An edit of Leo's strength, as the window or vandrel-profile makes it.
QByteArray edited(const QByteArray& read)
{
    SaveGame save(read);
    ImpBuf image = save.character(53);
    image.setByte(304, 80);
    save.setCharacter(53, image);
    return save.written();
}

QStringList namesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

// Another process holds the save's lock while it writes the save (the way
// the editor and vandrel-profile write): the write waits for it, then sees
// the other's bytes and refuses; the other's save stands, nothing is backed up.
TEST(SaveFile, WaitsForAnotherWritersLockAndThenRefusesItsChange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u8("SaveGame01.sav"));
    const QString backups = dir.filePath(u8("backups"));
    const QByteArray read = fixture::save(fixture::Two);
    const QByteArray other = fixture::save(fixture::Two, u8("Другое имя"));
    put(path, read);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(ready[1], "g", 1) != 1)
            ::_exit(1);
        ::usleep(400000);
        const bool ok =
            ::pwrite(fd, other.constData(), static_cast<size_t>(other.size()), 0) == other.size();
        ::_exit(ok ? 0 : 1);
    }
    char go = 0;
    ASSERT_EQ(::read(ready[0], &go, 1), 1);
    try {
        storeSaveGame(path, read, edited(read), {backups}, QDateTime::currentDateTime());
        ADD_FAILURE() << "written over the other's save";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.text(), changedOnDiskText());
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(get(path), other);
    EXPECT_EQ(namesIn(dir.path()), QStringList{u8("SaveGame01.sav")});
    EXPECT_TRUE(namesIn(backups).isEmpty());
}

// The last look is just before the new file takes the name: a save written
// after the lock was taken (by a writer that takes none, as the game) is
// seen there, in place or renamed over, and the backup made goes again.
TEST(SaveFile, AChangeJustBeforeTheReplaceIsNotOverwritten)
{
    for (const bool byRename : {false, true}) {
        SCOPED_TRACE(byRename);
        QTemporaryDir dir;
        const QString path = dir.filePath(u8("SaveGame01.sav"));
        const QString backups = dir.filePath(u8("backups"));
        const QByteArray read = fixture::save(fixture::Two);
        const QByteArray other = fixture::save(fixture::Two, u8("Другое имя"));
        put(path, read);
        faults::atStep = [&](WriteStep step) {
            if (step != WriteStep::BeforeReplace)
                return;
            if (byRename) {
                put(dir.filePath(u8("game.tmp")), other);
                QFile::remove(path);
                QFile::rename(dir.filePath(u8("game.tmp")), path);
            } else {
                QFile file(path);
                if (file.open(QIODevice::ReadWrite))
                    file.write(other);
            }
        };
        EXPECT_THROW(
            storeSaveGame(path, read, edited(read), {backups}, QDateTime::currentDateTime()),
            Failure);
        faults::atStep = nullptr;
        EXPECT_EQ(get(path), other);
        EXPECT_EQ(namesIn(dir.path()), QStringList{u8("SaveGame01.sav")});
        EXPECT_TRUE(namesIn(backups).isEmpty()) << qPrintable(namesIn(backups).join(u' '));
    }
}

// The new bytes as read back from the disk are not the ones written (a
// device that lost a byte): the old save stays, no temporary and no backup.
TEST(SaveFile, ANewFileThatDoesNotReadBackLeavesTheOldSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u8("SaveGame01.sav"));
    const QString backups = dir.filePath(u8("backups"));
    const QByteArray read = fixture::save(fixture::Two);
    put(path, read);
    const QByteArray data = edited(read);
    faults::atStep = [&](WriteStep step) {
        if (step != WriteStep::TempWritten)
            return;
        for (const QString& name : namesIn(dir.path())) {
            if (!isTemporaryName(name))
                continue;
            // A byte of Leo's soldier record: its checksum fails then.
            QFile file(dir.filePath(name));
            const qint64 at = fixture::soldierAt(fixture::Two) + 900;
            char byte = 0;
            if (file.open(QIODevice::ReadWrite) && file.seek(at) && file.getChar(&byte) &&
                file.seek(at))
                file.putChar(static_cast<char>(byte ^ 0x40));
        }
    };
    EXPECT_THROW(storeSaveGame(path, read, data, {backups}, QDateTime::currentDateTime()), Failure);
    faults::atStep = nullptr;
    EXPECT_EQ(get(path), read);
    EXPECT_EQ(namesIn(dir.path()), QStringList{u8("SaveGame01.sav")});
    EXPECT_TRUE(namesIn(backups).isEmpty());
}

TEST(SaveFile, RefusesToWriteWhatTheGameWouldNotLoad)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u8("SaveGame01.sav"));
    const QByteArray old = fixture::save(fixture::Four);
    put(path, old);
    QByteArray bad = old;
    bad.chop(1);
    EXPECT_THROW(writeSaveFile(path, bad), Failure);
    EXPECT_EQ(get(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(SaveFile, ReadsOnlyASaveAsASave)
{
    QTemporaryDir dir;
    put(dir.filePath(u8("a.sav")), fixture::save(fixture::Two));
    put(dir.filePath(u8("IMP.dat")), QByteArray(724, '\x01'));
    EXPECT_TRUE(isSaveFile(dir.filePath(u8("a.sav"))));
    EXPECT_FALSE(isSaveFile(dir.filePath(u8("IMP.dat"))));
    EXPECT_THROW(readSaveFile(dir.filePath(u8("IMP.dat"))), Failure);
}

TEST(SaveFinder, ListsInstallAndHomeSavesNewestFirst)
{
    QTemporaryDir dir;
    const QString install = dir.filePath(u8("game"));
    const QString home = dir.filePath(u8("home"));
    const QString older = install + u8("/savedgames/SaveGame01.sav");
    const QString newer = home + u8("/.ja2/SavedGames/QuickSave.sav");
    put(older, fixture::save(fixture::Two));
    put(newer, fixture::save(fixture::Four));
    put(install + u8("/savedgames/notes.txt"), QByteArray("not a save"));
    put(home + u8("/SavedGames/Deeper.sav"), fixture::save(fixture::Two)); // not in a dot-folder
    QByteArray damaged = fixture::save(fixture::Two);
    damaged.chop(1);
    const QString oldest = home + u8("/.ja2/SavedGames/Damaged.sav");
    put(oldest, damaged);
    const QDateTime now = QDateTime::currentDateTime();
    for (const auto& [path, when] :
         {std::pair{older, now.addDays(-2)}, std::pair{newer, now.addDays(-1)},
          std::pair{oldest, now.addDays(-3)}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }
    QList<FoundSave> saves = findSaves({install}, home);
    ASSERT_EQ(saves.size(), 3);
    EXPECT_EQ(QFileInfo(saves[0].path).fileName(), u8("QuickSave.sav"));
    EXPECT_EQ(QFileInfo(saves[1].path).fileName(), u8("SaveGame01.sav"));
    // A save that does not read is listed by its header, with the reason.
    const FoundSave refused = saves.takeLast();
    EXPECT_EQ(QFileInfo(refused.path).fileName(), u8("Damaged.sav"));
    EXPECT_EQ(refused.description, u8("Тестовая игра"));
    EXPECT_TRUE(refused.imps.isEmpty());
    EXPECT_TRUE(refused.refusal.contains(u8("файл файлов ноутбука")))
        << qPrintable(refused.refusal);
    for (const FoundSave& save : saves) {
        EXPECT_EQ(save.description, u8("Тестовая игра"));
        EXPECT_EQ(save.day, 2u);
        EXPECT_EQ(save.imps, (QStringList{u8("Лео Иванов"), u8("Anna Berg")}));
        EXPECT_TRUE(save.refusal.isEmpty());
    }
}

} // namespace
