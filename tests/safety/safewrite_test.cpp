// Writes that land only on the file read, under the lock, with backups that
// hold whatever happens to the process meanwhile.
#include "backuporigin.h"
#include "backups.h"
#include "failure.h"
#include "fileops.h"
#include "fixtures.h"
#include "nativepath.h"
#include "profileroad.h"
#include "safereplace.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace imp;

namespace {

const QDateTime When(QDate(2027, 1, 4), QTime(12, 0, 0));

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(data), data.size());
}

QByteArray profileWith(int strength)
{
    return fixtures::makeProfile([&](ImpBuf& b) { b.setByte(ImpStrength, strength); });
}

class SafeWrite : public testing::Test {
protected:
    void SetUp() override
    {
        profile = dir.filePath(QStringLiteral("IMP.dat"));
        backups = dir.filePath(QStringLiteral("backups"));
        put(profile, profileWith(50));
    }
    void TearDown() override
    {
        faults::atStep = nullptr;
        faults::writeLimit = -1;
    }
    // The names in the backup folder, sorted.
    QStringList backupFolder() const
    {
        QStringList names = QDir(backups).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    }
    QStringList besideProfile() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    }

    QTemporaryDir dir;
    QString profile;
    QString backups;
};

} // namespace

TEST_F(SafeWrite, AFileChangedSinceItWasReadIsNotOverwritten)
{
    const FileIdentity read = identifyFile(profile);
    ASSERT_TRUE(read.exists);
    EXPECT_EQ(read.bytes, profileWith(50));

    // Another program writes the same size in place, then a new file in its place.
    put(profile, profileWith(77));
    ReplaceResult result = replaceIfStill(profile, read, profileWith(60), {backups}, When);
    EXPECT_EQ(result.outcome, ReplaceOutcome::Changed);
    EXPECT_EQ(result.error, QString::fromUtf8("файл изменён другой программой после того, как "
                                              "был прочитан; ничего не записано"));
    EXPECT_EQ(contents(profile), profileWith(77));

    const FileIdentity second = identifyFile(profile);
    // Same bytes, another file (the old one kept, so its inode is not reused).
    ASSERT_TRUE(QFile::rename(profile, dir.filePath(QStringLiteral("aside.dat"))));
    put(profile, profileWith(77));
    EXPECT_EQ(replaceIfStill(profile, second, profileWith(60), {backups}, When).outcome,
              ReplaceOutcome::Changed);
    EXPECT_EQ(contents(profile), profileWith(77));
    EXPECT_TRUE(backupFolder().isEmpty());

    // A file expected not to exist that now does.
    const QString fresh = dir.filePath(QStringLiteral("new.dat"));
    put(fresh, "theirs");
    EXPECT_EQ(replaceIfStill(fresh, FileIdentity{}, profileWith(60), {backups}, When).outcome,
              ReplaceOutcome::Changed);
    EXPECT_EQ(contents(fresh), QByteArray("theirs"));

    // Unchanged: replaced, the old bytes backed up, the new identity given back.
    const FileIdentity now = identifyFile(profile);
    result = replaceIfStill(profile, now, profileWith(60), {backups}, When);
    ASSERT_EQ(result.outcome, ReplaceOutcome::Replaced) << result.error.toStdString();
    EXPECT_EQ(contents(profile), profileWith(60));
    EXPECT_EQ(contents(result.backup.path), profileWith(77));
    EXPECT_EQ(result.written, identifyFile(profile));
}

TEST_F(SafeWrite, ASymbolicLinkSwappedInBeforeTheRenameIsNotWrittenThrough)
{
    const QString other = dir.filePath(QStringLiteral("other.dat"));
    put(other, "someone else's file");
    LockedFile file(profile);
    faults::atStep = [&](WriteStep step) {
        if (step != WriteStep::BeforeReplace)
            return;
        QFile::rename(profile, dir.filePath(QStringLiteral("moved.dat")));
        QFile::link(other, profile);
    };
    const ReplaceResult result = file.replace(profileWith(60), {backups}, When);
    EXPECT_EQ(result.outcome, ReplaceOutcome::Changed);
    EXPECT_EQ(contents(other), QByteArray("someone else's file"));
    EXPECT_TRUE(QFileInfo(profile).isSymLink());
    EXPECT_EQ(contents(dir.filePath(QStringLiteral("moved.dat"))), profileWith(50));
    // The refused write leaves no backup and no temporary file of its own.
    EXPECT_TRUE(backupFolder().isEmpty());
    EXPECT_EQ(besideProfile().size(), 3);
}

