/*
 * Checks the profile image byte by byte: which size and header are accepted, how voice and
 * portrait codes turn into numbers and back, and which bytes the text and word writers touch. The
 * header rule runs over a parameter table, the two codes over loops with a round trip each. The
 * writer tests share a fixture whose image is filled with 0xEE, so a written zero can be told from
 * a byte left alone. Many positions are given as bare numbers beside the named offsets, so a
 * shifted constant makes a test fail.
 */
#include "impbuf.h"

#include <gtest/gtest.h>

using namespace imp;

namespace {

using Header = std::array<std::uint8_t, 8>;

// The size is passed apart from the header, so a wrong length can be tried without building a
// buffer of that length.
struct AcceptCase {
    const char* what;
    qint64 size;
    Header header;
    bool accepted;
};

// Together the rows pin the rule: exactly 724 bytes, byte 0 from 1 to 255, byte 4 from 0 to 15,
// the other six header bytes zero. Each refused row breaks just one of these conditions. The 0x80
// in byte 4 would pass as a negative number if the bytes were compared as signed.
const AcceptCase acceptCases[] = {
    {"smallest valid", 724, {51, 0, 0, 0, 15, 0, 0, 0}, true},
    {"byte 0 at its top", 724, {255, 0, 0, 0, 0, 0, 0, 0}, true},
    {"byte 4 above 15", 724, {51, 0, 0, 0, 16, 0, 0, 0}, false},
    {"byte 4 high bit", 724, {51, 0, 0, 0, 0x80, 0, 0, 0}, false},
    {"byte 0 zero", 724, {0, 0, 0, 0, 0, 0, 0, 0}, false},
    {"byte 1 set", 724, {51, 1, 0, 0, 0, 0, 0, 0}, false},
    {"byte 2 set", 724, {51, 0, 1, 0, 0, 0, 0, 0}, false},
    {"byte 3 set", 724, {51, 0, 0, 0x80, 0, 0, 0, 0}, false},
    {"byte 5 set", 724, {51, 0, 0, 0, 0, 1, 0, 0}, false},
    {"byte 6 set", 724, {51, 0, 0, 0, 0, 0, 1, 0}, false},
    {"byte 7 set", 724, {51, 0, 0, 0, 0, 0, 0, 0x80}, false},
    {"one byte short", 723, {51, 0, 0, 0, 15, 0, 0, 0}, false},
    {"one byte long", 725, {51, 0, 0, 0, 15, 0, 0, 0}, false},
};

class Acceptance : public testing::TestWithParam<AcceptCase> {};

} // namespace

TEST_P(Acceptance, FollowsTheHeaderRule)
{
    const AcceptCase& c = GetParam();
    EXPECT_EQ(isProfile(c.size, c.header.data()), c.accepted) << c.what;
}

// No name function is given here, so the instances are only numbered; the title printed by the
// check is what identifies a failing row.
INSTANTIATE_TEST_SUITE_P(Headers, Acceptance, testing::ValuesIn(acceptCases));

// A voice code splits into a base (0 or 112) and a number, with an offset of 50 for male body
// types and 53 for female ones. For code 167 and body type 3 that is 167 - 53 - 112 = 2.
TEST(VoiceRule, ReadsAndWritesBackTheSameByte)
{
    struct Case {
        std::uint8_t code, bodyType, base, number;
    };
    const Case cases[] = {
        {160, 0, 0, 110},                                 // the last code of base 0
        {161, 0, 112, 255},                               // 161 - 50 - 112 wraps
        {163, 0, 112, 1},   {51, 1, 0, 1}, {56, 3, 0, 3}, // female codes lie three above
        {167, 3, 112, 2},   {54, 7, 0, 1},                // every body type above 2 is female
        {1, 3, 0, 204},                                   // 1 - 53 wraps
    };
    // The way back must wrap as well: number 255 with base 112 and body type 0 gives 255 + 112 +
    // 50 = 417, which is 161 in a byte. The codes are printed through int because a uint8_t would
    // come out as a character.
    for (const Case& c : cases) {
        const Voice v = voiceFromByte(c.code, c.bodyType);
        EXPECT_EQ(v.base, c.base) << int(c.code);
        EXPECT_EQ(v.number, c.number) << int(c.code);
        EXPECT_EQ(voiceByte(v.number, v.base, c.bodyType), c.code) << int(c.code);
    }
}

// The number is the code plus 1, less 8 for a female body type, in byte arithmetic. Codes 7 and 15
// both give 8, for body types 2 and 3, so the number can be turned back only with the same body
// type.
TEST(PortraitRule, ReadsAndWritesBackTheSameByte)
{
    struct Case {
        std::uint8_t code, bodyType, number;
    };
    const Case cases[] = {
        {0, 3, 249},                           // 0 + 1 - 8 wraps
        {8, 3, 1},   {15, 3, 8},  {12, 0, 13}, // a male reads any code, whatever its sex
        {7, 2, 8},   {255, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pictFromByte(c.code, c.bodyType), c.number) << int(c.code);
        EXPECT_EQ(pictByte(c.number, c.bodyType), c.code) << int(c.code);
    }
}

namespace {

// An image whose every byte is 0xEE shows which bytes a store touched.
class Stores : public testing::Test {
protected:
    // Runs before each test on a new fixture object, so no test sees another's writes.
    void SetUp() override { image.bytes.fill(0xEE); }
    ImpBuf image;
};

} // namespace

