// The template profile that File > New starts from: a male of the first level,
// portrait 1, voice 1, as the game's own character creation would write him:
// attributes within 35..85 that spend exactly the creation's points, skills
// the creation hands out, a small starting kit, every slot's status 100.
#include "assetgen.h"

#include <array>
#include <cstdint>

namespace assetgen {

namespace {

constexpr int ProfileSize = 724;

class Image {
public:
    void byte(int offset, int value)
    {
        if (offset < 0 || offset >= ProfileSize || value < 0 || value > 255)
            throw Error("template: bad byte " + std::to_string(value) + " at " +
                        std::to_string(offset));
        bytes_[std::size_t(offset)] = std::uint8_t(value);
    }
    void word(int offset, int value)
    {
        byte(offset, value & 0xFF);
        byte(offset + 1, value >> 8);
    }
    // `stride` 2: one character in the low byte of each 16-bit unit.
    void text(int offset, int limit, int stride, const QString& s)
    {
        const QByteArray b = to1251(s);
        if (b.size() > limit)
            throw Error("template: text longer than its field: " + s.toStdString());
        for (qsizetype i = 0; i < b.size(); ++i)
            byte(offset + int(i) * stride, static_cast<unsigned char>(b[i]));
    }
    QByteArray bytes() const
    {
        return QByteArray(reinterpret_cast<const char*>(bytes_.data()), ProfileSize);
    }

private:
    std::array<std::uint8_t, ProfileSize> bytes_{};
};

// Creation starts every attribute at 55 and hands out 40 points more.
constexpr int AttributePoints = 10 * 55 + 40;

// The starting kit, by the game's names of the items. Creation gives one of
// each, two or three magazines and two break lights.
struct Slot {
    const char* item;
    int count;
};
const Slot Inventory[] = {
    {"GLOCK_17", 1},    {"CLIP9_15", 3}, {"COMBAT_KNIFE", 1}, {"FLAK_JACKET", 1},
    {"FIRSTAIDKIT", 1}, {"CANTEEN", 1},  {"BREAK_LIGHT", 2},
};

} // namespace

QByteArray templateProfile(const QList<ItemRow>& items)
{
    Image p;
    const int portrait = 0; // male portrait 1
    p.byte(0, 51);          // voice: male voice 1
    p.byte(4, portrait);
    p.text(8, 29, 2, QString::fromUtf8("Андрей Викторович Соколов"));
    p.text(68, 10, 2, QString::fromUtf8("Сокол"));
    p.byte(116, 200 + portrait); // face index: the game derives it from the portrait
    p.text(117, 12, 1, QStringLiteral("JEANPANTS"));
    p.text(147, 13, 1, QStringLiteral("BLUEVEST"));
    p.text(177, 11, 1, QStringLiteral("PINKSKIN"));
    p.text(207, 11, 1, QStringLiteral("BROWNHEAD"));
    p.byte(237, 0); // sex: male, as the body type
    p.byte(268, 0); // body type: regular male
    p.byte(336, 0); // not one-handed
    p.byte(344, 0); // disability: none
    p.byte(345, 8); // first skill: automatic weapons
    p.byte(348, 4); // second skill: night operations
    p.byte(360, 1); // experience level
    p.byte(557, 1); // attitude: friendly
    p.byte(660, 0); // merc status: ready to be hired

    struct Attribute {
        int offset, value;
    };
    const Attribute attributes[] = {
        {305, 70}, // health
        {413, 65}, // agility
        {343, 60}, // dexterity
        {304, 65}, // strength
        {363, 60}, // wisdom
        {349, 45}, // leadership
        {361, 75}, // marksmanship
        {347, 45}, // explosives
        {419, 50}, // mechanical
        {269, 55}, // medical
    };
    int spent = 0;
    for (const Attribute& a : attributes) {
        if (a.value < 35 || a.value > 85)
            throw Error("template: an attribute outside what creation makes");
        p.byte(a.offset, a.value);
        spent += a.value;
    }
    if (spent != AttributePoints)
        throw Error("template: the attributes spend " + std::to_string(spent) + " points, not " +
                    std::to_string(AttributePoints));
    p.byte(342, 70); // current health, the same as health

    int slot = 1;
    for (const Slot& s : Inventory) {
        p.word(422 + 2 * slot, itemNumber(items, QString::fromLatin1(s.item)));
        p.byte(384 + slot, s.count);
        ++slot;
    }
    // Creation writes a status of 100 into every slot, empty or not.
    for (slot = 1; slot <= 19; ++slot)
        p.byte(365 + slot, 100);
    return p.bytes();
}

} // namespace assetgen
