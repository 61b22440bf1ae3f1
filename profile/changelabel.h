#pragma once
// The name of one change to a profile, as the history of changes lists it:
// the field, its value before and after ("Сила 55 → 60").
#include "impbuf.h"
#include <QString>

namespace inout {

// Names the first field, in the window's order, whose value differs between
// the two images, and says how many more differ ("Сила 55 → 60 (и ещё 2)").
// The bytes a change of sex or build rewrites with it (portrait, voice, the
// one-hand flag) and the copy of the health count as part of that change.
// Bytes no field names: "Данные профиля". Empty when the images are equal.
QString describeChange(const ImpBuf& before, const ImpBuf& after);

} // namespace inout
