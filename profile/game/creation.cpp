/*
 * Holds a profile against what the game's character creation can give, and rewrites parts of it to
 * match. Small helpers hold the rules for looks, build, kit and points, and the checks share them
 * with the setters, so both sides agree. CreationReview lists the departures by field offset,
 * while creationPointsProblem stops at the first problem it meets. The setters read their inputs
 * from the image they write: looks follow the portrait, the build follows sex, portrait and
 * strength, and the kit follows attributes and skills, so those values must be in place first.
 */
#include "creation.h"

#include "cp1251.h"
#include "creationrules.h"
#include "fieldtable.h"
#include "gameitems.h"
#include "utf8.h"

#include <algorithm>
#include <array>

namespace imp {

namespace {

// Reads the byte as signed, so 200 becomes -56 and is reported as too low, not as too high.
int signedByte(const ImpBuf& b, int offset) { return static_cast<std::int8_t>(b.byte(offset)); }

// The window's caption of the field at `offset`, without its colon.
QString caption(int offset)
{
    // The first row with this offset gives the caption; an offset without a row is shown as its
    // number.
    for (const FieldRow& row : fieldTable())
        if (row.offset == offset)
            return fieldCaption(row.id);
    return QString::number(offset);
}

// Six attributes run 35..85; the four skills may also be 0.
constexpr int Attributes[] = {ImpHealth,   ImpAgility, ImpDexterity,
                              ImpStrength, ImpWisdom,  ImpLeadership};
constexpr int Skills[] = {ImpMarksmanship, ImpMedical, ImpMechanical, ImpExplosives};

// The quiz never gives 7, 11, 14 or 15, nor anything past the list.
bool quizGives(int skill) { return skill >= 0 && skill <= 13 && skill != 7 && skill != 11; }

// The lock-picking rule of the creation, in its whole-number division.
int lockpickingScore(const ImpBuf& b)
{
    // Works from left to right and drops the fraction twice, so the order matters. Mechanical 35,
    // wisdom 85 and dexterity 85 give 2975 / 100 = 29, then 2465 / 100 = 24, which misses the
    // needed 25 although the exact result is about 25.3.
    return signedByte(b, ImpMechanical) * signedByte(b, ImpWisdom) / 100 *
           signedByte(b, ImpDexterity) / 100;
}

struct Looks {
    const char* skin;
    const char* hair;
};
// Skin and hair per portrait code 0..15.
constexpr Looks PortraitLooks[16] = {
    {"BLACKSKIN", "BROWNHEAD"}, {"TANSKIN", "BROWNHEAD"},   {"TANSKIN", "BROWNHEAD"},
    {"DARKSKIN", "BROWNHEAD"},  {"TANSKIN", "BROWNHEAD"},   {"DARKSKIN", "BLACKHEAD"},
    {"TANSKIN", "BROWNHEAD"},   {"TANSKIN", "BROWNHEAD"},   {"TANSKIN", "BROWNHEAD"},
    {"PINKSKIN", "BROWNHEAD"},  {"TANSKIN", "BLACKHEAD"},   {"TANSKIN", "BLACKHEAD"},
    {"PINKSKIN", "BROWNHEAD"},  {"BLACKSKIN", "BROWNHEAD"}, {"TANSKIN", "REDHEAD"},
    {"TANSKIN", "BLONDHEAD"},
};

// A woman gets build 3. A man gets build 1 with portrait 0, 6 or 7 and strength from 75, otherwise
// 0: portrait 6 with strength 74 gives 0. A sex byte above 1 would be handled as a man, so callers
// rule it out first.
int creationBody(const ImpBuf& b)
{
    if (b.byte(ImpSex) == 1)
        return 3;
    const int portrait = b.byte(ImpPortrait);
    const bool bigFace = portrait == 0 || portrait == 6 || portrait == 7;
    return bigFace && signedByte(b, ImpStrength) >= 75 ? 1 : 0;
}

QString bodyWord(int body) { return valueName(fieldRow(FieldId::BodyType), body); }

// Why the creation gives the build it gives, in the words of its rule.
QString bodyReason(const ImpBuf& b)
{
    // The branches follow creationBody and must change with it; the last one explains why a man
    // does not get the big build.
    if (b.byte(ImpSex) == 1)
        return u8("женщине оно всегда даёт женское");
    if (creationBody(b) == 1)
        return u8("мужчине с портретом %1 и силой %2 (от 75) оно всегда даёт качка")
            .arg(b.byte(ImpPortrait))
            .arg(signedByte(b, ImpStrength));
    return u8("качка оно даёт только мужчине с портретом 0, 6 или 7 и силой от 75");
}

// Item 0 means an empty slot, which is also what a fresh kit holds everywhere.
struct KitSlot {
    int item = 0;
    int count = 0;
};
using Kit = std::array<KitSlot, SlotCount + 1>; // index = slot 1..19

constexpr int Helmet = 176;

// Either byte will do, so a skill stored in both still brings its item once.
bool holdsSkill(const ImpBuf& b, int skill)
{
    return b.byte(ImpSkill1) == skill || b.byte(ImpSkill2) == skill;
}

// The kit in the creation's order: fixed places first, then each further item
// in the first free small pocket (12..19), or the first free big pocket
// (8..11) when it fits no small one. Slot 1 (the helmet) is left empty.
Kit startingKit(const ImpBuf& b)
{
    // Index 0 stays unused so that the index is the slot number.
    Kit kit{};
    kit[2] = {161, 1};  // flak jacket
    kit[15] = {214, 1}; // canteen
    if (signedByte(b, ImpMarksmanship) >= 80) {
        kit[6] = {9, 1};   // MP5K
        kit[12] = {72, 2}; // its 30-round magazines
    } else {
        kit[6] = {4, 1};   // Beretta 93R
        kit[12] = {71, 3}; // its 15-round magazines
    }
    // Slots 12 and 15 are already taken, so small items go to 13, 14, 16 and on. A small item that
    // finds those pockets full moves on to 8..11; an item with no free pocket left is dropped
    // without notice.
    const auto place = [&kit](int item, int count) {
        const bool small = pocketLimit(gameItem(item), Pocket::Small) > 0;
        for (int slot = small ? 12 : 8; slot <= (small ? 19 : 11); ++slot) {
            if (kit[static_cast<std::size_t>(slot)].item == 0) {
                kit[static_cast<std::size_t>(slot)] = {item, count};
                return;
            }
        }
        for (int slot = 8; slot <= 11; ++slot) {
            if (kit[static_cast<std::size_t>(slot)].item == 0) {
                kit[static_cast<std::size_t>(slot)] = {item, count};
                return;
            }
        }
    };
    // The order of the calls below decides which pocket each item lands in. Moving one would shift
    // the later items, and slotMatchesKit compares slot by slot.
    const int medical = signedByte(b, ImpMedical);
    const int mechanical = signedByte(b, ImpMechanical);
    // One or the other: medical 60 brings the medical kit alone, 30..59 the first aid kit, and
    // less brings neither.
    if (medical >= 60)
        place(202, 1); // medical kit
    else if (medical >= 30)
        place(201, 1); // first aid kit
    if (mechanical >= 50)
        place(203, 1); // toolkit
    if (signedByte(b, ImpExplosives) >= 50) {
        place(137, 1); // TNT
        place(223, 1); // detonator
    }
    // Holding the skill is not enough here: with mechanical at zero the item is left out, and the
    // same goes for the metal detector.
    if (holdsSkill(b, Lockpicking) && !skillAtZero(b, ImpMechanical))
        place(204, 1); // locksmith kit
    if (holdsSkill(b, HandToHand))
        place(49, 1); // brass knuckles
    if (holdsSkill(b, Electronics) && !skillAtZero(b, ImpMechanical))
        place(215, 1); // metal detector
    if (holdsSkill(b, NightOps))
        place(146, 2); // break lights
    if (holdsSkill(b, Throwing))
        place(38, 1); // throwing knife
    if (holdsSkill(b, Stealthy))
        place(207, 1); // silencer
    if (holdsSkill(b, Knifing))
        place(37, 1); // combat knife
    if (holdsSkill(b, Camouflaged))
        place(205, 1); // camouflage kit
    return kit;
}

// An empty slot is judged by its item number alone, whatever its count and status say. A filled
// one must match in item and count and have status 100.
bool slotHolds(const ImpBuf& b, int slot, KitSlot expected)
{
    if (expected.item == 0)
        return b.slotItem(slot) == 0;
    return b.slotItem(slot) == expected.item && b.slotCount(slot) == expected.count &&
           b.byte(statusOffset(slot)) == 100;
}

bool slotMatchesKit(const ImpBuf& b, const Kit& kit, int slot)
{
    // Both outcomes of the chance pass: an empty slot, or one helmet at status 100. A worn helmet
    // does not.
    if (slot == 1) // creation gives a helmet by chance
        return slotHolds(b, 1, {}) || slotHolds(b, 1, {Helmet, 1});
    return slotHolds(b, slot, kit[static_cast<std::size_t>(slot)]);
}

void putText(ImpBuf& b, int offset, int limit, const char* text)
{
    b.PutChars(QByteArray(text), limit - 1, offset, 1);
}

// Runs the rules over one image and gathers the remarks. It keeps a reference, so the image must
// outlive it, and run adds to the list without clearing it, so an object serves for one run.
class CreationReview {
public:
    explicit CreationReview(const ImpBuf& image) : b(image) {}

