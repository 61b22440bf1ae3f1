#pragma once
// Number conversions between control texts and values.
#include <QString>
#include <optional>

namespace inout {

// A decimal integer with an optional sign and nothing else; no value otherwise
// (also when it does not fit 32 bits).
std::optional<int> parseInteger(const QString& text);
// As parseInteger, but throws Failure "'text' is not a valid integer value".
int StrToInt(const QString& text);
// A spin edit's reading of its text: a number, possibly with a fraction
// (rounded), else 0.
int numberOrZero(const QString& text);

} // namespace inout
