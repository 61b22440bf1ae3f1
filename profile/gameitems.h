#pragma once
// What the game holds under each item number: the kind of item, how many of it
// fit a big pocket and whether it is a gun. The table is generated from the game's item data
// (tools/assetgen/items.tsv, by tools/make_assets.sh), so the editor needs no
// data file for it.
#include <cstdint>

namespace inout {

enum class ItemKind : std::uint8_t {
    None, // number 0, the empty slot
    Weapon,
    Magazine, // the count is a number of full magazines
    Explosive,
    Armour,
    Item,
    Undefined, // the game has no item under this number
};

struct GameItem {
    ItemKind kind;
    std::uint8_t perPocket; // how many fit a big pocket (slots 8-11); 0: none
    bool gun;               // a gun: copies from one slot share its ammunition bytes
};

// How many fit a small pocket (slots 12-19): half of a big pocket's number
// when that is above 1.
constexpr int smallPocket(GameItem item)
{
    return item.perPocket > 1 ? item.perPocket / 2 : item.perPocket;
}

// Money (MONEY in the game's item data): its status byte is the amount in
// units of 50.
constexpr int MoneyItem = 219;

// Item numbers 0..350; the game rejects every number above.
constexpr int GameItemCount = 351;

// The game's item `number`; Undefined for a number outside 0..350.
GameItem gameItem(int number);

} // namespace inout
