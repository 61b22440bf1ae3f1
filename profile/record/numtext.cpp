/*
 * Reads whole numbers from text, some readers throwing and others returning a fallback.
 * storableNumber calls storedNumber, which adds a range check to StrToInt, which checks the form
 * and leaves the arithmetic to numberOrZero. A run of digits too long for 64 bits stops at the
 * bound instead of wrapping, so the range check still sees it as too large. parseInteger stands
 * apart, with its own loop and 32-bit limit.
 */
#include "numtext.h"

#include "failure.h"

#include <algorithm>
#include <limits>

namespace imp {

namespace {

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Sign, digits, at most one '.', at least one digit: nothing else.
bool isPlainDecimal(const QString& text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    // Needed because "." and "-" pass the loop without being numbers; "5." and ".5" do count.
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (isAsciiDigit(text[i]))
            digits = true;
        else if (text[i] == u'.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

} // namespace

bool isSignedDigits(const QString& text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    for (; i < text.size(); ++i) {
        if (!isAsciiDigit(text[i]))
            return false;
    }
    return true;
}

std::optional<int> parseInteger(const QString& text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    // The limit is on the magnitude, so it is one higher after a minus: 2147483648 passes only as
    // a negative. It is 64-bit because negating the smallest int would overflow an int.
    const qint64 limit = negative ? -qint64(std::numeric_limits<int>::min())
                                  : qint64(std::numeric_limits<int>::max());
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        if (!isAsciiDigit(text[i]))
            return std::nullopt;
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

qint64 StrToInt(const QString& text)
{
    // Digits with an optional sign are a whole number, which numberOrZero
    // reads (held at the bounds); at least one digit is needed.
    if (!isSignedDigits(text) || !std::any_of(text.cbegin(), text.cend(), isAsciiDigit))
        throw Failure(texts::notValidInteger(text));
    return numberOrZero(text);
}

qint64 numberOrZero(const QString& text)
{
    if (!isPlainDecimal(text))
        return 0;
    constexpr qint64 Max = std::numeric_limits<qint64>::max();
    qsizetype i = 0;
    // Indexing is in range here: isPlainDecimal has already refused empty text.
    const bool negative = text[0] == u'-';
    if (text[0] == u'+' || negative)
        ++i;
    // The whole part, held at the bound once past it.
    qint64 magnitude = 0;
    for (; i < text.size() && text[i] != u'.'; ++i) {
        const int digit = text[i].unicode() - u'0';
        // Tested before multiplying, so nothing overflows; once at Max, every later digit keeps it
        // there.
        magnitude = magnitude > (Max - digit) / 10 ? Max : magnitude * 10 + digit;
    }
    // The first digit after the point decides the rounding.
    if (i + 1 < text.size() && text[i + 1] >= u'5' && magnitude < Max)
        ++magnitude;
    // The sign goes on after rounding, so "-12.5" becomes 13 and then -13.
    return negative ? -magnitude : magnitude;
}

int storedNumber(const QString& text, int largest, const QString& field)
{
    const qint64 value = StrToInt(text);
    if (value < 0 || value > largest)
        throw Failure(texts::doesNotFit(field, text, largest));
    return static_cast<int>(value);
}

std::optional<int> storableNumber(const QString& text, int largest)
{
    try {
        // The field name matters only to the message, which is dropped here.
        return storedNumber(text, largest, QString());
    } catch (const Failure&) {
        return std::nullopt;
    }
}

} // namespace imp
