#pragma once
// Made-up save games, byte by byte: every section with literal sizes and
// offsets, the records enciphered with a literal row of the game's table and
// carrying literal checksums. Both layouts: 2-byte characters (432-byte
// header, 716-byte profiles, 2328-byte soldiers) and 4-byte characters (688,
// 796, 2352).
#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace fixture {

// Row 19 of the table: the row a header of balance 10000, one merc, sector
// (1, 1, 0), load screen 0, random 12345, day 2, difficulty 2 picks.
constexpr std::array<std::uint8_t, 49> Row19 = {
    122, 108, 52,  202, 69,  109, 124, 11,  236, 192, 188, 209, 141, 143, 107, 2, 161,
    242, 191, 43,  149, 213, 80,  56,  214, 152, 203, 56,  184, 181, 95,  171, 8, 24,
    230, 90,  155, 103, 126, 27,  205, 246, 138, 151, 25,  142, 214, 114, 214};

// Row 23: the German build's rule (x 11) picks it for a balance of 200000000,
// where the product leaves 32 bits; the usual rule still picks 19.
constexpr std::array<std::uint8_t, 49> Row23 = {
    170, 175, 37,  193, 148, 175, 69,  82,  195, 14,  57, 200, 212, 237, 173, 12,  48,
    17,  66,  33,  172, 253, 26,  162, 149, 146, 154, 80, 201, 219, 119, 146, 111, 85,
    150, 130, 251, 78,  244, 97,  242, 176, 24,  248, 51, 221, 36,  223, 33};

// The fixed row of saves below version 87 (its 45th value written 057, octal).
constexpr std::array<std::uint8_t, 46> OldRow = {
    132, 235, 125, 99,  15, 220, 140, 89,  205, 132, 254, 144, 217, 78, 156, 58,
    215, 76,  163, 187, 55, 49,  65,  48,  156, 140, 201, 68,  184, 13, 45,  69,
    102, 185, 122, 225, 23, 250, 160, 220, 114, 240, 64,  175, 47,  233};

struct Layout {
    int charSize;
    int header, tactical, profile, soldier;
    // A profile field's offset in this layout from its offset in the
    // 716-byte record: names double (UTF-32), nickname at 120, the rest +80.
    int p(int offset) const
    {
        if (charSize == 2)
            return offset;
        if (offset < 60)
            return offset * 2;
        if (offset < 80)
            return 120 + (offset - 60) * 2;
        return offset + 80;
    }
    // A soldier field's offset: name 730 -> 732, 750..755 +22, from 756 +24.
    int s(int offset) const
    {
        if (charSize == 2 || offset < 730)
            return offset;
        if (offset == 730)
            return 732;
        return offset < 756 ? offset + 22 : offset + 24;
    }
};
constexpr Layout Two{2, 432, 316, 716, 2328};
constexpr Layout Four{4, 688, 360, 796, 2352};

inline void put(std::vector<std::uint8_t>& b, int at, std::uint32_t v, int width)
{
    for (int i = 0; i < width; ++i, v >>= 8)
        b[static_cast<std::size_t>(at + i)] = static_cast<std::uint8_t>(v & 0xFF);
}
inline void text(std::vector<std::uint8_t>& b, int at, const QString& t, int charSize)
{
    const QList<uint> units = t.toUcs4();
    for (int i = 0; i < units.size(); ++i)
        put(b, at + i * charSize, units[i], charSize);
}
inline void ascii(std::vector<std::uint8_t>& b, int at, const char* t)
{
    for (int i = 0; t[i]; ++i)
        b[static_cast<std::size_t>(at + i)] = static_cast<std::uint8_t>(t[i]);
}

enum class Cipher { Usual, Old, German };