TEST_F(SafeWrite, ANewFileIsMadeOnlyWhileNoneHasAppeared)
{
    const QString fresh = dir.filePath(QStringLiteral("new.dat"));
    {
        LockedFile file(fresh);
        EXPECT_FALSE(file.identity().exists);
        faults::atStep = [&](WriteStep step) {
            if (step == WriteStep::BeforeReplace)
                put(fresh, "theirs");
        };
        EXPECT_EQ(file.replace(profileWith(60), {backups}, When).outcome, ReplaceOutcome::Changed);
        EXPECT_EQ(contents(fresh), QByteArray("theirs"));
        faults::atStep = nullptr;
    }

    const QString other = dir.filePath(QStringLiteral("other.dat"));
    const ReplaceResult made =
        replaceIfStill(other, FileIdentity{}, profileWith(60), {backups}, When);
    EXPECT_EQ(made.outcome, ReplaceOutcome::Replaced) << made.error.toStdString();
    EXPECT_EQ(contents(other), profileWith(60));
    EXPECT_TRUE(backupFolder().isEmpty());
}

TEST_F(SafeWrite, ALinkNamedByTheUserIsFollowedOnceAndTheTargetReplaced)
{
    const QString link = dir.filePath(QStringLiteral("link.dat"));
    ASSERT_TRUE(QFile::link(profile, link));
    saveProfile(link, profileWith(60), {backups}, When);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(profile), profileWith(60));
    EXPECT_EQ(readBackupOrigin(backups + QStringLiteral("/") + backupFolder().first()),
              QFileInfo(profile).absoluteFilePath());
}

TEST_F(SafeWrite, BytesInNoBackupYetAreBackedUpOnEverySave)
{
    saveProfile(profile, profileWith(60), {backups}, When);
    // An outside change between two saves is kept as well.
    put(profile, profileWith(88));
    saveProfile(profile, profileWith(61), {backups}, When);
    // Bytes some backup already holds are not copied again.
    put(profile, profileWith(88));
    saveProfile(profile, profileWith(62), {backups}, When);

    const QStringList names = backupFolder();
    ASSERT_EQ(names.size(), 4) << names.join(u' ').toStdString();
    EXPECT_EQ(names[0], QStringLiteral("IMP-2027-01-04-120000-2.dat"));
    EXPECT_EQ(names[2], QStringLiteral("IMP-2027-01-04-120000.dat"));
    EXPECT_EQ(contents(backups + QStringLiteral("/IMP-2027-01-04-120000.dat")), profileWith(50));
    EXPECT_EQ(contents(backups + QStringLiteral("/IMP-2027-01-04-120000-2.dat")), profileWith(88));
    EXPECT_EQ(contents(profile), profileWith(62));
}

TEST_F(SafeWrite, ABackupKeepsTheProfilesPermissions)
{
    ASSERT_EQ(::chmod(QFile::encodeName(profile).constData(), 0600), 0);
    const BackupResult backup = saveProfile(profile, profileWith(60), {backups}, When);
    ASSERT_FALSE(backup.path.isEmpty()) << backup.error.toStdString();
    for (const QString& file : {backup.path, originFilePath(backup.path), profile}) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << file.toStdString();
    }
}

TEST_F(SafeWrite, AWriteThatFailsLeavesNoBackupAndNoTemporaryFile)
{
    // The device fails after so many bytes: of the new file (724 bytes, written
    // first), or of the backup then.
    struct Case {
        qint64 limit;
        bool written;
    };
    for (const Case c : {Case{0, false}, Case{100, false}, Case{723, false}, Case{724 + 100, true},
                         Case{724 + 724 + 10, true}}) {
        SCOPED_TRACE(c.limit);
        put(profile, profileWith(50));
        QDir(backups).removeRecursively();
        faults::writeLimit = c.limit;
        std::optional<BackupResult> backup;
        try {
            backup = saveProfile(profile, profileWith(60), {backups}, When);
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.text(), QStringLiteral("Disk full"));
        }
        faults::writeLimit = -1;
        EXPECT_EQ(backup.has_value(), c.written);
        EXPECT_EQ(contents(profile), c.written ? profileWith(60) : profileWith(50));
        if (backup) {
            EXPECT_TRUE(backup->path.isEmpty());
            EXPECT_EQ(backup->error, QStringLiteral("Disk full"));
        }
        EXPECT_TRUE(backupFolder().isEmpty()) << backupFolder().join(u' ').toStdString();
        EXPECT_EQ(besideProfile(), QStringList{QStringLiteral("IMP.dat")});
    }
}

