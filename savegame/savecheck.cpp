/*
 * For a hired character these filters drop the entries that do not apply; in other states the list
 * comes back as passed, with the order of kept entries unchanged.
 */
#include "savecheck.h"

#include "impbuf.h"

namespace imp::save {

QList<GameFinding> findingsInContext(QList<GameFinding> findings, ImpState state)
{
    if (state == ImpState::Hired)
        findings.removeIf(
            [](const GameFinding& f) { return f.field == GameField::MercStatus || f.slot > 0; });
    return findings;
}

QList<CreationDeparture> departuresInContext(QList<CreationDeparture> departures, ImpState state)
{
    if (state == ImpState::Hired)
        departures.removeIf([](const CreationDeparture& d) { return d.offset == ImpMercStatus; });
    return departures;
}

} // namespace imp::save