    QList<CreationDeparture> run()
    {
        header();
        names();
        looks();
        attributes();
        traits();
        skills();
        const int spent = creationPoints(b);
        // The points belong to no single byte; offset -1 sorts this remark to the front.
        if (spent > CreationPool)
            add(-1, u8("очки: %1 из %2").arg(spent).arg(CreationPool));
        if (b.byte(ImpMercStatus) != 0 && b.byte(ImpMercStatus) != 0xFC)
            add(ImpMercStatus, u8("%1 %2: при создании 252 или 0")
                                   .arg(caption(ImpMercStatus))
                                   .arg(b.byte(ImpMercStatus)));
        kit();
        // The checks run by topic, so the remarks need sorting by offset. A stable sort keeps
        // remarks on one byte in the order they were found, such as a rule of the second skill
        // alone before a rule of the pair.
        std::stable_sort(out.begin(), out.end(),
                         [](const CreationDeparture& x, const CreationDeparture& y) {
                             return x.offset < y.offset;
                         });
        return out;
    }

private:
    const ImpBuf& b;
    QList<CreationDeparture> out;

    void add(int offset, const QString& text) { out.append({offset, text}); }

    // Means something only once sexKnown holds: a sex byte of 2 would count as a woman here.
    bool male() const { return b.byte(ImpSex) == 0; }
    bool sexKnown() const { return b.byte(ImpSex) <= 1; }

