/*
 * Holds the constant table that describes the named profile fields, and the lookups that read it.
 * A FieldId is the index of its row, so fieldRow needs no search, and a compile-time check keeps
 * ids, positions and file offsets in step. The three slot rows describe slot 1 only; callers pass
 * a slot number, from which the functions derive the offset and fill %1 in captions and control
 * names. Palette and word lists hang off the rows as spans over static arrays, so rows can be
 * handed out by reference without any ownership.
 */
#include "fieldtable.h"

#include <algorithm>
#include <array>

namespace imp {

namespace {

// The game's palette names, as the window lists them.
constexpr ValueName HeadNames[] = {{0, "BLACKHEAD"}, {1, "BLONDHEAD"}, {2, "BROWNHEAD"},
                                   {3, "DIRTBLNDE"}, {4, "REDHBROWN"}, {5, "REDHEAD"},
                                   {6, "WHITEHEAD"}};
// The position in a palette array is the order paletteNames returns, so the values must keep
// running from 0 without gaps for a value to equal its list position.
constexpr ValueName SkinNames[] = {
    {0, "BLACKSKIN"}, {1, "DARKSKIN"}, {2, "PINKSKIN"}, {3, "TANSKIN"}};
constexpr ValueName VestNames[] = {{0, "BLACKSHIRT"},  {1, "BLUEVEST"},   {2, "BROWNVEST"},
                                   {3, "GREENVEST"},   {4, "GREYVEST"},   {5, "JEANVEST"},
                                   {6, "PURPLESHIRT"}, {7, "REDVEST"},    {8, "WHITEVEST"},
                                   {9, "YELLOWSHIRT"}, {10, "YELLOWVEST"}};
constexpr ValueName PantsNames[] = {{0, "BEIGEPANTS"}, {1, "BLACKPANTS"}, {2, "BLUEPANTS"},
                                    {3, "GREENPANTS"}, {4, "JEANPANTS"},  {5, "TANPANTS"}};
// Words for the bytes the window sets by its sex and build controls.
constexpr ValueName SexWords[] = {{0, "мужчина"}, {1, "женщина"}};
// Value 2 has no word here, so valueName shows it as the number 2 although the row's range runs
// from 0 to 3.
constexpr ValueName BodyWords[] = {{0, "обычное"}, {1, "качок"}, {3, "женское"}};
// Only 0 and 3 have words; a byte of 1 or 2 from a file is shown as its number.
constexpr ValueName OneHandWords[] = {{0, "нет"}, {3, "да"}};

using K = FieldKind;
using L = TraitList;
// With an empty span valueName falls through to the plain number and paletteNames returns an empty
// list, so rows without names need no special case.
constexpr std::span<const ValueName> NoNames{};

// clang-format off
constexpr FieldRow Rows[] = {
    {FieldId::Voice, "Голос", nullptr, ImpVoice, 1, 1, K::Voice, 1, 3, NoCopy, "VoiceBox", L::None, NoNames},
    {FieldId::Portrait, "Портрет", nullptr, ImpPortrait, 1, 1, K::Portrait, 1, 8, NoCopy, "PictBox", L::None, NoNames},
    {FieldId::FullName, "Полное имя", nullptr, ImpFullName, FullNameLimit, 2, K::Text, 0, FullNameLimit, NoCopy, "FullName", L::None, NoNames},
    {FieldId::ShortName, "Короткое имя", nullptr, ImpShortName, ShortNameLimit, 2, K::Text, 0, ShortNameLimit, NoCopy, "ShortName", L::None, NoNames},
    {FieldId::Pants, "Штаны", nullptr, ImpPants, PantsLimit, 1, K::Text, 0, PantsLimit, NoCopy, "PantsBox", L::None, PantsNames},
    {FieldId::Vest, "Майка", nullptr, ImpVest, VestLimit, 1, K::Text, 0, VestLimit, NoCopy, "VestBox", L::None, VestNames},
    {FieldId::Skin, "Кожа", nullptr, ImpSkin, SkinLimit, 1, K::Text, 0, SkinLimit, NoCopy, "SkinBox", L::None, SkinNames},
    {FieldId::Head, "Голова", nullptr, ImpHead, HeadLimit, 1, K::Text, 0, HeadLimit, NoCopy, "HeadBox", L::None, HeadNames},
    {FieldId::Sex, "Пол", nullptr, ImpSex, 1, 1, K::Named, 0, 1, NoCopy, "SexM", L::None, SexWords},
    {FieldId::BodyType, "Сложение", nullptr, ImpBodyType, 1, 1, K::Named, 0, 3, NoCopy, "SexM", L::None, BodyWords},
    {FieldId::Medical, "Медицина", nullptr, ImpMedical, 1, 1, K::Signed, 0, 100, NoCopy, "Med_Edit", L::None, NoNames},
    {FieldId::Strength, "Сила", nullptr, ImpStrength, 1, 1, K::Signed, 0, 100, NoCopy, "Sil_Edit", L::None, NoNames},
    {FieldId::Health, "Здоровье", nullptr, ImpHealth, 1, 1, K::Signed, 0, 100, ImpHealthCopy, "Zdr_Edit", L::None, NoNames},
    {FieldId::OneHand, "Однорукий", nullptr, ImpOneHand, 1, 1, K::Named, 0, 3, NoCopy, "BigCheck", L::None, OneHandWords},
    {FieldId::Dexterity, "Ловкость", nullptr, ImpDexterity, 1, 1, K::Signed, 0, 100, NoCopy, "Lvk_Edit", L::None, NoNames},
    {FieldId::Disability, "Поведение", nullptr, ImpDisability, 1, 1, K::List, 0, 255, NoCopy, "BehBox", L::Disabilities, NoNames},
    {FieldId::Skill1, "Навык 1", nullptr, ImpSkill1, 1, 1, K::List, 0, 255, NoCopy, "SkillBox1", L::Skills, NoNames},
    {FieldId::Explosives, "Взрывчатка", nullptr, ImpExplosives, 1, 1, K::Signed, 0, 100, NoCopy, "Vzr_Edit", L::None, NoNames},
    {FieldId::Skill2, "Навык 2", nullptr, ImpSkill2, 1, 1, K::List, 0, 255, NoCopy, "SkillBox2", L::Skills, NoNames},
    {FieldId::Leadership, "Лидерство", nullptr, ImpLeadership, 1, 1, K::Signed, 0, 100, NoCopy, "Ldr_Edit", L::None, NoNames},
    {FieldId::Experience, "Опыт", nullptr, ImpExpLevel, 1, 1, K::Number, 1, 9, NoCopy, "Exp_Box", L::None, NoNames},
    {FieldId::Marksmanship, "Меткость", nullptr, ImpMarksmanship, 1, 1, K::Signed, 0, 100, NoCopy, "Mtk_Edit", L::None, NoNames},
    {FieldId::Wisdom, "Мозги", nullptr, ImpWisdom, 1, 1, K::Signed, 0, 100, NoCopy, "Mzg_Edit", L::None, NoNames},
    {FieldId::ItemStatus, "Слот %1: состояние", "Слот %1", ImpStatus, 1, 1, K::SlotStatus, 0, 100, NoCopy, "id%1_Edit", L::None, NoNames},
    {FieldId::ItemCount, "Слот %1: количество", "Слот %1", ImpCounts, 1, 1, K::SlotQuantity, 0, 4, NoCopy, "k%1_Edit", L::None, NoNames},
    {FieldId::Agility, "Подвижность", nullptr, ImpAgility, 1, 1, K::Signed, 0, 100, NoCopy, "Pdv_Edit", L::None, NoNames},
    {FieldId::Mechanical, "Механика", nullptr, ImpMechanical, 1, 1, K::Signed, 0, 100, NoCopy, "Meh_Edit", L::None, NoNames},
    {FieldId::ItemNumber, "Слот %1: предмет", "Слот %1", ImpItems, 2, 2, K::SlotItem, 0, LastItem, NoCopy, "id%1_Edit", L::None, NoNames},
    {FieldId::Attitude, "Характер", nullptr, ImpAttitude, 1, 1, K::List, 0, 255, NoCopy, "CharBox", L::Attitudes, NoNames},
    {FieldId::MercStatus, "Состояние найма", nullptr, ImpMercStatus, 1, 1, K::Number, 0, 255, NoCopy, nullptr, L::None, NoNames},
};
// clang-format on

constexpr bool inFileOrder()
{
    // Starts at 1 because each row is compared with the one before it. Offsets must rise strictly,
    // so two rows cannot share a first byte; the id of row 0, which the loop skips, is tested in
    // the final return.
    for (std::size_t i = 1; i < std::size(Rows); ++i)
        if (Rows[i - 1].offset >= Rows[i].offset || int(Rows[i].id) != int(i))
            return false;
    return int(Rows[0].id) == 0;
}
// A row inserted without its enumerator at the same place in FieldId stops the build here;
// otherwise fieldRow would return a neighbouring field's row.
static_assert(inFileOrder(), "rows in file order, each at the place of its id");

// Slot 0 means no slot and leaves the text as it stands, so a slot row's caption then still
// contains %1. With slot 3, "Слот %1: предмет" becomes "Слот 3: предмет".
QString slotText(const char* text, int slot)
{
    const QString s = QString::fromUtf8(text);
    return slot > 0 ? s.arg(slot) : s;
}

// For these rows stride is the distance between slots and width the bytes of one slot, while for a
// text row stride separates characters. rowBytes depends on this distinction.
bool isSlotRow(const FieldRow& row)
{
    return row.kind == FieldKind::SlotItem || row.kind == FieldKind::SlotQuantity ||
           row.kind == FieldKind::SlotStatus;
}

} // namespace

std::span<const FieldRow> fieldTable() { return Rows; }

// The index is not range-checked, so id must be one of the enumerators.
const FieldRow& fieldRow(FieldId id) { return Rows[static_cast<std::size_t>(id)]; }

QString fieldCaption(FieldId id, int slot) { return slotText(fieldRow(id).caption, slot); }

QString fieldLabel(FieldId id) { return fieldCaption(id) + QLatin1Char(':'); }

QString fieldControl(FieldId id, int slot)
{
    // A row may have no control, as the hiring status does; the null pointer must not reach
    // slotText and becomes an empty string.
    const char* control = fieldRow(id).control;
    return control ? slotText(control, slot) : QString();
}

// Slots count from 1, so slot 1 lies at the row's own offset. Item numbers have stride 2, which
// puts slot 3 four bytes further on; counts and statuses have stride 1, which puts it two bytes
// further on.
int slotOffset(const FieldRow& row, int slot) { return row.offset + (slot - 1) * row.stride; }

QList<int> rowBytes(const FieldRow& row, int slot)
{
    QList<int> bytes;
    // A slot's bytes are adjacent, so they are listed by width alone: two for an item number, one
    // for a count or status. The slot must be 1 or higher here, since the default 0 would give an
    // offset before the row.
    if (isSlotRow(row)) {
        const int first = slotOffset(row, slot);
        for (int i = 0; i < row.width; ++i)
            bytes.append(first + i);
        return bytes;
    }
    // A name's characters lie two bytes apart, so its list holds offset, offset + 2, offset + 4
    // and so on, without the bytes between them.
    const int count = row.kind == FieldKind::Text ? row.width : 1;
    for (int i = 0; i < count; ++i)
        bytes.append(row.offset + i * row.stride);
    // Health is the row with a copy: its list has two offsets, so whoever goes by this list treats
    // both bytes as one field.
    if (row.copy != NoCopy)
        bytes.append(row.copy);
    return bytes;
}

QStringList paletteNames(FieldId id)
{
    const FieldRow& row = fieldRow(id);
    QStringList names;
    // Named rows carry names too, but those are words for byte values and not a palette, so the
    // kind decides and not whether names is empty.
    if (row.kind == FieldKind::Text)
        for (const ValueName& name : row.names)
            names << QString::fromLatin1(name.name);
    return names;
}

QString valueName(const FieldRow& row, int value)
{
    // Searches by value and not by position, because the word lists have gaps: body type 3 is the
    // third entry. A value without an entry is returned as digits, so an unusual byte from a file
    // stays visible.
    const auto named = std::find_if(row.names.begin(), row.names.end(),
                                    [value](const ValueName& n) { return n.value == value; });
    return named != row.names.end() ? QString::fromUtf8(named->name) : QString::number(value);
}

} // namespace imp
