#pragma once
// Moving a character between a save and IMP.dat.
#include "impbuf.h"

namespace imp::save {

class SaveGame;

// The character of slot `id` as the game writes IMP.dat at creation: the
// header of slot and portrait, the checksum bytes (704..707) 0 and merc
// status (660) 252, as hiring leaves them. Throws Failure as
// SaveGame::character() does.
ImpBuf exportedCharacter(const SaveGame& save, int id);

// The character of slot `id` with the character sheet of `incoming`: names,
// face, palettes, sex, body, attributes, skills, traits, attitude and kit.
// The game's state in the slot (merc status, contract, sector, counters) and
// the slot's voice stay; so does the kit of a hired character, since its
// soldier carries a kit of its own.
ImpBuf importedCharacter(const SaveGame& save, int id, const ImpBuf& incoming);

} // namespace imp::save
