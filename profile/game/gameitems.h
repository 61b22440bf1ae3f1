#pragma once
// What the game holds under each item number 0..350: the kind of item, whether
// it is a gun, and what hiring needs to know of it: its class, the armour slot
// it is worn in, how many fit a big pocket, whether it takes both hands,
// whether it attaches itself at hiring and onto what, and what the game puts
// into a new one (a gun's shots and magazine, a magazine's shots). The table
// is generated from the game's item data (tools/assetgen/items.tsv and
// itemflags.tsv, by tools/make_assets.sh), so the editor needs no data file
// for it.
#include "impbuf.h"

#include <cstdint>

namespace imp {

enum class ItemKind : std::uint8_t {
    None, // number 0, the empty slot
    Weapon,
    Magazine, // the count is a number of full magazines
    Explosive,
    Armour,
    Item,
    Undefined, // the game has no item under this number
};

// The game's class of an item, which decides where hiring puts it.
enum class ItemClass : std::uint8_t {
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

enum class ArmourClass : std::uint8_t { None, Helmet, Vest, Leggings, Plate, Monster };

struct GameItem {
    ItemKind kind;
    bool gun; // a gun: copies from one slot share its ammunition bytes
    ItemClass cls;
    ArmourClass armour;
    std::uint8_t perPocket; // how many fit a big pocket (slots 8-11); 0: none
    bool twoHanded;
    bool attachment;        // attaches itself at hiring onto the first item that takes it
    bool undroppable;       // the creatures' claws, hides and spit
    std::uint8_t shots;     // a new gun's or magazine's shots
    std::uint8_t ammoType;  // a new gun's ammunition type
    std::uint16_t magazine; // a new gun's magazine item; 0: none
};

// Item numbers 0..LastItem (impbuf.h).
constexpr int GameItemCount = LastItem + 1;

// Money (MONEY in the game's item data): its status byte is the amount in
// units of 50.
constexpr int MoneyItem = 219;

// The game's item `number`; for a number outside 0..350 an Undefined row of
// class None that fits nowhere.
const GameItem& gameItem(int number);

// The places of an inventory: slots 1-7 (worn and in the hands), the big
// pockets (slots 8-11) and the small pockets (slots 12-19).
enum class Pocket { Body, Big, Small };
constexpr Pocket pocketOfSlot(int slot)
{
    return slot >= 12 ? Pocket::Small : slot >= 8 ? Pocket::Big : Pocket::Body;
}

// How many of `item` fit one place: one on the body; a big pocket's number;
// in a small pocket half of that when it is above 1.
constexpr int pocketLimit(const GameItem& item, Pocket pocket)
{
    if (pocket == Pocket::Body)
        return 1;
    if (pocket == Pocket::Small && item.perPocket > 1)
        return item.perPocket / 2;
    return item.perPocket;
}

// Whether the attachment `item` goes onto `target` at hiring.
bool attachesOnto(int item, int target);

// Whether the face item `item` may sit beside `other` in the head slots
// (`other` 0: an empty slot).
bool faceItemsFit(int item, int other);

} // namespace imp
