#pragma once
// Profile and game files hold Windows-1251 text; the widgets hold Unicode.
// The mapping is lossless for all 256 bytes: the one byte that Windows-1251
// leaves undefined (0x98) and the control bytes map to the Unicode code point of
// the same value, so a byte read from a file is written back unchanged.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace imp::cp1251 {

QString toUnicode(const QByteArray& bytes);
// A character without a Windows-1251 byte becomes '?'.
QByteArray fromUnicode(const QString& text);
char16_t charOf(std::uint8_t byte);
// True when `c` has a byte of its own, so fromUnicode keeps it. Half of a
// surrogate pair has none.
bool hasByte(QChar c);

} // namespace imp::cp1251
