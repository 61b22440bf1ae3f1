/*
 * Prints the results of the check, the creation check and the comparison, and tells the caller
 * whether they count as something found. The first two return a bool that callers fold into a
 * status over several files; the comparison returns the exit status itself.
 */
#include "reportlines.h"

#include "printable.h"
#include "profiletool.h"
#include "utf8.h"

using namespace imp;

namespace cli {

bool printFindings(const QList<GameFinding>& findings, QTextStream& out)
{
    if (findings.isEmpty())
        out << u8("  замечаний нет") << Qt::endl;
    for (const QString& line : gameReport(findings).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        out << u8("  ") << printable(line) << Qt::endl;
    // Findings that are not warnings are printed but leave the result false.
    return hasWarning(findings);
}

bool printDepartures(const ImpBuf& image, const QList<CreationDeparture>& departures,
                     QTextStream& out)
{
    const int points = creationPoints(image);
    // Both limits are themselves allowed: exactly CreationPool or CreationFloor points is not
    // outside.
    const bool outside = points > CreationPool || points < CreationFloor;
    out << u8("  очки создания: %1 из %2").arg(points).arg(CreationPool)
        << (outside ? u8(" — ") + creationPointsProblem(image) : QString()) << Qt::endl;
    if (departures.isEmpty())
        out << u8("  такого персонажа могла создать сама игра") << Qt::endl;
    for (const CreationDeparture& departure : departures)
        if (departure.offset >= 0) // the points are on the first line
            out << u8("  ") << printable(departure.text) << Qt::endl;
    // Departures skipped by the loop count too, so a profile wrong only in its points still
    // returns true.
    return !departures.isEmpty();
}

int printDifferences(const QList<FieldDifference>& differences, QTextStream& out)
{
    if (differences.isEmpty()) {
        out << u8("Профили совпадают.") << Qt::endl;
        return Done;
    }
    for (const FieldDifference& difference : differences)
        out << differenceLine(difference) << Qt::endl;
    return Found;
}

} // namespace cli
