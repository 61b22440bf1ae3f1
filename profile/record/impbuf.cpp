/*
 * Recognises a profile by its size and first bytes, moves words and strided texts in and out of
 * the buffer, and converts voice and portrait codes. Each decoder has an encoder that undoes it
 * for the same body type.
 */
#include "impbuf.h"

namespace imp {

bool isProfile(qint64 size, const std::uint8_t* header)
{
    // The size is compared first, so header is read only when it matches; it must then hold eight
    // bytes.
    return size == ImpSize && header[0] != 0 && header[1] == 0 && header[2] == 0 &&
           header[3] == 0 && header[4] <= 15 && header[5] == 0 && header[6] == 0 && header[7] == 0;
}

void ImpBuf::PutWord(int offset, int value)
{
    setByte(offset, value);
    setByte(offset + 1, value >> 8);
}

void ImpBuf::PutChars(const QByteArray& text, int n, int offset, int stride)
{
    // n is the last index, so n + 1 bytes are written; chars takes an exclusive limit instead.
    for (int i = 0; i <= n; ++i) {
        const int pos = offset + i * stride;
        Q_ASSERT(pos >= 0 && pos < ImpSize);
        if (pos < 0 || pos >= ImpSize)
            return;
        setByte(pos, i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
    }
}

QByteArray ImpBuf::chars(int offset, int limit, int stride) const
{
    QByteArray text;
    for (int i = 0; i < limit; ++i) {
        const int pos = offset + i * stride;
        if (pos < 0 || pos >= ImpSize || byte(pos) == 0)
            break;
        text.append(static_cast<char>(byte(pos)));
    }
    return text;
}

QByteArray ImpBuf::toByteArray() const
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), ImpSize);
}

// The voice code carries the sex: a female's codes lie three above a male's.
Voice voiceFromByte(std::uint8_t code, std::uint8_t bodyType)
{
    // Voices 1 to 3 give codes up to 56 without the base and from 163 with it. Code 166 for a
    // female is base 112, voice 1.
    const std::uint8_t base = code > 160 ? 112 : 0;
    const int number = code - 50 - base - (isFemale(bodyType) ? 3 : 0);
    return {base, static_cast<std::uint8_t>(number & 0xFF)};
}

std::uint8_t voiceByte(std::uint8_t number, std::uint8_t base, std::uint8_t bodyType)
{
    const int code = number + 50 + base + (isFemale(bodyType) ? 3 : 0);
    return static_cast<std::uint8_t>(code & 0xFF);
}

// Female portraits follow the eight male ones.
std::uint8_t pictFromByte(std::uint8_t code, std::uint8_t bodyType)
{
    // Wrapping to a byte keeps odd codes reversible: female code 3 reads as 252, and pictByte
    // turns 252 back into 3.
    return static_cast<std::uint8_t>((code + 1 - (isFemale(bodyType) ? 8 : 0)) & 0xFF);
}

std::uint8_t pictByte(std::uint8_t number, std::uint8_t bodyType)
{
    return static_cast<std::uint8_t>((number - 1 + (isFemale(bodyType) ? 8 : 0)) & 0xFF);
}

} // namespace imp
