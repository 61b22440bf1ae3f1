/*
 * Tests the library reader on small archives built in memory: looking up and reading entries,
 * accepting empty ones, and refusing a damaged archive as a whole. The layout the offsets rely on
 * is a 532-byte header, then the entries' data, then a table of 280-byte records at the end of the
 * file. Damage is made by overwriting single fields of a good archive, so the expected message
 * points to one cause. Deleted entries stay in the table but must not influence the result.
 */
#include "slffixture.h"
#include "slflibrary.h"
#include "utf8.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace imp;
using fixtures::makeLibrary;
using fixtures::putWord32;
using fixtures::SlfFile;

namespace {

// A library of three entries: a deleted older ITEMDESC.EDT first, then the
// one in use, then another file.
QByteArray threeEntries()
{
    // The data blocks are 9, 14 and 3 bytes long and follow the header in this order, so they
    // start at 532, 541 and 555. The table starts at 558 and the whole file is 558 + 3 * 280 =
    // 1398 bytes. Several tests below depend on these numbers.
    return makeLibrary("BINARYDATA\\", {SlfFile{"ITEMDESC.EDT", "old bytes", 0xFF},
                                        SlfFile{"ITEMDESC.EDT", "new item bytes"},
                                        SlfFile{"Sub\\Other.dat", "xyz"}});
}

struct Opened {
    bool ok;
    QString error;
    QList<SlfEntry> entries;
};

// Returns the outcome by value because the buffer and the library live only inside this call. The
// library is declared after the buffer and so is destroyed first, never outliving the device it
// was opened on.
Opened openBytes(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    SlfLibrary library;
    const bool ok = library.open(&buffer);
    return {ok, library.error(), library.entries()};
}

} // namespace

TEST(SlfLibrary, FindsAnEntryByItsFullNameInAnyCase)
{
    QByteArray bytes = threeEntries();
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    SlfLibrary library;
    ASSERT_TRUE(library.open(&buffer)) << library.error().toStdString();
    // Only entries in use are listed, each with the library's path before it.
    ASSERT_EQ(library.entries().size(), 2);
    EXPECT_EQ(library.entries()[0].name, u8("BINARYDATA\\ITEMDESC.EDT"));
    EXPECT_EQ(library.entries()[1].name, u8("BINARYDATA\\Sub\\Other.dat"));

    // Neither letter case nor the kind of slash may matter to the lookup.
    for (const char* name :
         {"BINARYDATA\\ITEMDESC.EDT", "binarydata\\itemdesc.edt", "BinaryData/ItemDesc.edt"}) {
        const std::optional<SlfEntry> entry = library.find(u8(name));
        ASSERT_TRUE(entry) << name;
        // The entry in use, not the deleted one before it: data at 532 + 9.
        EXPECT_EQ(entry->offset, 541u) << name;
        EXPECT_EQ(library.read(*entry), QByteArray("new item bytes")) << name;
    }
    EXPECT_EQ(library.read(*library.find(u8("binarydata\\sub\\other.dat"))), QByteArray("xyz"));
    // The library's path is part of the name, so the bare file name finds nothing; nor does a name
    // lacking its extension.
    EXPECT_FALSE(library.find(u8("ITEMDESC.EDT")));
    EXPECT_FALSE(library.find(u8("BINARYDATA\\ITEMDESC")));
}

TEST(SlfLibrary, AnEmptyLibraryAndAZeroLengthEntryAreWhole)
{
    // With no entries the file is the header alone.
    const Opened empty = openBytes(makeLibrary("", {}));
    EXPECT_TRUE(empty.ok) << empty.error.toStdString();
    EXPECT_TRUE(empty.entries.isEmpty());

    QByteArray bytes = makeLibrary("", {SlfFile{"EMPTY.TXT", ""}});
    // A zero-length entry may name any offset: nothing is read there.
    putWord32(bytes, bytes.size() - 280 + 256, 0xFFFFFFFF);
    const Opened zero = openBytes(bytes);
    ASSERT_TRUE(zero.ok) << zero.error.toStdString();
    ASSERT_EQ(zero.entries.size(), 1);
    EXPECT_EQ(zero.entries[0].length, 0u);
}

