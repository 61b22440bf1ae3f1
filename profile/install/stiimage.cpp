/*
 * Decodes one picture from an STCI image held in memory into RGBA bytes, four per pixel. The entry
 * point checks the size, signature and flags, then hands over to one of two decoders: 16-bit
 * RGB565 pixels, or palette indices packed row by row. Both compare the sizes the file claims with
 * the bytes present before they allocate or read pixels, since the low-level readers check no
 * bounds. A failed check ends the decoding with a reason in Russian and no image.
 */
#include "stiimage.h"
#include "utf8.h"

#include <cstdint>

namespace imp {

namespace {

constexpr qsizetype HeaderSize = 64;
// Three bytes for each of 256 colours, directly after the header.
constexpr qsizetype PaletteSize = 256 * 3;
constexpr qsizetype SubImageSize = 16;
// Offsets inside the header.
constexpr qsizetype StoredSize = 8;
constexpr qsizetype Flags = 16;
constexpr qsizetype RgbHeight = 20;
constexpr qsizetype RgbWidth = 22;
// The same header bytes serve both kinds: 24 holds the colour count in an indexed image and the
// red mask in an RGB one. The flags must therefore be settled before either is read.
constexpr qsizetype Colours = 24;   // indexed
constexpr qsizetype SubImages = 28; // indexed
constexpr qsizetype RedMask = 24;   // RGB
constexpr qsizetype GreenMask = 28; // RGB
constexpr qsizetype BlueMask = 32;  // RGB
constexpr qsizetype BitsPerPixel = 44;
constexpr qsizetype AppDataSize = 48;
// Offsets inside a sub-image header.
constexpr qsizetype SubOffset = 0;
constexpr qsizetype SubLength = 4;
constexpr qsizetype SubX = 8;
constexpr qsizetype SubY = 10;
constexpr qsizetype SubHeight = 12;
constexpr qsizetype SubWidth = 14;

constexpr std::uint32_t FlagRgb = 0x04;
constexpr std::uint32_t FlagIndexed = 0x08;
constexpr std::uint32_t FlagZlib = 0x10;
constexpr std::uint32_t FlagEtrle = 0x20;

// Goes through unsigned so that bytes from 0x80 up do not turn negative. The caller must have
// checked that `at` lies inside the data.
std::uint8_t byteAt(const QByteArray& d, qsizetype at) { return static_cast<std::uint8_t>(d[at]); }

std::uint16_t word16(const QByteArray& d, qsizetype at)
{
    return static_cast<std::uint16_t>(byteAt(d, at) | byteAt(d, at + 1) << 8);
}

// Both halves are widened to unsigned before the shift; a high half with its top bit set would
// otherwise be shifted into the sign of an int.
std::uint32_t word32(const QByteArray& d, qsizetype at)
{
    return std::uint32_t(word16(d, at)) | std::uint32_t(word16(d, at + 2)) << 16;
}

StiDecoded refused(const QString& why) { return StiDecoded{std::nullopt, why}; }

// 5 or 6 bits to 8, the full range kept (31 and 63 become 255).
char expand(unsigned value, unsigned max)
{
    // Adding half of `max` rounds to the nearest: 16 of 31 gives (4080 + 15) / 31 = 132, where
    // plain division would give 131.
    return static_cast<char>((value * 255 + max / 2) / max);
}

StiDecoded decodeRgb(const QByteArray& data, int index)
{
    if (byteAt(data, BitsPerPixel) != 16)
        return refused(u8("RGB-изображение с %1 битами на точку (читаются только 16)")
                           .arg(byteAt(data, BitsPerPixel)));
    if (word32(data, RedMask) != 0xF800 || word32(data, GreenMask) != 0x07E0 ||
        word32(data, BlueMask) != 0x001F)
        return refused(u8("маски цветов RGB-изображения не RGB565"));
    if (index != 0)
        return refused(u8("в RGB-изображении одна картинка, номер %1 не существует").arg(index));
    const int width = word16(data, RgbWidth);
    const int height = word16(data, RgbHeight);
    // Two 16-bit sides can give more than 32 bits hold, so the product is formed in 64. Stored
    // bytes beyond `need` are accepted and ignored.
    const qint64 need = qint64(width) * height * 2;
    const qint64 stored = word32(data, StoredSize);
    if (stored < need || HeaderSize + stored > data.size())
        return refused(u8("точки RGB-изображения выходят за конец файла"));
    RgbaImage image;
    image.width = width;
    image.height = height;
    // The check above bounds this buffer to twice the stored bytes, so a small file cannot ask for
    // a huge image.
    image.pixels.resize(qsizetype(width) * height * 4);
    char* out = image.pixels.data();
    for (qsizetype i = 0; i < qsizetype(width) * height; ++i) {
        // Red is the top five bits, green the middle six, blue the low five: 0xF800 becomes 255,
        // 0, 0 and full alpha.
        const unsigned v = word16(data, HeaderSize + 2 * i);
        *out++ = expand((v >> 11) & 31, 31);
        *out++ = expand((v >> 5) & 63, 63);
        *out++ = expand(v & 31, 31);
        *out++ = static_cast<char>(255);
    }
    return StiDecoded{std::move(image), QString()};
}

// One sub-image's rows: a control byte 0 ends a row, 0x80 | n skips n
// transparent pixels, 1..127 copies that many palette indices.
std::optional<QString> decodeRows(const char* runs, qsizetype length, const char* palette,
                                  RgbaImage& image)
{
    // At width 5 the bytes 0x82, 3, a, b, c, 0 make one row: two transparent pixels, three looked
    // up in the palette, then the end. Bytes left over after the last row are ignored.
    const auto* in = reinterpret_cast<const std::uint8_t*>(runs);
    qsizetype at = 0;
    char* out = image.pixels.data();
    for (int row = 0; row < image.height; ++row) {
        int filled = 0;
        for (;;) {
            if (at >= length)
                return u8("строки картинки кончаются после %1 из %2").arg(row).arg(image.height);
            const std::uint8_t control = in[at++];
            if (control == 0)
                break;
            const int count = control & 0x7F;
            // Checked before `out` moves, for skips and copies alike; this keeps every write
            // inside the pixel buffer.
            if (filled + count > image.width)
                return u8("строка %1 длиннее ширины %2").arg(row).arg(image.width);
            if (control & 0x80) {
                out += 4 * count; // left transparent: the buffer starts zeroed
            } else {
                if (at + count > length)
                    return u8("точки строки %1 выходят за данные картинки").arg(row);
                for (int i = 0; i < count; ++i) {
                    // An index is at most 255, so the colour's last byte is at 767, still inside
                    // the 768-byte palette.
                    const char* colour = palette + 3 * in[at++];
                    *out++ = colour[0];
                    *out++ = colour[1];
                    *out++ = colour[2];
                    *out++ = static_cast<char>(255);
                }
            }
            filled += count;
        }
        // `out` is never reset to a row's start, so a short row would shift all rows below it.
        // Transparent pixels at a row's end must be skipped explicitly too.
        if (filled != image.width)
            return u8("строка %1 короче ширины %2 (%3 точек)")
                .arg(row)
                .arg(image.width)
                .arg(filled);
    }
    return std::nullopt;
}

StiDecoded decodeIndexed(const QByteArray& data, int index)
{
    if (byteAt(data, BitsPerPixel) != 8)
        return refused(u8("изображение с палитрой и %1 битами на точку (читаются только 8)")
                           .arg(byteAt(data, BitsPerPixel)));
    if (word32(data, Colours) != 256)
        return refused(u8("в палитре %1 цветов, а не 256").arg(word32(data, Colours)));
    if (!(word32(data, Flags) & FlagEtrle))
        return refused(u8("изображение с палитрой не сжато построчно (нет флага ETRLE)"));
    if (HeaderSize + PaletteSize > data.size())
        return refused(u8("файл кончается внутри палитры"));
    const int count = word16(data, SubImages);
    const qint64 tableStart = HeaderSize + PaletteSize;
    // Header, palette, table and picture data follow one another: with one sub-image the data
    // starts at 64 + 768 + 16 = 848.
    const qint64 dataStart = tableStart + qint64(count) * SubImageSize;
    if (dataStart > data.size())
        return refused(u8("файл кончается внутри таблицы картинок (%1)").arg(count));
    const qint64 stored = word32(data, StoredSize);
    if (dataStart + stored > data.size())
        return refused(u8("данные картинок (%1 байт) выходят за конец файла").arg(stored));
    // The application data is not decoded, but a file cut off inside it is refused all the same.
    if (dataStart + stored + word32(data, AppDataSize) > data.size())
        return refused(u8("данные приложения выходят за конец файла"));
    // All entries are checked, not just the wanted one, so a single bad entry refuses the file for
    // every index. The sum is taken in 64 bits because two 32-bit values could wrap round to a
    // small one.
    for (int i = 0; i < count; ++i) {
        const qsizetype sub = tableStart + qsizetype(i) * SubImageSize;
        if (qint64(word32(data, sub + SubOffset)) + word32(data, sub + SubLength) > stored)
            return refused(u8("картинка %1 выходит за данные картинок").arg(i));
    }
    if (index < 0 || index >= count)
        return refused(u8("в файле нет картинки %1 (картинок: %2)").arg(index).arg(count));

    const qsizetype sub = tableStart + qsizetype(index) * SubImageSize;
    RgbaImage image;
    image.width = word16(data, sub + SubWidth);
    image.height = word16(data, sub + SubHeight);
    // Offsets are signed, unlike the sizes: 0xFFFE means -2.
    image.xOffset = static_cast<std::int16_t>(word16(data, sub + SubX));
    image.yOffset = static_cast<std::int16_t>(word16(data, sub + SubY));
    // Every row takes its end byte and one control byte per 127 pixels at
    // least: a size the data cannot fill is refused before any memory is taken.
    const qint64 length = word32(data, sub + SubLength);
    // A row 128 pixels wide needs (128 + 126) / 127 = 2 control bytes and its end byte, 3 in all;
    // a row of width 0 still needs its end byte.
    if (qint64(image.height) * ((image.width + 126) / 127 + 1) > length)
        return refused(
            u8("картинка %1: данных меньше, чем нужно на %2 строк").arg(index).arg(image.height));
    // The zero fill is what makes skipped pixels transparent, since decodeRows only steps over
    // them.
    image.pixels.fill('\0', qsizetype(image.width) * image.height * 4);
    const char* runs = data.constData() + dataStart + word32(data, sub + SubOffset);
    if (const std::optional<QString> error =
            decodeRows(runs, length, data.constData() + HeaderSize, image))
        return refused(u8("картинка %1: %2").arg(index).arg(*error));
    return StiDecoded{std::move(image), QString()};
}

} // namespace

StiDecoded decodeSti(const QByteArray& data, int index)
{
    // Comes first because the header fields are read without bounds checks, here and in both
    // decoders.
    if (data.size() < HeaderSize)
        return refused(u8("файл короче заголовка в 64 байта (%1 байт)").arg(data.size()));
    if (!data.startsWith("STCI"))
        return refused(u8("нет подписи STCI"));
    const std::uint32_t flags = word32(data, Flags);
    if (flags & FlagZlib)
        return refused(u8("изображение сжато zlib, игра такие не читает"));
    const bool rgb = flags & FlagRgb;
    const bool indexed = flags & FlagIndexed;
    // Equal means both flags or neither: 0x0C and 0x20 are refused, while 0x28, indexed with
    // ETRLE, goes on to decodeIndexed.
    if (rgb == indexed)
        return refused(
            u8("флаги 0x%1: должен быть ровно один из флагов RGB и палитры").arg(flags, 0, 16));
    return rgb ? decodeRgb(data, index) : decodeIndexed(data, index);
}

} // namespace imp
