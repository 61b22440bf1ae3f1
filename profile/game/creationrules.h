#pragma once
// The rules of the game's own character creation that both the check against
// the game and the creation check apply, read as the game reads the bytes: a
// skill left at 0 is its byte being 0, and a name is a run of whole 16-bit
// units, the first of them compared with the space (0x0020).
#include "impbuf.h"

namespace imp {

// Skill codes, as the skill lists number them.
constexpr int NoSkill = 0, Lockpicking = 1, HandToHand = 2, Electronics = 3, NightOps = 4,
              Throwing = 5, HeavyWeapons = 7, AutoWeapons = 8, Stealthy = 9, Ambidextrous = 10,
              MartialArts = 12, Knifing = 13, Camouflaged = 15;

// The skill attribute (marksmanship, medical, mechanical, explosives) at
// `offset` is left at 0.
inline bool skillAtZero(const ImpBuf& b, int offset) { return b.byte(offset) == 0; }

// The name at `offset`: its 16-bit units up to the first zero unit, at most
// `units` of them.
int nameLength(const ImpBuf& b, int offset, int units);

// The name at `offset` begins with a space.
inline bool nameStartsWithSpace(const ImpBuf& b, int offset) { return b.word(offset) == 0x0020; }

} // namespace imp
