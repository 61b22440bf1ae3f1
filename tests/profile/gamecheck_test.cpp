// The check against the game, on profiles built byte by byte at the file's own
// offsets: each rule at the edge where the game starts to mind.
#include "gamecheck.h"

#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <vector>

using namespace inout;

namespace {

struct Byte {
    int offset;
    int value;
};

void put(ImpBuf& b, int offset, int value) { b.bytes[std::size_t(offset)] = std::uint8_t(value); }

// A name one character to a 16-bit unit, low byte first.
void putName(ImpBuf& b, int offset, const char* text)
{
    for (int i = 0; text[i] != 0; ++i)
        put(b, offset + 2 * i, text[i]);
}

void putText(ImpBuf& b, int offset, const char* text)
{
    for (int i = 0; text[i] != 0; ++i)
        put(b, offset + i, text[i]);
}

// A male as the game's own character creation writes him: voice 51, portrait
// 0, sex byte 0, body type 0, experience 1, attributes 35..85, merc status 0;
// slot 1 a pistol (item 1), slot 2 three 9 mm magazines (item 71), slot 3 two
// first-aid kits (item 201, four to a small pocket); status 100 in every slot.
ImpBuf created()
{
    ImpBuf b;
    put(b, 0, 51);
    put(b, 4, 0);
    putName(b, 8, "Ivan Petrov");
    putName(b, 68, "Ivan");
    putText(b, 117, "JEANPANTS");
    putText(b, 147, "BLUEVEST");
    putText(b, 177, "PINKSKIN");
    putText(b, 207, "BROWNHEAD");
    put(b, 237, 0);
    put(b, 268, 0);
    for (int offset : {269, 304, 305, 343, 347, 349, 361, 363, 413, 419})
        put(b, offset, 59);
    put(b, 342, 59);
    put(b, 344, 0);
    put(b, 345, 1);
    put(b, 348, 2);
    put(b, 360, 1);
    put(b, 557, 0);
    put(b, 660, 0);
    for (int slot = 1; slot <= 19; ++slot)
        put(b, 365 + slot, 100);
    put(b, 424, 1);
    put(b, 385, 1);
    put(b, 426, 71);
    put(b, 386, 3);
    put(b, 428, 201);
    put(b, 387, 2);
    return b;
}

struct Expected {
    GameField field;
    int slot;
    GameSeverity severity;
    qint64 value;
    const char* mentions = nullptr; // where both sides of an edge share a severity
};

constexpr auto W = GameSeverity::Warning;
constexpr auto R = GameSeverity::Remark;

struct Case {
    const char* what;
    std::vector<Byte> bytes;
    std::vector<Expected> findings; // in order; empty: the profile passes
};

// A female as creation writes her: body type 3, sex byte 1, a portrait of
// 8..15 and a voice of 54..56.
const std::vector<Byte> Female = {{268, 3}, {237, 1}, {4, 8}, {0, 54}};

std::vector<Byte> female(std::initializer_list<Byte> more)
{
    std::vector<Byte> bytes = Female;
    bytes.insert(bytes.end(), more);
    return bytes;
}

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

    {"a female body the game takes for a man", {{268, 3}}, {{GameField::Sex, 0, W, 0}}},
    {"a male body the game takes for a woman",
     {{237, 1}},
     {{GameField::Sex, 0, W, 1}, {GameField::Portrait, 0, R, 0}, {GameField::Voice, 0, R, 51}}},
    {"sex byte 2", {{237, 2}}, {{GameField::Sex, 0, R, 2}}},

    {"one-handed big male, as the editor writes him", {{268, 1}, {336, 3}}, {}},
    {"one-handed flags on a regular male", {{336, 3}}, {{GameField::OneHand, 0, R, 3}}},
    {"one flag of a big male", {{268, 1}, {336, 1}}, {{GameField::OneHand, 0, R, 1}}},
    {"a sub-flag byte past 336", {{268, 1}, {339, 1}}, {{GameField::OneHand, 0, R, 1 << 24}}},

