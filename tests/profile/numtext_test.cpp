/*
 * Pins down how text becomes a number, in four degrees of strictness. parseInteger gives an int or
 * nothing, StrToInt gives a 64-bit number or throws, storedNumber also holds the number to a
 * field's range, and numberOrZero rounds fractions and turns what it cannot read into 0. Each test
 * runs a table of texts through one of them, and no test depends on another.
 */
#include "failure.h"
#include "numtext.h"

#include <gtest/gtest.h>

#include <climits>

using namespace imp;

TEST(ParseInteger, AcceptsOnlySignAndDecimalDigits)
{
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // Both ends of int are accepted, and the next number beyond either gives no value. Leading
    // zeros do not mean octal.
    const Case cases[] = {
        {"0", 0},
        {"150", 150},
        {"+7", 7},
        {"-12", -12},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"$10", std::nullopt},
        {"0x10", std::nullopt},
        {"1.0", std::nullopt},
        {"+-1", std::nullopt},
        {"\xD9\xA3", std::nullopt}, // an Arabic-Indic digit is not a decimal digit here
    };
    // The last row needs fromUtf8: its two bytes must join into the one character U+0663, where
    // fromLatin1 would give two unrelated characters.
    for (const Case& c : cases)
        EXPECT_EQ(parseInteger(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(StrToInt, TakesAnyRunOfDigitsAndNamesOtherTextInItsFailure)
{
    struct Case {
        const char* text;
        qint64 value;
    };
    // A number too long for 64 bits stops at the bound of its sign. The lower bound is -LLONG_MAX,
    // one above LLONG_MIN.
    const Case numbers[] = {
        {"-40", -40},
        {"+7", 7},
        {"007", 7},
        {"99999999999", 99999999999},
        {"-99999999999", -99999999999},
        {"99999999999999999999999", LLONG_MAX}, // however long, still a number
        {"-99999999999999999999999", -LLONG_MAX},
    };
    for (const Case& c : numbers)
        EXPECT_EQ(StrToInt(QString::fromLatin1(c.text)), c.value) << c.text;

    for (const char* text : {"", "-", "+", "12a", "1e3", "1.0", " 5", "+-1", "9 9"}) {
        // ADD_FAILURE is reached only when nothing was thrown, and it does not end the test, so
        // the remaining texts are still tried.
        try {
            StrToInt(QString::fromLatin1(text));
            ADD_FAILURE() << text << " converted";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.text(),
                      QStringLiteral("'%1' is not a valid integer value").arg(QLatin1String(text)));
        }
    }
}

// What the save makes of a field's text: the number, or the refusal that names
// the field and its range, or the conversion error for text that is no number.
TEST(StoredNumber, RefusesEveryNumberOutsideTheFieldByName)
{
    struct Case {
        const char* text;
        int largest;
        int value;           // when saved
        const char* refusal; // else the failure's text
    };
    const QString outside = QString::fromUtf8(
        "Значение %1 поля «Сила» не сохранить: в профиле это поле хранит числа от 0 до %2.");
    // The word "outside" stands for the range message built above. A number too big for 32 or even
    // 64 bits is still refused as out of range, not as text that is no number.
    const Case cases[] = {
        {"0", 255, 0, nullptr},
        {"255", 255, 255, nullptr},
        {"+150", 255, 150, nullptr},
        {"350", 350, 350, nullptr},
        {"256", 255, 0, "outside"},
        {"300", 255, 0, "outside"},
        {"-5", 255, 0, "outside"},
        {"351", 350, 0, "outside"},
        {"2147483648", 255, 0, "outside"},
        {"99999999999", 255, 0, "outside"},
        {"-99999999999", 350, 0, "outside"},
        {"999999999999999999999999999999", 255, 0, "outside"},
        {"", 255, 0, "'' is not a valid integer value"},
        {"-", 255, 0, "'-' is not a valid integer value"},
        {"12.5", 255, 0, "'12.5' is not a valid integer value"},
        {"abc", 350, 0, "'abc' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        try {
            EXPECT_EQ(storedNumber(text, c.largest, QString::fromUtf8("Сила")), c.value) << c.text;
            EXPECT_EQ(c.refusal, nullptr) << c.text << " saved";
        } catch (const Failure& failure) {
            // A row that should have been saved ends the test here, before its null refusal is
            // used as text.
            ASSERT_NE(c.refusal, nullptr) << c.text << ": " << failure.what();
            // The text fills %1 first and the largest value then fills %2, so the order of the two
            // arg calls matters.
            const QString expected = QLatin1String(c.refusal) == QLatin1String("outside")
                                         ? outside.arg(text).arg(c.largest)
                                         : QString::fromLatin1(c.refusal);
            EXPECT_EQ(failure.text(), expected) << c.text;
        }
    }
}

TEST(NumberOrZero, RoundsFractionsAndFallsBackToZero)
{
    struct Case {
        const char* text;
        qint64 value;
    };
    // -9223372036854775807.9 would round to LLONG_MIN, but the result stops at -LLONG_MAX. A
    // comma, an exponent or a word such as inf makes the whole text no number, which gives 0.
    const Case cases[] = {
        {"42", 42},
        {"12.6", 13},
        {"12.4", 12},
        {"2.5", 3}, // halves go away from zero
        {"-2.5", -3},
        {"-0.4", 0},
        {".5", 1},
        {"7.", 7},
        // Beyond 32 bits a number is still that number, not 0 and not a bound.
        {"99999999999", 99999999999},
        {"-99999999999.5", -100000000000},
        {"9223372036854775807", LLONG_MAX},
        {"9223372036854775808", LLONG_MAX},
        {"-9223372036854775807.9", -LLONG_MAX},
        {"", 0},
        {"abc", 0},
        {"1,5", 0},
        {"1e3", 0},
        {"inf", 0},
        {"nan", 0},
        {".", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numberOrZero(QString::fromLatin1(c.text)), c.value) << c.text;

    // Four hundred nines are beyond the range of a double, which ends near 1.8e308, so a
    // conversion through one would give infinity; the bound must come out, not 0.
    EXPECT_EQ(numberOrZero(QString(400, u'9')), LLONG_MAX);
    EXPECT_EQ(numberOrZero(QStringLiteral("-") + QString(400, u'9') + QStringLiteral(".9")),
              -LLONG_MAX);
}
