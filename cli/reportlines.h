#pragma once
// The lines vandrel-profile prints of a profile, the same for a profile file
// and a save's character: what came from a file is printed escaped.
#include "creation.h"
#include "gamecheck.h"
#include "profilecompare.h"
#include <QTextStream>

namespace cli {

// The check's findings in the window's words, fix included, or "замечаний
// нет"; true when one is a warning.
bool printFindings(const QList<imp::GameFinding>& findings, QTextStream& out);

// The creation's points once (with what is wrong with them, if anything) and
// `departures`, or that the game could have made the profile; true when it
// departs.
bool printDepartures(const imp::ImpBuf& image, const QList<imp::CreationDeparture>& departures,
                     QTextStream& out);

// The differing fields a line each, or "Профили совпадают."; Found or Done.
int printDifferences(const QList<imp::FieldDifference>& differences, QTextStream& out);

} // namespace cli
