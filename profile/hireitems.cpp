#include "hireitems.h"

#include <iterator>

namespace inout {

namespace {

const HireItem Items[] = {
#define HIRE_ITEMS
#include "hireitems.inc"
#undef HIRE_ITEMS
};
static_assert(std::size(Items) == HireItemCount, "one row for every item number");

// The rest of `with` is zero: a face item's list holds 0 (an empty slot)
// anyway, and no attachment goes onto an empty slot.
struct Partners {
    int item;
    int with[40];
};

const Partners Attachments[] = {
#define HIRE_ATTACHMENTS
#include "hireitems.inc"
#undef HIRE_ATTACHMENTS
};

const Partners Faces[] = {
#define HIRE_FACES
#include "hireitems.inc"
#undef HIRE_FACES
};

template <std::size_t N> bool partners(const Partners (&table)[N], int item, int other)
{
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

const HireItem& hireItem(int number) { return Items[number]; }

bool attachesOnto(int item, int target) { return partners(Attachments, item, target); }

bool faceItemsFit(int item, int other) { return partners(Faces, item, other); }

} // namespace inout
