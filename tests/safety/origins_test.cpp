// Names as the system holds them, a backup's origin that comes back exactly,
// and text from files printed so that it cannot pass for anything else.
#include "backuporigin.h"
#include "nativepath.h"
#include "printable.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

using namespace imp;

namespace {

// The ASSERT macros return from the function they stand in, so this helper has to be void, and a
// failure here is recorded while the calling test goes on.
void put(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(data), data.size());
}

} // namespace

TEST(NativePath, AnyBytesComeBack)
{
    const QByteArray names[] = {
        "/games/ja2/Data/IMP.dat",
        "/tmp/\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0/IMP.dat", // Cyrillic, UTF-8
        "/tmp/IMP\xFF.dat",                              // a stray byte
        "/tmp/\xC3\x28\xE2\x82/\xED\xA0\x80\xC0\xAF",    // broken, surrogate, overlong
        "/tmp/\xF0\x9F\x98\x80 x",                       // four bytes
    };
    for (const QByteArray& bytes : names) {
        // The trace is in hex because some of these names are not valid text and would not show
        // which bytes failed.
        SCOPED_TRACE(bytes.toHex().toStdString());
        EXPECT_EQ(encodePath(decodePath(bytes)), bytes);
    }
    // Valid UTF-8 decodes to the plain character, so a decoded name compares equal to ordinary
    // text.
    EXPECT_EQ(decodePath("/tmp/\xD0\x98"), u8("/tmp/И"));
    // A stray byte takes one QChar of its own: the two bytes "a" and 0xFF give a string of size 2,
    // with nothing dropped or merged.
    EXPECT_EQ(decodePath("a\xFF").size(), 2);
}

TEST(Printable, ControlsAndStrayBytesAreEscaped)
{
    struct Case {
        QString text;
        const char* shown;
    };
    const Case cases[] = {
        {u8("Кожа"), "Кожа"},
        {u8("a\nIMP.dat:"), "a\\x0AIMP.dat:"},
        {u8("\x1B]0;title\x07"), "\\x1B]0;title\\x07"},
        {u8("tab\there\r"), "tab\\x09here\\x0D"},
        {u8("back\\slash"), "back\\\\slash"},
        {QString(QChar(0x009B)) + u8("2J"), "\\u009B2J"},
        {QString(QChar(0x202E)) + u8("txt"), "\\u202Etxt"},
        {decodePath("IMP\xFF.dat"), "IMP\\xFF.dat"},
        {u8("\xF0\x9F\x98\x80"), "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printable(c.text), u8(c.shown)) << c.shown;
}

TEST(BackupOriginFile, AnyNameComesBackExactly)
{
    // Each name is one that a careless format would change: a line feed, spaces at the ends of
    // parts, bytes that are not UTF-8, and the literal text \x41, which must not come back as "A".
    const QString names[] = {
        u8("/games/Игра/Data/IMP.dat"),        u8("/games/new\nline/IMP.dat"),
        u8("/games/trailing space /IMP.dat "), u8("/games/back\\slash/x\\x41.dat"),
        decodePath("/games/IMP\xFF\x80.dat"),
    };
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("IMP-2027-01-04-120000.dat"));
    for (const QString& name : names) {
        SCOPED_TRACE(encodePath(name).toHex().toStdString());
        const QByteArray bytes = originFileBytes(name);
        // One line feed ends the header and one ends the path. The name with a line feed inside
        // must give 2 as well, since its own is written as an escape.
        EXPECT_EQ(bytes.count('\n'), 2);
        EXPECT_EQ(parseOriginFile(bytes), name);
        // The backup itself is not created in this test: the origin is read from the file beside
        // it alone.
        put(originFilePath(backup), bytes);
        EXPECT_EQ(readBackupOrigin(backup), name);
        QFile::remove(originFilePath(backup));
    }
    // The exact bytes are fixed here, since origin files already on disk must stay readable: the
    // space becomes \x20, the backslash is doubled and byte 1 becomes \x01.
    EXPECT_EQ(originFileBytes(u8("/a b/\\\x01")),
              QByteArray("vandrel-from 2\n/a\\x20b/\\\\\\x01\n"));
}

TEST(BackupOriginFile, TheFirstFormStillReadsAndWhatDoesNotParseIsRefused)
{
    // The first form has no header, just the path and one line feed. The space before the line
    // feed in the next check belongs to the name and must not be trimmed.
    EXPECT_EQ(parseOriginFile("/games/ja2/Data/IMP.dat\n"), u8("/games/ja2/Data/IMP.dat"));
    EXPECT_EQ(parseOriginFile("/games/Игра/IMP.dat \n"), u8("/games/Игра/IMP.dat "));
    // Refusal means no value at all, not a best guess. With the second form's header, anything its
    // writer would have escaped (a raw space) is refused, as are an escaped zero byte, which no
    // path can hold, and a header with another number.
    const QByteArray refused[] = {
        "",
        "/games/ja2/Data/IMP.dat", // no line feed: cut
        "/games/a\n/IMP.dat\n",    // which of two lines?
        "IMP.dat\n",               // not a full path
        "/games/IMP\xFF.dat\n",    // the first form was UTF-8
        "/games/IMP.dat\r\n",
        "vandrel-from 2\n/a\\q\n",  // unknown escape
        "vandrel-from 2\n/a\\x4\n", // short escape
        "vandrel-from 2\n/a b\n",   // a raw space
        "vandrel-from 2\n/a\n/b\n",
        "vandrel-from 2\nrelative\n",
        "vandrel-from 2\n/a\\x00b\n",
        "vandrel-from 3\n/a\n",
    };
    for (const QByteArray& bytes : refused)
        EXPECT_FALSE(parseOriginFile(bytes).has_value()) << bytes.toStdString();
}

TEST(BackupOriginFile, APlantedLinkIsNotFollowed)
{
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("IMP-2027-01-04-120000.dat"));
    const QString planted = dir.filePath(QStringLiteral("elsewhere"));
    put(backup, "backup");
    // The planted text is a full path with a line feed, which would parse as the first form. An
    // empty origin below therefore shows that the link was not read, not that its text was bad.
    put(planted, "/home/user/.bashrc\n");
    ASSERT_TRUE(QFile::link(planted, originFilePath(backup)));
    EXPECT_EQ(readBackupOrigin(backup), QString());
    const QList<BackupEntry> entries = listBackups({dir.path()});
    // The backup stays in the list although its origin is refused; just the origin is empty.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].origin, QString());
}

TEST(BackupOriginFile, ABackupOfANameThatIsNotUtf8IsListedWithItsOrigin)
{
    QTemporaryDir dir;
    const QString backup = dir.path() + decodePath("/IMP\xFF-2027-01-04-120000.dat");
    const QString origin = dir.path() + decodePath("/IMP\xFF.dat");
    {
        // Both files are made with open() on the encoded bytes, because QFile would not carry the
        // 0xFF byte into the name. The backup is left empty: it is listed by its name, whatever it
        // holds.
        const int fd = ::open(encodePath(backup).constData(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
        const int from =
            ::open(encodePath(originFilePath(backup)).constData(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(from, 0);
        const QByteArray bytes = originFileBytes(origin);
        ASSERT_EQ(::write(from, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(from);
    }
    const QList<BackupEntry> entries = listBackups({dir.path()});
    ASSERT_EQ(entries.size(), 1);
    // Paths are compared as bytes, the form in which the system knows the file.
    EXPECT_EQ(encodePath(entries[0].path), encodePath(backup));
    EXPECT_EQ(encodePath(entries[0].origin), encodePath(origin));
}
