/*
 * Checks how a profile is read into an image and written over an existing file, and how the older
 * layout is converted. The fixture gives a test its own temporary folder and a marked image, so a
 * refused read or write can be shown to have changed nothing. Rare failures are produced for real:
 * a tiny mounted file system gives a full or read-only disk, and a forked child without root's
 * rights meets closed folders and files of others. The tests that need root or a mount skip, or
 * leave out cases, when they lack them.
 */
#include "failure.h"
#include "inifile.h"
#include "oldprofile.h"
#include "profilefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace imp;

namespace {

// The user and group a test that runs as root gives its child process.
constexpr uid_t PlainId = 65534;

// A file that passes the header rule, with a pattern in the carried-through bytes.
QByteArray profileBytes(qsizetype size = ImpSize)
{
    // Bytes 5 to 7 stay zero and the pattern starts at 8, so byte 100 is 1300 & 0xFF = 20. A size
    // below 8 gets no pattern, and a size below 5 gets just the part of the header that fits.
    QByteArray data(size, '\0');
    for (qsizetype i = 8; i < size; ++i)
        data[i] = static_cast<char>((i * 13) & 0xFF);
    // A short file starts as a profile would.
    const char header[] = {51, 0, 0, 0, 15};
    for (qsizetype i = 0; i < size && i < qsizetype(sizeof header); ++i)
        data[i] = header[i];
    return data;
}

QByteArray contents(const QString& path)
{
    // A file that cannot be opened looks the same as an empty one here, so compare with non-empty
    // data.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text of the Failure that `action` throws, or "(nothing thrown)".
QString failureOf(const std::function<void()>& action)
{
    // An exception of another type is not caught and passes on to the caller.
    try {
        action();
    } catch (const Failure& failure) {
        return failure.text();
    }
    return QStringLiteral("(nothing thrown)");
}

class ProfileFile : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The mark for imageUntouched. A profile starts with 51, not 0xEE, so copying even its
        // first byte would show.
        image.bytes.fill(0xEE);
    }
    QString path(const char* name = "IMP.dat") const
    {
        return dir.filePath(QString::fromLatin1(name));
    }
    void write(const QString& to, const QByteArray& data) const
    {
        // ASSERT needs a function that returns void, and a failed one leaves this helper but not
        // the calling test. The file closes at the end of the scope, so the data is out of Qt's
        // buffer before the test goes on.
        QFile file(to);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(data), data.size());
    }
    bool imageUntouched() const
    {
        return std::all_of(image.bytes.begin(), image.bytes.end(),
                           [](std::uint8_t b) { return b == 0xEE; });
    }

    QTemporaryDir dir;
    ImpBuf image;
};

} // namespace

TEST_F(ProfileFile, ReadsOnlyWholeProfiles)
{
    struct Case {
        const char* what;
        QByteArray data;
        ReadOutcome outcome;
    };
    QByteArray badHeader = profileBytes();
    // One above the 15 that profileBytes puts there; the size stays right, so the header alone
    // must cause the refusal.
    badHeader[4] = 16;
    const Case cases[] = {
        {"a profile", profileBytes(), ReadOutcome::Ok},
        {"one byte short", profileBytes(ImpSize - 1), ReadOutcome::NotProfile},
        {"one byte long", profileBytes(ImpSize + 1), ReadOutcome::NotProfile},
        {"a header out of range", badHeader, ReadOutcome::NotProfile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The mark is renewed for each row, since the row that reads well has filled the image.
        image.bytes.fill(0xEE);
        write(path(), c.data);
        ASSERT_EQ(readProfileFile(path(), image), c.outcome);
        if (c.outcome == ReadOutcome::Ok)
            EXPECT_EQ(image.toByteArray(), c.data);
        else
            EXPECT_TRUE(imageUntouched());
    }
}

TEST_F(ProfileFile, AFileShorterThanTheHeaderIsAReadError)
{
    // With seven bytes or fewer the reader throws, while a file one byte short of ImpSize gives
    // the outcome NotProfile without an exception.
    for (const qsizetype size : {0, 5, 7}) {
        SCOPED_TRACE(size);
        write(path(), profileBytes(size));
        EXPECT_EQ(failureOf([&] { readProfileFile(path(), image); }),
                  QString::fromLatin1(texts::ReadBeyondEnd));
        EXPECT_TRUE(imageUntouched());
    }
}

TEST_F(ProfileFile, WhatCannotBeOpenedIsAnOpenFailure)
{
    // These come back as an outcome and not as a Failure, and a folder in place of a file counts
    // among them.
    EXPECT_EQ(readProfileFile(path("missing.dat"), image), ReadOutcome::OpenFailed);
    EXPECT_EQ(readProfileFile(path("no/IMP.dat"), image), ReadOutcome::OpenFailed);
    EXPECT_EQ(readProfileFile(dir.path(), image), ReadOutcome::OpenFailed);
    EXPECT_TRUE(imageUntouched());
}

TEST_F(ProfileFile, AWriteProtectedProfileStillReads)
{
    write(path(), profileBytes());
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                  QFileDevice::ReadOther));
    EXPECT_EQ(readProfileFile(path(), image), ReadOutcome::Ok);
}