inline std::vector<std::uint8_t> encipher(const std::vector<std::uint8_t>& plain,
                                          Cipher cipher = Cipher::Usual)
{
    std::vector<std::uint8_t> out(plain.size());
    std::uint8_t last = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const std::uint8_t key = cipher == Cipher::Old      ? OldRow[i % 46]
                                 : cipher == Cipher::German ? Row23[i % 49]
                                                            : Row19[i % 49];
        last = static_cast<std::uint8_t>(plain[i] + last + key);
        out[i] = last;
    }
    return out;
}

// Profile 53: "Лео Иванов", nick "Лео", a hired IMP.
inline std::vector<std::uint8_t> leoProfile(const Layout& L, const QString& name)
{
    std::vector<std::uint8_t> r(static_cast<std::size_t>(L.profile));
    text(r, L.p(0), name, L.charSize);
    text(r, L.p(60), QString::fromUtf8("Лео"), L.charSize);
    r[L.p(108)] = 206; // face: 200 + portrait 6
    ascii(r, L.p(109), "BLUEPANTS");
    ascii(r, L.p(139), "GREENVEST");
    ascii(r, L.p(169), "PINKSKIN");
    ascii(r, L.p(199), "BROWNHEAD");
    r[L.p(260)] = 1;          // body
    r[L.p(261)] = 35;         // medical
    r[L.p(296)] = 75;         // strength
    r[L.p(297)] = 85;         // health
    r[L.p(334)] = 85;         // current health
    r[L.p(335)] = 85;         // dexterity
    r[L.p(336)] = 7;          // disability
    r[L.p(337)] = 2;          // skill 1
    r[L.p(339)] = 35;         // explosives
    r[L.p(340)] = 2;          // skill 2
    r[L.p(341)] = 35;         // leadership
    r[L.p(352)] = 2;          // level
    r[L.p(353)] = 85;         // marksmanship
    r[L.p(355)] = 35;         // wisdom
    r[L.p(358)] = 100;        // status of slot 1
    r[L.p(377)] = 1;          // count of slot 1
    r[L.p(405)] = 85;         // agility
    r[L.p(407)] = 0x5A;       // padding the game leaves non-zero
    r[L.p(411)] = 35;         // mechanical
    put(r, L.p(416), 161, 2); // slot 1: flak jacket
    r[L.p(549)] = 4;          // attitude
    r[L.p(550)] = 0x33;
    r[L.p(652)] = 0xFF; // merc status after arrival
    r[L.p(681)] = 0x77;
    put(r, L.p(696), 0x685B609E, 4);
    return r;
}

// Profile 54: "Anna", created and not hired.
inline std::vector<std::uint8_t> annaProfile(const Layout& L)
{
    std::vector<std::uint8_t> r(static_cast<std::size_t>(L.profile));
    text(r, L.p(0), QStringLiteral("Anna Berg"), L.charSize);
    text(r, L.p(60), QStringLiteral("Anna"), L.charSize);
    r[L.p(108)] = 210;
    r[L.p(229)] = 1;
    r[L.p(260)] = 3;
    r[L.p(297)] = 60;
    r[L.p(334)] = 60;
    r[L.p(352)] = 1;
    r[L.p(652)] = 0xFC;
    put(r, L.p(696), 0x1D94, 4);
    return r;
}

// The soldier holding profile 53, in soldier slot 0: current health 60 and
// animation flags 2, which have moved on from the profile's.
inline std::vector<std::uint8_t> leoSoldier(const Layout& L)
{
    std::vector<std::uint8_t> s(static_cast<std::size_t>(L.soldier));
    s[2] = 1; // body
    put(s, 12, 161, 2);
    s[14] = 1;
    s[100] = 0x42;
    text(s, L.s(730), QString::fromUtf8("Лео"), L.charSize);
    s[L.s(751)] = 1; // active
    s[L.s(832)] = 2;
    s[L.s(833)] = 2;
    s[L.s(840)] = 85;
    s[L.s(841)] = 35;
    s[L.s(849)] = 2;
    s[L.s(868)] = 60;
    s[L.s(880)] = 85;
    s[L.s(886)] = 75;
    s[L.s(895)] = 35;
    s[L.s(916)] = 35;
    s[L.s(917)] = 85;
    ascii(s, L.s(924), "BROWNHEAD");
    ascii(s, L.s(954), "BLUEPANTS");
    ascii(s, L.s(984), "GREENVEST");
    ascii(s, L.s(1014), "PINKSKIN");
    s[L.s(1372)] = 35;
    s[L.s(1377)] = 85;
    s[L.s(1378)] = 35;
    s[L.s(1697)] = 3; // the AI attitude
    s[L.s(1825)] = 53;
    put(s, L.s(1852), 2, 4);
    put(s, L.s(2208), 0x01FEADB4, 4);
    return s;
}

