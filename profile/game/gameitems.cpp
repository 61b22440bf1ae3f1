/*
 * Answers questions about items from three constant tables, each filled by including the same data
 * file with a different macro defined. The item table is indexed directly by number, so its rows
 * must stay in number order. The two pairing tables share one linear search that goes by the item
 * named in each row.
 */
#include "gameitems.h"

#include <iterator>

namespace imp {

namespace {

const GameItem Items[] = {
#define GAME_ITEMS
#include "gameitems.inc"
#undef GAME_ITEMS
};
static_assert(std::size(Items) == GameItemCount, "one row for every item number");

constexpr GameItem NoItem{ItemKind::Undefined,
                          false,
                          ItemClass::None,
                          ArmourClass::None,
                          0,
                          false,
                          false,
                          false,
                          0,
                          0,
                          0};

// The rest of `with` is zero: a face item's list holds 0 (an empty slot)
// anyway, and no attachment goes onto an empty slot.
struct Partners {
    int item;
    int with[40];
};

const Partners Attachments[] = {
#define GAME_ATTACHMENTS
#include "gameitems.inc"
#undef GAME_ATTACHMENTS
};

const Partners Faces[] = {
#define GAME_FACES
#include "gameitems.inc"
#undef GAME_FACES
};

template <std::size_t N> bool partners(const Partners (&table)[N], int item, int other)
{
    // The first row for `item` settles the answer, so a second row for it would not be read. An
    // item without a row pairs with nothing, not even with 0.
    for (const Partners& row : table)
        if (row.item == item) {
            for (int with : row.with)
                if (with == other)
                    return true;
            return false;
        }
    return false;
}

} // namespace

const GameItem& gameItem(int number)
{
    if (number < 0 || number >= GameItemCount)
        return NoItem;
    return Items[number];
}

bool attachesOnto(int item, int target) { return partners(Attachments, item, target); }

bool faceItemsFit(int item, int other) { return partners(Faces, item, other); }

} // namespace imp
