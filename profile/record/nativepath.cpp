/*
 * Converts file names between the system's bytes and QString so that the trip there and back keeps
 * every byte. decodePath asks sequenceAt for each well-formed sequence and turns any byte that
 * starts none into a lone low surrogate, which encodePath turns back into that byte. This works
 * because sequenceAt refuses encoded surrogates, so a lone one in decoded text can only mean a
 * stray byte. matchableName gives that up: its result cannot be turned back into the bytes.
 */
#include "nativepath.h"

namespace imp {

namespace {

constexpr char16_t StrayBase = 0xDC00;

// The length of the well-formed UTF-8 sequence at `at`, or 0.
int sequenceAt(const QByteArray& bytes, qsizetype at, char32_t& code)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    int length = 0;
    // The smallest code that needs this many bytes; C0 AF would give 0x2F, below 0x80, and is
    // refused as overlong.
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and numbers past Unicode are no UTF-8.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QByteArray encodePath(const QString& path)
{
    QByteArray bytes;
    bytes.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path[i].unicode();
        if (unit >= StrayBase + 0x80 && unit <= StrayBase + 0xFF) {
            bytes += static_cast<char>(unit - StrayBase);
            continue;
        }
        qsizetype length = 1;
        if (QChar::isHighSurrogate(unit) && i + 1 < path.size() &&
            QChar::isLowSurrogate(path[i + 1].unicode()))
            length = 2;
        bytes += path.mid(i, length).toUtf8();
        // Steps over the low half too: U+10080 is D800 DC80, and DC80 met alone would be written
        // again as the stray byte 0x80.
        i += length - 1;
    }
    return bytes;
}

QString decodePath(const QByteArray& bytes)
{
    QString path;
    path.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t code = 0;
        const int length = sequenceAt(bytes, i, code);
        if (length == 0) {
            path += QChar(static_cast<char16_t>(StrayBase + static_cast<unsigned char>(bytes[i])));
            // Only one byte is given up, and the next is tried as a fresh start: E2 82 41 becomes
            // DCE2, DC82 and "A".
            ++i;
            continue;
        }
        const char32_t one[] = {code};
        path += QString::fromUcs4(one, 1);
        i += length;
    }
    return path;
}

QString matchableName(const QString& name)
{
    QString out = name;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t unit = out[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < out.size() &&
            QChar::isLowSurrogate(out[i + 1].unicode()))
            ++i;
        else if (QChar::isSurrogate(unit))
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

} // namespace imp
