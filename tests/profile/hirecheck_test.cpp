// The check against the game on what hiring does with the item slots: each
// case the game's own code settles (guns' copies, too many rifles,
// attachments eaten, money's signed amount, negative bytes, rocket launchers,
// counts the old pocket rules got wrong, the game's palette spellings), and
// that every fix the check offers clears its finding and brings no warning.
#include "gamecheck.h"
#include "gamerows.h"

#include <gtest/gtest.h>

#include <vector>

using namespace imp;

namespace {

struct Byte {
    int offset;
    int value;
};

// The creation's profile with its four item slots emptied.
ImpBuf bare()
{
    ImpBuf b = gamerows::created();
    for (int offset : {424, 426, 428, 446, 385, 386, 387, 396})
        b.setByte(offset, 0);
    return b;
}

// Item `item` in `slot` (1..19), `count` of it, status 100.
std::vector<Byte> slot(int slot, int item, int count = 1)
{
    return {{422 + 2 * slot, item & 0xFF},
            {423 + 2 * slot, item >> 8},
            {384 + slot, count},
            {365 + slot, 100}};
}

std::vector<Byte> operator+(std::vector<Byte> a, const std::vector<Byte>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

ImpBuf with(ImpBuf b, const std::vector<Byte>& bytes)
{
    for (const Byte& x : bytes)
        b.setByte(x.offset, x.value);
    return b;
}

QString text(const GameFinding& f) { return f.text; }
bool says(const GameFinding& f, const char* what)
{
    return f.text.contains(QString::fromUtf8(what));
}

std::vector<Byte> rifles(int from, int to)
{
    std::vector<Byte> bytes;
    for (int s = from; s <= to; ++s)
        bytes = bytes + slot(s, 22);
    return bytes;
}

} // namespace

TEST(HireCheck, TwoGunsFromOneSlotAreTwoLoadedGuns)
{
    EXPECT_TRUE(checkForGame(with(bare(), slot(6, 9, 2))).isEmpty());
    EXPECT_TRUE(checkForGame(with(bare(), slot(1, 1, 2))).isEmpty());
}

TEST(HireCheck, NineRiflesLoseFourWithAWarningEach)
{
    const QList<GameFinding> f = checkForGame(with(bare(), rifles(3, 11)));
    ASSERT_EQ(f.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(text(f[i]).toStdString());
        EXPECT_EQ(f[i].severity, GameSeverity::Warning);
        EXPECT_EQ(f[i].field, GameField::ItemNumber);
        EXPECT_EQ(f[i].slot, 8 + i);
        EXPECT_EQ(f[i].value, 22);
        EXPECT_TRUE(says(f[i], "потеряет"));
        EXPECT_FALSE(f[i].fix.available()); // no count brings it back
    }
    // Five fit: the hand and the four big pockets.
    EXPECT_TRUE(checkForGame(with(bare(), rifles(3, 7))).isEmpty());
}

TEST(HireCheck, TheSecondAttachmentOfAKindIsEaten)
{
    // Two silencers after the MP5K: the later one replaces the earlier.
    QList<GameFinding> f = checkForGame(with(bare(), slot(6, 9) + slot(12, 207) + slot(13, 207)));
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0].slot, 12);
    EXPECT_EQ(f[0].field, GameField::ItemNumber);
    EXPECT_EQ(f[0].severity, GameSeverity::Warning);
    EXPECT_EQ(f[0].text, QString::fromUtf8("Слот 12: предмет 207 — игра молча потеряет его при "
                                           "найме: его место на предмете займёт такой же из "
                                           "слота 13"));
    // Two detonators after the TNT.
    f = checkForGame(with(bare(), slot(14, 137) + slot(15, 223) + slot(16, 223)));
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0].slot, 15);
    // A remote detonator after a detonator on the same charge is refused.
    f = checkForGame(with(bare(), slot(14, 137) + slot(15, 223) + slot(16, 224)));
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0].slot, 16);
    EXPECT_TRUE(says(f[0], "другой детонатор"));
    // Silencers before the gun stay apart in a pocket: nothing is lost.
    EXPECT_TRUE(checkForGame(with(bare(), slot(1, 207) + slot(2, 207) + slot(6, 9))).isEmpty());
}

