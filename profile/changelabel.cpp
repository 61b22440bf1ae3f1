/*
 * Compares two profile images field by field and words the first difference, with a count of the
 * rest. A table built once on first use gives each field its caption, the bytes it covers and a
 * function that shows its value. describeChange walks that table in order, so the order of the
 * entries decides which difference gets named. Bytes that no entry covers are compared last and
 * add one change together, however many differ.
 */
#include "changelabel.h"

#include "cp1251.h"
#include "gamecheck.h"

#include <functional>
#include <vector>

namespace inout {

namespace {

// One named field: the bytes it covers and its value as shown in a label.
struct Field {
    QString caption;
    // The bytes the field owns, not just those its label shows: a difference in one of them makes
    // the field count as changed.
    std::vector<int> offsets;
    std::function<QString(const ImpBuf&)> value;
};

// Drops a closing colon, which would look wrong in the middle of a label.
QString caption(GameField field, int slot = 0)
{
    QString text = gameFieldCaption(field, slot);
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

// The offsets start at offset and lie stride apart: span(10, 3, 2) gives 10, 12, 14.
std::vector<int> span(int offset, int count, int stride = 1)
{
    std::vector<int> offsets;
    for (int i = 0; i < count; ++i)
        offsets.push_back(offset + i * stride);
    return offsets;
}

std::function<QString(const ImpBuf&)> number(int offset)
{
    return [offset](const ImpBuf& b) { return QString::number(b.byte(offset)); };
}

std::function<QString(const ImpBuf&)> text(int offset, int limit, int stride)
{
    // Captures by value, because the table keeps the closure long after these arguments are gone.
    return [=](const ImpBuf& b) {
        return QString::fromUtf8("«") + cp1251::toUnicode(b.chars(offset, limit, stride)) +
               QString::fromUtf8("»");
    };
}

// The female test comes first; of the other bytes, 0 is the regular man and the rest are shown as
// the big one.
QString bodyName(std::uint8_t body)
{
    if (isFemale(body))
        return QString::fromUtf8("женщина");
    return QString::fromUtf8(body == 0 ? "мужчина" : "качок");
}

// The list is not changed after it is built, so describeChange can hold a pointer to an entry. Sex
// and build must stay ahead of one-hand, portrait and voice, which are folded into a change
// already found.
const std::vector<Field>& fields()
{
    static const std::vector<Field> list = [] {
        std::vector<Field> f;
        f.push_back({caption(GameField::FullName), span(ImpFullName, 60),
                     text(ImpFullName, FullNameLimit, 2)});
        f.push_back({caption(GameField::ShortName), span(ImpShortName, 20),
                     text(ImpShortName, ShortNameLimit, 2)});
        f.push_back({QString::fromUtf8("Пол и сложение"),
                     {ImpSex, ImpBodyType},
                     [](const ImpBuf& b) { return bodyName(b.byte(ImpBodyType)); }});
        f.push_back({caption(GameField::OneHand), {ImpOneHand}, [](const ImpBuf& b) {
                         return QString::fromUtf8(b.byte(ImpOneHand) == 3 ? "да" : "нет");
                     }});
        // The portrait byte is decoded with the build from the same image, so the values before
        // and after each use their own build.
        f.push_back({caption(GameField::Portrait), {ImpPortrait}, [](const ImpBuf& b) {
                         return QString::number(
                             pictFromByte(b.byte(ImpPortrait), b.byte(ImpBodyType)));
                     }});
        f.push_back({caption(GameField::Voice), {ImpVoice}, [](const ImpBuf& b) {
                         return QString::number(
                             voiceFromByte(b.byte(ImpVoice), b.byte(ImpBodyType)).number);
                     }});
        f.push_back(
            {caption(GameField::Head), span(ImpHead, HeadLimit), text(ImpHead, HeadLimit, 1)});
        f.push_back(
            {caption(GameField::Skin), span(ImpSkin, SkinLimit), text(ImpSkin, SkinLimit, 1)});
        f.push_back(
            {caption(GameField::Vest), span(ImpVest, VestLimit), text(ImpVest, VestLimit, 1)});
        f.push_back(
            {caption(GameField::Pants), span(ImpPants, PantsLimit), text(ImpPants, PantsLimit, 1)});
        f.push_back({caption(GameField::Experience), {ImpExpLevel}, number(ImpExpLevel)});
        const std::pair<GameField, int> attributes[] = {
            {GameField::Health, ImpHealth},
            {GameField::Agility, ImpAgility},
            {GameField::Dexterity, ImpDexterity},
            {GameField::Strength, ImpStrength},
            {GameField::Wisdom, ImpWisdom},
            {GameField::Leadership, ImpLeadership},
            {GameField::Marksmanship, ImpMarksmanship},
            {GameField::Explosives, ImpExplosives},
            {GameField::Mechanical, ImpMechanical},
            {GameField::Medical, ImpMedical},
            {GameField::Skill1, ImpSkill1},
            {GameField::Skill2, ImpSkill2},
            {GameField::Attitude, ImpAttitude},
            {GameField::Disability, ImpDisability},
            {GameField::MercStatus, ImpMercStatus},
        };
        for (const auto& [field, offset] : attributes) {
            std::vector<int> offsets{offset};
            // Health owns its copy as well: going from 70 to 80 in both bytes counts as one
            // change.
            if (field == GameField::Health)
                offsets.push_back(ImpHealthCopy);
            f.push_back({caption(field), offsets, number(offset)});
        }
        // Slots count from 1 and give three entries each, so a new item with another count and
        // status makes three changes.
        for (int slot = 1; slot <= SlotCount; ++slot) {
            const int item = itemOffset(slot);
            f.push_back({caption(GameField::ItemNumber, slot),
                         {item, item + 1},
                         [item](const ImpBuf& b) { return QString::number(b.word(item)); }});
            f.push_back({caption(GameField::ItemCount, slot),
                         {countOffset(slot)},
                         number(countOffset(slot))});
            f.push_back({caption(GameField::ItemStatus, slot),
                         {statusOffset(slot)},
                         number(statusOffset(slot))});
        }
        return f;
    }();
    return list;
}

bool differs(const Field& field, const ImpBuf& a, const ImpBuf& b)
{
    for (int offset : field.offsets) {
        if (a.byte(offset) != b.byte(offset))
            return true;
    }
    return false;
}

} // namespace

QString describeChange(const ImpBuf& before, const ImpBuf& after)
{
    if (before.bytes == after.bytes)
        return {};
    std::array<bool, ImpSize> named{};
    const Field* first = nullptr;
    int changed = 0;
    // A new sex or build rewrites the portrait, voice and one-hand bytes.
    const bool bodyChanged = before.byte(ImpBodyType) != after.byte(ImpBodyType);
    for (const Field& field : fields()) {
        // Marked before the skips below: portrait bytes folded into a change of build must not
        // turn up again as unnamed bytes.
        for (int offset : field.offsets)
            named[static_cast<std::size_t>(offset)] = true;
        if (!differs(field, before, after))
            continue;
        // The first offset identifies the entry, so it must stay the front one in the table.
        const bool partOfBody = bodyChanged && (field.offsets.front() == ImpPortrait ||
                                                field.offsets.front() == ImpVoice ||
                                                field.offsets.front() == ImpOneHand);
        if (first && partOfBody)
            continue;
        if (!first)
            first = &field;
        ++changed;
    }
    bool otherBytes = false;
    for (int i = 0; i < ImpSize; ++i) {
        if (!named[static_cast<std::size_t>(i)] && before.byte(i) != after.byte(i))
            otherBytes = true;
    }
    if (otherBytes)
        ++changed;
    // With no first field, the bytes that differ are all unnamed, and the general wording stands
    // in.
    QString label = first ? first->caption + QLatin1Char(' ') + first->value(before) +
                                QString::fromUtf8(" → ") + first->value(after)
                          : QString::fromUtf8("Данные профиля");
    // The named change is not counted again: three changes give "и ещё 2".
    if (changed > 1)
        label += QString::fromUtf8(" (и ещё %1)").arg(changed - 1);
    return label;
}

} // namespace inout
