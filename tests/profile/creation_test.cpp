// Could the game's creation have made a profile? Crafted profiles at the
// file's own offsets, each rule at its edges, with the departures expected.
#include "creation.h"
#include "gamecheck.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

using namespace imp;

namespace {

// Writes a name as 16-bit units, low byte first. Only the low bytes are cleared and written, so
// high bytes stay as they were, and the text must be plain ASCII. It may fill all the units, as
// the 30-letter name below does, but must not be longer.
void putName(ImpBuf& b, int offset, int units, const char* text)
{
    for (int i = 0; i < units; ++i)
        b.setByte(offset + 2 * i, 0);
    for (int i = 0; text[i] != 0; ++i)
        b.setByte(offset + 2 * i, text[i]);
}

// One byte for each character, unlike putName. The field is cleared first, as a shorter text would
// otherwise keep the old tail: REDHEAD over BROWNHEAD would read REDHEADAD.
void putText(ImpBuf& b, int offset, int width, const char* text)
{
    for (int i = 0; i < width; ++i)
        b.setByte(offset + i, 0);
    for (int i = 0; text[i] != 0; ++i)
        b.setByte(offset + i, text[i]);
}

// Slots count from 1. The item takes two bytes, low one first, while the count and the byte at 365
// + slot take one each; that last byte is 100 for a filled slot and 0 for an empty one. Slot 2
// thus uses 426 and 427, 386 and 367.
void putSlot(ImpBuf& b, int slot, int item, int count)
{
    b.setByte(422 + 2 * slot, item & 0xFF);
    b.setByte(423 + 2 * slot, item >> 8);
    b.setByte(384 + slot, count);
    b.setByte(365 + slot, item == 0 ? 0 : 100);
}

// A marksman with knifing as the game's creation writes him: voice 51,
// portrait 1 (code 1) with its tan skin and brown hair, agility 35, marksmanship 85,
// the rest 55 (10 points spent), skills 13/13, merc status 0xFC, and the kit
// for it: flak jacket, MP5K, toolkit, two 30-round magazines, first aid kit,
// TNT, canteen, detonator, combat knife.
ImpBuf created()
{
    ImpBuf b;
    b.setByte(0, 51);
    b.setByte(4, 1);
    // The 30 units end at byte 67, right before the short name at 68.
    putName(b, 8, 30, "Ivan Petrov");
    putName(b, 68, 10, "Ivan");
    putText(b, 117, 12, "JEANPANTS");
    putText(b, 147, 13, "BLUEVEST");
    putText(b, 177, 11, "TANSKIN");
    putText(b, 207, 11, "BROWNHEAD");
    for (const int at : {305, 342, 343, 304, 363, 349, 269, 419, 347})
        b.setByte(at, 55);
    // Points count from 55. Of the nine bytes set above, 342 is a copy of the health at 305 and
    // isn't counted; the other eight cost nothing. Agility 35 gives 20 back and marksmanship 85
    // costs 30, which makes the 10 points spent.
    b.setByte(413, 35);
    b.setByte(361, 85);
    b.setByte(360, 1);
    // A single skill stands in both bytes; 13 with a 0 beside it is a departure. Skills 3 and 10
    // are the other way round in the cases below: they pass with 0 in the second byte, and 3 in
    // both departs.
    b.setByte(345, 13);
    b.setByte(348, 13);
    b.setByte(660, 0xFC);
    // The kit hangs on the values above, so a case that changes a value may have to change slots
    // too. Marksmanship 80 still goes with item 9 in slot 6 and two of item 72 in slot 12; at 79
    // the same slots want item 4 and three of item 71.
    putSlot(b, 2, 161, 1);
    putSlot(b, 6, 9, 1);
    putSlot(b, 8, 203, 1);
    putSlot(b, 12, 72, 2);
    putSlot(b, 13, 201, 1);
    putSlot(b, 14, 137, 1);
    putSlot(b, 15, 214, 1);
    putSlot(b, 16, 223, 1);
    putSlot(b, 17, 37, 1);
    return b;
}

// Keeps the order in which creationDepartures reports, so the expected lists have to follow that
// order as well.
QStringList departures(const ImpBuf& b)
{
    QStringList texts;
    for (const CreationDeparture& d : creationDepartures(b))
        texts << d.text;
    return texts;
}

// One string with a line for each departure lets a failed comparison show both lists in full. No
// departures give an empty string.
std::string joined(const QStringList& lines) { return lines.join(u'\n').toStdString(); }

using Bytes = std::initializer_list<std::pair<int, int>>;

// The explosives below 50: no TNT and detonator, so the knife moves up to 14.
constexpr std::pair<int, int> NoExplosivesKit[] = {{450, 37}, {454, 0}, {456, 0}};

// edit changes a fresh copy of created() and may be left empty; expected holds the complete
// departure texts in order, and an empty list means the profile passes.
struct Case {
    const char* name;
    std::function<void(ImpBuf&)> edit;
    QStringList expected;
};

// Builds the profile anew for each case, so no edit reaches another. The test for an empty edit is
// needed by gameWritten: calling an empty std::function throws.
ImpBuf edited(const Case& c)
{
    ImpBuf b = created();
    if (c.edit)
        c.edit(b);
    return b;
}

// The default argument stands here alone, because C++ does not let the definition further down
// repeat it.
std::function<void(ImpBuf&)> bytes(Bytes list, bool noExplosivesKit = false);

// Portrait code 0, whose male creation makes big with strength 75 and more.
std::function<void(ImpBuf&)> faceZero(Bytes list)
{
    // The pairs are copied into a vector, since the lambda runs long after the array behind the
    // initializer_list is gone.
    std::vector<std::pair<int, int>> all(list);
    return [all](ImpBuf& b) {
        // Portrait and skin change together, or the skin would be a departure of its own. The
        // listed bytes come afterwards and can override both.
        b.setByte(4, 0);
        putText(b, 177, 11, "BLACKSKIN");
        for (const auto& [at, value] : all)
            b.setByte(at, value);
    };
}

// Turns a list of offset and value pairs into an edit. They are written in the order given, so for
// an offset named twice the later value wins.
std::function<void(ImpBuf&)> bytes(Bytes list, bool noExplosivesKit)
{
    std::vector<std::pair<int, int>> all(list);
    // Added last, so these bytes win over the list. They set only the items of slots 16 and 17 to
    // 0 and leave the counts at 1; explosives0 and explosives35 expect no departure from that.
    if (noExplosivesKit)
        all.insert(all.end(), std::begin(NoExplosivesKit), std::end(NoExplosivesKit));
    return [all](ImpBuf& b) {
        for (const auto& [at, value] : all)
            b.setByte(at, value);
    };
}

// The fixture holds nothing. It exists so that each entry of the table runs and is reported as a
// test of its own.
class Departures : public testing::TestWithParam<Case> {};

TEST_P(Departures, AreListedAsCreationAllows)
{
    // The whole list is compared, so a departure too many fails the case just as one too few does.
    EXPECT_EQ(joined(departures(edited(GetParam()))), joined(GetParam().expected));
}

// Each case starts at 10 points. Strength 86 adds 31 and makes 41 of the 40 allowed. In
// skillsAt0PayForSixAt85 six attributes at 85 cost 180 and four skills at 0 give 140 back, which
// lands on 40. The lock picking pair shows that each division drops its fraction: 55 × 55 / 100 is
// 30, and 30 × 83 / 100 is 24. With 30.25 carried on, it would come to 25 and pass.
const Case Cases[] = {
    {"gameWritten", {}, {}},
    // Attributes 35..85.
    {"strength84", bytes({{304, 84}}), {}},
    {"strength85Spends40", bytes({{304, 85}}), {}},
    {"strength86",
     bytes({{304, 86}}),
     {u8("очки: 41 из 40"), u8("Сила 86: при создании не больше 85")}},
    {"agility34", bytes({{413, 34}}), {u8("Подвижность 34: при создании не меньше 35")}},
    {"healthNegative",
     bytes({{305, 200}, {342, 200}}),
     {u8("Здоровье -56: при создании не меньше 35")}},
    {"spent41", bytes({{304, 85}, {349, 56}}), {u8("очки: 41 из 40")}},
    // Skills 0 or 35..85; one at 0 gives 35 back.
    {"explosives0", bytes({{347, 0}}, true), {}},
    {"explosives34",
     bytes({{347, 34}}, true),
     {u8("Взрывчатка 34: при создании 0 или от 35 до 85")}},
    {"explosives35", bytes({{347, 35}}, true), {}},
    {"marksmanship86", bytes({{361, 86}}), {u8("Меткость 86: при создании не больше 85")}},
    {"skillsAt0PayForSixAt85",
     bytes({{305, 85},
            {342, 85},
            {413, 85},
            {343, 85},
            {304, 85},
            {363, 85},
            {349, 85},
            {361, 0},
            {269, 0},
            {419, 0},
            {347, 0},
            {434, 4},
            {446, 71},
            {396, 3},
            {438, 0},
            {448, 37},
            {450, 0},
            {454, 0},
            {456, 0}}),
     {}},
    // The kit's two branches.
    {"marksmanship80", bytes({{361, 80}}), {}},
    {"marksmanship79",
     bytes({{361, 79}}),
     {u8("Слот 6: набор при создании другой"), u8("Слот 12: набор при создании другой")}},
    {"marksmanship79WithItsKit", bytes({{361, 79}, {434, 4}, {446, 71}, {396, 3}}), {}},
    {"helmet", bytes({{424, 176}, {366, 100}, {385, 1}}), {}},
    {"helmetBroken",
     bytes({{424, 176}, {366, 99}, {385, 1}}),
     {u8("Слот 1: набор при создании другой")}},
    {"extraMagazine", bytes({{396, 3}}), {u8("Слот 12: набор при создании другой")}},
    // The quiz.
    {"skill7", bytes({{345, 7}}), {u8("Навык 1 = 7: анкета такого не даёт")}},
    {"skill16", bytes({{348, 16}}), {u8("Навык 2 = 16: анкета такого не даёт")}},
    {"electronicsAlone", bytes({{345, 3}, {348, 0}, {456, 215}}), {}},
    {"electronicsTwice",
     bytes({{345, 3}, {348, 3}, {456, 215}}),
     {u8("Навык 2 = 3: анкета не даёт этот навык дважды")}},
    {"ambidextrousAlone", bytes({{345, 10}, {348, 0}, {456, 0}}), {}},
    {"knifingAlone",
     bytes({{348, 0}}),
     {u8("Навык 2 = 0 при навыке 1 = 13: анкета ставит одиночный навык в оба байта")}},
    {"secondWithoutFirst",
     bytes({{345, 0}}),
     {u8("Навык 1 = 0 при навыке 2 = 13: анкета даёт сначала первый навык")}},
    {"noSkills", bytes({{345, 0}, {348, 0}, {456, 0}}), {}},
    {"electronicsWithoutMechanical",
     bytes({{345, 3}, {348, 0}, {419, 0}, {438, 0}, {456, 0}}),
     {u8("Навык 1 = 3: при создании только с механикой выше 0")}},
    {"autoWeaponsWithoutMarksmanship",
     bytes({{345, 8}, {348, 8}, {361, 0}, {434, 4}, {446, 71}, {396, 3}, {456, 0}}),
     {u8("Навык 1 = 8: при создании только с меткостью выше 0"),
      u8("Навык 2 = 8: при создании только с меткостью выше 0")}},
    // Lock picking: (55 × 55 / 100) × dexterity / 100 reaches 25 at 84.
    {"lockpicking25", bytes({{345, 1}, {348, 1}, {343, 84}, {456, 204}}), {}},
    {"lockpicking24",
     bytes({{345, 1}, {348, 1}, {343, 83}, {456, 204}}),
     {u8("Навык 1 = 1: при создании нужно (механика × мозги / 100) × ловкость / 100 не меньше "
         "25, здесь 24"),
      u8("Навык 2 = 1: при создании нужно (механика × мозги / 100) × ловкость / 100 не меньше "
         "25, здесь 24")}},
    // Martial arts: a male of the regular build only.
    {"martialArtsRegular", bytes({{345, 12}, {348, 12}, {456, 0}}), {}},
    {"martialArtsBig",
     faceZero({{345, 12}, {348, 12}, {456, 0}, {268, 1}, {304, 75}}),
     {u8("Навык 1 = 12: при создании только у мужчины обычного сложения"),
      u8("Навык 2 = 12: при создании только у мужчины обычного сложения")}},
    {"martialArtsStocky",
     bytes({{345, 12}, {348, 12}, {456, 0}, {268, 2}}),
     {u8("Сложение = 2: при создании обычное — качка оно даёт только мужчине с портретом 0, 6 "
         "или 7 и силой от 75"),
      u8("Навык 1 = 12: при создании только у мужчины обычного сложения"),
      u8("Навык 2 = 12: при создании только у мужчины обычного сложения")}},
    {"martialArtsFemale",
     [](ImpBuf& b) {
         // Voice, portrait, sex and body all change to a woman's, so the skill in its two bytes is
         // the one thing left to report. bytes() only builds the edit; the second pair of brackets
         // applies it.
         bytes({{345, 12}, {348, 12}, {456, 0}, {0, 54}, {4, 8}, {237, 1}, {268, 3}})(b);
         putText(b, 177, 11, "TANSKIN");
     },
     {u8("Навык 1 = 12: при создании только у мужчины обычного сложения"),
      u8("Навык 2 = 12: при создании только у мужчины обычного сложения")}},
    // Body type from sex, portrait and strength.
    {"bigMale", faceZero({{304, 75}, {268, 1}}), {}},
    {"bigMaleTooWeak",
     faceZero({{304, 74}, {268, 1}}),
     {u8("Сложение = качок: при создании обычное — качка оно даёт только мужчине с портретом "
         "0, 6 или 7 и силой от 75")}},
    {"strongMaleNotBig",
     faceZero({{304, 75}}),
     {u8("Сложение = обычное: при создании качок — мужчине с портретом 0 и силой 75 (от 75) "
         "оно всегда даёт качка")}},
    {"strongMaleOfAnotherFace", bytes({{304, 75}}), {}},
    {"femaleBodyOnAMale",
     bytes({{268, 3}}),
     {u8("Сложение = женское: при создании обычное — качка оно даёт только мужчине с "
         "портретом 0, 6 или 7 и силой от 75")}},
    // Sex, voice, portrait.
    {"sex2", bytes({{237, 2}}), {u8("Пол = 2: при создании 0 (мужчина) или 1 (женщина)")}},
    {"femaleVoiceOnAMale",
     bytes({{0, 54}}),
     {u8("Голос: код 54, при создании у мужчины от 51 до 53")}},
    {"femalePortraitOnAMale",
     [](ImpBuf& b) {
         // Portrait 9 comes with its own skin, PINKSKIN, so the portrait's range is the only
         // departure.
         bytes({{4, 9}})(b);
         putText(b, 177, 11, "PINKSKIN");
     },
     {u8("Портрет: код 9, при создании у мужчины от 0 до 7")}},
    // Names.
    {"nickWithTrailingSpaces", [](ImpBuf& b) { putName(b, 68, 10, "Ivan    "); }, {}},
    {"nickOf9",
     [](ImpBuf& b) { putName(b, 68, 10, "Ivanovich"); },
     {u8("Короткое имя: 9 знаков, при создании не больше 8")}},
    {"emptyNick",
     [](ImpBuf& b) { putName(b, 68, 10, ""); },
     {u8("Короткое имя: при создании не пустое")}},
    {"spaceLedName",
     [](ImpBuf& b) { putName(b, 8, 30, " Ivan"); },
     {u8("Полное имя: при создании не начинается с пробела")}},
    {"fullNameOf30", [](ImpBuf& b) { putName(b, 8, 30, "Aleksandr Konstantinovich Iva"); }, {}},
    {"fullNameOf30Units",
     [](ImpBuf& b) { putName(b, 8, 30, "Aleksandr Konstantinovich Ivan"); },
     {u8("Полное имя: 30 знаков, при создании не больше 29")}},
    // Quiz traits, experience, the health's copy, merc status.
    {"attitude7", bytes({{557, 7}}), {}},
    {"attitude9", bytes({{557, 9}}), {u8("Характер = 9: анкета такого не даёт")}},
    {"psychotic", bytes({{344, 7}}), {}},
    {"heatIntolerant", bytes({{344, 1}}), {u8("Поведение = 1: анкета такого не даёт")}},
    {"experience2", bytes({{360, 2}}), {u8("Опыт 2: при создании 1")}},
    {"healthCopy",
     bytes({{342, 50}}),
     {u8("Текущее здоровье 50: при создании равно здоровью, 55")}},
    {"notYetHired", bytes({{660, 0}}), {}},
    {"mercStatus1", bytes({{660, 1}}), {u8("Состояние найма 1: при создании 252 или 0")}},
};

INSTANTIATE_TEST_SUITE_P(Creation, Departures, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& param) {
                             // The name becomes part of the test's name, so it must be unique
                             // within the table and hold only letters, digits and underscores.
                             return std::string(param.param.name);
                         });

