/*
 * Tests the STI decoder on a tiny indexed image assembled byte by byte, and on an RGB565 image
 * made from the same header. Decoded pixels are compared as four bytes each, red, green, blue and
 * alpha. The refusal test spoils a fresh copy of the valid image for each case and looks for a
 * part of the expected message, so it also fixes which check speaks up. Changing the sample's
 * layout shifts the offsets used throughout the tests.
 */
#include "stiimage.h"
#include "utf8.h"

#include <QList>
#include <functional>
#include <gtest/gtest.h>

using namespace imp;

namespace {

// Takes the length from the array and drops only the literal's own terminator. A plain
// QByteArray(text) would stop at the first zero byte, and these literals are full of them.
template <std::size_t N> QByteArray bytes(const char (&text)[N]) { return QByteArray(text, N - 1); }

// A 3 x 2 indexed image. Row 0: a run of 1 transparent pixel, a literal run of
// indices 1 and 2, the row end. Row 1: a literal run of indices 0, 3, 255.
QByteArray threeByTwo()
{
    QByteArray header = bytes("STCI"
                              "\x06\0\0\0"   // original size
                              "\x0A\0\0\0"   // stored size: 10 bytes of rows
                              "\0\0\0\0"     // transparent value
                              "\x28\0\0\0"   // indexed | ETRLE
                              "\0\0\0\0"     // height, width (unused when indexed)
                              "\0\x01\0\0"   // 256 colours
                              "\x01\0"       // one sub-image
                              "\x08\x08\x08" // depths
                              "\0\0\0\0\0\0\0\0\0\0\0"
                              "\x08\0\0\0" // 8 bits per pixel, padding
                              "\0\0\0\0"   // no application data
                              "\0\0\0\0\0\0\0\0\0\0\0\0");
    QByteArray palette(768, '\0');
    const auto colour = [&palette](int index, const char* rgb) {
        // The length is given because colours contain zero bytes.
        palette.replace(index * 3, 3, QByteArray(rgb, 3));
    };
    colour(0, "\x0A\x14\x1E");
    colour(1, "\xC8\x00\x00");
    colour(2, "\x00\xC8\x00");
    colour(3, "\x00\x00\xC8");
    colour(255, "\xFF\xFE\xFD");
    const QByteArray sub = bytes("\0\0\0\0"   // offset in the data section
                                 "\x0A\0\0\0" // length
                                 "\0\0\0\0"   // x, y offsets
                                 "\x02\0"     // height
                                 "\x03\0");   // width
    // A count byte with the high bit set skips that many transparent pixels: 0x81 is one. Without
    // it, that many indices follow, and a zero count ends the row. The 00 right after 0x03 in the
    // second row is therefore index 0, not a row end.
    const QByteArray rows = bytes("\x81\x02\x01\x02\x00"
                                  "\x03\x00\x03\xFF\x00");
    // The parts start at 0, 64, 832 and 848, and the file ends at 858. The tests patch it by these
    // offsets.
    return header + palette + sub + rows;
}

void put(QByteArray& to, qsizetype at, const QByteArray& value)
{
    to.replace(at, value.size(), value);
}

} // namespace

TEST(StiImage, DecodesEachKindOfRunThroughThePalette)
{
    const StiDecoded decoded = decodeSti(threeByTwo());
    ASSERT_TRUE(decoded.image) << decoded.error.toStdString();
    EXPECT_EQ(decoded.image->width, 3);
    EXPECT_EQ(decoded.image->height, 2);
    // A transparent pixel has all four bytes zero; a coloured one has alpha 0xFF.
    const QByteArray expected = bytes("\0\0\0\0"
                                      "\xC8\x00\x00\xFF"
                                      "\x00\xC8\x00\xFF"
                                      "\x0A\x14\x1E\xFF" // index 0 is a colour like any other
                                      "\x00\x00\xC8\xFF"
                                      "\xFF\xFE\xFD\xFF");
    ASSERT_EQ(decoded.image->pixels.size(), 24);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(decoded.image->pixels.mid(i * 4, 4), expected.mid(i * 4, 4)) << "pixel " << i;
}

TEST(StiImage, KeepsTheSubImageOffsets)
{
    QByteArray data = threeByTwo();
    // The offsets are signed 16-bit little-endian numbers: FE FF is 0xFFFE, which is -2.
    put(data, 832 + 8, bytes("\x05\0\xFE\xFF")); // x 5, y -2
    const StiDecoded decoded = decodeSti(data);
    ASSERT_TRUE(decoded.image);
    EXPECT_EQ(decoded.image->xOffset, 5);
    EXPECT_EQ(decoded.image->yOffset, -2);
}