TEST_F(ProfileFile, WritingReplacesALongerFileAndKeepsItsPermissions)
{
    write(path(), QByteArray(2000, 'x'));
    const auto permissions =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path(), permissions));

    const QByteArray data = profileBytes();
    writeFileReplacing(path(), data);
    EXPECT_EQ(contents(path()), data);
    // The mask 0x0F00 removes Qt's User bits, which tell what the current user may do and so
    // depend on who runs the test. The owner, group and other bits are left to compare.
    EXPECT_EQ(QFileInfo(path()).permissions() & ~QFileDevice::Permissions(0x0F00), permissions);
    // Nothing is left behind beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("IMP.dat")});
}

TEST_F(ProfileFile, WritingCreatesANewFile)
{
    writeFileReplacing(path("new.dat"), profileBytes());
    EXPECT_EQ(contents(path("new.dat")), profileBytes());
}

TEST_F(ProfileFile, RefusedWritesLeaveTheOldFileWhole)
{
    const QByteArray old = QByteArray(2000, 'o');
    write(path(), old);
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                  QFileDevice::ReadOther));
    struct Case {
        QString path;
        const char* text;
    };
    // Root could open the write-protected file all the same, so the refusal must come from the
    // permission bits and not from a failed open.
    const Case cases[] = {
        {path(), texts::FileAccessDenied},     // write bit missing, even for root
        {dir.path(), texts::FileAccessDenied}, // a folder
        {path("no/IMP.dat"), texts::InvalidFilename},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failureOf([&] { writeFileReplacing(c.path, profileBytes()); }),
                  QString::fromLatin1(c.text))
            << qPrintable(c.path);
    }
    EXPECT_EQ(contents(path()), old);
}

namespace {

// A small tmpfs of our own, for the failures a real disk rarely gives on
// demand. Needs root and a mount command; the tests skip without them.
class Tmpfs {
public:
    explicit Tmpfs(QString folder) : m_folder(std::move(folder))
    {
        // The mount covers the folder and hides what was in it, so files must be written after
        // this. The size of 8k is two pages of 4 KiB: a profile takes one and a filler can take
        // the rest.
        m_mounted = run(QStringLiteral("mount"),
                        {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                         QStringLiteral("size=8k"), QStringLiteral("tmpfs"), m_folder});
    }
    // In the tests the object is a local and the folder belongs to the fixture, so the unmount
    // comes before QTemporaryDir removes the folder.
    ~Tmpfs()
    {
        if (m_mounted)
            run(QStringLiteral("umount"), {m_folder});
    }
    // A copy would unmount the same folder a second time.
    Tmpfs(const Tmpfs&) = delete;
    Tmpfs& operator=(const Tmpfs&) = delete;

    bool mounted() const { return m_mounted; }
    bool makeReadOnly() const
    {
        return run(QStringLiteral("mount"),
                   {QStringLiteral("-o"), QStringLiteral("remount,ro"), m_folder});
    }

private:
    static bool run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        // waitForFinished also returns false when the program could not be started, so a system
        // without the command counts as not mounted and the test skips.
        return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    QString m_folder;
    bool m_mounted = false;
};

} // namespace