TEST_F(SafeWrite, AKillAtAnyStepLeavesWholeFilesAndNothingOnceCleanedUp)
{
    for (const WriteStep stop :
         {WriteStep::TempWritten, WriteStep::OriginWritten, WriteStep::BackupWritten,
          WriteStep::BeforeReplace, WriteStep::Replaced}) {
        SCOPED_TRACE(static_cast<int>(stop));
        put(profile, profileWith(50));
        QDir(backups).removeRecursively();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            faults::atStep = [stop](WriteStep step) {
                if (step == stop)
                    ::_exit(9);
            };
            try {
                saveProfile(profile, profileWith(60), {backups}, When);
            } catch (...) {
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_EQ(WEXITSTATUS(status), 9);

        const QByteArray now = contents(profile);
        EXPECT_TRUE(now == profileWith(50) || now == profileWith(60));
        // Every backup is whole and names its origin.
        for (const QString& name : backupFolder()) {
            if (!isBackupName(name))
                continue;
            EXPECT_EQ(contents(backups + QStringLiteral("/") + name), profileWith(50))
                << name.toStdString();
            EXPECT_EQ(readBackupOrigin(backups + QStringLiteral("/") + name), profile);
        }
        // The next start (the backup folder) and the next write (the profile's
        // folder) take away what the killed process left.
        removeLeftovers(backups);
        {
            const LockedFile next(profile);
        }
        EXPECT_EQ(besideProfile(), QStringList{QStringLiteral("IMP.dat")});
        for (const QString& name : backupFolder()) {
            EXPECT_FALSE(isTemporaryName(name)) << name.toStdString();
            // No ".from" stays without its backup.
            if (name.endsWith(QStringLiteral(".from"))) {
                EXPECT_TRUE(backupFolder().contains(name.chopped(5))) << name.toStdString();
            }
        }
    }
}

TEST_F(SafeWrite, TheTemporaryFilesOfARunningProcessStay)
{
    const QString own = dir.filePath(QStringLiteral(".IMP.dat.vandrel-%1-1.tmp").arg(::getppid()));
    const QString dead = dir.filePath(QStringLiteral(".IMP.dat.vandrel-999999999-1.tmp"));
    const QString user = dir.filePath(QStringLiteral(".IMP.dat.tmp"));
    for (const QString& path : {own, dead, user})
        put(path, "x");
    removeStaleTemporaries(dir.path());
    EXPECT_TRUE(QFile::exists(own));
    EXPECT_FALSE(QFile::exists(dead));
    EXPECT_TRUE(QFile::exists(user));
}

// A ".from" whose backup never got its name goes with the dead writers'
// temporaries; while a running process has a temporary file there (it may
// be between its two names) it stays for the next time.
TEST_F(SafeWrite, ALoneOriginGoesOnceNoWriterIsBetweenItsNames)
{
    ASSERT_TRUE(QDir().mkpath(backups));
    const QString lone = backups + QStringLiteral("/IMP-2027-01-04-120000.dat.from");
    const QString kept = backups + QStringLiteral("/IMP-2027-01-04-120001-2.dat");
    const QString other = backups + QStringLiteral("/notes.txt.from");
    const QString running =
        backups + QStringLiteral("/.IMP-2027-01-04-120002.dat.vandrel-%1-1.tmp").arg(::getppid());
    const QString dead =
        backups + QStringLiteral("/.IMP-2027-01-04-120000.dat.vandrel-999999999-1.tmp");
    for (const QString& path : {lone, kept, kept + QStringLiteral(".from"), other, running, dead})
        put(path, "x");

    removeLeftovers(backups);
    EXPECT_FALSE(QFile::exists(dead));
    EXPECT_TRUE(QFile::exists(lone)); // the running process may be writing its backup
    QFile::remove(running);
    removeLeftovers(backups);
    EXPECT_EQ(backupFolder(), QStringList({QStringLiteral("IMP-2027-01-04-120001-2.dat"),
                                           QStringLiteral("IMP-2027-01-04-120001-2.dat.from"),
                                           QStringLiteral("notes.txt.from")}));

    // The next backup written there clears one too.
    put(lone, "x");
    ASSERT_TRUE(backUpBytes(profile, profileWith(50), 0600, {backups}, When).error.isEmpty());
    EXPECT_FALSE(QFile::exists(lone));
}

// A check of the new bytes as read back: what it refuses replaces nothing and
// leaves no temporary file or backup, whether the file is replaced by a new
// one or (having other names) written where it stands.
TEST_F(SafeWrite, AFailedVerifyLeavesTheFileAsItWas)
{
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked);
        put(profile, profileWith(50));
        QDir(backups).removeRecursively();
        const QString second = dir.filePath(QStringLiteral("second.dat"));
        QFile::remove(second);
        if (linked) {
            ASSERT_EQ(::link(QFile::encodeName(profile).constData(),
                             QFile::encodeName(second).constData()),
                      0);
        }
        LockedFile file(profile);
        QByteArray seen;
        const ReplaceResult result =
            file.replace(profileWith(60), {backups}, When, [&seen](const QByteArray& written) {
                seen = written;
                throw Failure(QStringLiteral("refused"));
            });
        EXPECT_EQ(result.outcome, ReplaceOutcome::Failed);
        EXPECT_EQ(result.error, QStringLiteral("refused"));
        EXPECT_EQ(seen, profileWith(60));
        EXPECT_EQ(contents(profile), profileWith(50));
        QStringList beside = besideProfile();
        beside.removeAll(QStringLiteral("second.dat"));
        EXPECT_EQ(beside, QStringList{QStringLiteral("IMP.dat")});
        EXPECT_TRUE(backupFolder().isEmpty());
        // Passed, the same write goes through.
        EXPECT_EQ(file.replace(profileWith(60), {backups}, When, [](const QByteArray&) {}).outcome,
                  ReplaceOutcome::Replaced);
        EXPECT_EQ(contents(profile), profileWith(60));
        QFile::remove(second);
    }
}