    void header()
    {
        if (b.byte(ImpSex) > 1)
            add(ImpSex,
                u8("Пол = %1: при создании 0 (мужчина) или 1 (женщина)").arg(b.byte(ImpSex)));
        // The ranges below depend on the sex, so an unknown one ends the check after its own
        // remark.
        if (!sexKnown())
            return;
        // A man gets voice codes 51..53 and portraits 0..7, a woman 54..56 and 8..15.
        codeRange(ImpVoice, male() ? 51 : 54, 2);
        codeRange(ImpPortrait, male() ? 0 : 8, 7);
    }

    // A code the creation gives this sex from `first` to `first + span`.
    void codeRange(int offset, int first, int span)
    {
        const int code = b.byte(offset);
        if (code < first || code > first + span)
            add(offset, u8("%1: код %2, при создании у %3 от %4 до %5")
                            .arg(caption(offset))
                            .arg(code)
                            .arg(male() ? u8("мужчины") : u8("женщины"))
                            .arg(first)
                            .arg(first + span));
    }

    void name(int offset, int units, int longest)
    {
        // Gives at most one remark per name, testing for empty first, then a leading space, then
        // the length.
        const int length = nameLength(b, offset, units);
        if (length == 0)
            add(offset, u8("%1: при создании не пустое").arg(caption(offset)));
        else if (nameStartsWithSpace(b, offset))
            add(offset, u8("%1: при создании не начинается с пробела").arg(caption(offset)));
        else if (length > longest)
            add(offset, u8("%1: %2 знаков, при создании не больше %3")
                            .arg(caption(offset))
                            .arg(length)
                            .arg(longest));
    }