TEST_F(ProfileFile, ADiskFullWriteLeavesTheOldFileWhole)
{
    const Tmpfs disk(dir.path());
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const QByteArray old = profileBytes();
    write(path(), old);
    {
        // Take every block that is left.
        QFile filler(path("filler"));
        // Unbuffered sends each block straight to the system, so the write that finds the disk
        // full returns short or -1 and ends the loop. With a buffer it could report success for
        // bytes that have no room.
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(512, 'f');
        while (filler.write(block) == block.size()) {
        }
    }
    QByteArray data = profileBytes();
    // The old file has 20 at this place, so the comparison below would notice new content.
    data[100] = 'n';
    EXPECT_EQ(failureOf([&] { writeFileReplacing(path(), data); }),
              QString::fromLatin1(texts::DiskFull));
    EXPECT_EQ(contents(path()), old);
    // The two are the profile and the filler; a third would be a leftover of the failed write.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(ProfileFile, AReadOnlyFileSystemRefusesTheWrite)
{
    const Tmpfs disk(dir.path());
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const QByteArray old = profileBytes();
    // The old file has to be there before the remount, which keeps it but lets nothing more be
    // written.
    write(path(), old);
    ASSERT_TRUE(disk.makeReadOnly());
    EXPECT_EQ(failureOf([&] { writeFileReplacing(path(), QByteArray(ImpSize, 'n')); }),
              QString::fromLatin1(texts::FileAccessDenied));
    EXPECT_EQ(failureOf([&] { writeFileReplacing(path("new.dat"), profileBytes()); }),
              QString::fromLatin1(texts::FileAccessDenied));
    EXPECT_EQ(contents(path()), old);
}

namespace {

// Runs `action` in a child process as a user who cannot add files to a folder
// he does not own: root gives up his rights for it (uid and gid 65534,
// "nobody"), anyone else runs as himself. Gives the action's text back.
QString asPlainUser(const std::function<QString()>& action)
{
    // The child works on a copy of the memory, so neither variables it changes nor test failures
    // it records reach the parent. The text sent through this pipe is the one result, and the
    // caller has to check it.
    int channel[2];
    if (::pipe(channel) != 0)
        return QStringLiteral("(no pipe)");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        QByteArray answer;
        // The groups go first and the user last, because after setuid the process no longer has
        // the right to change its groups.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(PlainId) != 0 || ::setuid(PlainId) != 0))
            answer = "(cannot drop root)";
        else if (::geteuid() == 0)
            answer = "(still root)";
        else
            answer = action().toUtf8();
        // The child leaves through _exit, which runs no destructors or exit handlers. A normal
        // return would carry on with the tests a second time and remove the temporary folder the
        // parent still uses.
        const ssize_t written = ::write(channel[1], answer.constData(), answer.size());
        ::_exit(written == answer.size() ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray answer;
    char buffer[256];
    // read gives 0 once no write end is open, which is why the parent has closed its own. Reading
    // to the end before waitpid also keeps a long answer from blocking the child on a full pipe.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, got);
    ::close(channel[0]);
    int status = 0;
    // When fork failed there is no child, the pipe is already at its end and the answer is empty;
    // this check turns that into a text no test expects.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return QStringLiteral("(the child failed)");
    return QString::fromUtf8(answer);
}

} // namespace

TEST_F(ProfileFile, AFolderClosedToNewFilesStillTakesAWritableProfile)
{
    // The folder is the plain user's to read, not to add to; each file below is
    // made for one case. The old files are longer than a profile, so a write
    // that does not cut the tail shows.
    const QByteArray old = QByteArray(1000, 'o');
    struct Case {
        const char* name;
        QFileDevice::Permissions permissions;
        bool plainUsersFile;
        const char* failure; // nullptr: written
    };
    const auto rw = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                    QFileDevice::ReadOther;
    const auto ro = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const bool root = ::geteuid() == 0;
    std::vector<Case> cases = {
        {"mine.dat", rw, true, nullptr},
        {"protected.dat", ro, true, texts::FileAccessDenied},
    };
    if (root) // Only root can leave a file of someone else's here.
        cases.push_back({"roots.dat", rw, false, texts::FileAccessDenied});
    // The files are made and handed over while the folder is still open; afterwards nothing could
    // be added without root. Without root they belong to the right user already, so no chown is
    // needed.
    for (const Case& c : cases) {
        write(path(c.name), old);
        ASSERT_TRUE(QFile::setPermissions(path(c.name), c.permissions));
        if (root && c.plainUsersFile) {
            ASSERT_EQ(::chown(QFile::encodeName(path(c.name)).constData(), PlainId, PlainId), 0);
        }
    }
    // No one has the write bit here. The Exe bits stay, because without them the files inside
    // could not be reached at all.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                      QFileDevice::ReadOther |
                                                      QFileDevice::ExeOther));
    const QByteArray data = profileBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString outcome =
            asPlainUser([&] { return failureOf([&] { writeFileReplacing(path(c.name), data); }); });
        EXPECT_EQ(outcome.toStdString(),
                  c.failure ? std::string(c.failure) : std::string("(nothing thrown)"));
        EXPECT_EQ(contents(path(c.name)), c.failure ? old : data);
    }
    // Nothing was left beside them.
    QStringList names;
    for (const Case& c : cases)
        names.append(QString::fromLatin1(c.name));
    names.sort();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), names);
    // The write bit returns so that QTemporaryDir can empty and remove the folder.
    QFile::setPermissions(dir.path(), rw | QFileDevice::ExeOwner);
}

