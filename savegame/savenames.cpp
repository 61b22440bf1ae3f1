/*
 * Carries characters between the fields of a save, whose units are little-endian and 2 or 4 bytes
 * wide, and the 16-bit Windows-1251 units of IMP.dat. The field functions check no bounds, so the
 * caller must pass a field long enough; the two unit mappings return nullopt where the other side
 * has no counterpart.
 */
#include "savenames.h"

#include "cp1251.h"

namespace imp::save {

std::uint32_t unitAt(const std::uint8_t* field, int index, int charSize)
{
    const std::uint8_t* p = field + index * charSize;
    std::uint32_t value = 0;
    // Goes from the last byte down, so the first byte ends lowest: 11 04 reads as 0x0411.
    for (int i = charSize - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

void setUnitAt(std::uint8_t* field, int index, int charSize, std::uint32_t value)
{
    std::uint8_t* p = field + index * charSize;
    for (int i = 0; i < charSize; ++i, value >>= 8)
        p[i] = static_cast<std::uint8_t>(value & 0xFF);
}

QString unitText(const std::uint8_t* field, int units, int charSize)
{
    QString text;
    for (int i = 0; i < units; ++i) {
        const std::uint32_t unit = unitAt(field, i, charSize);
        if (unit == 0)
            break;
        if (charSize == 4 && unit <= 0x10FFFF) {
            const char32_t c = unit;
            text += QString::fromUcs4(&c, 1);
        } else {
            // Surrogate halves of a 2-byte field pass unchanged and join up again in the string.
            text += QChar(static_cast<char16_t>(unit > 0xFFFF ? 0xFFFD : unit));
        }
    }
    return text;
}

std::optional<std::uint16_t> impUnit(std::uint32_t saved)
{
    if (saved < 0x80)
        return static_cast<std::uint16_t>(saved);
    if (saved > 0xFFFF)
        return std::nullopt;
    const QChar c(static_cast<char16_t>(saved));
    if (c.isSurrogate() || !cp1251::hasByte(c))
        return std::nullopt;
    const QByteArray byte = cp1251::fromUnicode(QString(c));
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(byte.at(0)));
}

std::optional<std::uint32_t> savedUnit(std::uint16_t imp)
{
    if (imp > 0xFF)
        return std::nullopt;
    return cp1251::charOf(static_cast<std::uint8_t>(imp));
}

QString codePointName(std::uint32_t unit)
{
    return QStringLiteral("U+%1").arg(unit, 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace imp::save
