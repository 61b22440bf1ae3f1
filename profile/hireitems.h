#pragma once
// What hiring needs to know of each of the game's items 0..350: its class,
// the armour slot it is worn in, how many fit a big pocket, whether it takes
// both hands, whether it attaches itself at hiring and onto what, and what
// the game puts into a new one (a gun's shots and magazine, a magazine's
// shots). Generated from the game's item flags (tools/assetgen/itemflags.tsv).
#include <cstdint>

namespace inout {

enum class HireClass : std::uint8_t {
    None, // a placeholder row: the game still creates a (nameless) object
    Punch,
    Gun,
    Blade,
    ThrowingKnife,
    Launcher,
    Tentacles,
    Thrown,
    Bomb,
    Grenade,
    Armour,
    Ammo,
    Face,
    Key,
    Money,
    Misc,
    Kit,
    Medkit,
};

enum class HireArmour : std::uint8_t { None, Helmet, Vest, Leggings, Plate, Monster };

struct HireItem {
    HireClass cls;
    HireArmour armour;
    std::uint8_t perPocket; // the limit of a big pocket; 0: a large item
    bool twoHanded;
    bool attachment;        // attaches itself at hiring onto the first item that takes it
    bool undroppable;       // the creatures' claws, hides and spit
    std::uint8_t shots;     // a new gun's or magazine's shots
    std::uint8_t ammoType;  // a new gun's ammunition type
    std::uint16_t magazine; // a new gun's magazine item; 0: none
};

// Item numbers 0..350 have a row.
constexpr int HireItemCount = 351;

// The row of `number`, which must be 0..350.
const HireItem& hireItem(int number);

// Whether the attachment `item` goes onto `target` at hiring.
bool attachesOnto(int item, int target);

// Whether the face item `item` may sit beside `other` in the head slots
// (`other` 0: an empty slot).
bool faceItemsFit(int item, int other);

} // namespace inout
