// Writes the starting corpus of the fuzz targets: profiles, item-description
// files and settings files built here, byte by byte.
//   make_seeds <folder>   creates <folder>/profile_fuzz, catalog_fuzz, ini_fuzz,
//                         text_fuzz, slf_fuzz, sti_fuzz, savegame_fuzz
#include "fixtures.h"
#include "impbuf.h"
#include "itemcatalog.h"
#include "profiletext.h"
#include "savefixture.h"
#include "slffixture.h"
#include "stifixture.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>
#include <functional>

using namespace imp;

namespace {

// Makes the folder with its missing parents, then replaces a seed of the same name left by an
// earlier run. False means that the folder could not be made, the file could not be opened or not
// every byte was taken.
bool writeSeed(const QString& folder, const char* name, const QByteArray& data)
{
    if (!QDir().mkpath(folder))
        return false;
    QFile file(folder + u'/' + QString::fromLatin1(name));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// The shared test profile with an item number above the item boxes' range.
QByteArray profile(const std::function<void(ImpBuf&)>& edit = {})
{
    return fixtures::makeProfile([&edit](ImpBuf& b) {
        // Set before `edit` runs, so an edit may still replace it, as full-names.dat does for
        // every slot. 300 is 0x012C, which needs both bytes of the word.
        b.PutWord(itemOffset(2), 300);
        // With no edit given the function object is empty, and calling it would throw.
        if (edit)
            edit(b);
    });
}

// One 800-byte record holding `units` at its start.
QByteArray record(std::initializer_list<unsigned> units)
{
    // The zero fill ends the name even when `units` has no zero of its own. The loop has no bounds
    // check, so `units` must fit in the record at two bytes each.
    QByteArray data(ItemRecordSize, '\0');
    int i = 0;
    for (const unsigned u : units) {
        // Low byte first: 0x0042 becomes 42 00.
        data[i++] = static_cast<char>(u & 0xFF);
        data[i++] = static_cast<char>(u >> 8);
    }
    return data;
}

// A literal with its zero bytes, without the terminating one.
template <std::size_t N> QByteArray bytes(const char (&text)[N]) { return QByteArray(text, N - 1); }

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds <folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString profiles = out + QStringLiteral("/profile_fuzz");
    const QString catalogs = out + QStringLiteral("/catalog_fuzz");
    const QString settings = out + QStringLiteral("/ini_fuzz");
    const QString texts = out + QStringLiteral("/text_fuzz");
    const QString libraries = out + QStringLiteral("/slf_fuzz");
    const QString images = out + QStringLiteral("/sti_fuzz");
    // `&=` does not short-circuit, so after a failed write the remaining seeds are still written
    // and the failure is reported once at the end.
    bool ok = true;

    // Profiles.
    ok &= writeSeed(profiles, "male.dat", profile());
    // Body type 3 shifts both codes. Voice 166 is above 160, so its base is 112 and its number 166
    // - 50 - 112 - 3 = 1; portrait 15 gives picture 15 + 1 - 8 = 8.
    ok &= writeSeed(profiles, "female.dat", profile([](ImpBuf& b) {
                        b.setByte(ImpBodyType, 3);
                        b.setByte(ImpVoice, 166);
                        b.setByte(ImpPortrait, 15);
                    }));
    // Voice 160 is the highest code that still has base 0: with body type 1 its number is 160 - 50
    // = 110.
    ok &= writeSeed(profiles, "big-onehand.dat", profile([](ImpBuf& b) {
                        b.setByte(ImpBodyType, 1);
                        b.setByte(ImpOneHand, 3);
                        b.setByte(ImpVoice, 160);
                    }));
    ok &= writeSeed(
        profiles, "full-names.dat", profile([](ImpBuf& b) {
            // Each text fills its field to the last position, leaving no zero to end it, so a
            // reader has to stop at the limit.
            b.PutChars(QByteArray(FullNameLimit, '\xC0'), FullNameLimit - 1, ImpFullName, 2);
            b.PutChars(QByteArray(ShortNameLimit, 'Z'), ShortNameLimit - 1, ImpShortName, 2);
            b.PutChars(QByteArray(PantsLimit, 'P'), PantsLimit - 1, ImpPants, 1);
            b.PutChars(QByteArray(VestLimit, 'V'), VestLimit - 1, ImpVest, 1);
            b.PutChars(QByteArray(SkinLimit, 'S'), SkinLimit - 1, ImpSkin, 1);
            b.PutChars(QByteArray(HeadLimit, 'H'), HeadLimit - 1, ImpHead, 1);
            // A different word near the top of the 16-bit range for each slot: 0xFFFE in slot 1,
            // 0xFFFD in slot 2.
            for (int slot = 1; slot <= SlotCount; ++slot)
                b.PutWord(itemOffset(slot), 0xFFFF - slot);
        }));
    ok &= writeSeed(profiles, "header-limit.dat", profile([](ImpBuf& b) {
                        b.setByte(ImpVoice, 255);
                        b.setByte(ImpPortrait, 15);
                    }));
    // 16 is the first portrait code past the accepted 0..15.
    ok &= writeSeed(profiles, "refused-portrait.dat",
                    profile([](ImpBuf& b) { b.setByte(ImpPortrait, 16); }));
    // A one in byte 2 adds 0x10000 to the first header word, which may be 255 at most.
    ok &= writeSeed(profiles, "refused-header.dat", profile([](ImpBuf& b) { b.setByte(2, 1); }));
    // The header is still good here, so the size alone has to refuse the file.
    ok &= writeSeed(profiles, "too-long.dat", profile() + QByteArray(1, '\0'));
    // Seven bytes are one short of the header, so the read throws a Failure and does not return
    // NotProfile.
    ok &= writeSeed(profiles, "short.dat", profile().left(7));

    // Item-description files.
    ok &= writeSeed(catalogs, "three.edt",
                    record({}) + record({0x0042, 0x0020, 0x0063, 0}) +
                        fixtures::itemRecord("Item 2"));
    // 33 and 32 both give a space. 0x0100 is the last unit that still fits a byte code, 0xFFFF
    // turns the whole name to Unicode, and 1 gives a zero character that does not end the name.
    ok &= writeSeed(catalogs, "odd-units.edt", record({33, 32, 0x0100, 0xFFFF, 1, 0}));
    // No unit is zero, so the name runs to the end of its record and must not go on into the next.
    QByteArray unended(ItemRecordSize, '\x41');
    ok &= writeSeed(catalogs, "unended.edt", unended + fixtures::itemRecord("\xCD\xEE\xE6"));
    // The last 100 bytes are less than a record and add no name.
    ok &= writeSeed(catalogs, "tail.edt",
                    fixtures::itemRecord("Knife") + fixtures::itemRecord("Rope") +
                        QByteArray(100, 'x'));
    // Too short for any record, so the catalog is empty, but the slice checks still decode "AB".
    ok &= writeSeed(catalogs, "short.edt", bytes("\x42\x00\x43\x00"));

    // Settings files, some with a key and value to write after a zero byte.
    ok &= writeSeed(settings, "plain.ini", "[Config]\nFTop=0x20\nWorkDir=/tmp\n");
    ok &= writeSeed(settings, "crlf.ini",
                    "[config]\r\nWorkDir=/home/user/Игры\r\nFTop=$1F\r\nFLeft=-5\r\n");
    ok &= writeSeed(settings, "bom.ini", "\xEF\xBB\xBF[Config]\nFLeft=640\n");
    // Both numbers are the largest int, once in decimal with blanks around it and once in
    // hexadecimal.
    ok &= writeSeed(settings, "sections.ini",
                    "; comment\n[Other]\nFTop=1\n\n[ Config ]\n  FTop = 2147483647 \n# note\n"
                    "FLeft=0X7fffffff\n\n[Extra]\nOther=x\n");
    // The path bytes are Windows-1251 and not valid UTF-8, yet must come back unchanged; "abc" is
    // no integer.
    ok &= writeSeed(settings, "cp1251.ini", "[Config]\nWorkDir=C:\\\xC8\xE3\xF0\xFB\nFTop=abc\n");
    // Choice 1 picks "CONFIG", which differs from the file's section only in case. The line break
    // in the value must read back as two spaces. The literal is split because the F of "FLeft"
    // would otherwise join the \x01 escape.
    ok &= writeSeed(settings, "write-key.ini",
                    bytes("[Config]\nFTop=10\n\0\x01"
                          "FLeft\0  -77 \r\nx"));
    // Choice 2 picks "Extra", which has another section after it, so the new key cannot simply go
    // at the end of the file.
    ok &=
        writeSeed(settings, "write-new.ini", bytes("[Extra]\nOther=1\n\n[Next]\n\0\x02Key\0value"));

    // Profiles as text: whole, in CRLF, and a few lines over the profile.
    ImpBuf female;
    const QByteArray femaleBytes = profile([](ImpBuf& b) {
        b.setByte(ImpBodyType, 3);
        b.setByte(ImpVoice, 166);
        b.setByte(ImpPortrait, 15);
        b.PutChars("\"A\\\x01", FullNameLimit - 1, ImpFullName, 2);
    });
    // The copy checks no bounds: the profile must not be longer than the image.
    std::copy(femaleBytes.begin(), femaleBytes.end(), female.bytes.begin());
    const QString whole = writeProfileText(female, standardNames());
    ok &= writeSeed(texts, "whole.txt", whole.toUtf8());
    ok &= writeSeed(texts, "crlf.txt",
                    QString(whole).replace(u'\n', QStringLiteral("\r\n")).toUtf8());
    // The doubled backslash leaves \x41 in the file as an escape for the text parser, while
    // \xD0\x98 are two real bytes, one Cyrillic letter in UTF-8.
    ok &= writeSeed(texts, "partial.txt",
                    "\xEF\xBB\xBFIMP-профиль Vandrel, текст 1\n# comment\nСила = 80\n"
                    "Слот 3 = 72 \"x\" × 2, 100%\nСложение = качок\nГолос = 2, база 112\n"
                    "Навык 1 = 3 \"\\\"\"\nКороткое имя = \"\\x41\xD0\x98\"\n");

    // Game libraries: entries in use, deleted and empty; the library's path
    // in the header or in the names.
    using fixtures::SlfFile;
    ok &= writeSeed(libraries, "items.slf",
                    fixtures::makeLibrary(
                        "BINARYDATA\\", {SlfFile{"ITEMDESC.EDT", fixtures::itemRecord("Knife") +
                                                                     fixtures::itemRecord("Rope")},
                                         SlfFile{"OLD.EDT", "old", 0xFF}, SlfFile{"EMPTY", ""}}));
    ok &= writeSeed(libraries, "paths.slf",
                    fixtures::makeLibrary(
                        "", {SlfFile{"BinaryData\\Itmdsc25.edt", "x"}, SlfFile{"a/b.txt", "yz"}}));
    ok &= writeSeed(libraries, "empty.slf", fixtures::makeLibrary("", {}));

    // Game images: indexed with transparent and literal runs in two
    // sub-images, one with a row wider than a run, and a small RGB565 one.
    using fixtures::StiPicture;
    const auto palette = fixtures::rampPalette();
    ok &= writeSeed(images, "two.sti",
                    fixtures::makeSti(palette, {StiPicture{3, 2, {-1, 1, 2, 0, 3, 255}},
                                                fixtures::facePicture(7, 9, 6)}));
    ok &= writeSeed(images, "wide.sti",
                    fixtures::makeSti(palette, {fixtures::facePicture(200, 300, 3)}));
    // Keeps the first 64 bytes as a header to patch; the pixels are appended below.
    QByteArray rgb = fixtures::makeSti(palette, {}).left(64);
    // 8 bytes of pixels: 2 by 2, two bytes each.
    fixtures::putLe(rgb, 8, 8, 4);
    fixtures::putLe(rgb, 16, 0x04, 4);
    fixtures::putLe(rgb, 20, 2, 2);
    fixtures::putLe(rgb, 22, 2, 2);
    // The masks of red, green and blue: 5, 6 and 5 bits.
    fixtures::putLe(rgb, 24, 0xF800, 4);
    fixtures::putLe(rgb, 28, 0x07E0, 4);
    fixtures::putLe(rgb, 32, 0x001F, 4);
    rgb[44] = 16;
    // Red, green, blue and white, low byte first. The length is given because the first byte is
    // zero and would end the literal.
    ok &= writeSeed(images, "rgb565.sti", rgb + QByteArray("\x00\xF8\xE0\x07\x1F\x00\xFF\xFF", 8));

    // Save games of both layouts, of a German build and of the old cipher, and
    // one relabelled to an old version, whose records then fail their checks.
    const QString saves = out + QStringLiteral("/savegame_fuzz");
    ok &= writeSeed(saves, "two.sav", fixture::save(fixture::Two));
    ok &= writeSeed(saves, "four.sav", fixture::save(fixture::Four));
    ok &= writeSeed(saves, "german.sav",
                    fixture::save(fixture::Two, QString::fromUtf8("Лео Иванов"), 99, true));
    ok &= writeSeed(saves, "oldcipher.sav",
                    fixture::save(fixture::Four, QString::fromUtf8("Лео Иванов"), 80));
    QByteArray old = fixture::save(fixture::Two);
    old[0] = 80;
    ok &= writeSeed(saves, "old.sav", old);

    if (!ok) {
        std::fprintf(stderr, "make_seeds: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
