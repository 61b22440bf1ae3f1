// Any bytes as an IMP.dat file: the acceptance rule, the read into the image,
// the field readers, the check against the game, and a write-back of every
// text field and item word that must leave all other bytes as they were.
#include "cp1251.h"
#include "failure.h"
#include "fuzzcheck.h"
#include "gamecheck.h"
#include "impbuf.h"
#include "profilefile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

using namespace imp;

namespace {

struct TextField {
    int offset;
    int limit;
    int stride;
};

constexpr TextField TextFields[] = {
    {ImpFullName, FullNameLimit, 2}, {ImpShortName, ShortNameLimit, 2}, {ImpPants, PantsLimit, 1},
    {ImpVest, VestLimit, 1},         {ImpSkin, SkinLimit, 1},           {ImpHead, HeadLimit, 1},
};

constexpr std::uint8_t Sentinel = 0xA5;

// The header test read as two little-endian words: 1..255, then 0..15.
bool headerAccepted(const std::uint8_t* d)
{
    const std::uint32_t first = d[0] | (d[1] << 8) | (d[2] << 16) | (std::uint32_t(d[3]) << 24);
    const std::uint32_t second = d[4] | (d[5] << 8) | (d[6] << 16) | (std::uint32_t(d[7]) << 24);
    return first >= 1 && first <= 255 && second <= 15;
}

bool untouched(const ImpBuf& image)
{
    for (const std::uint8_t b : image.bytes) {
        if (b != Sentinel)
            return false;
    }
    return true;
}

// What PutChars leaves at position i of a field of `limit` positions.
std::uint8_t expectedChar(const QByteArray& text, int i)
{
    return i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
}

// What chars() must give back after PutChars(text): the text cut at the limit
// and at its first zero.
QByteArray expectedText(const QByteArray& text, int limit)
{
    QByteArray cut = text.left(limit);
    const qsizetype zero = cut.indexOf('\0');
    return zero < 0 ? cut : cut.left(zero);
}

void checkFieldReaders(const ImpBuf& image)
{
    for (const TextField& f : TextFields) {
        const QByteArray text = image.chars(f.offset, f.limit, f.stride);
        FUZZ_CHECK(text.size() <= f.limit);
        FUZZ_CHECK(!text.contains('\0'));
        for (int i = 0; i < text.size(); ++i)
            FUZZ_CHECK(static_cast<std::uint8_t>(text[i]) == image.byte(f.offset + i * f.stride));
        if (text.size() < f.limit)
            FUZZ_CHECK(image.byte(f.offset + static_cast<int>(text.size()) * f.stride) == 0);
        // Every byte survives the trip through a text control.
        const QString shown = cp1251::toUnicode(text);
        FUZZ_CHECK(shown.size() == text.size());
        FUZZ_CHECK(cp1251::fromUnicode(shown) == text);
    }

    const std::uint8_t body = image.byte(ImpBodyType);
    const std::uint8_t voiceCode = image.byte(ImpVoice);
    const Voice voice = voiceFromByte(voiceCode, body);
    FUZZ_CHECK(voice.base == (voiceCode > 160 ? 112 : 0));
    FUZZ_CHECK(voice.number == ((voiceCode - 50 - voice.base - (body > 2 ? 3 : 0)) & 0xFF));
    FUZZ_CHECK(voiceByte(voice.number, voice.base, body) == voiceCode);

    const std::uint8_t pictCode = image.byte(ImpPortrait);
    FUZZ_CHECK(pictCode <= 15);
    const std::uint8_t pict = pictFromByte(pictCode, body);
    FUZZ_CHECK(pict == ((pictCode + 1 - (body > 2 ? 8 : 0)) & 0xFF));
    FUZZ_CHECK(pictByte(pict, body) == pictCode);

    for (int slot = 1; slot <= SlotCount; ++slot) {
        const int at = 422 + 2 * slot;
        FUZZ_CHECK(image.slotItem(slot) == image.byte(at) + 256 * image.byte(at + 1));
        FUZZ_CHECK(image.slotCount(slot) == image.byte(384 + slot));
    }
}

// The check against the game on any accepted profile: at most one finding a
// rule, each naming its field (and a slot only for the slot fields).
void checkAgainstGame(const ImpBuf& image)
{
    const QList<GameFinding> findings = checkForGame(image);
    FUZZ_CHECK(findings.size() <= 28 + 3 * SlotCount);
    for (const GameFinding& f : findings) {
        const bool slotField = f.field == GameField::ItemNumber ||
                               f.field == GameField::ItemCount || f.field == GameField::ItemStatus;
        FUZZ_CHECK(slotField ? f.slot >= 1 && f.slot <= SlotCount : f.slot == 0);
        FUZZ_CHECK(f.text.startsWith(gameFieldCaption(f.field, f.slot) + QLatin1Char(' ')));
        FUZZ_CHECK(f.offset >= 0 && f.offset < ImpSize);
    }
    FUZZ_CHECK(hasWarning(findings) ==
               std::any_of(findings.begin(), findings.end(), [](const GameFinding& f) {
                   return f.severity == GameSeverity::Warning;
               }));
}

// Overwrites the six text fields and the 19 item words the way the writer
// does, with texts and numbers taken from the profile's own carried-through
// bytes, then checks every byte of the image and the file written from it.
void checkWriteBack(const ImpBuf& image)
{
    ImpBuf edited = image;
    std::array<bool, ImpSize> written{};
    std::array<std::uint8_t, ImpSize> expected = image.bytes;

    QByteArray texts[std::size(TextFields)];
    for (std::size_t j = 0; j < std::size(TextFields); ++j) {
        const TextField& f = TextFields[j];
        // Up to 47 bytes, zeros included, so texts run past the limit too.
        const int length = image.byte(590 + static_cast<int>(j)) % 48;
        const int from = 462 + 40 * static_cast<int>(j);
        texts[j] = QByteArray(reinterpret_cast<const char*>(image.bytes.data()) + from, length);
        edited.PutChars(texts[j], f.limit - 1, f.offset, f.stride);
        for (int i = 0; i < f.limit; ++i) {
            const int at = f.offset + i * f.stride;
            written[static_cast<std::size_t>(at)] = true;
            expected[static_cast<std::size_t>(at)] = expectedChar(texts[j], i);
        }
    }
    for (int slot = 1; slot <= SlotCount; ++slot) {
        // Numbers beyond 16 bits and below zero keep their low 16 bits.
        const int value = image.byte(560 + slot) * 1000 - 70000 + slot;
        edited.PutWord(itemOffset(slot), value);
        const auto at = static_cast<std::size_t>(itemOffset(slot));
        written[at] = written[at + 1] = true;
        expected[at] = static_cast<std::uint8_t>(value & 0xFF);
        expected[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
        FUZZ_CHECK(edited.slotItem(slot) == (value & 0xFFFF));
    }

    for (std::size_t at = 0; at < ImpSize; ++at) {
        if (!written[at])
            FUZZ_CHECK(edited.bytes[at] == image.bytes[at]);
        FUZZ_CHECK(edited.bytes[at] == expected[at]);
    }
    for (std::size_t j = 0; j < std::size(TextFields); ++j) {
        const TextField& f = TextFields[j];
        FUZZ_CHECK(edited.chars(f.offset, f.limit, f.stride) == expectedText(texts[j], f.limit));
    }

    // The header is never written, so the file stays a profile.
    const QString path = fuzzcheck::scratchFile("written.dat");
    writeFileReplacing(path, edited.toByteArray());
    ImpBuf back;
    back.bytes.fill(Sentinel);
    FUZZ_CHECK(readProfileFile(path, back) == ReadOutcome::Ok);
    FUZZ_CHECK(back.bytes == edited.bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzzcheck::scratchFile("IMP.dat");
    fuzzcheck::writeWhole(path, reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    ImpBuf image;
    image.bytes.fill(Sentinel);
    ReadOutcome outcome;
    try {
        outcome = readProfileFile(path, image);
    } catch (const Failure& failure) {
        // Only a file too short to hold the header fails to read.
        FUZZ_CHECK(size < 8);
        FUZZ_CHECK(failure.text() == QLatin1String(texts::ReadBeyondEnd));
        FUZZ_CHECK(untouched(image));
        return 0;
    }
    FUZZ_CHECK(size >= 8);
    FUZZ_CHECK(outcome != ReadOutcome::OpenFailed);
    FUZZ_CHECK(isProfile(static_cast<qint64>(size), data) ==
               (size == ImpSize && headerAccepted(data)));
    if (size != ImpSize || !headerAccepted(data)) {
        FUZZ_CHECK(outcome == ReadOutcome::NotProfile);
        FUZZ_CHECK(untouched(image));
        return 0;
    }
    FUZZ_CHECK(outcome == ReadOutcome::Ok);
    FUZZ_CHECK(std::memcmp(image.bytes.data(), data, ImpSize) == 0);
    FUZZ_CHECK(image.toByteArray() == QByteArray(reinterpret_cast<const char*>(data), ImpSize));

    checkFieldReaders(image);
    checkAgainstGame(image);
    checkWriteBack(image);
    return 0;
}
