// The quiz's answers for a target: literal targets with the best chance the
// exhaustive search finds (or the reason there is none), each answer list
// replayed through this file's own model of the game's rules, and the
// profile's way through the creation's pages.
#include "fixtures.h"
#include "quiz.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <tuple>
#include <vector>

using namespace imp;

namespace {

// ---- the game's rules, written down once more for the test ----

struct Frac {
    long long n = 0;
    long long d = 1;
    Frac operator*(Frac o) const { return norm(n * o.n, d * o.d); }
    Frac operator+(Frac o) const { return norm(n * o.d + o.n * d, d * o.d); }
    static Frac norm(long long n, long long d)
    {
        const long long g = std::gcd(n, d);
        return g == 0 ? Frac{} : Frac{n / g, d / g};
    }
    std::string text() const
    {
        return d == 1 ? std::to_string(n) : std::to_string(n) + "/" + std::to_string(d);
    }
};

// What a button adds: 's' a skill, 'a' an attitude, 'p' psycho, 'm' martial
// arts (12) for a male and ambidextrous (10) for a female, '-' nothing.
struct Adds {
    char what;
    int value;
};
const std::vector<std::vector<Adds>> Questions = {
    {{'m', 0}, {'a', 2}, {'s', 2}, {'s', 1}, {'s', 5}, {'a', 3}},
    {{'s', 6}, {'s', 9}, {'p', 0}, {'a', 1}},
    {{'s', 1}, {'a', 6}, {'s', 9}, {'a', 0}},
    {{'s', 8}, {'a', 1}, {'a', 0}, {'a', 8}, {'a', 2}},
    {{'a', 9}, {'-', 0}, {'a', 5}, {'-', 0}},
    {{'a', 9}, {'s', 4}, {'-', 0}, {'-', 0}, {'-', 0}},
    {{'s', 3}, {'s', 13}, {'s', 4}, {'-', 0}},
    {{'s', 10}, {'-', 0}, {'a', 3}, {'p', 0}},
    {{'-', 0}, {'a', 4}, {'a', 4}, {'-', 0}},
    {{'-', 0}, {'a', 4}, {'a', 8}, {'-', 0}},
    {{'-', 0}, {'s', 6}, {'a', 5}, {'a', 0}, {'-', 0}},
    {{'m', 0}, {'s', 13}, {'-', 0}, {'s', 8}, {'s', 2}, {'s', 3}, {'-', 0}, {'-', 0}},
    {{'-', 0}, {'a', 0}, {'a', 0}, {'-', 0}},
    {{'-', 0}, {'a', 0}, {'-', 0}, {'-', 0}},
    {{'s', 5}, {'s', 10}, {'a', 6}, {'-', 0}},
    {{'-', 0}, {'-', 0}, {'-', 0}, {'-', 0}},
};

using Outcome = std::tuple<int, int, int, int>; // skill 1, skill 2, attitude, disability

// The second byte: drawn from the list, drawn again (without that entry)
// while it repeats an electronics or ambidextrous first byte.
void drawSecond(int first, std::vector<int> list, Frac p, std::map<std::pair<int, int>, Frac>& out)
{
    const auto k = static_cast<long long>(list.size());
    for (std::size_t j = 0; j < list.size(); ++j) {
        const Frac each = p * Frac{1, k};
        if (list[j] == first && (first == 3 || first == 10)) {
            std::vector<int> rest = list;
            rest.erase(rest.begin() + static_cast<long>(j));
            if (rest.empty())
                out[{first, 0}] = out[{first, 0}] + each;
            else
                drawSecond(first, rest, each, out);
        } else {
            out[{first, list[j]}] = out[{first, list[j]}] + each;
        }
    }
}

// Every outcome of one creation with these buttons (1-based), and its chance.
std::map<Outcome, Frac> simulate(const std::array<int, 16>& buttons, const QuizCharacter& c)
{
    std::vector<int> skills;
    std::vector<int> attitudes;
    bool psycho = false;
    for (std::size_t q = 0; q < 16; ++q) {
        const Adds a = Questions[q].at(static_cast<std::size_t>(buttons[q] - 1));
        if (a.what == 's')
            skills.push_back(a.value);
        else if (a.what == 'm')
            skills.push_back(c.male ? 12 : 10);
        else if (a.what == 'a')
            attitudes.push_back(a.value);
        else if (a.what == 'p')
            psycho = true;
    }
    // Attitude: the rank of the rolled one among those tied at the top; a
    // roll one past them gives 0.
    std::map<int, Frac> attitude;
    if (attitudes.empty()) {
        attitude[0] = {1, 1};
    } else {
        std::array<int, 10> hits{};
        for (const int a : attitudes)
            ++hits[static_cast<std::size_t>(a)];
        const int top = *std::max_element(hits.begin(), hits.end());
        const auto n = std::count(hits.begin(), hits.end(), top);
        for (long long dice = 0; dice <= n; ++dice) {
            const int byte = dice < n ? static_cast<int>(dice) : 0;
            attitude[byte] = attitude[byte] + Frac{1, n + 1};
        }
    }
    // Skills: removed by the attributes, then two draws.
    std::vector<int> kept;
    for (const int s : skills) {
        const bool removed = (s == 3 && c.mechanical == 0) ||
                             (s == 1 && c.mechanical * c.wisdom / 100 * c.dexterity / 100 < 25) ||
                             (s == 8 && c.marksmanship == 0);
        if (!removed)
            kept.push_back(s);
    }
    std::map<std::pair<int, int>, Frac> pairs;
    if (kept.empty())
        pairs[{0, 0}] = {1, 1};
    for (const int first : kept)
        drawSecond(first, kept, {1, static_cast<long long>(kept.size())}, pairs);
    const bool big =
        c.male && (c.portrait == 0 || c.portrait == 6 || c.portrait == 7) && c.strength >= 75;
    const auto renamed = [&](int s) { return s == 12 && (!c.male || big) ? 2 : s; };
    std::map<Outcome, Frac> out;
    for (const auto& [skill, ps] : pairs)
        for (const auto& [att, pa] : attitude) {
            const Outcome o{renamed(skill.first), renamed(skill.second), att, psycho ? 7 : 0};
            out[o] = out[o] + ps * pa;
        }
    return out;
}

// ---- the table ----

// male, portrait code, strength, wisdom, dexterity, mechanical, marksmanship
const QuizCharacter Knifer{true, 0, 55, 65, 55, 55, 85}; // the game-written profile
const QuizCharacter Keen{true, 1, 55, 85, 85, 85, 55};   // every skill kept
const QuizCharacter Woman{false, 9, 55, 85, 85, 85, 55};
const QuizCharacter BigMan{true, 0, 75, 85, 85, 85, 55};    // martial arts become hand to hand
const QuizCharacter NoMechanic{true, 1, 55, 55, 55, 0, 55}; // no electronics, no lockpicking
const QuizCharacter NoAim{true, 1, 55, 85, 85, 85, 0};      // no auto weapons

struct Case {
    const char* name;
    QuizCharacter character;
    QuizTarget target;
    const char* chance; // the best chance, or nullptr: none
    const char* reason; // when none
};

const Case Cases[] = {
    {"knifingCertain", Knifer, {13, 13, 0, 0}, "1", nullptr},
    {"pairWithPessimist", Keen, {2, 13, 4, 0}, "1/24", nullptr},
    {"electronicsAlone", Keen, {3, 0, 0, 0}, "1", nullptr},
    {"ambidextrousAloneWithPsycho", Keen, {10, 0, 0, 7}, "1", nullptr},
    {"noSkills", Keen, {0, 0, 0, 0}, "1", nullptr},
    {"noSkillsByRemoval", NoMechanic, {0, 0, 0, 0}, "1", nullptr},
    {"doubleWithFriendly", Keen, {13, 13, 1, 7}, "1/3", nullptr},
    {"electronicsFirstRedrawn", Keen, {3, 9, 1, 0}, "2/9", nullptr},
    {"electronicsSecond", Keen, {9, 3, 1, 0}, "1/12", nullptr},
    {"doubleWithOptimist", Keen, {4, 4, 3, 0}, "1/5", nullptr},
    {"bigManHandToHandFromMartialArts", BigMan, {2, 2, 0, 0}, "1", nullptr},
    {"womanAmbidextrousFromFourAnswers", Woman, {10, 2, 0, 0}, "3/4", nullptr},
    {"rankSeven", Keen, {4, 4, 7, 0}, "1/9", nullptr},
    {"martialArtsWithPsycho", Keen, {12, 1, 0, 7}, "1/4", nullptr},
    {"nineTiedWithoutAutoWeapons", NoAim, {4, 13, 8, 0}, "1/40", nullptr},
    {"disability", Keen, {13, 13, 0, 3}, nullptr, "Поведение 3 анкета не даёт"},
    {"attitude9", Keen, {13, 13, 9, 0}, nullptr, "Характер 9 анкета не даёт"},
    {"skill7", Keen, {7, 13, 0, 0}, nullptr, "Навык 7 анкета не даёт"},
    {"skill7Alone", Keen, {7, 0, 0, 0}, nullptr, "Навык 7 анкета не даёт"},
    {"skillPastTheList", Keen, {4, 200, 0, 0}, nullptr, "Навык 200 анкета не даёт"},
    {"martialArtsWoman",
     Woman,
     {12, 12, 0, 0},
     nullptr,
     "Навык 12 у женщины анкета не даёт: каратиста игра делает рукопашником (навык 2)"},
    {"martialArtsBigMan",
     BigMan,
     {2, 12, 0, 0},
     nullptr,
     "Навык 12 у мужчины с портретом 1, 7 или 8 и силой от 75 анкета не даёт: каратиста игра "
     "делает рукопашником (навык 2)"},
    {"zeroFirst",
     Keen,
     {0, 5, 0, 0},
     nullptr,
     "навыки 0 и 5 не выходят: первым анкета ставит навык, если он есть"},
    {"zeroSecond",
     Keen,
     {5, 0, 0, 0},
     nullptr,
     "навыки 5 и 0 не выходят: один навык анкета ставит в оба байта, кроме 3 и 10"},
    {"electronicsTwice",
     Keen,
     {3, 3, 0, 0},
     nullptr,
     "навыки 3 и 3 не выходят: этот навык анкета дважды не даёт"},
    {"mechanicalRemovesElectronics",
     NoMechanic,
     {3, 0, 0, 0},
     nullptr,
     "механика 0 убирает электронику"},
    {"attributesRemoveLockpicking",
     Knifer,
     {1, 13, 0, 0},
     nullptr,
     "механика 55, мозги 65 и ловкость 55 убирают взлом: (55 × 65 / 100) × 55 / 100 = 19, "
     "нужно не меньше 25"},
    {"lockpickingAtTheLimit", {true, 1, 55, 65, 60, 65, 55}, {1, 1, 0, 0}, "1", nullptr},
    {"lockpickingBelowTheLimit",
     {true, 1, 55, 65, 58, 65, 55},
     {1, 1, 0, 0},
     nullptr,
     "механика 65, мозги 65 и ловкость 58 убирают взлом: (65 × 65 / 100) × 58 / 100 = 24, "
     "нужно не меньше 25"},
    {"marksmanshipRemovesAutoWeapons",
     NoAim,
     {8, 8, 0, 0},
     nullptr,
     "меткость 0 убирает автоматическое оружие"},
    {"searchFindsNone",
     Keen,
     {1, 5, 8, 7},
     nullptr,
     "характер 8 вместе с психозом и навыками 1 и 5 не выходит"},
    {"searchFindsNoneForWoman",
     Woman,
     {5, 9, 8, 7},
     nullptr,
     "характер 8 вместе с психозом и навыками 5 и 9 не выходит"},
};

class QuizTable : public testing::TestWithParam<Case> {};

TEST_P(QuizTable, bestChanceOrReason)
{
    const Case& c = GetParam();
    const QuizAnswers a = solveQuiz(c.target, c.character);
    if (!c.chance) {
        EXPECT_FALSE(a.possible);
        EXPECT_EQ(a.reason, u8(c.reason));
        return;
    }
    ASSERT_TRUE(a.possible) << a.reason.toStdString();
    EXPECT_EQ(a.chance.text().toStdString(), c.chance);
    // The buttons, played through the test's own rules, give the target with
    // exactly that chance.
    for (std::size_t q = 0; q < 16; ++q) {
        ASSERT_GE(a.buttons[q], 1);
        ASSERT_LE(a.buttons[q], static_cast<int>(Questions[q].size())) << "question " << q + 1;
    }
    const auto outcomes = simulate(a.buttons, c.character);
    const auto it =
        outcomes.find({c.target.skill1, c.target.skill2, c.target.attitude, c.target.disability});
    ASSERT_NE(it, outcomes.end()) << "the answers never give the target";
    EXPECT_EQ(it->second.text(), c.chance);
    EXPECT_EQ((a.skillChance * a.attitudeChance).text(), a.chance.text());
}

INSTANTIATE_TEST_SUITE_P(Targets, QuizTable, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& param) {
                             return param.param.name;
                         });

