/*
 * Checks that settings are found by section and key, that a write changes or adds one line and
 * leaves the other bytes alone, and that files go to disk and back. Most tests parse a text held
 * in memory, read or write through the shared section and key names, and then compare the
 * serialized bytes or parse them again with a second object. The last test takes the same path
 * through a real file in a temporary folder. The tests share no state beyond constants, so their
 * order does not matter.
 */
#include "inifile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>

using namespace imp;

namespace {

// A literal passed here becomes a QByteArray that stops at its first zero byte, so a text with
// zeros inside must come through raw or with an explicit size.
IniFile parsed(const QByteArray& text)
{
    IniFile ini;
    ini.parse(text);
    return ini;
}

// A text with its zero bytes, all of it.
template <std::size_t N> QByteArray raw(const char (&text)[N]) { return QByteArray(text, N - 1); }

const QString Config = QStringLiteral("Config");
const QString FTop = QStringLiteral("FTop");
const QString FLeft = QStringLiteral("FLeft");
const QString WorkDir = QStringLiteral("WorkDir");

} // namespace

TEST(IniRead, IntegerSettingsFromVariousFiles)
{
    struct Case {
        const char* what;
        const char* text;
        std::optional<int> top;
    };
    // 0x80000000 is 2147483648, one above INT_MAX, and gives no value instead of wrapping to a
    // negative number. When a key occurs twice the first line wins, so FTop=1 hides FTop=2. A key
    // counts only inside the section asked for: a line before the first header or under the next
    // one is not found.
    const Case cases[] = {
        {"plain", "[Config]\nFTop=120\n", 120},
        {"names in another case", "[config]\nftop=7\n", 7},
        {"spaces around", "  [ Config ]  \r\n  FTop =  -5  \r\n", -5},
        {"hex with 0x", "[Config]\nFTop=0x20\n", 32},
        {"hex with 0X", "[Config]\nFTop=0X1f\n", 31},
        {"hex with $", "[Config]\nFTop=$20\n", 32},
        {"not a number", "[Config]\nFTop=abc\n", std::nullopt},
        {"empty value", "[Config]\nFTop=\n", std::nullopt},
        {"too big", "[Config]\nFTop=0x80000000\n", std::nullopt},
        {"no section", "FTop=10\n", std::nullopt},
        {"another section", "[Other]\nFTop=10\n[Config]\nFLeft=3\n", std::nullopt},
        {"key in the next section only", "[Config]\n[Other]\nFTop=10\n", std::nullopt},
        {"commented out", "[Config]\n;FTop=10\n", std::nullopt},
        {"first of two", "[Config]\nFTop=1\nFTop=2\n", 1},
        {"last line without newline", "[Config]\nFTop=9", 9},
        {"empty file", "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parsed(c.text).readInteger(Config, FTop), c.top) << c.what;
}

TEST(IniRead, IntegerRule)
{
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // A sign goes with decimal numbers only: +5 is read, but $-1 and -0x10 are refused. A hex
    // prefix needs a digit after it, and one bad character, as in 0x1G or 12px, refuses the whole
    // text instead of giving the digits before it. $7FFFFFFF is 2147483647, the largest int.
    const Case cases[] = {
        {"0", 0},
        {"-5", -5},
        {"+5", 5},
        {" 12 ", 12},
        {"$7FFFFFFF", INT_MAX},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"$-1", std::nullopt},
        {"-0x10", std::nullopt},
        {"0x1G", std::nullopt},
        {"1.5", std::nullopt},
        {"12px", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseIniInteger(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(IniWrite, RewriteKeepsEverythingElse)
{
    IniFile ini = parsed("; written by hand\r\n"
                         "[Other]\r\n"
                         "Key=keep me\r\n"
                         "\r\n"
                         "[CONFIG]\r\n"
                         "ftop=1\r\n"
                         "Extra=x\r\n"
                         "\r\n"
                         "[Last]\r\n"
                         "A=b\r\n");
    // [CONFIG] and ftop match without regard to case and keep their spelling: ftop=1 becomes
    // ftop=250. FLeft is missing, so it is added after Extra=x, before the blank line that parts
    // the sections. The section New does not exist yet and goes to the end of the file.
    ini.writeInteger(Config, FTop, 250);
    ini.writeInteger(Config, FLeft, -3);
    ini.writeString(QStringLiteral("New"), QStringLiteral("Key"), QStringLiteral("v"));
    EXPECT_EQ(ini.serialize(), QByteArray("; written by hand\r\n"
                                          "[Other]\r\n"
                                          "Key=keep me\r\n"
                                          "\r\n"
                                          "[CONFIG]\r\n"
                                          "ftop=250\r\n"
                                          "Extra=x\r\n"
                                          "FLeft=-3\r\n"
                                          "\r\n"
                                          "[Last]\r\n"
                                          "A=b\r\n"
                                          "[New]\r\n"
                                          "Key=v\r\n"));
}

TEST(IniWrite, ValuesReadBackAsWritten)
{
    const QString folders[] = {
        QString::fromUtf8("/home/Пользователь/Игры/Data"),
        QStringLiteral("C:\\Games\\JA2 = old"), // an equals sign inside the value
        QString(),
        // Blanks at either end, and quotes, are part of a folder's name.
        QStringLiteral("  /tmp/a b  "),
        QStringLiteral("\t/x"),
        QString(QChar(0x00A0)) + QStringLiteral("/y") + QChar(0x3000),
        QStringLiteral(" "),
        QStringLiteral("\"quoted\""),
        QStringLiteral("\"/half"),
        QStringLiteral("\""),
    };
    // Writing with one object and reading with another proves that the value survives in the text
    // itself. The fallback "default" tells an empty value from a missing key: the QString() row
    // must come back empty.
    for (const QString& folder : folders) {
        IniFile ini;
        ini.writeString(Config, WorkDir, folder);
        IniFile again;
        again.parse(ini.serialize());
        EXPECT_EQ(again.readString(Config, WorkDir, QStringLiteral("default")), folder);
    }
    IniFile ini;
    // A line feed inside a value must not start a line of its own, or the text after it would be
    // taken for a second setting.
    ini.writeString(Config, WorkDir, QStringLiteral("a\nFTop=1"));
    EXPECT_FALSE(ini.readInteger(Config, FTop).has_value());

    // A byte-order mark at the start of a later line is text, not a file marker.
    const QString marked = QChar(0xFEFF) + QStringLiteral("k");
    IniFile withMark;
    withMark.writeString(Config, FTop, QStringLiteral("1"));
    withMark.writeString(Config, marked, QStringLiteral("v"));
    IniFile reread;
    reread.parse(withMark.serialize());
    EXPECT_EQ(reread.readString(Config, marked, QString()), QStringLiteral("v"));

    // Marks before the first line, however many, are not part of the section name.
    IniFile doubled = parsed("\xEF\xBB\xBF\xEF\xBB\xBF[Config]\nFTop=5\n");
    EXPECT_EQ(doubled.readInteger(Config, FTop), 5);
}

TEST(IniWrite, LinesOfOthersComeBackByteForByte)
{
    // Each file is written with the three settings; `after` is what it must
    // become. Unchanged, every file must come back as it was.
    struct Case {
        const char* what;
        QByteArray before, after;
    };
    const Case cases[] = {
        {"a Windows-1251 line in another section",
         "[\xCF\xF0\xEE\xF7\xE5\xE5]\nName=\xC8\xE2\xE0\xED\n[Config]\nFTop=1\n",
         "[\xCF\xF0\xEE\xF7\xE5\xE5]\nName=\xC8\xE2\xE0\xED\n[Config]\nFTop=5\nWorkDir=/"
         "w\nFLeft=6\n"},
        {"bytes that are no text at all, a lone carriage return and a zero",
         raw("; \xFF\xFE\x80\r\r\n\0x\n[Config]\r\nFTop=1\r\n"),
         raw("; \xFF\xFE\x80\r\r\n\0x\n[Config]\r\nFTop=5\r\nWorkDir=/w\r\nFLeft=6\r\n")},
        {"mixed line endings", "; a\r\n; b\n[Config]\r\nWorkDir=/old\nX=1\r\n",
         "; a\r\n; b\n[Config]\r\nWorkDir=/w\nX=1\r\nFTop=5\r\nFLeft=6\r\n"},
        {"byte-order mark and no last line feed", "\xEF\xBB\xBF[Other]\nA=\xE0",
         "\xEF\xBB\xBF[Other]\nA=\xE0\n[Config]\nWorkDir=/w\nFTop=5\nFLeft=6\n"},
        {"a last line ended by a carriage return only", "[Config]\nFTop=1\n[Other]\n; end\r",
         "[Config]\nFTop=5\nWorkDir=/w\nFLeft=6\n[Other]\n; end\r"},
        {"the program's own last line keeps its missing ending",
         "[Config]\r\nWorkDir=/a\r\nFLeft=1\r\nFTop=2",
         "[Config]\r\nWorkDir=/w\r\nFLeft=6\r\nFTop=5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IniFile ini = parsed(c.before);
        EXPECT_EQ(ini.serialize().toStdString(), c.before.toStdString());
        // The order of these calls fixes the order of the added lines. In the first row FTop is
        // there already and changes in place, so WorkDir and FLeft follow it; in the row without
        // [Config] the header is added, then WorkDir, FTop and FLeft.
        ini.writeString(Config, WorkDir, QStringLiteral("/w"));
        ini.writeInteger(Config, FTop, 5);
        ini.writeInteger(Config, FLeft, 6);
        EXPECT_EQ(ini.serialize().toStdString(), c.after.toStdString());
    }
}

TEST(IniWrite, AFileInAnOldCodePageStillReadsAndRewrites)
{
    // "Папка" in Windows-1251: not UTF-8.
    static const char text[] =
        "[Config]\nWorkDir=\xCF\xE0\xEF\xEA\xE0\nFTop=5\n\xFF\xFE\0garbage\n";
    // The size is given because a zero byte stands before "garbage"; sizeof also counts the
    // closing zero, hence the minus one.
    IniFile ini = parsed(QByteArray(text, sizeof text - 1));
    EXPECT_EQ(ini.readInteger(Config, FTop), 5);
    EXPECT_FALSE(ini.readString(Config, WorkDir, {}).isEmpty());
    ini.writeInteger(Config, FTop, 6);
    EXPECT_EQ(parsed(ini.serialize()).readInteger(Config, FTop), 6);

    QByteArray binary(1 << 20, '\0');
    // The pattern is fixed, so a failure repeats: i = 1 gives 7919 >> 3 = 989, stored as 0xDD.
    for (qsizetype i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>((i * 7919) >> 3);
    IniFile noise;
    noise.parse(binary);
    noise.writeInteger(Config, FLeft, 4);
    EXPECT_EQ(noise.readInteger(Config, FLeft), 4);
}

TEST(IniFile, SaveCreatesAndLoadReadsTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vandrel.ini"));
    IniFile missing;
    // A file that does not exist loads as empty settings, and the same object can then be filled
    // and saved to create it.
    missing.load(path);
    EXPECT_EQ(missing.readString(Config, WorkDir, QStringLiteral("none")), QStringLiteral("none"));

    const QString folder = QString::fromUtf8("/данные/Data");
    missing.writeString(Config, WorkDir, folder);
    missing.writeInteger(Config, FTop, 32);
    ASSERT_TRUE(missing.save(path));

    IniFile loaded;
    loaded.load(path);
    EXPECT_EQ(loaded.readString(Config, WorkDir, {}), folder);
    EXPECT_EQ(loaded.readInteger(Config, FTop), 32);

    EXPECT_FALSE(loaded.save(dir.filePath(QStringLiteral("gone/vandrel.ini"))));
    // The folder still takes new files, so a swap by rename would succeed; the missing write bit
    // on the file itself must be enough for save to return false.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    EXPECT_FALSE(loaded.save(path));
}
