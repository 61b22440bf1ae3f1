// Hiring as the game does it, on profiles whose 19 item slots are written byte
// by byte: where every item ends up, what is attached to what, the shots of
// the guns, the money's amounts, what is lost and where the first hire's
// letter goes. The expected places were worked out from the game's code and
// agree with the reference simulation of the game's hiring.
#include "hiring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <vector>

using namespace imp;

namespace {

// One filled item slot of the input profile, slot numbered 1..19. Status and count are plain byte
// values, so a status of 200 goes in as 200 even where the game reads it back as -56.
struct Slot {
    int slot, item, status, count;
};
// One occupied place after hiring, also numbered 1..19. The test compares these by index with
// places gathered from 1 up, so each row must list them in ascending order.
struct Place {
    int place, item, count;
};
// A loss named by the slot the item came from, not by a place it might have reached. One slot can
// lose part of its count: count 12 in slot 3 loses 4 and keeps 8.
struct Lost {
    int slot, item, count;
};
// An attachment expected in the first attachment position of the object at this place. The status
// shows which of several candidates ended up there, as with silencers of status 90 and 80.
struct Attached {
    int place, item, status;
};
struct Shots {
    int place, shots;
};
// The amount is unsigned, so a negative sum shows up wrapped. Status 200 reads as -56, at 50 a
// point that is -2800, and 2^32 - 2800 = 4294964496.
struct Money {
    int place;
    quint32 amount;
};

// The fields left out of a row do not all mean the same. Missing shots, money or letter are not
// checked, but a missing attached list asserts that no place has a first attachment.
struct Case {
    const char* what;
    std::vector<Slot> slots;
    std::vector<Place> places; // every place taken; the others stay empty
    std::vector<Lost> lost;    // in the order the game loses them
    std::vector<Attached> attached = {};
    std::vector<Shots> shots = {};
    std::vector<Money> money = {};
    int letter = -1; // where the letter goes, 0: lost; -1: not looked at
};

// The slot's item at 422 + 2N (low byte first), status at 365 + N, count at 384 + N.
ImpBuf profileOf(const std::vector<Slot>& slots)
{
    // Only the listed slots are written. The expected places hold only if every other slot of a
    // new buffer reads as empty.
    ImpBuf b;
    for (const Slot& s : slots) {
        // Item 400 is 0x190, so in slot 2 byte 426 gets 0x90 and byte 427 gets 0x01. Without the
        // second byte, numbers above 255 would turn into other items.
        b.setByte(422 + 2 * s.slot, s.item & 0xFF);
        b.setByte(423 + 2 * s.slot, s.item >> 8);
        b.setByte(365 + s.slot, s.status);
        b.setByte(384 + s.slot, s.count);
    }
    return b;
}

// The same item in every slot from the first to the last, both ends included, one piece each at
// status 100.
std::vector<Slot> run(int from, int to, int item)
{
    std::vector<Slot> slots;
    for (int s = from; s <= to; ++s)
        slots.push_back({s, item, 100, 1});
    return slots;
}

// Joins the lists in the order given. The order of different slots does not matter to profileOf,
// but if a slot came twice the later entry would overwrite the earlier one.
std::vector<Slot> operator+(std::vector<Slot> a, const std::vector<Slot>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The expected counterpart of run: one piece of the item at each place, both ends included.
std::vector<Place> places(int from, int to, int item)
{
    std::vector<Place> out;
    for (int p = from; p <= to; ++p)
        out.push_back({p, item, 1});
    return out;
}

// Only appends and does not sort, so the parts must be joined in ascending order of place, as in
// 6, then 8 to 11, then 12 to 19.
std::vector<Place> operator+(std::vector<Place> a, const std::vector<Place>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each row is a full statement of the outcome: a place or a loss not listed is a failure. Some
// amounts worked out: two money items of status 127 are 6350 each, 12700 together, so the first
// small pocket holds 10000 and the next 2700. Five money objects in one slot show 4864, which is
// 5000 (0x1388) with its low byte cleared (0x1300). Twelve magazines are cut to eight, which lie
// as 4 and 4, and four are lost.
const Case Cases[] = {
    {"nine two-handed rifles: the hand and four big pockets",
     run(3, 11, 22),
     {{6, 22, 1}, {8, 22, 1}, {9, 22, 1}, {10, 22, 1}, {11, 22, 1}},
     {{8, 22, 1}, {9, 22, 1}, {10, 22, 1}, {11, 22, 1}}},
    {"two silencers after the gun: the later one replaces the earlier",
     {{6, 9, 100, 1}, {12, 207, 90, 1}, {13, 207, 80, 1}},
     {{6, 9, 1}},
     {{12, 207, 1}},
     {{6, 207, 80}}},
    {"silencers before the gun stack in a pocket",
     {{1, 207, 90, 1}, {2, 207, 80, 1}, {6, 9, 100, 1}},
     {{6, 9, 1}, {12, 207, 2}},
     {}},
    {"two silencers in one slot: one attaches",
     {{6, 9, 100, 1}, {12, 207, 100, 2}},
     {{6, 9, 1}},
     {{12, 207, 1}},
     {{6, 207, 100}}},
    {"a silencer replaced by one of three: all three others lost",
     {{6, 9, 100, 1}, {12, 207, 100, 1}, {13, 207, 100, 3}},
     {{6, 9, 1}},
     {{12, 207, 1}, {13, 207, 2}},
     {{6, 207, 100}}},
    {"three rocket launchers in three slots, loaded",
     {{12, 51, 100, 1}, {13, 51, 100, 1}, {14, 51, 100, 1}},
     {{6, 51, 1}, {8, 51, 1}, {9, 51, 1}},
     {},
     {},
     {{6, 1}, {8, 1}, {9, 1}}},
    {"three rocket launchers in one slot arrive empty",
     {{12, 51, 100, 3}},
     {{6, 51, 1}, {8, 51, 1}, {9, 51, 1}},
     {},
     {},
     {{6, 0}, {8, 0}, {9, 0}}},
    {"three MP5K in one slot arrive empty",
     {{12, 9, 100, 3}},
     {{6, 9, 1}, {8, 9, 1}, {9, 9, 1}},
     {},
     {},
     {{6, 0}, {8, 0}, {9, 0}}},
    {"two MP5K in one slot arrive loaded",
     {{6, 9, 100, 2}},
     {{6, 9, 1}, {8, 9, 1}},
     {},
     {},
     {{6, 30}, {8, 30}}},
    {"money of status 200 is a negative amount",
     {{12, 219, 200, 1}},
     {{12, 219, 1}},
     {},
     {},
     {},
     {{12, 4294964496u}}},
    {"money of 5000 and of status 200 add round 2^32",
     {{12, 219, 100, 1}, {13, 219, 200, 1}},
     {{12, 219, 1}},
     {},
     {},
     {},
     {{12, 2200}}},
    {"five money objects in one slot: every amount spoilt",
     {{12, 219, 100, 5}},
     places(12, 16, 219),
     {},
     {},
     {},
     {{12, 4864}, {13, 4864}, {14, 4864}, {15, 4864}, {16, 4864}}},
    {"money over a small pocket's 10000 runs on",
     {{12, 219, 127, 1}, {13, 219, 127, 1}},
     {{12, 219, 1}, {13, 219, 1}},
     {},
     {},
     {},
     {{12, 10000}, {13, 2700}}},
    {"a second gold merges into the first and vanishes",
     {{12, 326, 100, 1}, {13, 326, 100, 1}},
     {{12, 326, 1}},
     {{13, 326, 1}}},
    {"two helmets: the helmet slot, then the hand",
     {{12, 176, 100, 1}, {13, 177, 100, 1}},
     {{1, 176, 1}, {6, 177, 1}},
     {}},
    {"pistol, knife, grenade, rifle, throwing knives",
     {{12, 1, 100, 1}, {13, 37, 100, 1}, {14, 135, 100, 1}, {15, 22, 100, 1}, {16, 38, 100, 4}},
     {{6, 1, 1}, {7, 37, 1}, {8, 22, 1}, {12, 135, 1}, {13, 38, 2}, {14, 38, 2}},
     {}},
    {"a rifle in the hand keeps a pistol out of the other",
     {{6, 22, 100, 1}, {7, 1, 100, 1}},
     {{6, 22, 1}, {12, 1, 1}},
     {}},
    {"four grenades: only one hand is tried",
     {{12, 135, 100, 4}},
     {{6, 135, 1}, {12, 135, 2}, {13, 135, 1}},
     {}},
    {"face items: gas mask and ear on the head, goggles in pockets",
     {{16, 213, 100, 1}, {17, 212, 100, 1}, {18, 210, 100, 1}, {19, 211, 100, 1}},
     {{4, 213, 1}, {5, 210, 1}, {12, 212, 1}, {13, 211, 1}},
     {}},
    {"count 0, number 400, count 12, a placeholder and keys",
     {{1, 9, 100, 0},
      {2, 400, 100, 1},
      {3, 71, 100, 12},
      {4, 66, 100, 1},
      {5, 271, 100, 1},
      {6, 279, 100, 1}},
     {{6, 9, 0}, {8, 66, 1}, {9, 279, 1}, {12, 71, 4}, {13, 71, 4}, {14, 271, 1}},
     {{2, 400, 1}, {3, 71, 4}}},
    {"plates onto the vest, one detonator onto the TNT",
     {{2, 161, 100, 1}, {12, 183, 100, 1}, {14, 137, 100, 1}, {15, 223, 100, 3}, {16, 224, 100, 1}},
     {{2, 161, 1}, {6, 137, 1}},
     {{15, 223, 2}, {16, 224, 1}},
     {{2, 183, 100}, {6, 223, 100}}},
    {"the letter goes to the second hand",
     run(6, 6, 203) + run(8, 11, 203) + run(12, 19, 204),
     places(6, 6, 203) + places(8, 11, 203) + places(12, 19, 204),
     {},
     {},
     {},
     {},
     7},
    {"no room for the letter",
     run(6, 6, 22) + run(8, 11, 203) + run(12, 19, 204),
     places(6, 6, 22) + places(8, 11, 203) + places(12, 19, 204),
     {},
     {},
     {},
     {},
     0},
    {"magazines top up the earlier stack",
     {{12, 71, 100, 3}, {13, 71, 100, 3}},
     {{12, 71, 4}, {13, 71, 2}},
     {}},
    {"the creation's layout: five slots move, nothing is lost",
     {{1, 176, 100, 1},
      {2, 161, 100, 1},
      {6, 9, 100, 1},
      {8, 203, 100, 1},
      {12, 72, 100, 2},
      {13, 201, 100, 1},
      {14, 137, 100, 1},
      {15, 214, 100, 1},
      {16, 223, 100, 1},
      {17, 37, 100, 1}},
     {{1, 176, 1},
      {2, 161, 1},
      {6, 9, 1},
      {7, 137, 1},
      {8, 203, 1},
      {12, 72, 2},
      {13, 201, 1},
      {14, 214, 1},
      {15, 37, 1}},
     {},
     {{7, 223, 100}},
     {{6, 30}, {12, 30}},
     {},
     16},
};

// GoogleTest finds this by argument lookup and prints the row's title for a parameter instead of
// its raw bytes. It must stay in the namespace of Case to be found.
[[maybe_unused]] void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// The fixture holds no state; it only gives the test below its row through GetParam.
class Hire : public testing::TestWithParam<Case> {};

} // namespace

// Hires one row's profile once and compares the result piece by piece. Places count from 1 in the
// tables but from 0 in the result, hence the p - 1 throughout.
TEST_P(Hire, PlacesAsTheGame)
{
    const Case& c = GetParam();
    const Hiring h = hire(profileOf(c.slots));
    std::vector<Place> got;
    for (int p = 1; p <= 19; ++p)
        if (h.places[p - 1].taken())
            got.push_back({p, h.places[p - 1].item, h.places[p - 1].count});
    // Stops the test here on a different number of places, since the loop below indexes both lists
    // with one counter.
    ASSERT_EQ(got.size(), c.places.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].place, c.places[i].place) << i;
        EXPECT_EQ(got[i].item, c.places[i].item) << "place " << got[i].place;
        EXPECT_EQ(got[i].count, c.places[i].count) << "place " << got[i].place;
    }
    // The same guard for the losses: a shorter result would otherwise be read past its end. Order
    // counts too, because entry i is compared with entry i.
    ASSERT_EQ(h.lost.size(), qsizetype(c.lost.size()));
    for (std::size_t i = 0; i < c.lost.size(); ++i) {
        EXPECT_EQ(h.lost[qsizetype(i)].slot, c.lost[i].slot) << i;
        EXPECT_EQ(h.lost[qsizetype(i)].item, c.lost[i].item) << i;
        EXPECT_EQ(h.lost[qsizetype(i)].count, c.lost[i].count) << i;
    }
    for (const Attached& a : c.attached) {
        const HiredAttachment& on = h.places[a.place - 1].attached[0];
        EXPECT_EQ(on.item, a.item) << "place " << a.place;
        EXPECT_EQ(on.status, a.status) << "place " << a.place;
    }
    // The reverse check: every place without a listed attachment must have none. It also catches a
    // silencer attached to the wrong gun, which the loop above would miss.
    for (int p = 1; p <= 19; ++p) {
        const bool listed = std::any_of(c.attached.begin(), c.attached.end(),
                                        [p](const Attached& a) { return a.place == p; });
        if (!listed) {
            EXPECT_EQ(h.places[p - 1].attached[0].item, 0) << "place " << p;
        }
    }
    // Only the listed places are checked, so a row about something else need not spell out the
    // shots of its guns.
    for (const Shots& s : c.shots)
        EXPECT_EQ(h.places[s.place - 1].shots, s.shots) << "place " << s.place;
    for (const Money& m : c.money)
        EXPECT_EQ(h.places[m.place - 1].money, m.amount) << "place " << m.place;
    // 0 is a real expectation, that the letter finds no room, so the test must be for >= 0 and not
    // for a non-zero value.
    if (c.letter >= 0) {
        EXPECT_EQ(h.letterPlace, c.letter);
    }
    // Holds for every row, so a new row whose stack is topped up past its status bytes belongs in
    // the separate test below.
    EXPECT_FALSE(h.overrun);
}