TEST(Creation, EveryPortraitHasItsOwnSkinAndHair)
{
    // The index is the portrait code: 0 to 7 are the men's, 8 to 15 the women's.
    const std::pair<const char*, const char*> looks[16] = {
        {"BLACKSKIN", "BROWNHEAD"}, {"TANSKIN", "BROWNHEAD"},   {"TANSKIN", "BROWNHEAD"},
        {"DARKSKIN", "BROWNHEAD"},  {"TANSKIN", "BROWNHEAD"},   {"DARKSKIN", "BLACKHEAD"},
        {"TANSKIN", "BROWNHEAD"},   {"TANSKIN", "BROWNHEAD"},   {"TANSKIN", "BROWNHEAD"},
        {"PINKSKIN", "BROWNHEAD"},  {"TANSKIN", "BLACKHEAD"},   {"TANSKIN", "BLACKHEAD"},
        {"PINKSKIN", "BROWNHEAD"},  {"BLACKSKIN", "BROWNHEAD"}, {"TANSKIN", "REDHEAD"},
        {"TANSKIN", "BLONDHEAD"}};
    for (int code = 0; code < 16; ++code) {
        SCOPED_TRACE(code);
        ImpBuf b = created();
        const bool female = code >= 8;
        // Voice, sex and body follow the portrait, so the looks alone are under test. The men keep
        // body 0 even with portraits 0, 6 and 7, as the strength stays at 55, below the 75 that
        // makes them big.
        bytes({{4, code}, {0, female ? 54 : 51}, {237, female ? 1 : 0}, {268, female ? 3 : 0}})(b);
        putText(b, 177, 11, looks[code].first);
        putText(b, 207, 11, looks[code].second);
        EXPECT_EQ(joined(departures(b)), "");

        // Neither text belongs to a portrait in the table, so both must be reported, along with
        // what this portrait should have.
        putText(b, 177, 11, "GREENSKIN");
        putText(b, 207, 11, "WHITEHEAD");
        EXPECT_EQ(joined(departures(b)),
                  joined({u8("Кожа GREENSKIN: при создании у этого портрета %1")
                              .arg(QString::fromLatin1(looks[code].first)),
                          u8("Голова WHITEHEAD: при создании у этого портрета %1")
                              .arg(QString::fromLatin1(looks[code].second))}));
        EXPECT_FALSE(hasCreationLooks(b));
        // Puts back skin and hair from the portrait alone; the empty list afterwards shows that
        // both are right again and nothing else was disturbed.
        setCreationLooks(b);
        EXPECT_EQ(joined(departures(b)), "");
    }
}