TEST(StiImage, DecodesRgb565)
{
    // Only the header is kept, since an RGB image has its pixels right behind it, with no palette
    // or sub-image table.
    QByteArray data = threeByTwo().left(64);
    put(data, 8, bytes("\x04\0\0\0"));                        // stored size: 2 pixels
    put(data, 16, bytes("\x04\0\0\0"));                       // RGB
    put(data, 20, bytes("\x01\0\x02\0"));                     // height 1, width 2
    // The masks are 0xF800, 0x07E0 and 0x001F. They occupy the bytes that hold the colour and
    // sub-image counts in an indexed image.
    put(data, 24, bytes("\0\xF8\0\0\xE0\x07\0\0\x1F\0\0\0")); // RGB565 masks
    data[44] = 16;
    // 0x8410 splits into red 16, green 32 and blue 16. Widened to 8 bits by repeating the top
    // bits, 16 becomes 128 + 4 = 0x84 and 32 becomes 128 + 2 = 0x82.
    data += bytes("\x00\xF8\x10\x84"); // pure red; 0x8410
    const StiDecoded decoded = decodeSti(data);
    ASSERT_TRUE(decoded.image) << decoded.error.toStdString();
    EXPECT_EQ(decoded.image->width, 2);
    EXPECT_EQ(decoded.image->pixels, bytes("\xFF\x00\x00\xFF"
                                           "\x84\x82\x84\xFF"));
}

TEST(StiImage, RefusesEveryMalformedImageWithItsReason)
{
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> spoil;
        const char* reason; // a part of the message
        int index = 0;
    };
    // The row cases change one byte each. With 0x82 first, row 0 has 2 + 2 = 4 pixels instead of
    // 3; with 0x80 it has only 2. A sub-image length of 8 leaves two of the three indices the last
    // literal run needs. Offset 1 plus length 10 passes the 10-byte data section. The last case
    // spoils nothing and asks for index 1 where only 0 exists.
    const QList<Case> cases = {
        {"shorter than the header", [](QByteArray& d) { d.truncate(63); }, "64 байта"},
        {"no signature", [](QByteArray& d) { d[3] = 'X'; }, "STCI"},
        {"zlib", [](QByteArray& d) { d[16] = 0x38; }, "zlib"},
        {"both RGB and indexed", [](QByteArray& d) { d[16] = 0x2C; }, "ровно один"},
        {"neither RGB nor indexed", [](QByteArray& d) { d[16] = 0x20; }, "ровно один"},
        {"indexed without ETRLE", [](QByteArray& d) { d[16] = 0x08; }, "ETRLE"},
        {"255 colours",
         [](QByteArray& d) {
             // Little-endian FF 00 is 255, where the valid header has 00 01 for 256.
             d[24] = '\xFF';
             d[25] = 0;
         },
         "255 цветов"},
        {"16 bits indexed", [](QByteArray& d) { d[44] = 16; }, "16 битами"},
        {"8 bits RGB", [](QByteArray& d) { d[16] = 0x04; }, "8 битами"},
        {"RGB masks not 565",
         [](QByteArray& d) {
             // The mask fields still hold the indexed header's counts, so they cannot match 565.
             d[16] = 0x04;
             d[44] = 16;
         },
         "RGB565"},
        {"palette past the end", [](QByteArray& d) { d.truncate(64 + 767); }, "палитры"},
        {"sub-image table past the end",
         [](QByteArray& d) {
             // Two sub-images need 32 bytes of table, and the cut leaves 31.
             d[28] = 2;
             d.truncate(832 + 31);
         },
         "таблицы картинок"},
        {"data section past the end", [](QByteArray& d) { d[8] = 11; }, "конец файла"},
        {"application data past the end", [](QByteArray& d) { d[48] = 16; }, "приложения"},
        {"sub-image past the data section", [](QByteArray& d) { d[832] = 1; }, "выходит за данные"},
        {"row longer than the width", [](QByteArray& d) { d[848] = '\x82'; }, "длиннее"},
        {"row ending early", [](QByteArray& d) { d[848] = '\x80'; }, "короче"},
        {"fewer row ends than rows", [](QByteArray& d) { d[832 + 12] = 3; }, "после 2 из 3"},
        {"size the rows cannot fill",
         [](QByteArray& d) { put(d, 832 + 12, bytes("\xFF\xFF\xFF\xFF")); }, "меньше"},
        {"literal run past the sub-image's bytes", [](QByteArray& d) { d[832 + 4] = 8; },
         "за данные картинки"},
        {"sub-image out of range", [](QByteArray&) {}, "нет картинки 1", 1},
    };
    for (const Case& c : cases) {
        QByteArray data = threeByTwo();
        c.spoil(data);
        const StiDecoded decoded = decodeSti(data, c.index);
        EXPECT_FALSE(decoded.image) << c.what;
        EXPECT_TRUE(decoded.error.contains(u8(c.reason)))
            << c.what << ": " << decoded.error.toStdString();
    }
}
