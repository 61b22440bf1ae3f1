#pragma once
// The cipher of a save's profile and soldier records. Each record is
// enciphered on its own: every byte adds the previous cipher byte and the
// row's byte at i mod the row's length, so the chain restarts at each record.
#include <cstdint>
#include <span>

namespace imp::save {

constexpr int CipherRows = 228;
constexpr int CipherRowLength = 49;
constexpr int OldCipherVersion = 87; // below it, the 46-byte row of old saves

// Row `index` (0..227) of the table.
std::span<const std::uint8_t> cipherRow(int index);
// The fixed row of saves below OldCipherVersion.
std::span<const std::uint8_t> oldCipherRow();

void decipher(const std::uint8_t* in, std::uint8_t* out, int size,
              std::span<const std::uint8_t> row);
void encipher(const std::uint8_t* in, std::uint8_t* out, int size,
              std::span<const std::uint8_t> row);

// The header values that choose the row.
struct CipherKey {
    std::int32_t balance = 0;
    std::uint8_t mercs = 0;
    std::int8_t sectorZ = 0;
    std::uint8_t loadScreen = 0;
    std::uint8_t alternateSector = 0;
    std::uint32_t random = 0;
    std::uint32_t day = 0;
    std::uint8_t gunNut = 0;
    std::uint8_t sciFi = 0;
    std::uint8_t difficulty = 0;
};

// The row the game picks for a save; `german` applies the German build's
// extra factor of 11.
int cipherRowIndex(const CipherKey& key, bool german);

} // namespace imp::save