TEST_F(ProfileFile, AFailedWriteInPlaceIsReported)
{
    // The full device takes no byte, in a folder no plain user may add to:
    // the write in place must report the full disk, never success.
    if (!QFileInfo(QStringLiteral("/dev/full")).isWritable())
        GTEST_SKIP() << "no /dev/full here";
    // Run as root, the writer could add files beside the device; the plain user cannot, so the
    // bytes have to go to the device itself.
    const QString outcome = asPlainUser([] {
        return failureOf([] { writeFileReplacing(QStringLiteral("/dev/full"), profileBytes()); });
    });
    EXPECT_EQ(outcome.toStdString(), texts::DiskFull);
}

TEST_F(ProfileFile, WritingKeepsTheFilesOtherNames)
{
    // The profile and the settings file go through the same writer.
    struct Case {
        const char* what;
        std::function<void(const QString&, const QByteArray&)> save;
        QByteArray data;
    };
    const Case cases[] = {
        {"profile", writeFileReplacing, profileBytes()},
        {"settings",
         [](const QString& to, const QByteArray& text) {
             IniFile ini;
             ini.parse(text);
             EXPECT_TRUE(ini.save(to));
         },
         QByteArray("[Config]\nWorkDir=/new\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString second = path("second name");
        // link fails when the new name exists, and the row before has left it behind.
        QFile::remove(second);
        write(path(), QByteArray(1000, 'o'));
        // Both names now lead to one file. Putting a new file in the old one's place would leave
        // the second name with the old 1000 bytes, so the content has to be written into the
        // existing file.
        ASSERT_EQ(
            ::link(QFile::encodeName(path()).constData(), QFile::encodeName(second).constData()),
            0);
        c.save(path(), c.data);
        EXPECT_EQ(contents(path()), c.data);
        EXPECT_EQ(contents(second), c.data);
    }
}

TEST_F(ProfileFile, WritingKeepsTheFilesOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make files of other users";
    // The folder is open to all, so the plain user could put a file of his
    // own in the old one's place.
    const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                     QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    ASSERT_TRUE(QFile::setPermissions(
        dir.path(), all | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther));
    struct Case {
        // Also used as the file's name, so it must not contain a slash.
        const char* name;
        uid_t owner;
        gid_t group;
        bool byRoot; // else by the plain user
    };
    // In each row a replacement file would show. Made by root in the first it would belong to 0
    // instead of 65534, and made by the plain user in the second to 65534 instead of 0. In the
    // third the owner would match but the group would be 65534, as the child has given up group 0.
    const Case cases[] = {
        {"plain user's, saved by root", PlainId, PlainId, true},
        {"root's, open to all, saved by the plain user", 0, 0, false},
        {"plain user's in root's group, saved by him", PlainId, 0, false},
    };
    const QByteArray data = profileBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(c.name);
        write(file, QByteArray(1000, 'o'));
        ASSERT_TRUE(QFile::setPermissions(file, all));
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), c.owner, c.group), 0);
        const auto save = [&] { return failureOf([&] { writeFileReplacing(file, data); }); };
        EXPECT_EQ((c.byRoot ? save() : asPlainUser(save)).toStdString(), "(nothing thrown)");
        // QFileInfo may keep what it has read, so it is made after the save.
        const QFileInfo info(file);
        EXPECT_EQ(contents(file), data);
        EXPECT_EQ(info.ownerId(), c.owner);
        EXPECT_EQ(info.groupId(), c.group);
    }
}