    {"skill 15 is not handed out", {{345, 15}}, {{GameField::Skill1, 0, R, 15}}},
    {"skill 16 prints (Expert)", {{345, 16}}, {{GameField::Skill1, 0, R, 16}}},
    {"skill 17 reads past the names", {{348, 17}}, {{GameField::Skill2, 0, W, 17}}},
    {"skill byte 200 is negative", {{345, 200}}, {{GameField::Skill1, 0, W, 200}}},
    {"skill 12 for a regular male", {{345, 12}}, {}},
    {"skill 12 for a female", female({{348, 12}}), {{GameField::Skill2, 0, R, 12}}},

    {"merc status 0xFC", {{660, 0xFC}}, {{GameField::MercStatus, 0, R, 0xFC}}},
    {"merc status 0xFE", {{660, 0xFE}}, {{GameField::MercStatus, 0, R, 0xFE}}},
    {"merc status 1 fails the hire", {{660, 1}}, {{GameField::MercStatus, 0, W, 1}}},

    {"strength 85", {{304, 85}}, {}},
    {"strength 86", {{304, 86}}, {{GameField::Strength, 0, R, 86}}},
    {"strength 35", {{304, 35}}, {}},
    {"strength 34", {{304, 34}}, {{GameField::Strength, 0, R, 34, "от 35 до 85"}}},
    {"strength 0 is raised to 1", {{304, 0}}, {{GameField::Strength, 0, R, 0, "поднимет до 1"}}},
    {"strength 100", {{304, 100}}, {{GameField::Strength, 0, R, 100, "от 35 до 85"}}},
    {"strength 101 is cut to 100",
     {{304, 101}},
     {{GameField::Strength, 0, R, 101, "урежет до 100"}}},
    {"strength byte 200 is -56", {{304, 200}}, {{GameField::Strength, 0, R, -56}}},
    {"marksmanship 0, as creation allows", {{361, 0}}, {}},
    {"health 14 is raised to 15", {{305, 14}}, {{GameField::Health, 0, R, 14, "поднимет до 15"}}},
    {"health 15", {{305, 15}}, {{GameField::Health, 0, R, 15, "от 35 до 85"}}},
    {"current health 14 blocks stat updates", {{342, 14}}, {{GameField::Health, 0, R, 14}}},
    {"current health 15", {{342, 15}}, {}},

    {"attitude 7", {{557, 7}}, {{GameField::Attitude, 0, R, 7}}},
    {"attitude 9", {{557, 9}}, {}},
    {"attitude 10", {{557, 10}}, {{GameField::Attitude, 0, R, 10}}},
    {"disability 7", {{344, 7}}, {}},
    {"disability 1", {{344, 1}}, {{GameField::Disability, 0, R, 1}}},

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
     {}},

    {"undefined item 66", {{428, 66}}, {{GameField::ItemNumber, 3, W, 66}}},
    {"item 350, undefined", {{428, 0x5E}, {429, 0x01}}, {{GameField::ItemNumber, 3, W, 350}}},
    {"item 351, above the table", {{428, 0x5F}, {429, 0x01}}, {{GameField::ItemNumber, 3, W, 351}}},
    {"item 331, a weapon at the table's end", {{428, 0x4B}, {429, 0x01}, {387, 1}}, {}},

    {"eight magazines", {{386, 8}}, {}},
    {"nine magazines", {{386, 9}}, {{GameField::ItemCount, 2, W, 9}}},
    {"a pistol with a count of 2", {{385, 2}}, {{GameField::ItemCount, 1, W, 2}}},
    {"an item with a count of 0", {{386, 0}}, {{GameField::ItemCount, 2, W, 0}}},
    {"four first-aid kits fit a pocket", {{387, 4}}, {}},
    {"five first-aid kits do not", {{387, 5}}, {{GameField::ItemCount, 3, R, 5}}},
    {"a count in an empty slot", {{388, 5}}, {}},

    {"a filled slot with status 0", {{366, 0}}, {{GameField::ItemStatus, 1, W, 0}}},
    {"a filled slot with status 1", {{367, 1}}, {}},
    {"a filled slot with status 101", {{368, 101}}, {{GameField::ItemStatus, 3, W, 101}}},
    {"an empty slot with status 0", {{384, 0}}, {}},
    {"a slot's findings in one place",
     {{440, 66}, {393, 9}, {374, 0}},
     {{GameField::ItemNumber, 9, W, 66},
      {GameField::ItemCount, 9, W, 9},
      {GameField::ItemStatus, 9, W, 0}}},
};

