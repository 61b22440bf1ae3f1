// Prints the quiz's answers for targets read from the standard input, one
// "skill1 skill2 attitude disability" a line, for the character given on the
// command line (male portrait strength wisdom dexterity mechanical
// marksmanship): "s1 s2 a d b1 ... b16 chance" with 0-based buttons, or
// "s1 s2 a d impossible". quiz_crosscheck.py compares them with the shared
// model's solver.
#include "quiz.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 8)
        return 2;
    imp::QuizCharacter c;
    c.male = std::atoi(argv[1]) != 0;
    c.portrait = std::atoi(argv[2]);
    c.strength = std::atoi(argv[3]);
    c.wisdom = std::atoi(argv[4]);
    c.dexterity = std::atoi(argv[5]);
    c.mechanical = std::atoi(argv[6]);
    c.marksmanship = std::atoi(argv[7]);
    int s1 = 0, s2 = 0, a = 0, d = 0;
    while (std::scanf("%d %d %d %d", &s1, &s2, &a, &d) == 4) {
        const imp::QuizAnswers r = imp::solveQuiz({s1, s2, a, d}, c);
        std::printf("%d %d %d %d", s1, s2, a, d);
        if (!r.possible) {
            std::printf(" impossible\n");
            continue;
        }
        for (const int b : r.buttons)
            std::printf(" %d", b - 1);
        std::printf(" %s\n", r.chance.text().toUtf8().constData());
    }
    return 0;
}