TEST_F(SafeWrite, AWriterWaitsForTheLockAndReadsWhatTheOtherWrote)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        LockedFile file(profile);
        const char go = 'g';
        if (::write(ready[1], &go, 1) != 1)
            ::_exit(1);
        ::usleep(300000);
        const bool ok = file.replace(profileWith(77), {}, When).outcome == ReplaceOutcome::Replaced;
        ::_exit(ok ? 0 : 1);
    }
    char go = 0;
    ASSERT_EQ(::read(ready[0], &go, 1), 1);
    LockedFile file(profile); // waits for the child's write
    EXPECT_EQ(file.identity().bytes, profileWith(77));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

// A name that is not UTF-8 with a second name (a hard link) can only be
// written in place, which Qt's file classes cannot do under that name: the
// write is refused, and nothing lands on the look-alike name.
TEST_F(SafeWrite, ANonUtf8NameWithASecondNameIsRefusedNotWrittenElsewhere)
{
    const QByteArray root = QFile::encodeName(dir.path());
    const QByteArray raw = root + "/hero\xFF\xFE.dat";
    const QString name = decodePath(raw);
    const QByteArray old = profileWith(50);
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, old.constData(), size_t(old.size())), old.size());
    ::close(fd);
    ASSERT_EQ(::link(raw.constData(), (root + "/second.dat").constData()), 0);

    LockedFile file(name);
    const ReplaceResult result = file.replace(profileWith(60), {backups}, When);
    EXPECT_EQ(result.outcome, ReplaceOutcome::Failed);
    EXPECT_TRUE(result.error.contains(QStringLiteral("UTF-8"))) << qPrintable(result.error);
    EXPECT_EQ(contents(dir.filePath(QStringLiteral("second.dat"))), old);
    struct stat info {};
    EXPECT_NE(::stat((root + "/hero\xEF\xBF\xBD\xEF\xBF\xBD.dat").constData(), &info), 0);
    EXPECT_TRUE(backupFolder().isEmpty());
    ::unlink(raw.constData());
}