// GoogleTest accepts only letters, digits and underscores in these names and requires them to be
// unique. Every other character becomes an underscore, and the row's index at the end keeps two
// similar titles apart.
INSTANTIATE_TEST_SUITE_P(Hiring, Hire, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& p) {
                             std::string name;
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char can hold.
                             for (const char* c = p.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name + "_" + std::to_string(p.index);
                         });

// Where the items came from and what the game says about a loss.
TEST(Hiring, KnowsWhereEachItemCameFromAndWhyOneIsLost)
{
    const Hiring h =
        hire(profileOf({{6, 9, 100, 1}, {12, 207, 90, 1}, {13, 207, 80, 1}, {14, 22, 100, 9}}));
    // fromSlots is a set of bits, bit N - 1 for slot N, so 1u << 5 means slot 6 alone. The
    // attachment's fromSlot on the next line is a plain slot number.
    EXPECT_EQ(h.places[5].fromSlots, 1u << 5);
    EXPECT_EQ(h.places[5].attached[0].fromSlot, 13);
    EXPECT_EQ(h.places[7].fromSlots, 1u << 13); // the rifles from slot 14 in the big pockets
    // The losses come in three ways: slot 13's silencer pushes out that of slot 12, nine rifles
    // are cut to eight, and four of those eight find no place because the gun already holds the
    // hand.
    ASSERT_EQ(h.lost.size(), 3);
    EXPECT_EQ(h.lost[0].why, HireLossReason::Replaced);
    // For a replaced item, other names the slot whose item took its position.
    EXPECT_EQ(h.lost[0].other, 13);
    EXPECT_EQ(h.lost[1].why, HireLossReason::AboveEight);
    EXPECT_EQ(h.lost[1].count, 1);
    EXPECT_EQ(h.lost[2].why, HireLossReason::NoRoom);
    EXPECT_EQ(h.lost[2].count, 4); // eight rifles, four big pockets
}

