// The template profile that File > New starts from: a plausible first-level
// character, male, portrait 1, voice 1, with a few items in his pockets.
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

struct Slot {
    const char* item;
    int count;
};
const Slot Inventory[] = {
    {"Пистолет 9 мм", 1},     {"Патроны 9 мм", 3}, {"Нож боевой", 1},    {"Граната осколочная", 2},
    {"Бронежилет лёгкий", 1}, {"Аптечка", 1},      {"Фляга с водой", 1}, {"Сухпаёк", 2},
};

} // namespace

QByteArray templateProfile()
{
    Image p;
    p.byte(0, 51); // voice: male voice 1
    p.byte(4, 0);  // portrait: male portrait 1
    p.text(8, 29, 2, QString::fromUtf8("Андрей Викторович Соколов"));
    p.text(68, 10, 2, QString::fromUtf8("Сокол"));
    p.text(117, 12, 1, QStringLiteral("JEANPANTS"));
    p.text(147, 13, 1, QStringLiteral("BLUEVEST"));
    p.text(177, 11, 1, QStringLiteral("PINKSKIN"));
    p.text(207, 11, 1, QStringLiteral("BROWNHEAD"));
    p.byte(268, 0);  // body type: regular male
    p.byte(269, 45); // medical
    p.byte(304, 72); // strength
    p.byte(305, 78); // health
    p.byte(336, 0);  // not one-handed
    p.byte(342, 78); // second copy of health
    p.byte(343, 70); // dexterity
    p.byte(344, 0);  // disability: none
    p.byte(345, 8);  // first skill: automatic weapons
    p.byte(347, 55); // explosives
    p.byte(348, 4);  // second skill: night operations
    p.byte(349, 58); // leadership
    p.byte(360, 1);  // experience level
    p.byte(361, 82); // marksmanship
    p.byte(363, 75); // wisdom
    p.byte(413, 74); // agility
    p.byte(419, 62); // mechanical
    p.byte(557, 1);  // attitude: friendly

    int slot = 1;
    for (const Slot& s : Inventory) {
        p.word(422 + 2 * slot, itemNumber(QString::fromUtf8(s.item)));
        p.byte(384 + slot, s.count);
        ++slot;
    }
    return p.bytes();
}

} // namespace assetgen
