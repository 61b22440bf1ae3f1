// The check against the game, on profiles built byte by byte at the file's own
// offsets: every field once, then each rule at the edge where the game starts
// to mind, the fixes and the plain-text report.
#include "gamecheck.h"
#include "gameitems.h"
#include "gamerows.h"

#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <vector>

using namespace imp;

namespace {

// One edit to a test profile: the offset of a byte in the file and what to store there. A test
// lists only the bytes that differ from the profile created() builds.
struct Byte {
    int offset;
    // The raw byte as an int, so characters such as 'Z' and values above 127 go in without a cast.
    // The checker may read it differently: 200 put at the strength offset is expected back as -56.
    int value;
};

using gamerows::created;
using gamerows::put;

// What one finding must look like. The fields stand in the order the table rows fill them, with
// mentions last because it has a default and rows may leave it out.
struct Expected {
    GameField field;
    // 0 for a field outside the inventory; the slots themselves count from 1, so slot 1 has its
    // status at 366 and its count at 385.
    int slot;
    GameSeverity severity;
    // The number as the game reads it, not the byte written. Byte 200 is expected as 200 - 256 =
    // -56; byte 1 at offset 1 makes the 32-bit voice 256 + 51 = 307; and for a name or a palette
    // it is the length, such as 9 for a nick of nine units.
    qint64 value;
    const char* mentions = nullptr; // where both sides of an edge share a severity
};

// Short names keep the rows below readable. The choice matters beyond the single finding: a row
// with at least one W must also make hasWarning() true, and a row with R alone must leave it
// false.
constexpr auto W = GameSeverity::Warning;
constexpr auto R = GameSeverity::Remark;

// One row of the table: a caption, the edits and the complete list of findings they must cause.
// The caption also becomes part of the test's name, so it has to stay unique even after
// punctuation and spaces are replaced.
struct Case {
    const char* what;
    // Applied from left to right on a new profile, so a later entry for the same offset replaces
    // an earlier one.
    std::vector<Byte> bytes;
    std::vector<Expected> findings; // in order; empty: the profile passes
};

// A female as creation writes her: body type 3, sex byte 1, a portrait of
// 8..15 and a voice of 54..56.
const std::vector<Byte> Female = {{268, 3}, {237, 1}, {4, 8}, {0, 54}};

// Puts the row's own edits behind the base bytes, so they win where both name the same offset:
// female({{0, 56}}) first writes voice 54 and then 56. With an empty list it gives the plain
// female.
std::vector<Byte> female(std::initializer_list<Byte> more)
{
    // A copy, because Female is shared by all the rows that call this function.
    std::vector<Byte> bytes = Female;
    bytes.insert(bytes.end(), more);
    return bytes;
}

// Slot n keeps its item number as a low-byte-first word at 422 + 2n, its status at 365 + n and its
// count at 384 + n: slot 3 uses 428, 368 and 387, and the bytes 0x5F, 0x01 there give 0x15F = 351.
// Many rows come in pairs around a limit, such as strength 85 and 86, so a limit moved by one
// fails a row. Rows without findings matter as much, since they catch false alarms. The table must
// stay below Female: both are filled at run time, in the order they are defined.
const Case Cases[] = {
    {"as created", {}, {}},

    {"experience 0 divides by zero", {{360, 0}}, {{GameField::Experience, 0, W, 0}}},
    {"experience 10", {{360, 10}}, {}},
    {"experience 11 is cut to 10", {{360, 11}}, {{GameField::Experience, 0, R, 11}}},

    {"voice 56, a female's", female({{0, 56}}), {}},
    {"voice 57 overwrites a character", {{0, 57}}, {{GameField::Voice, 0, W, 57}}},
    {"voice 50 overwrites a character",
     {{0, 50}},
     {{GameField::Voice, 0, W, 50, "на место своего персонажа №50"}}},
    {"voice 163, another edition", {{0, 163}}, {}},
    {"voice 168, another edition", female({{0, 168}}), {}},
    {"voice 169 overwrites a character",
     {{0, 169}},
     {{GameField::Voice, 0, W, 169, "на место своего персонажа №169"}}},
    {"voice 170 writes past the table",
     {{0, 170}},
     {{GameField::Voice, 0, W, 170, "за конец своей таблицы"}}},
    {"voice read as 32 bits", {{1, 1}}, {{GameField::Voice, 0, W, 256 + 51}}},
    {"a male with a female voice", {{0, 54}}, {{GameField::Voice, 0, R, 54}}},

    {"portrait 15, a female's", female({{4, 15}}), {}},
    {"portrait 16 reads past the face tables",
     female({{4, 16}}),
     {{GameField::Portrait, 0, W, 16}}},
    {"a male with a female portrait", {{4, 8}}, {{GameField::Portrait, 0, R, 8}}},

    {"body type 1", {{268, 1}}, {}},
    {"body type 2, stocky", {{268, 2}}, {{GameField::BodyType, 0, R, 2}}},
    {"body type 3", female({}), {}},
    {"body type 4, no human", {{268, 4}}, {{GameField::BodyType, 0, W, 4}}},
    {"body type 27", {{268, 27}}, {{GameField::BodyType, 0, W, 27, "таблицу фигур инвентаря"}}},
    {"body type 28 also past the animations",
     {{268, 28}},
     {{GameField::BodyType, 0, W, 28, "инвентаря и анимации"}}},

    {"a female body with a man's sex byte", {{268, 3}}, {{GameField::Sex, 0, R, 0, "мужчиной"}}},
    {"a male body with a woman's sex byte",
     {{237, 1}},
     {{GameField::Sex, 0, R, 1, "женщиной"},
      {GameField::Portrait, 0, R, 0},
      {GameField::Voice, 0, R, 51}}},
    {"sex byte 2", {{237, 2}}, {{GameField::Sex, 0, R, 2}}},

    {"one-handed big male, as the editor writes him", {{268, 1}, {336, 3}}, {}},
    {"one-handed flags on a regular male", {{336, 3}}, {{GameField::OneHand, 0, R, 3}}},
    {"one flag of a big male", {{268, 1}, {336, 1}}, {{GameField::OneHand, 0, R, 1}}},
    {"a sub-flag byte past 336", {{268, 1}, {339, 1}}, {{GameField::OneHand, 0, R, 1 << 24}}},

    {"skill 15 is not handed out", {{345, 15}}, {{GameField::Skill1, 0, R, 15}}},
    {"skill 16 prints (Expert)", {{345, 16}}, {{GameField::Skill1, 0, R, 16}}},
    {"skill 17 reads past the names", {{348, 17}}, {{GameField::Skill2, 0, W, 17}}},
    {"skill byte 200 is negative", {{345, 200}}, {{GameField::Skill1, 0, W, -56}}},
    {"experience byte 200 is negative", {{360, 200}}, {{GameField::Experience, 0, W, -56, "до 1"}}},
    {"experience 127 is cut to 10", {{360, 127}}, {{GameField::Experience, 0, R, 127}}},
    {"martial arts for a regular male", {{345, 12}}, {}},
    {"martial arts for a stocky male", {{268, 2}, {345, 12}}, {{GameField::BodyType, 0, R, 2}}},
    {"martial arts for a big male",
     {{268, 1}, {345, 12}},
     {{GameField::Skill1, 0, R, 12, "качка"}}},
    {"martial arts for a female", female({{348, 12}}), {{GameField::Skill2, 0, R, 12}}},
    {"electronics twice", {{345, 3}, {348, 3}}, {{GameField::Skill2, 0, R, 3, "дважды"}}},
    {"ambidextrous twice", {{345, 10}, {348, 10}}, {{GameField::Skill2, 0, R, 10, "дважды"}}},
    {"lock picking twice is its expert level", {{345, 1}, {348, 1}}, {}},
    {"electronics with mechanical 0",
     {{345, 3}, {419, 0}},
     {{GameField::Skill1, 0, R, 3, "механике 0"}}},
    {"electronics with mechanical 1",
     {{345, 3}, {419, 1}},
     {{GameField::Mechanical, 0, R, 1, "от 35 до 85"}}},
    {"automatic weapons with marksmanship 0",
     {{348, 8}, {361, 0}},
     {{GameField::Skill2, 0, R, 8, "меткости 0"}}},

    {"merc status 0, not yet hired", {{660, 0}}, {}},
    {"merc status 0xFE", {{660, 0xFE}}, {}},
    {"merc status 1 fails the hire", {{660, 1}}, {{GameField::MercStatus, 0, W, 1}}},
    {"merc status 0xFD fails the hire", {{660, 0xFD}}, {{GameField::MercStatus, 0, W, 0xFD}}},

    {"strength 85", {{304, 85}}, {}},
    {"strength 86", {{304, 86}}, {{GameField::Strength, 0, R, 86}}},
    {"strength 35", {{304, 35}}, {}},
    {"strength 34", {{304, 34}}, {{GameField::Strength, 0, R, 34, "от 35 до 85"}}},
    {"strength 0 is raised to 1", {{304, 0}}, {{GameField::Strength, 0, R, 0, "поднимет до 1"}}},
    {"strength 100", {{304, 100}}, {{GameField::Strength, 0, R, 100, "от 35 до 85"}}},
    {"strength 101 is cut to 100",
     {{304, 101}},
     {{GameField::Strength, 0, R, 101, "урежет до 100"}}},
    {"strength byte 127", {{304, 127}}, {{GameField::Strength, 0, R, 127, "урежет до 100"}}},
    {"strength byte 128 is the weakest",
     {{304, 128}},
     {{GameField::Strength, 0, W, -128, "поставит 1"}}},
    {"strength byte 255 is the weakest", {{304, 255}}, {{GameField::Strength, 0, W, -1}}},
    {"marksmanship 0, as creation allows", {{361, 0}}, {}},
    {"health 14 arrives dying",
     {{305, 14}, {342, 14}},
     {{GameField::Health, 0, W, 14, "умирающим"}}},
    {"health 15", {{305, 15}, {342, 15}}, {{GameField::Health, 0, R, 15, "от 35 до 85"}}},
    {"health byte 200 arrives dying",
     {{305, 200}, {342, 200}},
     {{GameField::Health, 0, W, -56, "умирающим"}}},
    {"current health 14 of a written file", {{342, 14}}, {{GameField::Health, 0, W, 14}}},
    {"current health 15", {{342, 15}}, {}},

    {"attitude 7", {{557, 7}}, {{GameField::Attitude, 0, R, 7}}},
    {"attitude 9", {{557, 9}}, {}},
    {"attitude 10", {{557, 10}}, {{GameField::Attitude, 0, R, 10}}},
    {"disability 7", {{344, 7}}, {}},
    {"disability 1", {{344, 1}}, {{GameField::Disability, 0, R, 1, "жары"}}},
    {"disability 3", {{344, 3}}, {{GameField::Disability, 0, R, 3, "«клаустрофобия»"}}},
    {"disability 6", {{344, 6}}, {{GameField::Disability, 0, R, 6, "«забывчивость»"}}},
    {"disability 8", {{344, 8}}, {{GameField::Disability, 0, R, 8}}},

    {"nick of 8", {{76, 'a'}, {78, 'b'}, {80, 'c'}, {82, 'd'}}, {}},
    {"nick of 9",
     {{76, 'a'}, {78, 'b'}, {80, 'c'}, {82, 'd'}, {84, 'e'}},
     {{GameField::ShortName, 0, R, 9, "не больше 8"}}},
    {"nick of 10 has no terminator",
     {{76, 'a'}, {78, 'b'}, {80, 'c'}, {82, 'd'}, {84, 'e'}, {86, 'f'}},
     {{GameField::ShortName, 0, R, 10, "не останется нуля"}}},
    {"nick unit with only its high byte set",
     {{76, 'a'}, {78, 'b'}, {80, 'c'}, {83, 4}, {84, 'e'}},
     {{GameField::ShortName, 0, R, 9}}},
    {"a unit behind the full name's zero", {{30, 'x'}, {66, 'y'}}, {}},
    {"an empty full name", {{8, 0}}, {{GameField::FullName, 0, W, 0}}},
    {"an empty nick name", {{68, 0}}, {{GameField::ShortName, 0, W, 0, "без имени"}}},
    {"a full name led by a space", {{8, ' '}}, {{GameField::FullName, 0, R, 11, "пробела"}}},
    {"a nick name led by a space", {{68, ' '}}, {{GameField::ShortName, 0, R, 4, "пробела"}}},
    {"full name filling all 30 units",
     {{30, 'x'},
      {32, 'x'},
      {34, 'x'},
      {36, 'x'},
      {38, 'x'},
      {40, 'x'},
      {42, 'x'},
      {44, 'x'},
      {46, 'x'},
      {48, 'x'},
      {50, 'x'},
      {52, 'x'},
      {54, 'x'},
      {56, 'x'},
      {58, 'x'},
      {60, 'x'},
      {62, 'x'},
      {64, 'x'},
      {66, 'x'}},
     {{GameField::FullName, 0, R, 30}}},

    {"an unknown head palette", {{207, 'Z'}}, {{GameField::Head, 0, R, 9}}},
    {"a vest name in the skin field",
     {{177, 'B'},
      {178, 'L'},
      {179, 'U'},
      {180, 'E'},
      {181, 'V'},
      {182, 'E'},
      {183, 'S'},
      {184, 'T'}},
     {{GameField::Skin, 0, R, 8, "палитра майки"}}},
    {"a hair name in the pants field",
     {{117, 'R'}, {118, 'E'}, {119, 'D'}, {120, 'H'}, {121, 'E'}, {122, 'A'}, {123, 'D'}, {124, 0}},
     {{GameField::Pants, 0, R, 7, "палитра волос"}}},

    {"undefined item 66", {{428, 66}}, {{GameField::ItemNumber, 3, W, 66}}},
    {"item 350, undefined",
     {{428, 0x5E}, {429, 0x01}},
     {{GameField::ItemNumber, 3, W, 350, "поздний прервётся с ошибкой"}}},
    {"item 351, above the table",
     {{428, 0x5F}, {429, 0x01}},
     {{GameField::ItemNumber, 3, W, 351, "молча его выбросит"}}},
    {"a vest in a pocket, worn at hiring", {{448, 161}, {397, 1}}, {}},
    {"a vest in slot 11", {{444, 161}, {395, 1}}, {}},
    {"a rifle in a pocket, moved at hiring", {{448, 20}, {397, 1}}, {}},
    {"item 331, a later version's only",
     {{428, 0x4B}, {429, 0x01}, {387, 1}},
     {{GameField::ItemNumber, 3, W, 331}}},

    {"eight magazines", {{386, 8}}, {}},
    {"nine magazines", {{386, 9}}, {{GameField::ItemCount, 2, W, 9, "не больше 8"}}},
    {"two loaded pistols from one slot", {{385, 2}}, {}},
    {"a gun with a count of 4", {{385, 4}}, {{GameField::ItemCount, 1, W, 4, "без патронов"}}},
    {"throwing knives, 4 in a big pocket", {{396, 4}}, {}},
    {"throwing knives, 5 spread over pockets", {{396, 5}}, {}},
    {"throwing knives, 2 in a small pocket", {{446, 0}, {456, 38}, {401, 2}}, {}},
    {"throwing knives, 3 in a small pocket", {{446, 0}, {456, 38}, {401, 3}}, {}},
    {"four throwing knives in slot 6", {{434, 38}, {390, 4}}, {}},
    {"four brass knuckles", {{434, 49}, {390, 4}}, {}},
    {"two rocks", {{434, 39}, {390, 2}}, {}},
    {"a combat knife in a small pocket", {{446, 0}, {456, 37}, {401, 1}}, {}},
    {"two vests: one worn, one in a big pocket", {{434, 161}, {390, 2}}, {}},
    {"an item with a count of 0", {{386, 0}}, {{GameField::ItemCount, 2, W, 0}}},
    {"four first-aid kits fit a pocket", {{387, 4}}, {}},
    {"five first-aid kits spread over pockets", {{387, 5}}, {}},
    {"a count in an empty slot", {{388, 5}}, {}},

    {"a filled slot with status 0", {{366, 0}}, {{GameField::ItemStatus, 1, W, 0}}},
    {"a magazine with status 0", {{367, 0}}, {}},
    {"a magazine with status 200", {{367, 200}}, {}},
    {"money with status 0",
     {{428, 219}, {387, 1}, {368, 0}},
     {{GameField::ItemStatus, 3, R, 0, "в единицах по 50"}}},
    {"money with status 200",
     {{428, 219}, {387, 1}, {368, 200}},
     {{GameField::ItemStatus, 3, W, -56, "4294964496"}}},
    {"a filled slot with status 200", {{368, 200}}, {{GameField::ItemStatus, 3, W, -56}}},
    {"a filled slot with status 1", {{367, 1}}, {}},
    {"a filled slot with status 101", {{368, 101}}, {{GameField::ItemStatus, 3, W, 101}}},
    {"an empty slot with status 0", {{384, 0}}, {}},
    {"a slot's findings in one place",
     {{440, 66}, {393, 9}, {374, 0}},
     {{GameField::ItemStatus, 9, W, 0},
      {GameField::ItemCount, 9, W, 9, "потеряет 5"},
      {GameField::ItemNumber, 9, W, 66}}},
};

// gtest names a failing case by this.
[[maybe_unused]] void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// Holds no state; it only ties Case to the parameterized test. Everything a row needs is built
// inside the test body, so rows cannot affect one another.
class Rule : public testing::TestWithParam<Case> {};

} // namespace

