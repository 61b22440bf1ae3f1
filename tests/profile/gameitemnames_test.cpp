/*
 * Checks where item names come from when a profile is opened: the game's loose catalog, its
 * BinaryData library, or the program's own fallback. Every test sets up a game folder beside a
 * program folder and calls readGameItemNames through the fixture's read. The catalogs carry
 * different prefixes, so a single name shows which one was used. A campaigns folder switches the
 * lookup to Itmdsc25, and a damaged library leads to the fallback together with an explanation.
 */
#include "failure.h"
#include "fixtures.h"
#include "gameitemnames.h"
#include "itemcatalog.h"
#include "slffixture.h"
#include "utf8.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace imp;
using fixtures::makeCatalog;
using fixtures::makeLibrary;
using fixtures::SlfFile;

namespace {

// A program folder with both fallback catalogs, and a game's Data folder
// beside it to fill per test.
class GameItems : public testing::Test {
protected:
    // "P " marks names from the program's Itemdesc and "P25 " those from its Itmdsc25, as "L " and
    // "L25 " mark the library's. The Data folder starts empty, so without further files the
    // fallback is used.
    void SetUp() override
    {
        put("app/files/Itemdesc.edt", makeCatalog(351, "P "));
        put("app/files/Itmdsc25.edt", makeCatalog(351, "P25 "));
        ASSERT_TRUE(QDir().mkpath(at("game/Data")));
    }
    QString at(const char* relative) const { return m_dir.filePath(u8(relative)); }
    void put(const char* relative, const QByteArray& data) const
    {
        const QString path = at(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(data) == data.size());
    }
    // IMP.dat is not written by these tests: its path serves to locate the Data folder, and the
    // file need not exist.
    GameItemNames read() const { return readGameItemNames(at("game/Data/IMP.dat"), at("app")); }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(GameItems, TheLibraryGivesTheSameNamesAsTheLooseFile)
{
    // The 100 extra bytes follow the last record and must not become further names, so the count
    // below stays at 351.
    const QByteArray catalog = makeCatalog(351, "L ") + QByteArray(100, '\x07');
    put("game/Data/BINARYDATA.SLF",
        makeLibrary("BINARYDATA\\", {SlfFile{"ITEMDESC.EDT", catalog}, SlfFile{"X.DAT", "x"}}));
    const GameItemNames fromLibrary = read();
    EXPECT_EQ(fromLibrary.source, GameItemNames::Source::Library);
    EXPECT_EQ(fromLibrary.path, at("game/Data/BINARYDATA.SLF"));
    EXPECT_TRUE(fromLibrary.refused.isEmpty());
    ASSERT_EQ(fromLibrary.names.size(), 351);
    EXPECT_EQ(fromLibrary.names[72], QStringLiteral("L Item 72"));
    // The note uses the library's file name as it is spelled on disk.
    EXPECT_EQ(gameItemNamesNote(fromLibrary), u8("(названия предметов из BINARYDATA.SLF)"));

    // The same file loose wins over the library, and gives the same names.
    put("game/Data/Binarydata/ITEMDESC.EDT", catalog);
    const GameItemNames loose = read();
    EXPECT_EQ(loose.source, GameItemNames::Source::Loose);
    EXPECT_EQ(loose.names, fromLibrary.names);
    EXPECT_EQ(loose.names, loadItemCatalog(at("game/Data/Binarydata/ITEMDESC.EDT")));
    // Loose names are the ordinary case and need no note.
    EXPECT_TRUE(gameItemNamesNote(loose).isEmpty());
}

TEST_F(GameItems, ACampaignsFolderTakesItmdsc25FromTheLibraryToo)
{
    // The folder's mere presence, in any letter case, switches the lookup to Itmdsc25. It stays
    // for both halves of this test.
    ASSERT_TRUE(QDir().mkpath(at("game/Data/campaigns")));
    // A library path given in the entry's name rather than in the header.
    put("game/Data/BinaryData.slf",
        makeLibrary("", {SlfFile{"BinaryData\\ITEMDESC.EDT", makeCatalog(351, "L ")},
                         SlfFile{"BinaryData\\Itmdsc25.edt", makeCatalog(351, "L25 ")}}));
    const GameItemNames campaign = read();
    EXPECT_EQ(campaign.source, GameItemNames::Source::Library);
    // value() gives an empty string for a missing index, so a short list fails the comparison
    // instead of ending the program.
    EXPECT_EQ(campaign.names.value(3), QStringLiteral("L25 Item 3"));

    // Without Itmdsc25 in the library: the program's Itmdsc25, never Itemdesc.
    put("game/Data/BinaryData.slf",
        makeLibrary("BINARYDATA\\", {SlfFile{"ITEMDESC.EDT", makeCatalog(351, "L ")}}));
    const GameItemNames fallback = read();
    EXPECT_EQ(fallback.source, GameItemNames::Source::Program);
    // A library that merely lacks the file is not damaged, so nothing is reported.
    EXPECT_TRUE(fallback.refused.isEmpty());
    EXPECT_EQ(fallback.names.value(3), QStringLiteral("P25 Item 3"));
}

TEST_F(GameItems, ADamagedLibraryIsRefusedAndTheProgramsNamesUsed)
{
    QByteArray library =
        makeLibrary("BINARYDATA\\", {SlfFile{"ITEMDESC.EDT", makeCatalog(351, "L ")}});
    // With a single entry, the last 280 bytes are its table record. The word at byte 260 of that
    // record becomes 268435456, far more than the file holds, while the rest stays intact.
    fixtures::putWord32(library, library.size() - 280 + 260, 0x10000000); // data past the end
    put("game/Data/BinaryData.slf", library);
    const GameItemNames names = read();
    EXPECT_EQ(names.source, GameItemNames::Source::Program);
    EXPECT_EQ(names.names.value(5), QStringLiteral("P Item 5"));
    // The message has to name the library and the damage, and to end with where the names were
    // taken from instead.
    EXPECT_TRUE(names.refused.startsWith(u8("Библиотека игры ") + at("game/Data/BinaryData.slf") +
                                         u8(" повреждена: данные записи")))
        << names.refused.toStdString();
    EXPECT_TRUE(names.refused.endsWith(u8("Названия предметов взяты из файла программы.")));
    EXPECT_EQ(gameItemNamesNote(names),
              u8("(названия предметов из файла программы: библиотека игры повреждена)"));
}

TEST_F(GameItems, ALibraryWithoutTheFileIsNoFault)
{
    put("game/Data/BinaryData.slf", makeLibrary("BINARYDATA\\", {SlfFile{"OTHER.EDT", "x"}}));
    const GameItemNames names = read();
    EXPECT_EQ(names.source, GameItemNames::Source::Program);
    EXPECT_TRUE(names.refused.isEmpty());
    EXPECT_EQ(names.names.value(1), QStringLiteral("P Item 1"));

    // Neither the library nor the program's file: the program's file's error.
    QFile::remove(at("app/files/Itemdesc.edt"));
    // With the fallback gone too there is nothing left to read, and the call throws instead of
    // returning an empty list.
    EXPECT_THROW(read(), Failure);
}