    void names()
    {
        name(ImpFullName, 30, 29);
        // The short name stops at 8 characters, so one of 9 is reported.
        name(ImpShortName, 10, 8);
    }

    void looks()
    {
        const int portrait = b.byte(ImpPortrait);
        // Keeps the index inside the table of 16. The build check below is skipped too, since its
        // rule rests on the portrait.
        if (portrait > 15)
            return;
        const Looks& want = PortraitLooks[portrait];
        const auto palette = [&](int offset, int limit, const char* expected) {
            const QByteArray have = b.chars(offset, limit, 1);
            if (have != QByteArray(expected))
                add(offset, u8("%1 %2: при создании у этого портрета %3")
                                .arg(caption(offset), cp1251::toUnicode(have),
                                     cp1251::toUnicode(QByteArray(expected))));
        };
        palette(ImpSkin, SkinLimit, want.skin);
        palette(ImpHead, HeadLimit, want.hair);
        // An unknown sex has no expected build, so nothing is compared.
        if (sexKnown() && b.byte(ImpBodyType) != creationBody(b))
            add(ImpBodyType, u8("%1 = %2: при создании %3 — %4")
                                 .arg(caption(ImpBodyType), bodyWord(b.byte(ImpBodyType)),
                                      bodyWord(creationBody(b)), bodyReason(b)));
    }

    void attributes()
    {
        for (const int at : Attributes) {
            const int value = signedByte(b, at);
            if (value < 35)
                add(at, u8("%1 %2: при создании не меньше 35").arg(caption(at)).arg(value));
            else if (value > 85)
                add(at, u8("%1 %2: при создании не больше 85").arg(caption(at)).arg(value));
        }
        // Zero is allowed for these four, but 1..34 is not, and a byte read as negative falls
        // under the same remark.
        for (const int at : Skills) {
            const int value = signedByte(b, at);
            if (value > 85)
                add(at, u8("%1 %2: при создании не больше 85").arg(caption(at)).arg(value));
            else if (value != 0 && value < 35)
                add(at, u8("%1 %2: при создании 0 или от 35 до 85").arg(caption(at)).arg(value));
        }
        const int health = signedByte(b, ImpHealth);
        if (signedByte(b, ImpHealthCopy) != health)
            add(ImpHealthCopy, u8("Текущее здоровье %1: при создании равно здоровью, %2")
                                   .arg(signedByte(b, ImpHealthCopy))
                                   .arg(health));
        if (signedByte(b, ImpExpLevel) != 1)
            add(ImpExpLevel, u8("%1 %2: при создании 1")
                                 .arg(caption(ImpExpLevel))
                                 .arg(signedByte(b, ImpExpLevel)));
    }

    void traits()
    {
        // The only disability codes accepted are 0 and 7.
        const int disability = b.byte(ImpDisability);
        if (disability != 0 && disability != 7)
            add(ImpDisability, noSuchAnswer(ImpDisability, disability));
        if (b.byte(ImpAttitude) > 8)
            add(ImpAttitude, noSuchAnswer(ImpAttitude, b.byte(ImpAttitude)));
    }

