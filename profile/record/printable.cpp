/*
 * Escapes text one UTF-16 unit at a time, the first matching case in printable deciding. The order
 * matters: stray bytes and whole surrogate pairs are handled before needsUnicodeEscape, which
 * would claim both as surrogates.
 */
#include "printable.h"

namespace imp {

namespace {

bool isDirectionMark(char16_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

QString hex(unsigned value, int width)
{
    return QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// Judges a unit without its neighbours, so it is true for either half of a valid pair; a caller
// must look for pairs first.
bool needsUnicodeEscape(char16_t c)
{
    return (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 || isDirectionMark(c) ||
           QChar::isSurrogate(c) || c == 0xFEFF;
}

QString printable(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\\') {
            out += QStringLiteral("\\\\");
        } else if (c < 0x20 || c == 0x7F) {
            out += QStringLiteral("\\x") + hex(c, 2);
        } else if (c >= 0xDC80 && c <= 0xDCFF) {
            out += QStringLiteral("\\x") + hex(c - 0xDC00u, 2); // a stray byte of a file name
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                   QChar::isLowSurrogate(text[i + 1].unicode())) {
            out += text[i];
            out += text[++i];
        } else if (needsUnicodeEscape(c)) {
            out += QStringLiteral("\\u") + hex(c, 4);
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace imp