TEST(Creation, PointsCountASkillAtZeroAsThirtyFiveBack)
{
    EXPECT_EQ(creationPoints(created()), 10);
    ImpBuf b = created();
    // From 55 down to 0 takes 35 off: 10 - 35 = -25. Counted like other values it would be 55 off.
    b.setByte(347, 0);
    EXPECT_EQ(creationPoints(b), -25);
    // At 35 the ordinary count applies again, 20 off: 10 - 20 = -10. A skill at 35 thus costs more
    // than one at 0.
    b.setByte(347, 35);
    EXPECT_EQ(creationPoints(b), -10);
    b.setByte(305, 200); // a negative byte counts as the game reads it
    // Byte 200 is -56 as a signed value, and -56 - 55 takes 111 points off. Health is an
    // attribute, so nothing stops the count at 0.
    EXPECT_EQ(creationPoints(b), -10 - 55 - 56);
}

// The two checks read a profile alike: a skill at 0 is its byte being 0, and a
// name is whole 16-bit units, its first compared with the space, 0x0020.
TEST(Creation, AgreesWithTheCheckOnSkillsAtZeroAndOnNames)
{
    // Searches for a part of the text instead of comparing the list, because these profiles break
    // other rules as well: with mechanical 0, for one, the toolkit in slot 8 no longer belongs to
    // the kit.
    const auto creationSays = [](const ImpBuf& b, const char* part) {
        return QString::fromStdString(joined(departures(b))).contains(u8(part));
    };
    // The field has to match as well as the text, so a finding about the full name can't stand in
    // for one about the short name.
    const auto checkSays = [](const ImpBuf& b, GameField field, const char* part) {
        for (const GameFinding& f : checkForGame(b))
            if (f.field == field && f.text.contains(u8(part)))
                return true;
        return false;
    };
    // The bytes member is an initializer_list and owns no storage. Its array lives as long as
    // cases because the braces initialise the struct directly; an Agreement copied out of this
    // function would not keep it alive.
    struct Agreement {
        const char* name;
        Bytes bytes;
        GameField field;
        const char* creation; // part of the creation's departure
        const char* check;    // part of the check's finding
        bool flagged;
    };
    const Agreement cases[] = {
        // "Рван": a capital Er is the unit 0x0420, whose low byte is a space.
        {"full name led by 0x0420",
         {{8, 0x20}, {9, 0x04}},
         GameField::FullName,
         "пробела",
         "пробела",
         false},
        {"full name led by a space", {{8, 0x20}}, GameField::FullName, "пробела", "пробела", true},
        {"nick name led by 0x0420",
         {{68, 0x20}, {69, 0x04}},
         GameField::ShortName,
         "пробела",
         "пробела",
         false},
        // "I", then 0x0400 (low byte 0), then seven more: nine units in all.
        {"nine-unit nick name",
         {{68, 'I'},
          {70, 0},
          {71, 0x04},
          {72, 'a'},
          {74, 'b'},
          {76, 'c'},
          {78, 'd'},
          {80, 'e'},
          {82, 'f'},
          {84, 'g'}},
         GameField::ShortName,
         "9 знаков",
         "9 знаков",
         true},
        // Electronics with mechanical 200, a negative byte but not 0.
        {"electronics, mechanical 200",
         {{345, 3}, {348, 0}, {419, 200}},
         GameField::Skill1,
         "механикой",
         "механике 0",
         false},
        {"electronics, mechanical 0",
         {{345, 3}, {348, 0}, {419, 0}},
         GameField::Skill1,
         "механикой",
         "механике 0",
         true},
        {"auto weapons, marksmanship 128",
         {{345, 8}, {348, 8}, {361, 128}},
         GameField::Skill1,
         "меткостью",
         "меткости 0",
         false},
        {"auto weapons, marksmanship 0",
         {{345, 8}, {348, 8}, {361, 0}},
         GameField::Skill1,
         "меткостью",
         "меткости 0",
         true},
    };
    // Each pair of cases differs in whether the rule is broken, and both checks have to answer
    // with the same flagged. Bytes 200 and 128 are negative when read as signed, so a test for
    // "above 0" in place of "not 0" would show here. In the nine-unit name, a reader that stops at
    // a low byte of 0 would count one unit.
    for (const Agreement& c : cases) {
        SCOPED_TRACE(c.name);
        ImpBuf b = created();
        bytes(c.bytes)(b);
        EXPECT_EQ(creationSays(b, c.creation), c.flagged) << joined(departures(b));
        EXPECT_EQ(checkSays(b, c.field, c.check), c.flagged);
    }
}