// The older 804-byte layout: header, names as UTF-32 units at 8 and 128, the
// 724 layout's bytes 88..723 from 168 on.
namespace {

QByteArray oldProfile(const std::u32string& full, const std::u32string& nick)
{
    // The sizes add up: 168 + 636 = 804, and 636 is also 724 - 88. The full name has 120 bytes, or
    // 30 units, and the short one 40 bytes, or 10 units.
    QByteArray data(804, '\0');
    data[0] = 51;
    data[4] = 3;
    // Units are stored low byte first: U+0412 at offset 8 becomes 12 04 00 00. Lengths are not
    // checked, so a full name of more than 30 units would run into the short one.
    const auto put = [&data](int offset, const std::u32string& name) {
        for (std::size_t i = 0; i < name.size(); ++i)
            for (int b = 0; b < 4; ++b)
                data[offset + 4 * int(i) + b] = char((name[i] >> (8 * b)) & 0xFF);
    };
    put(8, full);
    put(128, nick);
    for (int i = 168; i < 804; ++i)
        data[i] = char((i * 7) & 0xFF);
    return data;
}

} // namespace

TEST(OldProfile, ConvertsNamesFromUtf32AndMovesTheRest)
{
    const QByteArray data = oldProfile(U"Вася Кура", U"Вася");
    ASSERT_TRUE(isOldProfile(data));
    const OldProfileConversion c = convertOldProfile(data);
    ASSERT_TRUE(c.image) << c.error.toStdString();
    const ImpBuf& b = *c.image;
    EXPECT_EQ(b.byte(0), 51);
    EXPECT_EQ(b.byte(4), 3);
    // "Вася Кура" in Windows-1251, one byte to a unit, then zero units.
    const std::uint8_t full[] = {0xC2, 0xE0, 0xF1, 0xFF, 0x20, 0xCA, 0xF3, 0xF0, 0xE0};
    // A unit now takes two bytes instead of four, so the nine letters fill bytes 8 to 25 and the
    // rest of the field, up to 67, must be zero.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(b.byte(8 + 2 * i), full[i]) << i;
        EXPECT_EQ(b.byte(9 + 2 * i), 0) << i;
    }
    for (int i = 26; i < 68; ++i)
        EXPECT_EQ(b.byte(i), 0) << i;
    // The short name starts at 8 + 30 * 2 = 68. Its first letter is there and its fourth at 74,
    // and zeros follow up to 87.
    EXPECT_EQ(b.byte(68), 0xC2);
    EXPECT_EQ(b.byte(74), 0xFF);
    for (int i = 76; i < 88; ++i)
        EXPECT_EQ(b.byte(i), 0) << i;
    // The remainder moves down by 80 bytes: byte 88 comes from 168, where the pattern gave 1176 &
    // 0xFF = 152.
    for (int i = 88; i < 724; ++i)
        EXPECT_EQ(b.byte(i), ((i + 80) * 7) & 0xFF) << i;
}

TEST(OldProfile, RefusesWhatItCannotConvert)
{
    // A name that does not fit gives no image and an error that names the field and the character,
    // without an exception.
    const OldProfileConversion cjk = convertOldProfile(oldProfile(U"李雷", U"Li"));
    EXPECT_FALSE(cjk.image);
    EXPECT_TRUE(cjk.error.startsWith(QString::fromUtf8("полное имя: знака «李» (U+674E) нет в "
                                                       "кодировке Windows-1251")))
        << cjk.error.toStdString();
    QByteArray broken = oldProfile(U"Ivan", U"Iv");
    // This is the highest byte of the first unit, so the letter I, 0x49, becomes 0x7F000049.
    broken[128 + 3] = 0x7F; // a unit past U+10FFFF
    const OldProfileConversion bad = convertOldProfile(broken);
    EXPECT_FALSE(bad.image);
    EXPECT_TRUE(bad.error.startsWith(QString::fromUtf8("короткое имя:")))
        << bad.error.toStdString();
    // Not the older layout at all: a 724-byte file, a wrong header.
    EXPECT_FALSE(isOldProfile(QByteArray(724, '\x33')));
    QByteArray header = oldProfile(U"Ivan", U"Iv");
    // The size is still 804, so the header alone decides. convertOldProfile must refuse it too,
    // even when the caller has not asked isOldProfile first.
    header[1] = 1;
    EXPECT_FALSE(isOldProfile(header));
    EXPECT_FALSE(convertOldProfile(header).image);
}