    static QString noSuchAnswer(int offset, int value)
    {
        return u8("%1 = %2: анкета такого не даёт").arg(caption(offset)).arg(value);
    }

    void skills()
    {
        const int one = signedByte(b, ImpSkill1);
        const int two = signedByte(b, ImpSkill2);
        // Both calls are made before either result is tested, so that a wrong first skill does not
        // hide the remarks on the second.
        const bool firstGiven = skill(ImpSkill1, one);
        const bool secondGiven = skill(ImpSkill2, two);
        if (!firstGiven || !secondGiven)
            return;
        // Rules of the pair. A single skill stands in both bytes, except Electronics and
        // Ambidextrous, which stand once with 0 after them. So the same ordinary skill twice
        // passes, while an ordinary skill followed by 0, Electronics twice, or 0 followed by a
        // skill is reported. Two zeros pass.
        if (one == NoSkill && two != NoSkill)
            add(ImpSkill1,
                u8("Навык 1 = 0 при навыке 2 = %1: анкета даёт сначала первый навык").arg(two));
        else if (one == two && (one == Electronics || one == Ambidextrous))
            add(ImpSkill2, u8("Навык 2 = %1: анкета не даёт этот навык дважды").arg(two));
        else if (one != NoSkill && two == NoSkill && one != Electronics && one != Ambidextrous)
            add(ImpSkill2, u8("Навык 2 = 0 при навыке 1 = %1: анкета ставит одиночный навык в "
                              "оба байта")
                               .arg(one));
    }

    // The rules of one skill byte alone; false when the quiz never gives it.
    bool skill(int offset, int value)
    {
        if (!quizGives(value)) {
            add(offset, noSuchAnswer(offset, value));
            return false;
        }
        const QString head = u8("%1 = %2: ").arg(caption(offset)).arg(value);
        // These depend on other fields of the same image, so editing mechanical, marksmanship,
        // wisdom, dexterity, sex or build can bring up or clear a remark on a skill.
        if (value == Electronics && skillAtZero(b, ImpMechanical))
            add(offset, head + u8("при создании только с механикой выше 0"));
        else if (value == AutoWeapons && skillAtZero(b, ImpMarksmanship))
            add(offset, head + u8("при создании только с меткостью выше 0"));
        else if (value == Lockpicking && lockpickingScore(b) < 25)
            add(offset, head + u8("при создании нужно (механика × мозги / 100) × ловкость / "
                                  "100 не меньше 25, здесь %1")
                                   .arg(lockpickingScore(b)));
        else if (value == MartialArts && (b.byte(ImpSex) != 0 || b.byte(ImpBodyType) != 0))
            add(offset, head + u8("при создании только у мужчины обычного сложения"));
        // True even after a remark above: the quiz can give this value, so the pair rules still
        // apply.
        return true;
    }