TEST(SlfLibrary, RefusesADamagedLibraryWhole)
{
    const QByteArray good = threeEntries();
    // The table is found by counting back from the end: 1398 - 840 = 558. In each record the name
    // takes the first 256 bytes, the offset is at 256 and the length at 260.
    const qsizetype table = good.size() - 3 * 280;
    const qsizetype second = table + 280; // the entry in use
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* error; // a part of the message
    };
    // Works on a copy, so each case carries its own damage and good stays intact for the next one.
    auto changed = [&good](const std::function<void(QByteArray&)>& change) {
        QByteArray bytes = good;
        change(bytes);
        return bytes;
    };
    // The limits are hit closely where possible. 531 bytes is one short of a header. Length 14 + 3
    // + 1 takes the second entry from 541 to 559, one byte into the table at 558. A count of
    // 0xFFFFFFFF is reported as -1, so the number is read as signed. The message for the
    // unterminated name says 2 because records are counted from one, the deleted one included.
    const Case cases[] = {
        {"shorter than its header", good.left(531), "короче заголовка"},
        {"an empty file", QByteArray(), "короче заголовка"},
        {"more entries than the file holds", changed([](QByteArray& b) { putWord32(b, 512, 4); }),
         "число записей (4)"},
        {"a huge count", changed([](QByteArray& b) { putWord32(b, 512, 0x7FFFFFFF); }),
         "не помещается"},
        {"a negative count", changed([](QByteArray& b) { putWord32(b, 512, 0xFFFFFFFF); }),
         "число записей (-1)"},
        {"more in use than there are", changed([](QByteArray& b) { putWord32(b, 516, 5); }),
         "в работе (5)"},
        {"data past the file's end",
         changed([second](QByteArray& b) { putWord32(b, second + 260, 100000); }),
         "выходят за пределы"},
        {"offset and length that wrap around", changed([second](QByteArray& b) {
             // The sum is 0x100000010; cut to 32 bits it would be 16, which looks like a place
             // inside the file. The check has to add in a wider type or compare without adding.
             putWord32(b, second + 256, 0xFFFFFFF0);
             putWord32(b, second + 260, 0x20);
         }),
         "выходят за пределы"},
        {"data running into the entry table",
         changed([second](QByteArray& b) { putWord32(b, second + 260, 14 + 3 + 1); }),
         "выходят за пределы"},
        {"data inside the header",
         changed([second](QByteArray& b) { putWord32(b, second + 256, 100); }),
         "выходят за пределы"},
        {"an entry name without its terminator",
         changed([second](QByteArray& b) { b.replace(second, 256, QByteArray(256, 'A')); }),
         "имя записи 2 без завершающего нуля"},
        {"a library path without its terminator",
         changed([](QByteArray& b) { b.replace(256, 256, QByteArray(256, 'B')); }),
         "имя библиотеки без завершающего нуля"},
        {"a library name without its terminator",
         changed([](QByteArray& b) { b.replace(0, 256, QByteArray(256, 'C')); }),
         "имя библиотеки без завершающего нуля"},
    };
    for (const Case& c : cases) {
        const Opened opened = openBytes(c.bytes);
        EXPECT_FALSE(opened.ok) << c.what;
        EXPECT_TRUE(opened.error.contains(u8(c.error)))
            << c.what << ": " << opened.error.toStdString();
        // A refused library must list nothing, even though its other entries were sound.
        EXPECT_TRUE(opened.entries.isEmpty()) << c.what;
    }
}

TEST(SlfLibrary, EntriesNotInUseAreNeverLookedAt)
{
    // The deleted entry may hold anything: a name without terminator, data
    // far past the end. The library is whole.
    QByteArray bytes = threeEntries();
    const qsizetype first = bytes.size() - 3 * 280;
    bytes.replace(first, 256, QByteArray(256, 'Z'));
    // This offset and length end beyond 32 bits, which the damage test expects to be refused for
    // an entry in use.
    putWord32(bytes, first + 256, 0xFFFFFF00);
    putWord32(bytes, first + 260, 0xFFFF);
    const Opened opened = openBytes(bytes);
    EXPECT_TRUE(opened.ok) << opened.error.toStdString();
    EXPECT_EQ(opened.entries.size(), 2);
}

TEST(SlfLibrary, AFileThatCannotBeOpenedIsRefused)
{
    QTemporaryDir dir;
    SlfLibrary library;
    EXPECT_FALSE(library.open(dir.filePath(u8("missing.slf"))));
    EXPECT_TRUE(library.error().startsWith(u8("файл не открыть"))) << library.error().toStdString();
    // A folder is no library either.
    EXPECT_FALSE(library.open(dir.path()));
}
