/*
 * Turns each path into a profile image, asks quizPlan how the game could arrive at it and prints
 * the plan as indented `key = value` lines. The heading is written only once the image is in hand,
 * so a refused file leaves a line in `err` and nothing in `out`. The report takes a bare image
 * because savecommands.cpp also runs it on a save's character, under a heading of its own.
 */
#include "quizcommand.h"

#include "failure.h"
#include "printable.h"
#include "profileroad.h"
#include "profiletool.h"
#include "quiz.h"
#include "utf8.h"

#include <optional>

using namespace imp;

namespace cli {

namespace {

std::optional<ImpBuf> readProfile(const QString& path, const QString& dataDir, QTextStream& err)
{
    OpenedProfile opened;
    QString why;
    try {
        // Refusing outcomes and a thrown Failure both end in `why`, so the single message below
        // serves them all.
        switch (openProfile(path, dataDir, opened, CatalogNeed::IfFound)) {
        case ReadOutcome::Ok:
            return opened.image;
        case ReadOutcome::OpenFailed:
            why = u8("файл не открыть (%1)").arg(openErrorText(path));
            break;
        case ReadOutcome::NotProfile:
            why = u8("файл не соответствует формату IMP.dat");
            break;
        }
    } catch (const Failure& failure) {
        why = failure.text();
    }
    err << u8("vandrel-profile: %1: %2").arg(printable(path), printable(why)) << Qt::endl;
    return std::nullopt;
}

// Buttons count from 1; zero or less stands for a value no button gives. So 3 prints "3" and 0
// prints "такого нет".
QString button(int number) { return number > 0 ? QString::number(number) : u8("такого нет"); }

} // namespace

bool quizReport(const ImpBuf& image, QTextStream& out)
{
    const QuizPlan plan = quizPlan(image);
    const QuizAnswers& a = plan.answers;
    const auto line = [&out](const char* key, const QString& value) {
        out << u8("  %1 = %2").arg(u8(key), value) << Qt::endl;
    };
    line("пол", plan.male ? u8("мужчина") : u8("женщина"));
    if (a.possible)
        line("ответы", quizButtonsText(a));
    line("характеристики", plan.attributes.join(u8(", ")));
    line("портрет", button(plan.portraitButton));
    line("голос", button(plan.voiceButton));
    for (const QString& text : plan.unchoosable)
        line("при создании не выбрать", text);
    // The creation's choices are already printed by now; an impossible profile gets the reason in
    // place of chance, luck and notes.
    if (!a.possible) {
        line("причина", a.reason);
        return false;
    }
    line("вероятность", a.chance.text());
    line("удача", a.luck);
    for (const QString& note : a.notes)
        line("заметка", note);
    return true;
}

int quizCommand(const QStringList& paths, const QString& dataDir, QTextStream& out,
                QTextStream& err)
{
    int status = Done;
    for (const QString& path : paths) {
        const std::optional<ImpBuf> image = readProfile(path, dataDir, err);
        if (!image) {
            status = Trouble;
            continue;
        }
        out << printable(path) << u8(":") << Qt::endl;
        // Found replaces only Done, so an earlier Trouble survives a later profile without
        // answers.
        if (!quizReport(*image, out) && status == Done)
            status = Found;
    }
    return status;
}

} // namespace cli
