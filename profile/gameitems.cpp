/*
 * Answers for an item number from a table indexed by that number, and with Undefined outside its
 * range.
 */
#include "gameitems.h"

#include <iterator>

namespace inout {

namespace {

const GameItem Items[] = {
#include "gameitems.inc"
};
static_assert(std::size(Items) == GameItemCount, "one row for every item number");

} // namespace

GameItem gameItem(int number)
{
    if (number < 0 || number >= GameItemCount)
        return {ItemKind::Undefined, 0, false};
    return Items[number];
}

} // namespace inout
