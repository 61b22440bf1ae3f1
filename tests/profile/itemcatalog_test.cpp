#include "failure.h"
#include "itemcatalog.h"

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
        QByteArray name;
    };
    const Case cases[] = {
        {"codes are raised by one", record({0x42, 0x20, 0x63, 0}), QByteArray("A b")},
        {"high byte only matters through the subtraction", record({0x100, 0x1C2, 0}),
         QByteArray("\xFF\xC1")},
        {"32 and 33 are both a space", record({32, 33, 0}), QByteArray("  ")},
        {"a leading zero unit is an empty name", record({0, 0x42, 0}), QByteArray()},
        {"Cyrillic bytes", record({0xCB, 0xEF, 0xE6, 0}), QByteArray("\xCA\xEE\xE5")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeItemName(c.record.constData(), c.record.size()), c.name) << c.what;
}

TEST(ItemName, ARecordWithoutAZeroUnitEndsAtItsEnd)
{
    // Two records; the first has no zero unit and the second must not leak in.
    const QByteArray file = QByteArray(ItemRecordSize, '\x42') + record({0x43, 0});
    const QList<QByteArray> names = decodeItemCatalog(file);
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[0], QByteArray(ItemRecordSize / 2, '\x41'));
    EXPECT_EQ(names[1], QByteArray("B"));
    // An odd size never reads half a unit.
    EXPECT_EQ(decodeItemName(file.constData(), 3), QByteArray("A"));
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

    const QList<QByteArray> names = decodeItemCatalog(file);
    ASSERT_EQ(names.size(), 351);
    EXPECT_EQ(names[0], QByteArray("0"));
    EXPECT_EQ(names[300], QByteArray("300"));
    EXPECT_EQ(names[350], QByteArray("350"));

    EXPECT_TRUE(decodeItemCatalog(QByteArray(ItemRecordSize - 1, '\x42')).isEmpty());
}

TEST(ItemCatalog, EntryTextIsNumberFullStopSpaceName)
{
    EXPECT_EQ(itemEntryText(7, QByteArray()), QByteArray("7. "));
    EXPECT_EQ(itemEntryText(0, QByteArray("Nothing")), QByteArray("0. Nothing"));
    EXPECT_EQ(itemEntryText(350, QByteArray("\xCD\xEE\xE6")), QByteArray("350. \xCD\xEE\xE6"));
}

namespace {

class CatalogFile : public testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    void write(const QString& name, const QByteArray& data) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(data), data.size());
    }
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
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.edt")));
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"Itemdesc.edt", texts::FileNotFound},
        {"NoSuchFolder/Itemdesc.edt", texts::InvalidFilename},
        {"folder.edt", texts::FileAccessDenied},
    };
    for (const Case& c : cases) {
        try {
            loadItemCatalog(path(QString::fromLatin1(c.name)));
            ADD_FAILURE() << c.name << " loaded";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.text(), QString::fromLatin1(c.text)) << c.name;
        }
    }
}
