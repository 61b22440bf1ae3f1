#pragma once
// The IMP.dat profile image: 724 bytes, of which the editor interprets only the
// named fields below. Everything else is carried through from the file last read.
#include <QByteArray>
#include <array>
#include <cstdint>

namespace imp {

constexpr int ImpSize = 724;

// Field offsets, in file order. Widths and encodings are in the comments.
enum ImpField : int {
    ImpVoice = 0,          // byte: voice code (see voiceFromByte)
    ImpPortrait = 4,       // byte: portrait code (see pictFromByte)
    ImpFullName = 8,       // 30 16-bit units, low bytes of units 0..28 used
    ImpShortName = 68,     // 10 16-bit units, low bytes used
    ImpFaceIndex = 116,    // byte: the game's face picture, 200 + portrait code
    ImpPants = 117,        // 12 bytes
    ImpVest = 147,         // 13 bytes
    ImpSkin = 177,         // 11 bytes
    ImpHead = 207,         // 11 bytes
    ImpSex = 237,          // byte: 0 male, 1 female; the game's sex of the character
    ImpBodyType = 268,     // byte: 0 regular male, 1/2 big male, >2 female
    ImpMedical = 269,      // byte
    ImpStrength = 304,     // byte
    ImpHealth = 305,       // byte
    ImpOneHand = 336,      // byte: 3 one-handed, 0 not (body types 1, 2 only)
    ImpHealthCopy = 342,   // byte: written from health, never read
    ImpDexterity = 343,    // byte
    ImpDisability = 344,   // byte: position in the disability list
    ImpSkill1 = 345,       // byte: position in the skill list
    ImpExplosives = 347,   // byte
    ImpSkill2 = 348,       // byte
    ImpLeadership = 349,   // byte
    ImpExpLevel = 360,     // byte
    ImpMarksmanship = 361, // byte
    ImpWisdom = 363,       // byte
    ImpStatus = 366,       // 19 bytes: status (1..100) of the item in slot i at 365 + i
    ImpCounts = 385,       // 19 bytes: count of slot i at 384 + i
    ImpAgility = 413,      // byte
    ImpMechanical = 419,   // byte
    ImpItems = 424,        // 19 little-endian words: item of slot i at 422 + 2i
    ImpAttitude = 557,     // byte: position in the attitude list
    ImpMercStatus = 660,   // byte: 0 for a character ready to be hired
};

// Character limits of the six text fields.
constexpr int FullNameLimit = 29;
constexpr int ShortNameLimit = 10;
constexpr int PantsLimit = 12;
constexpr int VestLimit = 13;
constexpr int SkinLimit = 11;
constexpr int HeadLimit = 11;

constexpr int SlotCount = 19;
// The highest item number a slot holds: the game has no item above it.
constexpr int LastItem = 350;
constexpr int statusOffset(int slot) { return ImpStatus + slot - 1; }    // slot 1..19
constexpr int countOffset(int slot) { return ImpCounts + slot - 1; }     // slot 1..19
constexpr int itemOffset(int slot) { return ImpItems + 2 * (slot - 1); } // slot 1..19

// The acceptance rule: size 724, byte 0 not 0, bytes 1..3 zero, byte 4 at most
// 15, bytes 5..7 zero. `header` must hold at least 8 bytes.
bool isProfile(qint64 size, const std::uint8_t* header);

class ImpBuf {
public:
    std::array<std::uint8_t, ImpSize> bytes{};

    std::uint8_t byte(int offset) const { return bytes[static_cast<std::size_t>(offset)]; }
    void setByte(int offset, int value)
    {
        bytes[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(value & 0xFF);
    }
    // Unsigned little-endian 16-bit word.
    int word(int offset) const { return byte(offset) | (byte(offset + 1) << 8); }
    // Stores bits 0..7 of value at offset and bits 8..15 at offset + 1.
    void PutWord(int offset, int value);
    // Writes positions 0..n at offset + i * stride: the text's byte i, or 0
    // beyond its end. With stride 2 the bytes in between are left alone.
    void PutChars(const QByteArray& text, int n, int offset, int stride);
    // Reads up to `limit` bytes at offset, offset + stride, ... stopping before
    // the first zero.
    QByteArray chars(int offset, int limit, int stride) const;

    int slotItem(int slot) const { return word(itemOffset(slot)); }
    int slotCount(int slot) const { return byte(countOffset(slot)); }

    QByteArray toByteArray() const;
};

// Voice rule. Base 112 when the byte is above 160, else 0; the number is the
// byte less 50 and the base, and 3 less for a female (body type above 2).
// All arithmetic is on bytes.
struct Voice {
    std::uint8_t base;
    std::uint8_t number;
};
Voice voiceFromByte(std::uint8_t code, std::uint8_t bodyType);
std::uint8_t voiceByte(std::uint8_t number, std::uint8_t base, std::uint8_t bodyType);

// Portrait rule: number = code + 1, 8 less for a female; modulo 256.
std::uint8_t pictFromByte(std::uint8_t code, std::uint8_t bodyType);
std::uint8_t pictByte(std::uint8_t number, std::uint8_t bodyType);

inline bool isFemale(std::uint8_t bodyType) { return bodyType > 2; }

} // namespace imp