// The game-written marksman with knifing: the answers read from the game's
// code, certain.
TEST(Quiz, gameWrittenKnifer)
{
    const QuizAnswers a = solveQuiz({13, 13, 0, 0}, Knifer);
    EXPECT_EQ(quizButtonsText(a), u8("2,4,2,2,2,3,2,2,1,1,1,3,1,1,4,1"));
    EXPECT_TRUE(a.chance.certain());
    EXPECT_EQ(a.luck, u8("навыки наверняка; характер наверняка"));
    EXPECT_TRUE(a.notes.isEmpty());
}

TEST(Quiz, luckSaysWhatIsLeftToChance)
{
    EXPECT_EQ(solveQuiz({13, 13, 1, 7}, Keen).luck,
              u8("навыки наверняка; характер: 1 из 3, повторите создание"));
    EXPECT_EQ(solveQuiz({3, 9, 1, 0}, Keen).luck,
              u8("навыки: 2 из 3; характер: 1 из 3, повторите создание"));
    EXPECT_EQ(solveQuiz({2, 13, 0, 0}, Keen).luck,
              u8("навыки: 1 из 4; характер наверняка, повторите создание"));
}

// 0/0 without a skill answer depends on an earlier quiz of the same run; the
// search prefers a skill the attributes remove, which empties the list.
TEST(Quiz, noSkillsPrefersAnEmptiedList)
{
    const QuizAnswers removed = solveQuiz({0, 0, 0, 0}, NoMechanic);
    EXPECT_EQ(removed.buttons[2], 1); // question 3's lockpicking, removed again
    EXPECT_TRUE(removed.notes.isEmpty());
    const QuizAnswers none = solveQuiz({0, 0, 0, 0}, Keen);
    ASSERT_EQ(none.notes.size(), 1);
    EXPECT_TRUE(none.notes[0].startsWith(u8("Ответов с навыком нет")));
}