TEST(HireCheck, NineSilencersAreFixedToOne)
{
    const QList<GameFinding> f = checkForGame(with(bare(), slot(6, 9) + slot(12, 207, 9)));
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0].field, GameField::ItemCount);
    EXPECT_TRUE(says(f[0], "потеряет 8"));
    EXPECT_TRUE(says(f[0], "к предмету в слоте 6 прикрепится только один"));
    EXPECT_TRUE(says(f[0], "не больше 8"));
    EXPECT_EQ(f[0].fix.label, QString::fromUtf8("Исправить: количество 1"));
}

TEST(HireCheck, MoneyReadsItsStatusSigned)
{
    const QList<GameFinding> f =
        checkForGame(with(bare(), slot(12, 219) + std::vector<Byte>{{377, 200}}));
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0].severity, GameSeverity::Warning);
    EXPECT_EQ(f[0].field, GameField::ItemStatus);
    EXPECT_EQ(f[0].value, -56);
    EXPECT_TRUE(says(f[0], "-2800 $"));
    EXPECT_TRUE(says(f[0], "4294964496 $"));
    EXPECT_TRUE(
        checkForGame(with(bare(), slot(12, 219) + std::vector<Byte>{{377, 127}})).isEmpty());
    // Five from one slot: each pocket's amount spoilt; four are not.
    const QList<GameFinding> five = checkForGame(with(bare(), slot(12, 219, 5)));
    ASSERT_EQ(five.size(), 1);
    EXPECT_TRUE(says(five[0], "4864 $ вместо 5000 $"));
    EXPECT_EQ(five[0].fix.value, 4);
    EXPECT_TRUE(checkForGame(with(bare(), slot(12, 219, 4))).isEmpty());
}

TEST(HireCheck, ExperienceByteAbove127IsANegativeLevel)
{
    const QList<GameFinding> f = checkForGame(with(bare(), {{360, 200}}));
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0].severity, GameSeverity::Warning);
    EXPECT_EQ(f[0].value, -56);
    EXPECT_FALSE(says(f[0], "урежет до 10"));
    EXPECT_TRUE(says(f[0], "до 1"));
}

TEST(HireCheck, RocketLaunchersFromOneSlotArriveEmpty)
{
    const QList<GameFinding> f = checkForGame(with(bare(), slot(12, 51, 3)));
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0].field, GameField::ItemCount);
    EXPECT_EQ(f[0].severity, GameSeverity::Warning);
    EXPECT_TRUE(says(f[0], "все 3 ствола из этого слота придут без патронов"));
    EXPECT_TRUE(says(f[0], "перезарядить их нельзя"));
    EXPECT_EQ(f[0].fix.value, 2);
    // In three slots they arrive loaded.
    EXPECT_TRUE(checkForGame(with(bare(), slot(12, 51) + slot(13, 51) + slot(14, 51))).isEmpty());
}

TEST(HireCheck, AGunFixTakesTheCountThatFits)
{
    // Only one place left for a large item beside the rifle in the hand: two
    // guns would lose one, so the fix is one gun.
    const QList<GameFinding> f = checkForGame(with(bare(), rifles(1, 4) + slot(12, 9, 3)));
    ASSERT_FALSE(f.isEmpty());
    const GameFinding& last = f.last();
    EXPECT_EQ(last.slot, 12);
    EXPECT_TRUE(says(last, "без патронов"));
    EXPECT_EQ(last.fix.value, 1);
}