// gtest names a failing case by this.
[[maybe_unused]] void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class Rule : public testing::TestWithParam<Case> {};

} // namespace

TEST_P(Rule, FlagsWhatTheGameMinds)
{
    const Case& c = GetParam();
    ImpBuf image = created();
    for (const Byte& b : c.bytes)
        put(image, b.offset, b.value);
    const ImpBuf before = image;

    const QList<GameFinding> findings = checkForGame(image);

    EXPECT_EQ(image.bytes, before.bytes) << "the check changed the profile";
    ASSERT_EQ(findings.size(), qsizetype(c.findings.size()))
        << (findings.isEmpty() ? std::string("no finding")
                               : "first: " + findings.first().text.toStdString());
    bool warned = false;
    for (std::size_t i = 0; i < c.findings.size(); ++i) {
        const Expected& e = c.findings[i];
        const GameFinding& f = findings[qsizetype(i)];
        SCOPED_TRACE(f.text.toStdString());
        EXPECT_EQ(f.field, e.field);
        EXPECT_EQ(f.slot, e.slot);
        EXPECT_EQ(f.severity, e.severity);
        EXPECT_EQ(f.value, e.value);
        // The text names the field as the window does, then what the game does.
        EXPECT_TRUE(f.text.startsWith(gameFieldCaption(e.field, e.slot) + QLatin1Char(' ')));
        EXPECT_TRUE(f.text.contains(QString::fromUtf8(" — ")));
        if (e.mentions) {
            EXPECT_TRUE(f.text.contains(QString::fromUtf8(e.mentions))) << e.mentions;
        }
        warned |= e.severity == GameSeverity::Warning;
    }
    EXPECT_EQ(hasWarning(findings), warned);
}

INSTANTIATE_TEST_SUITE_P(GameCheck, Rule, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& p) {
                             std::string name;
                             for (const char* c = p.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(GameCheck, TextsShowTheValueTheGameReads)
{
    struct Case {
        std::vector<Byte> bytes;
        const char* text;
    };
    const Case cases[] = {
        {{{304, 200}},
         "Сила: -56 — отрицательное число (байт больше 127): игра поднимет до 1 "
         "при первом обновлении характеристик"},
        {{{386, 9}},
         "Слот 2: количество 9 — больше 8: игра остановится на проверке, затем "
         "урежет до 8"},
        {{{207, 'Z'}},
         "Голова: «ZROWNHEAD» — такой палитры в игре нет: цвета останутся "
         "прежними"},
        {{{387, 5}},
         "Слот 3: количество 5 — в малый карман входит 4: игра разложит предметы "
         "заново, и лишнее может пропасть"},
    };
    for (const Case& c : cases) {
        ImpBuf image = created();
        for (const Byte& b : c.bytes)
            put(image, b.offset, b.value);
        const QList<GameFinding> findings = checkForGame(image);
        ASSERT_EQ(findings.size(), 1);
        EXPECT_EQ(findings.first().text, QString::fromUtf8(c.text));
    }
}

TEST(GameCheck, CaptionsNameTheWindowsFields)
{
    EXPECT_EQ(gameFieldCaption(GameField::Strength), QString::fromUtf8("Сила:"));
    EXPECT_EQ(gameFieldCaption(GameField::ItemCount, 3), QString::fromUtf8("Слот 3: количество"));
    EXPECT_EQ(gameFieldCaption(GameField::ItemNumber, 19), QString::fromUtf8("Слот 19: предмет"));
}