// Applies a row's edits to a new profile, runs the check once and compares the whole result with
// the row: the number of findings, their order, each one's fields and wording, and the overall
// warning flag.
TEST_P(Rule, FlagsWhatTheGameMinds)
{
    const Case& c = GetParam();
    // The "as created" row shows that this profile passes untouched, so a finding in another row
    // comes from that row's edits.
    ImpBuf image = created();
    for (const Byte& b : c.bytes)
        put(image, b.offset, b.value);
    // Taken after the edits and before the check. A copy made any earlier would differ from the
    // image by the row's own bytes.
    const ImpBuf before = image;

    const QList<GameFinding> findings = checkForGame(image);

    EXPECT_EQ(image.bytes, before.bytes) << "the check changed the profile";
    // Has to be an ASSERT: the loop below indexes findings by the expected count and would run
    // past the end if there were fewer. The message guards first() with isEmpty(), because first()
    // needs a non-empty list.
    ASSERT_EQ(findings.size(), qsizetype(c.findings.size()))
        << (findings.isEmpty() ? std::string("no finding")
                               : "first: " + findings.first().text.toStdString());
    // Gathered from the expected severities and not from the findings, so hasWarning() is compared
    // with an independent answer. It stays false for a row that expects nothing.
    bool warned = false;
    for (std::size_t i = 0; i < c.findings.size(); ++i) {
        const Expected& e = c.findings[i];
        const GameFinding& f = findings[qsizetype(i)];
        // Adds the finding's text to a failure in this pass of the loop, which tells apart the
        // findings of a row that has several.
        SCOPED_TRACE(f.text.toStdString());
        EXPECT_EQ(f.field, e.field);
        EXPECT_EQ(f.slot, e.slot);
        EXPECT_EQ(f.severity, e.severity);
        EXPECT_EQ(f.value, e.value);
        // The text names the field as the window does, then what the game does.
        EXPECT_TRUE(f.text.startsWith(gameFieldCaption(e.field, e.slot) + QLatin1Char(' ')));
        // The dash parts the value from its consequence, so a text that names the field and the
        // number but not what the game does with them fails here.
        EXPECT_TRUE(f.text.contains(QString::fromUtf8(" — ")));
        // Strength 34 and strength 0 are both remarks, so severity alone could not show which rule
        // fired; the fragments "от 35 до 85" and "поднимет до 1" do. Rows without a fragment hold
        // a null pointer and skip this.
        if (e.mentions) {
            EXPECT_TRUE(f.text.contains(QString::fromUtf8(e.mentions))) << e.mentions;
        }
        warned |= e.severity == GameSeverity::Warning;
    }
    // The male body with a woman's sex byte gives three remarks and must yield false here; one
    // warning among the findings is enough for true.
    EXPECT_EQ(hasWarning(findings), warned);
}