TEST_F(Stores, PutCharsPadsWithZerosUpToPositionN)
{
    // The second argument is the last index to write, not a length: 3 covers four positions, 117
    // to 120. The bytes at 116 and 121 are compared too, to show that nothing is written on either
    // side.
    image.PutChars("AB", 3, ImpPants, 1);
    const std::uint8_t expected[] = {0xEE, 0x41, 0x42, 0, 0, 0xEE};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(image.byte(116 + i), expected[i]) << 116 + i;
}

TEST_F(Stores, PutCharsCutsALongerTextAndAddsNoZero)
{
    // Sixteen letters go into a field of twelve, so the last four are dropped. The field is then
    // full and has no closing zero; a reader must stop at the limit.
    image.PutChars("ABCDEFGHIJKLMNOP", PantsLimit - 1, ImpPants, 1);
    EXPECT_EQ(image.chars(ImpPants, PantsLimit, 1), QByteArray("ABCDEFGHIJKL"));
    EXPECT_EQ(image.byte(ImpPants + PantsLimit), 0xEE);
}

TEST_F(Stores, PantsOfEightCharactersEndWithFourZeros)
{
    image.PutChars("Camo-tan", PantsLimit - 1, ImpPants, 1);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(image.byte(117 + i), std::uint8_t("Camo-tan"[i]));
    // The text ends at 124, and the rest of the field up to 128 is cleared, so no remains of a
    // longer earlier value stay behind the name.
    for (int pos = 125; pos <= 128; ++pos)
        EXPECT_EQ(image.byte(pos), 0) << pos;
    EXPECT_EQ(image.byte(129), 0xEE);
}

// Each character takes a two-byte unit and only its low byte is written, the padding zeros
// included. Ten units from 68 end at 87, so 88 is the first byte past the field.
TEST_F(Stores, StrideTwoLeavesTheHighBytesAlone)
{
    image.PutChars("Ivan", ShortNameLimit - 1, ImpShortName, 2);
    for (int i = 0; i < ShortNameLimit; ++i) {
        EXPECT_EQ(image.byte(68 + 2 * i), i < 4 ? std::uint8_t("Ivan"[i]) : 0) << i;
        EXPECT_EQ(image.byte(69 + 2 * i), 0xEE) << i;
    }
    EXPECT_EQ(image.byte(88), 0xEE);
    EXPECT_EQ(image.chars(ImpShortName, ShortNameLimit, 2), QByteArray("Ivan"));
}

TEST_F(Stores, AFullNameOfTheLimitHasNoZeroAndSparesUnit29)
{
    // With a stride of two, 29 characters fill the low bytes from 8 to 64. Byte 65 is the high
    // byte of the last unit, and 66 and 67 are unit 29; all three must stay as they were.
    const QByteArray name(FullNameLimit, 'x');
    image.PutChars(name, FullNameLimit - 1, ImpFullName, 2);
    for (int pos = 8; pos <= 64; pos += 2)
        EXPECT_EQ(image.byte(pos), 'x') << pos;
    for (int pos = 65; pos <= 67; ++pos)
        EXPECT_EQ(image.byte(pos), 0xEE) << pos;
    EXPECT_EQ(image.chars(ImpFullName, FullNameLimit, 2), name);
}

TEST_F(Stores, CharsStopsAtTheFirstZeroOrTheLimit)
{
    image.PutChars("Hair", HeadLimit - 1, ImpHead, 1);
    EXPECT_EQ(image.chars(ImpHead, HeadLimit, 1), QByteArray("Hair"));
    // A limit shorter than the stored text cuts it, although the zero comes later.
    EXPECT_EQ(image.chars(ImpHead, 2, 1), QByteArray("Ha"));
    // Without a zero the limit ends the text; the byte after it is not taken.
    EXPECT_EQ(image.chars(ImpSkin, SkinLimit, 1), QByteArray(SkinLimit, '\xEE'));
}

TEST_F(Stores, PutWordKeepsTheLowSixteenBitsLittleEndian)
{
    // 300 is 0x012C, so slot 19 gets 0x2C at 460 and 0x01 at 461. Byte 462 shows that the write is
    // two bytes wide.
    image.PutWord(itemOffset(19), 300);
    EXPECT_EQ(image.byte(460), 0x2C);
    EXPECT_EQ(image.byte(461), 0x01);
    EXPECT_EQ(image.slotItem(19), 300);
    EXPECT_EQ(image.byte(462), 0xEE);

    // Larger values lose their upper bits without any error: 0x12345 becomes 0x2345. A -1 reads
    // back as 65535, since slotItem gives an unsigned word.
    image.PutWord(itemOffset(1), 0x12345);
    EXPECT_EQ(image.slotItem(1), 0x2345);
    image.PutWord(itemOffset(2), -1);
    EXPECT_EQ(image.slotItem(2), 0xFFFF);
}

TEST(ImpBuf, SlotOffsetsMatchTheFileLayout)
{
    ImpBuf image;
    // The bytes are set by bare position and not through itemOffset, so the slot readers are
    // checked against the layout itself and not against their own constants.
    image.setByte(424, 0x2C);
    image.setByte(425, 0x01);
    image.setByte(385, 7);
    image.setByte(403, 9);
    EXPECT_EQ(image.slotItem(1), 300);
    EXPECT_EQ(image.slotCount(1), 7);
    EXPECT_EQ(image.slotCount(SlotCount), 9);
    const QByteArray raw = image.toByteArray();
    // Must hold before the indexing below, which would otherwise read past a short array.
    ASSERT_EQ(raw.size(), ImpSize);
    EXPECT_EQ(std::uint8_t(raw[424]), 0x2C);
    EXPECT_EQ(std::uint8_t(raw[403]), 9);
}
