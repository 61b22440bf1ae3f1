#pragma once
// Names as saves hold them: one unit a character, 2 bytes (UTF-16) or 4 bytes
// (UTF-32) wide, and as IMP.dat holds them: one 16-bit unit a character whose
// value is the character's Windows-1251 byte.
#include <QString>
#include <cstdint>
#include <optional>

namespace imp::save {

std::uint32_t unitAt(const std::uint8_t* field, int index, int charSize);
void setUnitAt(std::uint8_t* field, int index, int charSize, std::uint32_t value);

// The text of a field of `units` units, up to its first zero unit.
QString unitText(const std::uint8_t* field, int units, int charSize);

// The IMP.dat unit for a save's character; none when Windows-1251 has no byte
// for it.
std::optional<std::uint16_t> impUnit(std::uint32_t saved);
// The save's character for an IMP.dat unit; none for a unit above 0xFF, which
// the IMP.dat rule does not make.
std::optional<std::uint32_t> savedUnit(std::uint16_t imp);

// "U+0411" for a refusal's text.
QString codePointName(std::uint32_t unit);

} // namespace imp::save
