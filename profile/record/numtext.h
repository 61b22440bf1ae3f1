#pragma once
// Number conversions between control texts and values.
#include <QString>
#include <optional>

namespace imp {

// What a number field lets the user type: an optional sign, then ASCII digits
// only (also none at all).
bool isSignedDigits(const QString& text);

// A decimal integer with an optional sign and nothing else; no value otherwise
// (also when it does not fit 32 bits).
std::optional<int> parseInteger(const QString& text);
// A decimal integer with an optional sign, however long: a run of digits is a
// number, held at the 64-bit bounds beyond them. Any other text (empty, a lone
// sign, a fraction, letters) throws Failure "'text' is not a valid integer
// value".
qint64 StrToInt(const QString& text);
// As StrToInt, and also throws when the number is outside 0..largest, the
// values that the field holds in the profile; `field` names the field in the
// message. A number too long for any integer is outside too.
int storedNumber(const QString& text, int largest, const QString& field);
// The number storedNumber() takes, or none where it would throw.
std::optional<int> storableNumber(const QString& text, int largest);
// The one reading of a number field's text, by the field itself and by every
// rule that looks at it: a decimal number with an optional sign and fraction,
// rounded half away from zero ("12.7" is 13); a text that is no number counts
// as 0. A number too large for 64 bits is held at the nearest bound rather than
// wrapped or dropped, so a huge number stays huge.
qint64 numberOrZero(const QString& text);

} // namespace imp
