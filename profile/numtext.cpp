#include "numtext.h"

#include "failure.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace inout {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Sign, digits, at most one '.', at least one digit: nothing else.
bool isPlainDecimal(const QString& text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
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
    // The negative side reaches one further: -2147483648 is read, 2147483648 is not. Testing after
    // each digit also keeps the 64-bit value from overflowing on long input.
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

int StrToInt(const QString& text)
{
    if (const auto value = parseInteger(text))
        return *value;
    throw Failure(texts::notValidInteger(text));
}

int numberOrZero(const QString& text)
{
    if (const auto value = parseInteger(text))
        return *value;
    if (!isPlainDecimal(text))
        return 0;
    bool ok = false;
    const double number = QLocale::c().toDouble(text, &ok);
    // An overflow gives an infinity, clamped below like any huge number.
    if (std::isnan(number) || (!ok && !std::isinf(number)))
        return 0;
    // std::round rounds halves away from zero, as a spin edit does.
    const double rounded = std::round(number);
    if (rounded >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (rounded <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

} // namespace inout