// Turns each row of Cases into a separate test, so one failing row does not stop the others and
// can be run alone by its name.
INSTANTIATE_TEST_SUITE_P(GameCheck, Rule, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& p) {
                             std::string name;
                             // GoogleTest needs each name in a suite to be unique and does not
                             // accept spaces or punctuation, so every character other than a
                             // letter or digit becomes an underscore: "body type 2, stocky" turns
                             // into body_type_2__stocky. The cast is there because isalnum is
                             // undefined for negative char values.
                             for (const char* c = p.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// Compares whole sentences, where the table above looks only for fragments. This pins the numbers
// worked out for the text: byte 200 is shown both as 200 and as -56, and a count of 9 against a
// limit of 8 is said to lose 1.
TEST(GameCheck, TextsShowTheValueTheGameReads)
{
    // Hides the outer Case within this test; here a row needs only its edits and the full text.
    struct Case {
        std::vector<Byte> bytes;
        const char* text;
    };
    // Each row must cause exactly one finding. Health 14 is written to both 305 and 342 and still
    // has to be reported once.
    const Case cases[] = {
        {{{304, 200}},
         "Сила: 200 — игра прочтёт этот байт как -56 и при первом обновлении "
         "характеристик поставит 1: самое слабое значение вместо сильного"},
        {{{386, 9}},
         "Слот 2: количество 9 — игра молча потеряет 1: из слота создаётся не больше 8"},
        {{{207, 'Z'}},
         "Голова: «ZROWNHEAD» — такой палитры в игре нет: цвета останутся "
         "прежними"},
        {{{385, 3}},
         "Слот 1: количество 3 — копии ствола запишут своё состояние поверх его патронов: "
         "все 3 ствола из этого слота придут без патронов"},
        {{{305, 14}, {342, 14}},
         "Здоровье: 14 — меньше 15: персонаж прибудет умирающим, будет истекать кровью "
         "каждый ход, пока его не вылечат, и не будет расти в характеристиках"},
        {{{428, 0x5F}, {429, 0x01}},
         "Слот 3: предмет 351 — у игры нет такого предмета: первый выпуск молча его "
         "выбросит, поздний прервётся с ошибкой"},
        {{{428, 0x5E}, {429, 0x01}},
         "Слот 3: предмет 350 — у игры нет предмета с этим номером: первый выпуск его "
         "потеряет, поздний прервётся с ошибкой"},
    };
    for (const Case& c : cases) {
        ImpBuf image = created();
        for (const Byte& b : c.bytes)
            put(image, b.offset, b.value);
        const QList<GameFinding> findings = checkForGame(image);
        // Makes first() below valid. A failure here leaves the whole test, so the rows after it
        // are not tried in that run.
        ASSERT_EQ(findings.size(), 1);
        EXPECT_EQ(findings.first().text, QString::fromUtf8(c.text));
    }
}

// Every field once: the byte that trips it gives exactly one finding, which
// starts with the field's caption as the window shows it, at that offset.
TEST(GameCheck, EveryFieldIsCheckedAtItsOffsetUnderItsCaption)
{
    // Each row names the offset to change, the byte that trips the rule, the value the finding
    // must report and whether it is a warning. A new profile per row keeps the previous row's byte
    // from adding a second finding.
    for (const gamerows::Row& row : gamerows::Rows) {
        SCOPED_TRACE(row.caption);
        ImpBuf image = created();
        put(image, row.offset, row.trips);
        const QList<GameFinding> findings = checkForGame(image);
        // The message uses value(0), which gives a default finding when the list is empty; first()
        // would not be valid in just the case where the check found nothing.
        ASSERT_EQ(findings.size(), 1) << findings.value(0).text.toStdString();
        const GameFinding& f = findings.first();
        // The caption comes from the row as literal text, not from gameFieldCaption(), so a wrong
        // caption in that function is caught here as well.
        EXPECT_TRUE(f.text.startsWith(QString::fromUtf8(row.caption) + QLatin1Char(' ')))
            << f.text.toStdString();
        EXPECT_EQ(f.value, row.reads);
        EXPECT_EQ(f.severity == GameSeverity::Warning, row.warning);
        EXPECT_EQ(f.slot == 0 ? row.offset : f.offset, row.offset);
        // FixesClearTheirFinding writes its correction through this offset, so a wrong one would
        // change some other byte of the profile.
        EXPECT_EQ(f.offset, row.offset);
    }
}

// A fix puts the game's own value into the field's byte, and that clears the
// finding; a byte left as it is keeps it.
// An item number the game lacks is mended by emptying the slot: its word and
// its count, as the window's number rules do.
TEST(GameCheck, AnItemTheGameLacksIsFixedByAnEmptySlot)
{
    // Covers a number far above the table, the first one above it and an undefined one inside it.
    // The two writes below split the number into bytes: 9999 is 0x270F, so 428 gets 0x0F and 429
    // gets 0x27.
    for (const int number : {9999, 351, 66}) {
        ImpBuf image = created();
        put(image, 428, number & 0xFF);
        put(image, 429, number >> 8);
        // A non-zero count, so that the zero expected after the fix shows that the fix cleared it.
        put(image, 387, 2);
        const QList<GameFinding> findings = checkForGame(image);
        ASSERT_FALSE(findings.isEmpty()) << number;
        // The item number must be reported first. The assertion above asks only for a non-empty
        // list, so further findings about the slot are allowed.
        const GameFinding& f = findings.first();
        EXPECT_EQ(f.field, GameField::ItemNumber);
        EXPECT_EQ(f.slot, 3);
        EXPECT_EQ(f.fix.label, QString::fromUtf8("Исправить: пустой слот"));
        // This fix covers the two bytes of the item number and the count, so it goes through
        // withGameFix() and not through the single write that FixesClearTheirFinding uses.
        const ImpBuf fixed = withGameFix(image, f);
        EXPECT_EQ(fixed.byte(428), 0);
        EXPECT_EQ(fixed.byte(429), 0);
        EXPECT_EQ(fixed.byte(387), 0);
        // The whole check has to pass, so whatever status the emptied slot has left must not raise
        // a finding of its own.
        EXPECT_TRUE(checkForGame(fixed).isEmpty())
            << checkForGame(fixed).value(0).text.toStdString();
    }
}

// Takes each finding's own offset and value, writes them back as a single byte and checks again.
// Only problems that one byte can mend belong in this list.
TEST(GameCheck, FixesClearTheirFinding)
{
    const std::vector<std::vector<Byte>> cases = {
        {{360, 0}}, {{366, 0}},   {{366, 101}}, {{385, 3}}, {{386, 0}},
        {{386, 9}}, {{366, 200}}, {{660, 1}},   {{237, 2}},
    };
    for (const std::vector<Byte>& bytes : cases) {
        ImpBuf image = created();
        for (const Byte& b : bytes)
            put(image, b.offset, b.value);
        const QList<GameFinding> findings = checkForGame(image);
        // Exactly one, since a second finding would outlive the fix and fail the last check of the
        // loop for the wrong reason.
        ASSERT_EQ(findings.size(), 1);
        const GameFinding& f = findings.first();
        SCOPED_TRACE(f.text.toStdString());
        ASSERT_TRUE(f.fix.available());
        EXPECT_TRUE(f.fix.label.startsWith(QString::fromUtf8("Исправить: ")));
        // Experience 0, for example, is mended by writing 1 at 360. The finding lives in the
        // findings list and not in the image, so f stays valid after this write.
        put(image, f.offset, int(f.fix.value));
        // Passing means more than losing the old finding: the value offered must not break another
        // rule either.
        EXPECT_TRUE(checkForGame(image).isEmpty())
            << checkForGame(image).value(0).text.toStdString();
    }
    ImpBuf image = created();
    put(image, 360, 0);
    EXPECT_EQ(checkForGame(image).first().fix.label, QString::fromUtf8("Исправить: опыт 1"));
    // Back to a value that passes; otherwise the experience finding would still be in the list and
    // could be the one value(0) returns below.
    put(image, 360, 1);
    put(image, 237, 2);
    put(image, 268, 3);
    // The right sex byte depends on the body: 2 is no valid value, and with body type 3 the fix
    // has to offer 1, a woman.
    EXPECT_EQ(checkForGame(image).value(0).fix.value, 1) << "a female body";
}

// Mixes a warning, a remark and two findings on one slot, then checks that the report keeps the
// order of the list and prints severity, text and any fix on a single line.
TEST(GameCheck, TheReportHoldsEveryFindingOnItsOwnLine)
{
    ImpBuf image = created();
    put(image, 360, 0);  // a warning with a fix
    put(image, 557, 7);  // a remark
    put(image, 440, 66); // two slot findings: no such item,
    put(image, 393, 9);  // and nine of them, five lost: a fix
    const QList<GameFinding> findings = checkForGame(image);
    ASSERT_GE(findings.size(), 4);
    // Skipping empty parts keeps a line break at the end of the report from counting as an extra
    // line.
    const QStringList lines = gameReport(findings).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(lines.size(), findings.size());
    for (qsizetype i = 0; i < findings.size(); ++i) {
        const GameFinding& f = findings[i];
        EXPECT_TRUE(
            lines[i].startsWith(gameSeverityName(f.severity) + QStringLiteral(": ") + f.text))
            << lines[i].toStdString();
        EXPECT_EQ(lines[i].contains(f.fix.label), true) << lines[i].toStdString();
    }
    EXPECT_TRUE(lines[0].startsWith(QString::fromUtf8("Опасно: Опыт: 0")));
    EXPECT_TRUE(lines[0].endsWith(QString::fromUtf8("(Исправить: опыт 1)")));
    EXPECT_TRUE(lines[1].startsWith(QString::fromUtf8("Замечание: Характер: 7")));
    // Slot 9 reports its count before its item number, so the count is the third line. Nine with
    // five lost leaves the 4 that the fix offers.
    EXPECT_TRUE(lines[2].endsWith(QString::fromUtf8("(Исправить: количество 4)")));
    // No findings give an empty string, without a heading or a line break.
    EXPECT_TRUE(gameReport({}).isEmpty());
}

TEST(GameCheck, CaptionsNameTheWindowsFields)
{
    // An ordinary field's caption ends in a colon, while a slot's has the colon after the slot
    // number. The finding texts put a space and the value behind either form, as in "Сила: 200"
    // and "Слот 2: количество 9".
    EXPECT_EQ(gameFieldCaption(GameField::Strength), QString::fromUtf8("Сила:"));
    EXPECT_EQ(gameFieldCaption(GameField::ItemCount, 3), QString::fromUtf8("Слот 3: количество"));
    EXPECT_EQ(gameFieldCaption(GameField::ItemNumber, 19), QString::fromUtf8("Слот 19: предмет"));
}
