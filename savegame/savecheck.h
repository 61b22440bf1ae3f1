#pragma once
// The game check of a save's character in its context. The game itself sets
// a hired character's merc status, so it draws no finding; and a hired
// character carries the soldier's own kit, so the hiring simulation of the
// profile's kit (the slot findings) does not apply to it.
#include "creation.h"
#include "gamecheck.h"
#include "savegame.h"

#include <QList>

namespace imp::save {

QList<GameFinding> findingsInContext(QList<GameFinding> findings, ImpState state);
QList<CreationDeparture> departuresInContext(QList<CreationDeparture> departures, ImpState state);

} // namespace imp::save