TEST(HireCheck, MagazinesInASmallPocketAreKept)
{
    // Three magazines of 30 in slot 16 (two to a small pocket): the game
    // keeps all three.
    EXPECT_TRUE(checkForGame(with(bare(), slot(16, 72, 3))).isEmpty());
    // A pocket item in a big pocket's slot, and a vest in a small one.
    EXPECT_TRUE(checkForGame(with(bare(), slot(8, 38, 4) + slot(19, 161))).isEmpty());
}

TEST(HireCheck, TheLetterWithoutRoomIsARemarkOnTheLastSlot)
{
    std::vector<Byte> full = slot(6, 22);
    for (int s = 8; s <= 11; ++s)
        full = full + slot(s, 203);
    for (int s = 12; s <= 19; ++s)
        full = full + slot(s, 204);
    const QList<GameFinding> f = checkForGame(with(bare(), full));
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0].severity, GameSeverity::Remark);
    EXPECT_EQ(f[0].slot, 19);
    EXPECT_TRUE(says(f[0], "письм"));
    // A pistol in the hand leaves the second hand for it.
    EXPECT_TRUE(checkForGame(with(bare(), full + slot(6, 1))).isEmpty());
}

TEST(HireCheck, VestPalettesAsTheGameSpellsThem)
{
    const auto vest = [](const char* name) {
        ImpBuf b = bare();
        for (int i = 0; i < 13; ++i)
            b.setByte(147 + i, 0);
        gamerows::putText(b, 147, name);
        return b;
    };
    for (const char* game : {"greyVEST", "GYELLOWSHIRT", "YELLOWVEST"})
        EXPECT_TRUE(checkForGame(vest(game)).isEmpty()) << game;
    struct Case {
        const char* editor;
        const char* game;
    };
    for (const Case c : {Case{"GREYVEST", "greyVEST"}, Case{"YELLOWSHIRT", "GYELLOWSHIRT"}}) {
        const QList<GameFinding> f = checkForGame(vest(c.editor));
        ASSERT_EQ(f.size(), 1) << c.editor;
        EXPECT_EQ(f[0].field, GameField::Vest);
        EXPECT_EQ(f[0].severity, GameSeverity::Remark);
        EXPECT_TRUE(f[0].text.contains(QString::fromUtf8("«") + QLatin1String(c.game) +
                                       QString::fromUtf8("»")));
        EXPECT_EQ(f[0].fix.text, QByteArray(c.game));
    }
    // In the hair field the game's spelling is still a vest palette: the
    // spelling alone does not clear it, so no fix is offered.
    ImpBuf hair = bare();
    for (int i = 0; i < 11; ++i)
        hair.setByte(207 + i, 0);
    gamerows::putText(hair, 207, "GREYVEST");
    const QList<GameFinding> f = checkForGame(hair);
    ASSERT_EQ(f.size(), 1);
    EXPECT_FALSE(f[0].fix.available());
}

