/*
 * Recognises an 804-byte profile and rebuilds it as a 724-byte image. convertOldProfile checks the
 * data with isOldProfile, passes both names through convertName, and fills an ImpBuf only once
 * both have converted and fit. Apart from the names, bytes are copied unchanged, those after the
 * names moving 80 down. oldProfileNote applies the same test to a file on disk, but only to
 * explain it to the user.
 */
#include "oldprofile.h"

#include "cp1251.h"
#include "regularfile.h"
#include "utf8.h"
#include <QFile>

namespace imp {

namespace {

constexpr int OldFullName = 8;    // 30 UTF-32 units
constexpr int OldShortName = 128; // 10 UTF-32 units
constexpr int OldRest = 168;      // the 724 layout's byte 88 on
// Where the short name ends in the new layout, 68 + 10 * 2, as 168 is 128 + 10 * 4 in the old; 636
// bytes follow in both.
constexpr int Rest = 88;

// Little-endian, built from the highest byte down; the caller keeps offset + 3 inside the data.
// Without the cast, a byte above 0x7F could be sign-extended and spoil the higher bits.
quint32 unitAt(const QByteArray& data, int offset)
{
    quint32 unit = 0;
    for (int i = 3; i >= 0; --i)
        unit = (unit << 8) | static_cast<std::uint8_t>(data[offset + i]);
    return unit;
}

// The name's Windows-1251 bytes up to its ending zero unit, or why not.
std::optional<QByteArray> convertName(const QByteArray& data, int offset, int units,
                                      const QString& caption, QString& error)
{
    QByteArray bytes;
    QString text;
    // A name may fill all its units with no ending zero; the loop then takes them all.
    for (int i = 0; i < units; ++i) {
        const quint32 unit = unitAt(data, offset + 4 * i);
        if (unit == 0)
            break;
        if (unit > 0x10FFFF || (unit >= 0xD800 && unit <= 0xDFFF)) {
            error = u8("%1: знак %2 не символ Unicode, имя не перевести")
                        .arg(caption, QString::number(unit, 16).toUpper());
            return std::nullopt;
        }
        const char32_t c = unit;
        const QString character = QString::fromUcs4(&c, 1);
        // A character beyond U+FFFF takes two QChars, so the size test comes first and
        // character[0] is then the whole character.
        if (character.size() != 1 || !cp1251::hasByte(character[0])) {
            error = u8("%1: знака «%2» (U+%3) нет в кодировке Windows-1251, в которой профиль "
                       "IMP.dat хранит имена; исправьте имя в игре или впишите другое после "
                       "перевода")
                        .arg(caption, character,
                             QString::number(unit, 16).toUpper().rightJustified(4, u'0'));
            return std::nullopt;
        }
        text += character;
    }
    bytes = cp1251::fromUnicode(text);
    return bytes;
}

} // namespace

bool isOldProfile(const QByteArray& data)
{
    if (data.size() != OldProfileSize)
        return false;
    // The header is judged as a 724-byte profile's.
    return isProfile(ImpSize, reinterpret_cast<const std::uint8_t*>(data.constData()));
}

OldProfileConversion convertOldProfile(const QByteArray& data)
{
    if (!isOldProfile(data))
        return {std::nullopt, u8("это не профиль старого образца: в нём не 804 байта или "
                                 "заголовок не профиля")};
    QString error;
    const std::optional<QByteArray> full =
        convertName(data, OldFullName, 30, u8("полное имя"), error);
    if (!full)
        return {std::nullopt, error};
    const std::optional<QByteArray> nick =
        convertName(data, OldShortName, 10, u8("короткое имя"), error);
    if (!nick)
        return {std::nullopt, error};
    // A full name filling all 30 units is refused here rather than cut, since the limit is 29; a
    // short name may use all 10.
    if (full->size() > FullNameLimit || nick->size() > ShortNameLimit)
        return {std::nullopt, u8("имя длиннее, чем вмещает профиль IMP.dat")};

    // Starts zeroed, which matters because PutChars with stride 2 skips the high byte of each
    // unit, and the 30th unit of the full name is not written at all.
    ImpBuf image;
    for (int i = 0; i < OldFullName; ++i)
        image.setByte(i, static_cast<std::uint8_t>(data[i]));
    // PutChars takes the last position, not a count: 28 covers 29 characters, at offsets 8 to 64.
    image.PutChars(*full, FullNameLimit - 1, ImpFullName, 2);
    image.PutChars(*nick, ShortNameLimit - 1, ImpShortName, 2);
    for (int i = 0; OldRest + i < OldProfileSize; ++i)
        image.setByte(Rest + i, static_cast<std::uint8_t>(data[OldRest + i]));
    return {image, {}};
}

QString oldProfileNote(const QString& path)
{
    QFile file(path);
    if (!openRegularFile(file) || file.size() != OldProfileSize)
        return {};
    // A read that fails or comes up short gives fewer than 804 bytes, so the size test in
    // isOldProfile turns it away.
    if (!isOldProfile(file.read(OldProfileSize)))
        return {};
    return u8("В файле %1 байта, а профиль IMP.dat занимает 724: это профиль старого образца "
              "(версий игры для Linux и macOS 2008–2013 годов, имена в UTF-32). Его можно "
              "перевести в обычный профиль: «Файл > Импорт старого профиля…» или "
              "vandrel-profile convert СТАРЫЙ НОВЫЙ.")
        .arg(OldProfileSize);
}

} // namespace imp
