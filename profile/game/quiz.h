#pragma once
// How to make a profile's skills, attitude and disability in the game itself:
// the choices on the creation's pages and one button per question of the
// personality quiz that give them with the highest chance, or why no answers
// can. The quiz fills three lists; the disability follows from them, the
// attitude is rolled on the quiz's last page and the skills when the
// character is paid for, so only some targets come out for certain. The
// search goes through every answer list, so "impossible" is a proof.
#include "impbuf.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace imp {

constexpr int QuizQuestions = 16;

// An exact chance: num / den, kept in lowest terms.
struct QuizChance {
    std::int64_t num = 0;
    std::int64_t den = 1;

    static QuizChance of(std::int64_t num, std::int64_t den);
    QuizChance operator*(const QuizChance& other) const;
    bool operator==(const QuizChance& other) const = default;
    bool operator<(const QuizChance& other) const;
    bool certain() const { return num == den; }
    // "1", "1/24".
    QString text() const;
    // "1 из 24".
    QString outOf() const;
};

// What the creation's pages decide about the quiz's skills: the sex, the
// portrait and strength (a big male's martial arts become hand to hand) and
// the attributes that take a skill out of the list again.
struct QuizCharacter {
    bool male = true;
    int portrait = 1; // the portrait code: 0..7 male, 8..15 female
    int strength = 55;
    int wisdom = 55;
    int dexterity = 55;
    int mechanical = 55;
    int marksmanship = 55;
};

// The profile's bytes the quiz decides.
struct QuizTarget {
    int skill1 = 0;
    int skill2 = 0;
    int attitude = 0;
    int disability = 0;
};

struct QuizAnswers {
    bool possible = false;
    // Why no answers give the target: "Навык 7 анкета не даёт".
    QString reason;
    // One button per question as the player counts them: 1..4 in the left
    // column from the top, 5..8 in the right.
    std::array<int, QuizQuestions> buttons{};
    QuizChance chance;
    QuizChance skillChance;
    QuizChance attitudeChance;
    // What is left to luck: "навыки наверняка; характер: 1 из 3, повторите
    // создание".
    QString luck;
    // What else the player should know: a sex that must not change after the
    // quiz, a skill taken from an earlier quiz, how to repeat the creation.
    QStringList notes;
};

QuizAnswers solveQuiz(const QuizTarget& target, const QuizCharacter& character);

QuizCharacter quizCharacter(const ImpBuf& image);
QuizTarget quizTarget(const ImpBuf& image);

// One page of the creation and what to choose there.
struct QuizStep {
    QString page;   // "Анкета, вопрос 3"
    QString choice; // "кнопка 2"
};

// The profile's way through the creation.
struct QuizPlan {
    QuizAnswers answers;
    bool male = true;
    int portraitButton = 0; // 1..8 on the portrait page; 0: no picture there
    int voiceButton = 0;    // 1..3 on the voice page; 0: no voice there
    // The ten attributes as the window orders them: "Здоровье 55".
    QStringList attributes;
    // What of the profile the creation's pages cannot choose as it is
    // (the creation verdict's texts for the sex, looks and attributes).
    QStringList unchoosable;
};

QuizPlan quizPlan(const ImpBuf& image);

// The creation's pages in their order with the choice on each (a step per
// attribute); only when the answers exist.
QList<QuizStep> quizSteps(const QuizPlan& plan);

// "2,4,2,2,2,3,2,2,1,1,1,3,1,1,4,1".
QString quizButtonsText(const QuizAnswers& answers);

} // namespace imp
