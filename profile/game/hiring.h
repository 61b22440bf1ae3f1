#pragma once
// What the game makes of the profile's 19 item slots when it hires the
// character. It keeps no slot: it creates each slot's items in slot order
// (1..19) into an empty inventory and places them itself: an attachment onto
// the first item already placed that takes it, everything else where its
// automatic placement puts it (hands, armour and face slots, pockets). What
// finds no room is lost without a word. The first character hired in a new
// campaign then gets a letter, placed the same way.
//
// Objects are modelled byte for byte as the game keeps them (36 bytes each,
// the 19 of the inventory side by side), because a count above 1 copies the
// status byte over a gun's ammunition, money's amount and a key's number.
#include "impbuf.h"

#include <QList>

#include <array>
#include <cstdint>

namespace imp {

struct HiredAttachment {
    int item = 0;     // 0: none
    int status = 0;   // as the game reads it (signed)
    int fromSlot = 0; // the profile slot it came from
};

// One of the 19 places of the inventory after hiring; place N is slot N's
// position (1 helmet, 2 vest, 3 leggings, 4-5 face, 6-7 hands, 8-11 big
// pockets, 12-19 small pockets).
struct HiredPlace {
    int item = 0;
    int count = 0;               // an object of 0 items still takes the place
    int status = 0;              // the first object's status, as the game reads it
    int shots = 0;               // a gun's shots, a magazine's (the first one's)
    quint32 money = 0;           // money's amount in dollars
    std::uint32_t fromSlots = 0; // bit N-1 for each profile slot N with objects here
    std::array<HiredAttachment, 4> attached{};
    bool taken() const { return item != 0 || count != 0; }
};

enum class HireLossReason {
    NoRoom,      // no place took it
    AboveEight,  // the game makes at most 8 of a slot
    NoSuchItem,  // a number above 350: the game creates nothing
    OneAttaches, // an attachment with a count above 1: only one attaches
    Replaced,    // a later attachment of the same kind took its place
    Refused,     // its target already holds the other detonator
    Merged,      // silver or gold added to the same item: the item vanishes
};

struct HireLoss {
    int slot; // the profile slot it came from
    int item;
    int count;
    HireLossReason why;
    int other = 0; // Replaced: the slot of the attachment that replaced it;
                   // OneAttaches, Refused: the place of the target
};

struct Hiring {
    std::array<HiredPlace, 19> places{};
    QList<HireLoss> lost; // in the order the game loses them
    int letterPlace = 0;  // where the first hire's letter goes; 0: no room, it is lost
    bool overrun = false; // a stack wrote past an object's status bytes (memory corruption)
};

// The inventory the game gives the character of `image`.
Hiring hire(const ImpBuf& image);

// The 19 (item, status, count) triples as the game reads them.
struct HireTriple {
    int item = 0;
    int status = 0; // the byte as stored, 0..255
    int count = 0;
};
Hiring hire(const std::array<HireTriple, 19>& slots);

} // namespace imp
