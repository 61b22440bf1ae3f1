#pragma once
// vandrel-profile quiz: how to make each profile in the game itself.
#include "impbuf.h"
#include <QStringList>
#include <QTextStream>

namespace cli {

// The quiz's lines of one profile (choices, answers, chance), each indented
// under its heading; false when no answers give it.
bool quizReport(const imp::ImpBuf& image, QTextStream& out);

// Per file the creation's choices, the quiz's answers and their chance, or
// why no answers give the profile. Done when every profile has answers,
// Found when one has none, Trouble when a file is refused.
int quizCommand(const QStringList& paths, const QString& dataDir, QTextStream& out,
                QTextStream& err);

} // namespace cli