// The "Как в игре" fixes each leave their part as creation makes it, and
// nothing else.
TEST(Creation, FixesPutTheirPartAsCreationMakesIt)
{
    ImpBuf b = created();
    b.setByte(268, 1); // a big male with strength 55
    b.setByte(304, 60);
    // Strength is 60 by now, below 75, and portrait 1 is not among those that creation makes big,
    // so body 1 can't stand.
    ASSERT_FALSE(hasCreationBody(b));
    ImpBuf fixed = b;
    setCreationBody(fixed);
    EXPECT_EQ(fixed.byte(268), 0);
    // With byte 268 set back to 1 the whole buffer must equal the one before the call, which
    // proves that setCreationBody touched that byte alone.
    fixed.setByte(268, 1);
    EXPECT_EQ(fixed.bytes, b.bytes);

    // Night ops and throwing for a medic (medical 60) with explosives 35: the
    // kit is rebuilt for them, and a helmet in slot 1 stays.
    b = created();
    // The last two pairs are strays: an item in slot 18 without a count, and a count of 7 in slot
    // 19 without an item. Rebuilding the kit has to clear both. The three pairs before them put
    // the helmet in slot 1.
    bytes({{345, 4},
           {348, 5},
           {269, 60},
           {347, 35},
           {424, 176},
           {366, 100},
           {385, 1},
           {458, 49},
           {403, 7}})(b);
    // Makes sure there is work to do; otherwise the checks after setStartingKit would prove
    // nothing.
    ASSERT_FALSE(hasStartingKit(b));
    setStartingKit(b);
    EXPECT_TRUE(hasStartingKit(b));
    // The medical kit fits no small pocket: it takes the first big one, the
    // toolkit the next.
    const std::pair<int, int> slots[19] = {
        {176, 1}, {161, 1}, {0, 0},   {0, 0},  {0, 0},   {9, 1}, {0, 0}, {202, 1}, {203, 1}, {0, 0},
        {0, 0},   {72, 2},  {146, 2}, {38, 1}, {214, 1}, {0, 0}, {0, 0}, {0, 0},   {0, 0}};
    // Covers every slot from 1 to 19, so leftovers of the old kit show up too, such as the
    // detonator in slot 16 and the knife in slot 17.
    for (int slot = 1; slot <= 19; ++slot) {
        SCOPED_TRACE(slot);
        // Joined from two bytes, low one first, the way putSlot splits it.
        const int item = b.byte(422 + 2 * slot) | (b.byte(423 + 2 * slot) << 8);
        EXPECT_EQ(item, slots[slot - 1].first);
        EXPECT_EQ(b.byte(384 + slot), slots[slot - 1].second);
        // The same rule as in putSlot: 100 with an item and 0 without, so an emptied slot must
        // lose this byte as well.
        EXPECT_EQ(b.byte(365 + slot), item == 0 ? 0 : 100);
    }
    // Beyond the kit, skills and points must pass too: medical 60 costs 5 and explosives 35 gives
    // 20 back, so 10 + 5 - 20 leaves -5, well under 40.
    EXPECT_EQ(joined(departures(b)), "");
}

} // namespace
