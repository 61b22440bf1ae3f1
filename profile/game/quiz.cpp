/*
 * Turns a wanted pair of skill bytes, attitude and disability into one button per quiz question,
 * with exact chances and Russian texts for the player. solveQuiz first reduces the character to
 * Conditions, then lets ruleOut either name a reason at once or fill a Goal, and only then runs
 * the search on that Goal. The luck text and notes are built last, because they read the chances
 * already stored in the result. quizPlan reads the character and target from a profile image and
 * adds the page choices, and quizSteps lays that plan out in page order.
 */
#include "quiz.h"

#include "creation.h"
#include "fieldtable.h"
#include "quizsearch.h"
#include "utf8.h"

#include <numeric>

namespace imp {

using namespace quiz;

namespace {

// The stored byte is taken as signed: 200 reads as -56.
int signedByte(const ImpBuf& b, int offset) { return static_cast<std::int8_t>(b.byte(offset)); }

// The skills some quiz answer gives.
bool quizGives(int skill)
{
    return skill >= Lockpicking && skill <= Knifing && skill != 7 && skill != 11;
}

int lockpickingScore(const QuizCharacter& c)
{
    // The division after each product drops the fraction, so the order of operations matters. With
    // 55 in all three: 3025 / 100 = 30, then 1650 / 100 = 16, below the 25 that conditionsOf asks
    // for. 63 each gives 24 and still fails; 64 each gives 25.
    return c.mechanical * c.wisdom / 100 * c.dexterity / 100;
}

Conditions conditionsOf(const QuizCharacter& c)
{
    Conditions k;
    k.male = c.male;
    k.electronicsKept = c.mechanical != 0;
    k.lockpickingKept = lockpickingScore(c) >= 25;
    k.autoWeaponsKept = c.marksmanship != 0;
    // Codes count from 0, so 0, 6 and 7 are the portraits 1, 7 and 8 of the player's texts.
    const bool bigFace = c.portrait == 0 || c.portrait == 6 || c.portrait == 7;
    k.renamed = !c.male || (bigFace && c.strength >= 75);
    return k;
}

// The answers' skills that end up as `skill` in a byte: hand to hand takes in
// martial arts where those are renamed; a removed skill counts for nothing.
std::uint32_t sources(int skill, const Conditions& c)
{
    // Bit N stands for skill N, the form in which the search tests an answer's skill against
    // goal.x and goal.y.
    std::uint32_t mask = 1u << skill;
    if (skill == HandToHand && c.renamed && c.male)
        mask |= 1u << MartialArts;
    // Only the skill's own bit goes. A result of 0 means no answer can lead to this skill, which
    // ruleOut turns into a reason.
    if (c.removed(skill))
        mask &= ~(1u << skill);
    return mask;
}

// Why the attributes leave no answer for `skill`.
QString removalReason(int skill, const QuizCharacter& c)
{
    switch (skill) {
    case Electronics:
        return u8("механика 0 убирает электронику");
    case AutoWeapons:
        return u8("меткость 0 убирает автоматическое оружие");
    default:
        return u8("механика %1, мозги %2 и ловкость %3 убирают взлом: (%1 × %2 / 100) × %3 / "
                  "100 = %4, нужно не меньше 25")
            .arg(c.mechanical)
            .arg(c.wisdom)
            .arg(c.dexterity)
            .arg(lockpickingScore(c));
    }
}

// The reason the rules give at once, without a search; empty when there is
// none. The goal is filled in on the way.
QString ruleOut(const QuizTarget& t, const QuizCharacter& ch, const Conditions& c, Goal& goal)
{
    // The first check that fails decides the text, and the goal is written only after all of them
    // have passed.
    if (t.disability != 0 && t.disability != PsychoDisability)
        return u8("Поведение %1 анкета не даёт").arg(t.disability);
    if (t.attitude < 0 || t.attitude > 8)
        return u8("Характер %1 анкета не даёт").arg(t.attitude);
    const int one = t.skill1;
    const int two = t.skill2;
    for (const int s : {one, two})
        if (s != NoSkill && !quizGives(s))
            return u8("Навык %1 анкета не даёт").arg(s);
    if ((one == MartialArts || two == MartialArts) && c.renamed)
        return (c.male ? u8("Навык 12 у мужчины с портретом 1, 7 или 8 и силой от 75")
                       : u8("Навык 12 у женщины")) +
               u8(" анкета не даёт: каратиста игра делает рукопашником (навык 2)");
    // These two skills never fill both bytes from one list: when the first byte draws one, the
    // second is drawn from the rest. That is why they may stand with a 0 beside them but not be
    // doubled.
    const bool alone = one == Electronics || one == Ambidextrous;
    if (one == NoSkill && two != NoSkill)
        return u8("навыки 0 и %1 не выходят: первым анкета ставит навык, если он есть").arg(two);
    if (one != NoSkill && two == NoSkill && !alone)
        return u8("навыки %1 и 0 не выходят: один навык анкета ставит в оба байта, кроме 3 и 10")
            .arg(one);
    if (one == two && alone)
        return u8("навыки %1 и %1 не выходят: этот навык анкета дважды не даёт").arg(one);
    // Has to come after the renaming check, which has its own text; what is left here is a skill
    // taken out by an attribute.
    for (const int s : {one, two})
        if (s != NoSkill && sources(s, c) == 0)
            return removalReason(s, ch);
    goal.attitude = t.attitude;
    goal.psycho = t.disability == PsychoDisability;
    goal.xRedrawn = alone;
    // Both bytes are 0 here, since a 0 followed by a skill was turned away above.
    if (one == NoSkill) {
        goal.kind = Kind::Zero;
        return {};
    }
    goal.x = sources(one, c);
    // Alone can only be skill 3 or 10, as other single skills have already returned. With 3 and 5
    // given by one answer each and nothing else, the pair's chance is 1/1 × 1/2 under xRedrawn ×
    // order, that is 1/2 × 1/1 = 1/2, against 1/4 for two ordinary skills.
    goal.kind = two == NoSkill ? Kind::Alone : one == two ? Kind::Double : Kind::Pair;
    if (goal.kind == Kind::Pair)
        goal.y = sources(two, c);
    return {};
}

// "характер 8 вместе с психозом и навыками 1 и 5 не выходит".
QString noAnswersReason(const QuizTarget& t, const Goal& goal)
{
    QStringList with;
    if (goal.psycho)
        with << u8("психозом");
    switch (goal.kind) {
    case Kind::Zero:
        break;
    case Kind::Alone:
        with << u8("одним навыком %1").arg(t.skill1);
        break;
    case Kind::Double:
        with << u8("навыком %1 дважды").arg(t.skill1);
        break;
    case Kind::Pair:
        with << u8("навыками %1 и %2").arg(t.skill1).arg(t.skill2);
        break;
    }
    QString text = u8("характер %1").arg(t.attitude);
    if (!with.isEmpty())
        text += u8(" вместе с ") + with.join(u8(" и "));
    // Zero adds nothing to the joined list, so its wording follows separately, after the psychosis
    // if there is one.
    if (goal.kind == Kind::Zero)
        text += u8(" без навыков");
    return text + u8(" не выходит");
}

QString luckText(const QuizAnswers& a)
{
    const QString skills =
        a.skillChance.certain() ? u8("навыки наверняка") : u8("навыки: ") + a.skillChance.outOf();
    const QString attitude = a.attitudeChance.certain()
                                 ? u8("характер наверняка")
                                 : u8("характер: ") + a.attitudeChance.outOf();
    return skills + u8("; ") + attitude +
           (a.chance.certain() ? QString() : u8(", повторите создание"));
}

QStringList notesFor(const Goal& goal, const Found& found, const Conditions& c,
                     const QuizAnswers& a)
{
    QStringList notes;
    // found.removed means a removal emptied the list; the bytes are then 0 and 0 regardless of
    // earlier quizzes, so the warning is not needed.
    if (goal.kind == Kind::Zero && !found.removed)
        notes << u8("Ответов с навыком нет: навыки выйдут 0 и 0, только если с запуска игры "
                    "не было анкеты с навыком, иначе игра возьмёт первый навык той анкеты; "
                    "запустите игру заново перед созданием.");
    // Both indexes count from 0: answers[0] and answers[11] are questions 1 and 12, and the value
    // 0 is button 1.
    const bool bySex = found.answers[0] == 0 || found.answers[11] == 0;
    if (bySex)
        notes << u8("Пол после анкеты не меняйте: кнопка 1 вопросов 1 и 12 даёт навык по полу "
                    "на конец анкеты (мужчине каратиста, женщине обоерукость).");
    if (bySex && c.male && c.renamed)
        notes << u8("Каратиста игра делает рукопашником: у мужчины с портретом 1, 7 или 8 и "
                    "силой от 75.");
    if (!a.chance.certain())
        notes << u8("Характер и навыки при создании не видны: сохраните игру перед созданием, "
                    "после оплаты посмотрите профиль и, если не вышло, загрузите сохранение и "
                    "создайте персонажа снова.");
    return notes;
}

} // namespace

QuizChance QuizChance::of(std::int64_t num, std::int64_t den)
{
    // Zero is always kept as 0/1, whatever den is. The memberwise operator== relies on this single
    // form, and a den of 0 never reaches the division.
    if (num == 0)
        return {};
    const std::int64_t g = std::gcd(num, den);
    return {num / g, den / g};
}

QuizChance QuizChance::operator*(const QuizChance& other) const
{
    return of(num * other.num, den * other.den);
}

bool QuizChance::operator<(const QuizChance& other) const
{
    // Cross-multiplying keeps the comparison exact; it holds only for positive denominators. 1/3 <
    // 1/2 because 1 × 2 < 1 × 3.
    return num * other.den < other.num * den;
}

QString QuizChance::text() const
{
    return den == 1 ? QString::number(num) : u8("%1/%2").arg(num).arg(den);
}

QString QuizChance::outOf() const { return u8("%1 из %2").arg(num).arg(den); }

QuizAnswers solveQuiz(const QuizTarget& target, const QuizCharacter& character)
{
    QuizAnswers out;
    const Conditions c = conditionsOf(character);
    Goal goal;
    out.reason = ruleOut(target, character, c, goal);
    if (!out.reason.isEmpty())
        return out;
    const Found found = search(goal, c);
    if (!found.any) {
        out.reason = noAnswersReason(target, goal);
        return out;
    }
    out.possible = true;
    // The search counts answers from 0, the player counts buttons from 1.
    for (int q = 0; q < QuizQuestions; ++q)
        out.buttons[static_cast<std::size_t>(q)] = found.answers[static_cast<std::size_t>(q)] + 1;
    out.skillChance = found.skillChance;
    out.attitudeChance = found.attitudeChance;
    // Attitude and skills are rolled separately, so the chances multiply: 1/2 and 1/3 give 1/6.
    out.chance = found.skillChance * found.attitudeChance;
    out.luck = luckText(out);
    out.notes = notesFor(goal, found, c, out);
    return out;
}

QuizCharacter quizCharacter(const ImpBuf& b)
{
    QuizCharacter c;
    c.male = b.byte(ImpSex) == 0;
    c.portrait = b.byte(ImpPortrait);
    c.strength = signedByte(b, ImpStrength);
    c.wisdom = signedByte(b, ImpWisdom);
    c.dexterity = signedByte(b, ImpDexterity);
    c.mechanical = signedByte(b, ImpMechanical);
    c.marksmanship = signedByte(b, ImpMarksmanship);
    return c;
}

QuizTarget quizTarget(const ImpBuf& b)
{
    // Filled by position, so the order must stay that of QuizTarget's fields.
    return {b.byte(ImpSkill1), b.byte(ImpSkill2), b.byte(ImpAttitude), b.byte(ImpDisability)};
}

QuizPlan quizPlan(const ImpBuf& b)
{
    QuizPlan plan;
    plan.answers = solveQuiz(quizTarget(b), quizCharacter(b));
    plan.male = b.byte(ImpSex) == 0;
    // Female codes start at 8: code 10 is picture 3 for a woman, while for a man it gives 11 and
    // so becomes 0, no such picture.
    const int picture = b.byte(ImpPortrait) - (plan.male ? 0 : 8) + 1;
    plan.portraitButton = picture >= 1 && picture <= 8 ? picture : 0;
    // Voices start at 51 for men and 54 for women, three each: a woman's 55 is button 2.
    const int voice = b.byte(ImpVoice) - (plan.male ? 51 : 54) + 1;
    plan.voiceButton = voice >= 1 && voice <= 3 ? voice : 0;
    const std::pair<FieldId, int> attributes[] = {
        {FieldId::Health, ImpHealth},
        {FieldId::Agility, ImpAgility},
        {FieldId::Dexterity, ImpDexterity},
        {FieldId::Strength, ImpStrength},
        {FieldId::Wisdom, ImpWisdom},
        {FieldId::Leadership, ImpLeadership},
        {FieldId::Marksmanship, ImpMarksmanship},
        {FieldId::Explosives, ImpExplosives},
        {FieldId::Mechanical, ImpMechanical},
        {FieldId::Medical, ImpMedical},
    };
    // Works as a filter on the departures below: those at other offsets, such as the skill bytes,
    // are left out of unchoosable. The attribute offsets join it in the loop.
    QList<int> chosen = {-1, ImpVoice, ImpPortrait, ImpSex}; // -1: the points
    for (const auto& [id, offset] : attributes) {
        plan.attributes << u8("%1 %2").arg(fieldCaption(id)).arg(signedByte(b, offset));
        chosen << offset;
    }
    for (const CreationDeparture& d : creationDepartures(b))
        if (chosen.contains(d.offset))
            plan.unchoosable << d.text;
    return plan;
}

QList<QuizStep> quizSteps(const QuizPlan& plan)
{
    QList<QuizStep> steps;
    // Without a solution the buttons are still all 0, which would read as real choices.
    if (!plan.answers.possible)
        return steps;
    steps.append({u8("Имя и пол"), plan.male ? u8("мужчина") : u8("женщина")});
    for (int q = 0; q < QuizQuestions; ++q)
        steps.append({u8("Анкета, вопрос %1").arg(q + 1),
                      u8("кнопка %1").arg(plan.answers.buttons[static_cast<std::size_t>(q)])});
    steps.append({u8("Конец анкеты"), u8("«Да» или «Нет»: здесь игра выбирает характер")});
    for (const QString& attribute : plan.attributes)
        steps.append({u8("Характеристики"), attribute});
    // Turns the plan's 0 into words instead of a button number.
    const auto button = [](int number) {
        return number > 0 ? u8("%1-й").arg(number) : u8("такого нет");
    };
    steps.append({u8("Портрет"), button(plan.portraitButton)});
    steps.append({u8("Голос"), button(plan.voiceButton)});
    steps.append({u8("Подтверждение"), u8("«Да», оплата: здесь игра выбирает навыки")});
    return steps;
}

QString quizButtonsText(const QuizAnswers& answers)
{
    // For an unsolved target this gives sixteen zeros, so check possible first.
    QStringList numbers;
    for (const int b : answers.buttons)
        numbers << QString::number(b);
    return numbers.join(QLatin1Char(','));
}

} // namespace imp