// The whole file. The full name is not under the checksum: another one
// leaves the file valid.
inline QByteArray save(const Layout& L, const QString& leoName = QString::fromUtf8("Лео Иванов"),
                       std::uint32_t version = 99, bool german = false)
{
    std::vector<std::uint8_t> f(static_cast<std::size_t>(L.header));
    put(f, 0, version, 4);
    const Cipher cipher = version < 87 ? Cipher::Old : german ? Cipher::German : Cipher::Usual;
    ascii(f, 4, "Build 04.12.02");
    text(f, 20, QString::fromUtf8("Тестовая игра"), L.charSize);
    const int b = L.charSize == 2 ? 276 : 532;
    put(f, b + 4, 2, 4); // day
    f[static_cast<std::size_t>(b + 8)] = 9;
    put(f, b + 10, 1, 2);                          // sector x
    put(f, b + 12, 1, 2);                          // sector y
    f[static_cast<std::size_t>(b + 15)] = 1;       // mercs
    put(f, b + 16, german ? 200000000 : 10000, 4); // balance
    f[static_cast<std::size_t>(b + 29)] = 2;       // difficulty
    put(f, b + 40, 12345, 4);                      // random
    auto append = [&f](const std::vector<std::uint8_t>& part) {
        f.insert(f.end(), part.begin(), part.end());
    };
    append(std::vector<std::uint8_t>(static_cast<std::size_t>(L.tactical + 5)));
    append(std::vector<std::uint8_t>(62));
    append({2, 0, 0, 0}); // two strategic events of 28 bytes
    append(std::vector<std::uint8_t>(56, 0xEE));
    std::vector<std::uint8_t> laptop(7440);
    put(laptop, 104, 10000, 4);
    laptop[108] = 1;
    put(laptop, 7308, 2, 4);
    append(laptop);
    for (int id = 0; id < 170; ++id) {
        std::vector<std::uint8_t> r(static_cast<std::size_t>(L.profile));
        put(r, L.p(696), 6, 4); // an all-zero profile's checksum
        if (id == 53)
            r = leoProfile(L, leoName);
        if (id == 54)
            r = annaProfile(L);
        append(encipher(r, cipher));
    }
    append({1});
    append(encipher(leoSoldier(L), cipher));
    append({0, 0, 0, 0, 1}); // no path, a keyring
    append(std::vector<std::uint8_t>(128, 0x11));
    append(std::vector<std::uint8_t>(155, 0)); // slots 1..155 not active
    append({3, 0, 0, 0, 'a', 'b', 'c', 0, 0, 0, 0, 2, 0, 0, 0, 'x', 'y'});
    return QByteArray(reinterpret_cast<const char*>(f.data()), static_cast<qsizetype>(f.size()));
}

// Where the fixture's sections start: profile 0, and soldier slot 0's record.
// A byte of a decrypted record, -1 past its end.
inline int byteOf(std::span<const std::uint8_t> record, int offset)
{
    return record.size() > static_cast<std::size_t>(offset)
               ? record[static_cast<std::size_t>(offset)]
               : -1;
}

inline int profilesAt(const Layout& L) { return L.header + L.tactical + 5 + 62 + 4 + 56 + 7440; }
inline int soldierAt(const Layout& L) { return profilesAt(L) + 170 * L.profile + 1; }

} // namespace fixture
