#pragma once
// The name of one change to a profile, as the history of changes lists it:
// the field, its value before and after ("Сила 55 → 60").
#include "impbuf.h"
#include <QString>

namespace imp {

// Names the first field of the field table whose value differs between the two
// images, values as the text form shows them, and says how many more differ
// ("Сила 55 → 60 (и ещё 2)"). A change of build is named after the build, and
// the bytes it rewrites with it (sex, portrait, voice, the one-hand flag) count
// as part of it.
// Bytes no field names: "Данные профиля". Empty when the images are equal.
QString describeChange(const ImpBuf& before, const ImpBuf& after);

} // namespace imp