// A stack of syringes (99 to a big pocket) topped up past 8 writes over the
// object's attachments.
TEST(Hiring, SaysWhenAStackRunsPastItsStatusBytes)
{
    // Either slot alone stays at eight, so only the merged stack of sixteen crosses the limit. The
    // second line proves that a count of exactly eight is still within it.
    EXPECT_TRUE(hire(profileOf({{12, 236, 100, 8}, {13, 236, 100, 8}})).overrun);
    EXPECT_FALSE(hire(profileOf({{12, 236, 100, 8}})).overrun);
}

// Every copy of a slot takes the first one's status.
TEST(Hiring, CopiesTakeTheSlotsStatus)
{
    // Both slots spread over several places, so the checks look at a later copy as well as the
    // first: the second gun at place 8 and the second pair of knives at place 13. The statuses 90
    // and 70 differ from the usual 100, so a copy given a default status would fail.
    const Hiring h = hire(profileOf({{6, 9, 90, 2}, {12, 38, 70, 4}}));
    EXPECT_EQ(h.places[5].status, 90);
    EXPECT_EQ(h.places[7].item, 9);
    EXPECT_EQ(h.places[7].status, 90);
    EXPECT_EQ(h.places[12].item, 38);
    EXPECT_EQ(h.places[12].status, 70); // the second pocket of throwing knives
}
