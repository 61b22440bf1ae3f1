#pragma once
// The places of the 19 inventory slots as the game has them: slot 1 the
// helmet on the head, 2 the vest, 3 the legs, 4 and 5 the two head slots, 6
// and 7 the hands, 8..11 the big pockets and 12..19 the small ones.
#include <QString>

namespace imp {

// "шлем", "рука", "большой карман 2", ...; empty outside 1..19.
QString slotPlaceName(int slot);

// "Слот 6 (рука)": the slot's number and its place, as texts name a slot.
QString slotKeyWithPlace(int slot);

// The slot whose place is `name` (any case), 0 when none is.
int slotOfPlaceName(const QString& name);

} // namespace imp
