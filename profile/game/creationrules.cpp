/*
 * Measures how much of a fixed-size name field is used.
 */
#include "creationrules.h"

namespace imp {

int nameLength(const ImpBuf& b, int offset, int units)
{
    int n = 0;
    // The bound is tested first, since a full field has no zero.
    while (n < units && b.word(offset + 2 * n) != 0)
        ++n;
    return n;
}

} // namespace imp