TEST(Quiz, sexBoundAnswersSayTheSexMustStay)
{
    const QuizAnswers big = solveQuiz({2, 2, 0, 0}, BigMan);
    ASSERT_EQ(big.buttons[0], 1);
    EXPECT_TRUE(big.notes.contains(u8("Каратиста игра делает рукопашником: у мужчины с "
                                      "портретом 1, 7 или 8 и силой от 75.")));
    EXPECT_TRUE(big.notes[0].startsWith(u8("Пол после анкеты не меняйте")));
}

TEST(QuizChanceText, fractions)
{
    EXPECT_EQ(QuizChance::of(6, 144).text(), u8("1/24"));
    EXPECT_EQ(QuizChance::of(3, 3).text(), u8("1"));
    EXPECT_EQ((QuizChance::of(2, 3) * QuizChance::of(1, 3)).outOf(), u8("2 из 9"));
    EXPECT_TRUE(QuizChance::of(1, 12) < QuizChance::of(1, 9));
}

// ---- the profile ----

// A woman with portrait code 10 (the third picture), voice 55 (the second),
// strength 90 and skills 5/9, attitude 8, psycho: the one combination no
// answers give her.
ImpBuf woman()
{
    ImpBuf b;
    const QByteArray bytes = fixtures::makeProfile([](ImpBuf& p) {
        p.setByte(237, 1);
        p.setByte(268, 3);
        p.setByte(4, 10);
        p.setByte(0, 55);
        const std::pair<int, int> attributes[] = {{305, 55}, {413, 60}, {343, 55}, {304, 90},
                                                  {363, 85}, {349, 40}, {361, 55}, {347, 0},
                                                  {419, 85}, {269, 35}};
        for (const auto& [offset, value] : attributes)
            p.setByte(offset, value);
        p.setByte(345, 5);
        p.setByte(348, 9);
        p.setByte(557, 8);
        p.setByte(344, 7);
    });
    std::copy(bytes.begin(), bytes.end(), b.bytes.begin());
    return b;
}

