#include "failure.h"
#include "itemcatalog.h"
#include "utf8.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <initializer_list>

using namespace imp;

namespace {

// One 800-byte record whose name is the given units; the rest is filler that
// a decoder must not mistake for the name.
QByteArray record(std::initializer_list<unsigned> units, char filler = 'Z')
{
    // The filler is not zero, so a name that lacks its closing zero unit runs on visibly. The
    // units must fit the record, at most 400 of them, as nothing here checks the position.
    QByteArray r(ItemRecordSize, filler);
    int at = 0;
    for (const unsigned u : units) {
        r[at++] = static_cast<char>(u & 0xFF);
        r[at++] = static_cast<char>(u >> 8);
    }
    return r;
}

} // namespace

TEST(ItemName, DecodesUnitsOfOneRecord)
{
    struct Case {
        const char* what;
        QByteArray record;
        QString name;
    };
    const Case cases[] = {
        {"codes are raised by one", record({0x42, 0x20, 0x63, 0}), u8("A b")},
        {"a unit of 0x100 is the byte 0xFF", record({0x100, 0xC2, 0}), u8("яБ")},
        {"32 and 33 are both a space", record({32, 33, 0}), u8("  ")},
        {"a leading zero unit is an empty name", record({0, 0x42, 0}), QString()},
        {"Cyrillic bytes", record({0xCB, 0xEF, 0xE6, 0}), u8("Кое")},
        {"Windows-1251 bytes that are not letters", record({0x9A, 0xB1, 0x99, 0}),
         u8("™°") + QChar(0x98)},
        // One unit above 0x100 makes the whole name Unicode, its other
        // units included (0xC2 is then U+00C1, not a Cyrillic letter).
        {"Chinese", record({0x624C, 0x67AB, 0}), u8("手枪")},
        {"Chinese with Latin, digits and a space",
         record({0x48, 0x6D, 0x70, 0x64, 0x6C, 32, 0x32, 0x38, 0x624C, 0x67AB, 0}),
         u8("Glock 17手枪")},
        {"a Unicode name keeps other codes as they are", record({0x4E0A, 0xC2, 0x100, 0}),
         u8("三Áÿ")},
        {"a code beyond 16 bits as a surrogate pair", record({0xD83E, 0xDE01, 0}), u8("😀")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeItemName(c.record.constData(), c.record.size()), c.name) << c.what;
}

TEST(ItemName, ARecordWithoutAZeroUnitEndsAtItsEnd)
{
    // Two records; the first has no zero unit and the second must not leak in.
    const QByteArray file = QByteArray(ItemRecordSize, '\x42') + record({0x43, 0});
    const QStringList names = decodeItemCatalog(file);
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[0], QString(ItemRecordSize / 2, QChar(0x4241)));
    EXPECT_EQ(names[1], u8("B"));
    // An odd size never reads half a unit.
    EXPECT_EQ(decodeItemName(file.constData(), 3), QString(QChar(0x4241)));
    EXPECT_EQ(decodeItemName(record({0x42, 0x43}).constData(), 3), u8("A"));
}

TEST(ItemCatalog, HasOneEntryPerWholeRecord)
{
    QByteArray file;
    for (int k = 0; k < 351; ++k) {
        const QByteArray digits = QByteArray::number(k);
        QByteArray r = record({});
        for (int i = 0; i < digits.size(); ++i) {
            r[2 * i] = static_cast<char>(digits[i] + 1);
            r[2 * i + 1] = 0;
        }
        r[2 * digits.size()] = 0;
        r[2 * digits.size() + 1] = 0;
        file += r;
    }
    file += record({0x42, 0}).left(100); // a tail that is never read

    const QStringList names = decodeItemCatalog(file);
    ASSERT_EQ(names.size(), 351);
    EXPECT_EQ(names[0], u8("0"));
    EXPECT_EQ(names[300], u8("300"));
    EXPECT_EQ(names[350], u8("350"));

    EXPECT_TRUE(decodeItemCatalog(QByteArray(ItemRecordSize - 1, '\x42')).isEmpty());
}

TEST(ItemCatalog, EachRecordIsDecodedByItsOwnUnits)
{
    // A file mixing both kinds of names: each record keeps its own rule.
    const QStringList names = decodeItemCatalog(record({0}) + record({0xD0, 0xF4, 0}) +
                                                record({0x65E1, 0}) + record({0x42, 0}));
    EXPECT_EQ(names, (QStringList{QString(), u8("Пу"), u8("无"), u8("A")}));
}

// The program's own catalogs are Windows-1251 (their 'я' is the unit 0x100,
// the highest a single-byte name has) and read as they always were.
TEST(ItemCatalog, TheProgramsOwnCatalogsStayWindows1251)
{
    for (const char* file : {"Itemdesc.edt", "Itmdsc25.edt"}) {
        const QStringList names = loadItemCatalog(QStringLiteral(VANDREL_SOURCE_DIR "/files/") +
                                                  QString::fromLatin1(file));
        ASSERT_EQ(names.size(), 351) << file;
        EXPECT_EQ(names[0], u8("Пусто")) << file;
        EXPECT_EQ(names[5], u8("Револьвер S&W .38")) << file;
        EXPECT_EQ(names[18], u8("Снайперская винтовка СВД")) << file;
        EXPECT_EQ(names[72], u8("Магазин 9 мм, 30 патронов")) << file;
        EXPECT_EQ(names[207], u8("Глушитель")) << file;
    }
}

TEST(ItemCatalog, EntryTextIsNumberFullStopSpaceName)
{
    EXPECT_EQ(itemEntryText(7, QString()), u8("7. "));
    EXPECT_EQ(itemEntryText(0, u8("Nothing")), u8("0. Nothing"));
    EXPECT_EQ(itemEntryText(350, u8("Нож")), u8("350. Нож"));
    EXPECT_EQ(itemEntryText(1, u8("手枪")), u8("1. 手枪"));
}

namespace {

class CatalogFile : public testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    // Returns nothing because ASSERT needs a void function; a failed one leaves this helper, not
    // the test that called it. The file is closed when the helper ends, so the data is on disk
    // before the loader opens it.
    void write(const QString& name, const QByteArray& data) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(data), data.size());
    }
    // A new folder for each test, removed with its contents when the fixture is destroyed.
    QTemporaryDir dir;
};

} // namespace

TEST_F(CatalogFile, LoadsTheSameNamesAsTheDecoder)
{
    const QByteArray data = record({0x42, 0}) + record({0}) + record({0x44, 0x45, 0}) + "tail";
    write(QStringLiteral("Itemdesc.edt"), data);
    EXPECT_EQ(loadItemCatalog(path(QStringLiteral("Itemdesc.edt"))), decodeItemCatalog(data));
}

TEST_F(CatalogFile, MissingOrUnreadableFilesFailWithTheFileErrorText)
{
    // A folder under a file's name can be found but not opened as a file, which gives the third
    // kind of failure.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.edt")));
    struct Case {
        const char* name;
        const char* text;
    };
    // A missing file in an existing folder and a path through a missing folder give different
    // texts.
    const Case cases[] = {
        {"Itemdesc.edt", texts::FileNotFound},
        {"NoSuchFolder/Itemdesc.edt", texts::InvalidFilename},
        {"folder.edt", texts::FileAccessDenied},
    };
    for (const Case& c : cases) {
        try {
            loadItemCatalog(path(QString::fromLatin1(c.name)));
            // Reached when the loader returns without throwing; otherwise such a row would pass
            // unnoticed.
            ADD_FAILURE() << c.name << " loaded";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.text(), QString::fromLatin1(c.text)) << c.name;
        }
    }
}
