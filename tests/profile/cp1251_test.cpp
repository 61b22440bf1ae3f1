/*
 * Tests the conversion between Windows-1251 bytes and Unicode text. The first test sends all 256
 * byte values there and back, the second pins known characters in both directions, and the third
 * covers characters that have no byte, which turn into question marks.
 */
#include "cp1251.h"

#include <gtest/gtest.h>

#include <set>

using namespace imp;

TEST(Cp1251, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    // The counter is an int because an 8-bit one could never reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = cp1251::toUnicode(all);
    // One UTF-16 unit for each byte; the count of distinct characters below relies on it.
    ASSERT_EQ(text.size(), 256);
    // Lossless means no two bytes share a character.
    std::set<char16_t> distinct;
    for (const QChar c : text)
        distinct.insert(c.unicode());
    EXPECT_EQ(distinct.size(), 256u);
    EXPECT_EQ(cp1251::fromUnicode(text), all);
}

TEST(Cp1251, KnownCharactersMapBothWays)
{
    struct Case {
        const char* utf8;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"Привет", QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2")},
        {"Аяя", QByteArray("\xC0\xFF\xFF")},
        {"€", QByteArray("\x88")},
        {"Ёё№", QByteArray("\xA8\xB8\xB9")},
        {"Ґґ—«»", QByteArray("\xA5\xB4\x97\xAB\xBB")},
        {"\xC2\xA0", QByteArray("\xA0")}, // no-break space
        {"\xC2\x98", QByteArray("\x98")}, // the undefined byte keeps its value
        {"IMP 1.0", QByteArray("IMP 1.0")},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.utf8);
        // The directions are checked apart, since a mistake made alike in both would pass a round
        // trip.
        EXPECT_EQ(cp1251::fromUnicode(text), c.bytes) << c.utf8;
        EXPECT_EQ(cp1251::toUnicode(c.bytes), text) << c.utf8;
    }
}

TEST(Cp1251, CharactersWithoutAByteBecomeQuestionMarks)
{
    // One direction only: a question mark reads back as itself, so the lost character can't
    // return.
    struct Case {
        const char* utf8;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"中", QByteArray("?")},
        {"a\xF0\x9F\x98\x80z", QByteArray("a?z")}, // one character beyond 16 bits: one mark
        {"\xC2\x80", QByteArray("?")},             // a C1 control that 1251 does not hold
        {"Ж\xC3\xA9", QByteArray("\xC6?")},        // é is Latin-1, not 1251
    };
    for (const Case& c : cases)
        EXPECT_EQ(cp1251::fromUnicode(QString::fromUtf8(c.utf8)), c.bytes) << c.utf8;
}