    void kit()
    {
        const Kit want = startingKit(b);
        // One remark per slot, placed at its item number, whether item, count or status is what
        // differs.
        for (int slot = 1; slot <= SlotCount; ++slot)
            if (!slotMatchesKit(b, want, slot))
                add(itemOffset(slot), u8("Слот %1: набор при создании другой").arg(slot));
    }
};

} // namespace

// Points are counted from 55, so 85 costs 30 and 35 gives back 20. A skill at 0 gives back a flat
// 35, not 55: six attributes at 55 with four skills at 0 come to -140.
int creationPoints(const ImpBuf& image)
{
    int spent = 0;
    for (const int at : Attributes)
        spent += signedByte(image, at) - 55;
    for (const int at : Skills) {
        const int value = signedByte(image, at);
        spent += value == 0 ? -35 : value - 55;
    }
    return spent;
}

QString creationPointsProblem(const ImpBuf& image)
{
    // The total is tested before the single values, and the first problem found is the one
    // returned; an empty string means none. The upper limit of 85 is not tested here but in
    // CreationReview.
    const int spent = creationPoints(image);
    if (spent > CreationPool)
        return u8("больше %1: столько очков создание в игре не даёт").arg(CreationPool);
    if (spent < CreationFloor)
        return u8("меньше %1: ниже этого создание в игре не опускается").arg(CreationFloor);
    for (const int at : Attributes)
        if (signedByte(image, at) < 35)
            return u8("%1 %2: при создании не меньше 35")
                .arg(caption(at))
                .arg(signedByte(image, at));
    for (const int at : Skills) {
        const int value = signedByte(image, at);
        if (value < 0 || (value > 0 && value < 35))
            return u8("%1 %2: при создании 0 или от 35").arg(caption(at)).arg(value);
    }
    return {};
}

QList<CreationDeparture> creationDepartures(const ImpBuf& image)
{
    // The review lives only for this call, so its reference to the image stays valid.
    return CreationReview(image).run();
}

bool hasCreationLooks(const ImpBuf& image)
{
    const int portrait = image.byte(ImpPortrait);
    // Answers true because setCreationLooks leaves such an image alone; a false here could not be
    // put right by it.
    if (portrait > 15)
        return true; // no portrait of the creation's to follow
    return image.chars(ImpSkin, SkinLimit, 1) == PortraitLooks[portrait].skin &&
           image.chars(ImpHead, HeadLimit, 1) == PortraitLooks[portrait].hair;
}

void setCreationLooks(ImpBuf& image)
{
    const int portrait = image.byte(ImpPortrait);
    if (portrait > 15)
        return;
    putText(image, ImpSkin, SkinLimit, PortraitLooks[portrait].skin);
    putText(image, ImpHead, HeadLimit, PortraitLooks[portrait].hair);
}

bool hasCreationBody(const ImpBuf& image)
{
    // An unknown sex passes, in step with setCreationBody, which changes nothing then.
    return image.byte(ImpSex) > 1 || image.byte(ImpBodyType) == creationBody(image);
}

void setCreationBody(ImpBuf& image)
{
    if (image.byte(ImpSex) <= 1)
        image.setByte(ImpBodyType, creationBody(image));
}

bool hasStartingKit(const ImpBuf& image)
{
    // Uses the same slot test as the review, so this is true exactly when the review has no remark
    // on the kit.
    const Kit want = startingKit(image);
    for (int slot = 1; slot <= SlotCount; ++slot)
        if (!slotMatchesKit(image, want, slot))
            return false;
    return true;
}

void setStartingKit(ImpBuf& image)
{
    // Replaces all the slots, whatever they held. A helmet in slot 1 is kept but set to count 1
    // and status 100; another item there is removed. The result passes hasStartingKit.
    Kit kit = startingKit(image);
    if (image.slotItem(1) == Helmet)
        kit[1] = {Helmet, 1};
    for (int slot = 1; slot <= SlotCount; ++slot) {
        const KitSlot& s = kit[static_cast<std::size_t>(slot)];
        image.PutWord(itemOffset(slot), s.item);
        image.setByte(countOffset(slot), s.count);
        image.setByte(statusOffset(slot), s.item == 0 ? 0 : 100);
    }
}

void setCreationPart(CreationPart part, ImpBuf& image)
{
    switch (part) {
    case CreationPart::Looks:
        setCreationLooks(image);
        return;
    case CreationPart::Body:
        setCreationBody(image);
        return;
    case CreationPart::Kit:
        setStartingKit(image);
        return;
    }
}

QString creationFixLabel(CreationPart part)
{
    // In the order of the parts.
    static const char* const Labels[] = {"Как в игре: кожа и волосы", "Как в игре: сложение",
                                         "Как в игре: начальный набор"};
    // The value of the part is the index, so the parts must run from 0 without gaps, and a new one
    // needs its label in the same place.
    return u8(Labels[static_cast<int>(part)]);
}

} // namespace imp