// Every fix offered on these profiles, applied as the window applies it,
// clears its finding and brings no warning that was not there.
TEST(HireCheck, EveryOfferedFixIsProvenByTheSimulation)
{
    const std::vector<std::vector<Byte>> profiles = {
        slot(12, 207, 9) + slot(6, 9),
        slot(6, 9) + slot(12, 207, 2),
        slot(6, 9) + slot(12, 207) + slot(13, 207, 3),
        slot(14, 137) + slot(15, 223, 3) + slot(16, 224),
        slot(12, 51, 3),
        slot(12, 9, 5),
        slot(12, 9, 8),
        rifles(1, 4) + slot(12, 9, 3),
        rifles(1, 5) + slot(12, 9, 3),
        rifles(3, 11),
        slot(12, 219, 5),
        slot(12, 219, 8) + std::vector<Byte>{{377, 200}},
        slot(3, 71, 12),
        slot(12, 71, 9) + slot(13, 71, 9) + slot(14, 71, 9),
        slot(12, 201, 9) + rifles(1, 5),
        slot(12, 22, 6),
        slot(12, 9, 0),
        slot(12, 66, 9),
        slot(12, 326) + slot(13, 326, 2),
        slot(12, 236, 8) + slot(13, 236, 8),
        slot(12, 38, 8) + slot(13, 38, 8) + slot(14, 38, 8) + slot(15, 38, 8) + slot(16, 38, 8),
        slot(1, 1, 200),
        slot(12, 1) + std::vector<Byte>{{377, 0}},
        slot(12, 1) + std::vector<Byte>{{377, 160}},
        {{360, 0}, {660, 3}, {237, 2}},
        {{147, 'G'},
         {148, 'R'},
         {149, 'E'},
         {150, 'Y'},
         {151, 'V'},
         {152, 'E'},
         {153, 'S'},
         {154, 'T'},
         {155, 0}},
        {{147, 'Y'},
         {148, 'E'},
         {149, 'L'},
         {150, 'L'},
         {151, 'O'},
         {152, 'W'},
         {153, 'S'},
         {154, 'H'},
         {155, 'I'},
         {156, 'R'},
         {157, 'T'},
         {158, 0}},
        {{76, 'a'}, {78, 'b'}, {80, 'c'}, {82, 'd'}, {84, 'e'}, {86, 'f'}},
        {{207, 'G'},
         {208, 'R'},
         {209, 'E'},
         {210, 'Y'},
         {211, 'V'},
         {212, 'E'},
         {213, 'S'},
         {214, 'T'},
         {215, 0}},
    };
    int offered = 0;
    for (const std::vector<Byte>& bytes : profiles) {
        const ImpBuf image = with(bare(), bytes);
        const QList<GameFinding> before = checkForGame(image);
        for (const GameFinding& f : before) {
            if (!f.fix.available())
                continue;
            ++offered;
            SCOPED_TRACE(f.text.toStdString() + " / " + f.fix.label.toStdString());
            ImpBuf fixed = image;
            if (!f.fix.text.isEmpty()) {
                for (qsizetype i = 0; i <= f.fix.text.size(); ++i)
                    fixed.setByte(f.offset + int(i), i < f.fix.text.size() ? f.fix.text[i] : 0);
            } else if (f.field == GameField::ShortName) {
                for (int i = int(f.fix.value); i < 10; ++i)
                    fixed.setByte(f.offset + 2 * i, 0);
            } else if (f.field == GameField::ItemNumber) {
                // The slot emptied: its word and its count.
                fixed.setByte(f.offset, 0);
                fixed.setByte(f.offset + 1, 0);
                fixed.setByte(384 + f.slot, 0);
            } else {
                fixed.setByte(f.offset, int(f.fix.value));
            }
            EXPECT_EQ(withGameFix(image, f).bytes, fixed.bytes);
            for (const GameFinding& a : checkForGame(fixed)) {
                EXPECT_FALSE(a.field == f.field && a.slot == f.slot) << a.text.toStdString();
                if (a.severity == GameSeverity::Warning) {
                    bool known = false;
                    for (const GameFinding& b : before)
                        known |= b.text == a.text;
                    EXPECT_TRUE(known) << "new: " << a.text.toStdString();
                }
            }
        }
    }
    EXPECT_GE(offered, 15); // the table does reach the fixes
}

// The layout the game's creation writes: hiring moves five of its items and
// loses none, so there is nothing to say.
TEST(HireCheck, TheCreationsLayoutDrawsNothing)
{
    const ImpBuf written = with(bare(), slot(1, 176) + slot(2, 161) + slot(6, 9) + slot(8, 203) +
                                            slot(12, 72, 2) + slot(13, 201) + slot(14, 137) +
                                            slot(15, 214) + slot(16, 223) + slot(17, 37));
    const QList<GameFinding> f = checkForGame(written);
    EXPECT_TRUE(f.isEmpty()) << f.value(0).text.toStdString();
}
