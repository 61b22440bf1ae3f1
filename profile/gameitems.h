#pragma once
// What the game holds under each item number: the kind of item and how many of
// it fit a small pocket. The table is generated from the game's item data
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
    std::uint8_t perPocket; // how many fit a small pocket; 0: none
};

// Item numbers 0..350; the game rejects every number above.
constexpr int GameItemCount = 351;

// The game's item `number`; Undefined for a number outside 0..350.
GameItem gameItem(int number);

} // namespace inout
