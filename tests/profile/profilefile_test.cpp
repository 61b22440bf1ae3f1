#include "failure.h"
#include "profilefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace inout;

namespace {

// A file that passes the header rule, with a pattern in the carried-through bytes.
QByteArray profileBytes(qsizetype size = ImpSize)
{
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
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text of the Failure that `action` throws, or "(nothing thrown)".
QString failureOf(const std::function<void()>& action)
{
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
        image.bytes.fill(0xEE);
    }
    QString path(const char* name = "IMP.dat") const { return dir.filePath(QString::fromLatin1(name)); }
    void write(const QString& to, const QByteArray& data) const
    {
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
    badHeader[4] = 16;
    const Case cases[] = {
        {"a profile", profileBytes(), ReadOutcome::Ok},
        {"one byte short", profileBytes(ImpSize - 1), ReadOutcome::NotProfile},
        {"one byte long", profileBytes(ImpSize + 1), ReadOutcome::NotProfile},
        {"a header out of range", badHeader, ReadOutcome::NotProfile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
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
    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                             QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path(), permissions));

    const QByteArray data = profileBytes();
    writeFileReplacing(path(), data);
    EXPECT_EQ(contents(path()), data);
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
    const Case cases[] = {
        {path(), texts::FileAccessDenied},      // write bit missing, even for root
        {dir.path(), texts::FileAccessDenied},  // a folder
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
        m_mounted = run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                  QStringLiteral("-o"), QStringLiteral("size=8k"),
                                                  QStringLiteral("tmpfs"), m_folder});
    }
    ~Tmpfs()
    {
        if (m_mounted)
            run(QStringLiteral("umount"), {m_folder});
    }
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
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(512, 'f');
        while (filler.write(block) == block.size()) {
        }
    }
    QByteArray data = profileBytes();
    data[100] = 'n';
    EXPECT_EQ(failureOf([&] { writeFileReplacing(path(), data); }),
              QString::fromLatin1(texts::DiskFull));
    EXPECT_EQ(contents(path()), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(ProfileFile, AReadOnlyFileSystemRefusesTheWrite)
{
    const Tmpfs disk(dir.path());
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const QByteArray old = profileBytes();
    write(path(), old);
    ASSERT_TRUE(disk.makeReadOnly());
    EXPECT_EQ(failureOf([&] { writeFileReplacing(path(), QByteArray(ImpSize, 'n')); }),
              QString::fromLatin1(texts::FileAccessDenied));
    EXPECT_EQ(failureOf([&] { writeFileReplacing(path("new.dat"), profileBytes()); }),
              QString::fromLatin1(texts::FileAccessDenied));
    EXPECT_EQ(contents(path()), old);
}
