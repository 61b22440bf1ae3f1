/*
 * Undoes and applies a chained byte cipher and computes which table row a save uses. A caller
 * turns the header values into an index, fetches that row and passes it to either direction. Both
 * directions must get the same row, which must not be empty.
 */
#include "savecipher.h"

#include <array>

namespace imp::save {

namespace {

constexpr std::uint8_t Rows[CipherRows][CipherRowLength] = {
#include "cipherrows.inc"
};

// The source gives the 45th value as the octal literal 057, so 47.
constexpr std::array<std::uint8_t, 46> OldRow = {
    132, 235, 125, 99,  15, 220, 140, 89,  205, 132, 254, 144, 217, 78, 156, 58,
    215, 76,  163, 187, 55, 49,  65,  48,  156, 140, 201, 68,  184, 13, 45,  69,
    102, 185, 122, 225, 23, 250, 160, 220, 114, 240, 64,  175, 47,  233};

} // namespace

std::span<const std::uint8_t> cipherRow(int index)
{
    return {Rows[index], static_cast<std::size_t>(CipherRowLength)};
}

std::span<const std::uint8_t> oldCipherRow() { return OldRow; }

void decipher(const std::uint8_t* in, std::uint8_t* out, int size,
              std::span<const std::uint8_t> row)
{
    const std::size_t length = row.size();
    std::uint8_t last = 0;
    std::size_t k = 0;
    for (int i = 0; i < size; ++i) {
        // The cipher byte is kept before out is written, so in and out may be the same buffer.
        const std::uint8_t c = in[i];
        out[i] = static_cast<std::uint8_t>(c - last - row[k]);
        last = c;
        if (++k == length)
            k = 0;
    }
}

void encipher(const std::uint8_t* in, std::uint8_t* out, int size,
              std::span<const std::uint8_t> row)
{
    const std::size_t length = row.size();
    std::uint8_t last = 0;
    std::size_t k = 0;
    for (int i = 0; i < size; ++i) {
        // With row bytes 1 and 2, input 10, 20 becomes 11, 33; decipher gives back 11-0-1=10 and
        // 33-11-2=20.
        last = static_cast<std::uint8_t>(in[i] + last + row[k]);
        out[i] = last;
        if (++k == length)
            k = 0;
    }
}

int cipherRowIndex(const CipherKey& key, bool german)
{
    // All of it in unsigned 32-bit arithmetic, as the game computes it.
    std::uint32_t s = static_cast<std::uint32_t>(key.balance);
    s *= std::uint32_t(key.mercs) + 1u;
    s += static_cast<std::uint32_t>(key.sectorZ) * 3u;
    s += key.loadScreen;
    if (key.alternateSector != 0)
        s += 7;
    const std::uint32_t r = key.random;
    // The tests nest, so an odd number adds nothing, 14 adds 2 and 0 adds 5.
    if (r % 2 == 0) {
        ++s;
        if (r % 7 == 0) {
            ++s;
            if (r % 23 == 0)
                ++s;
            if (r % 79 == 0)
                s += 2;
        }
    }
    if (german)
        s *= 11;
    // The sum may wrap before this; the order of both remainders matters. A remainder of 7 on day
    // 25 gives 7+2=9.
    s %= 10;
    s += key.day / 10;
    s %= 19;
    // The base is 0..18, and the options add multiples of 19, so combinations never overlap: the
    // highest is 18+114+57+38=227, the last row.
    if (key.gunNut != 0)
        s += 19 * 6;
    if (key.sciFi != 0)
        s += 19 * 3;
    if (key.difficulty == 2)
        s += 19;
    else if (key.difficulty == 3)
        s += 38;
    return static_cast<int>(s);
}

} // namespace imp::save