TEST(QuizPlanOfProfile, choicesFromTheBytes)
{
    ImpBuf b = woman();
    QuizPlan plan = quizPlan(b);
    EXPECT_FALSE(plan.male);
    EXPECT_EQ(plan.portraitButton, 3);
    EXPECT_EQ(plan.voiceButton, 2);
    EXPECT_EQ(plan.attributes.join(u8(", ")),
              u8("Здоровье 55, Подвижность 60, Ловкость 55, Сила 90, Мозги 85, Лидерство 40, "
                 "Меткость 55, Взрывчатка 0, Механика 85, Медицина 35"));
    EXPECT_EQ(plan.unchoosable, QStringList{u8("Сила 90: при создании не больше 85")});
    EXPECT_FALSE(plan.answers.possible);
    EXPECT_EQ(plan.answers.reason, u8("характер 8 вместе с психозом и навыками 5 и 9 не выходит"));
    EXPECT_TRUE(quizSteps(plan).isEmpty());

    // Skill 2 instead of 9: the steps in the creation's order.
    b.setByte(348, 2);
    b.setByte(4, 3); // a man's portrait code for a woman: no such picture
    plan = quizPlan(b);
    ASSERT_TRUE(plan.answers.possible);
    EXPECT_EQ(plan.portraitButton, 0);
    const QList<QuizStep> steps = quizSteps(plan);
    ASSERT_EQ(steps.size(), 31);
    EXPECT_EQ(steps[0].page, u8("Имя и пол"));
    EXPECT_EQ(steps[0].choice, u8("женщина"));
    EXPECT_EQ(steps[1].page, u8("Анкета, вопрос 1"));
    EXPECT_EQ(steps[16].page, u8("Анкета, вопрос 16"));
    EXPECT_EQ(steps[17].page, u8("Конец анкеты"));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(steps[18 + i].page, u8("Характеристики"));
        EXPECT_EQ(steps[18 + i].choice, plan.attributes[i]);
    }
    EXPECT_EQ(steps[28].page, u8("Портрет"));
    EXPECT_EQ(steps[28].choice, u8("такого нет"));
    EXPECT_EQ(steps[29].page, u8("Голос"));
    EXPECT_EQ(steps[29].choice, u8("2-й"));
    EXPECT_EQ(steps[30].page, u8("Подтверждение"));
    for (int q = 0; q < 16; ++q)
        EXPECT_EQ(steps[q + 1].choice, u8("кнопка %1").arg(plan.answers.buttons[q]));
}

} // namespace
