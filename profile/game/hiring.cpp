/*
 * Replays the placing of a hired character's items on a byte image of the inventory, so that
 * writes running into neighbouring fields or objects have their effect. Simulation::run takes the
 * slots in order, builds each one's object in a scratch buffer, attaches it or passes it to
 * autoPlace, and records what remains in the buffer as lost. Each placing step shrinks the source
 * object, and the next step works on the rest. Side arrays remember which slots fed each place.
 * The places are read out after the last slot, and the letter is tried after that.
 */
#include "hiring.h"

#include "gameitems.h"

#include <algorithm>
#include <cstring>

namespace imp {

namespace {

// Inventory positions, 0-based: place N of HiredPlace is position N - 1.
constexpr int HelmetPos = 0, VestPos = 1, LegsPos = 2, Head1Pos = 3, Head2Pos = 4, HandPos = 5,
              Hand2Pos = 6, Big1Pos = 7, Big4Pos = 10, Small1Pos = 11, Small8Pos = 18,
              Positions = 19;
constexpr int NoPos = -1;

constexpr int ObjSize = 36;
// Room behind the objects for what a stack writes past its status bytes.
constexpr int Slack = 256;
constexpr int MaxObjects = 8;
constexpr int MaxAttachments = 4;
constexpr quint32 MaxMoney = 20000;

constexpr int LetterItem = 227, RocketLauncher = 51, TankCannon = 60, Detonator = 223,
              RemoteDetonator = 224;
constexpr int AmmoMonster = 7;

// An object's item bytes can hold a number beyond the table once another stack has run over them;
// such a number reads as row 0.
const GameItem& row(int item) { return gameItem(item < GameItemCount ? item : 0); }
bool twoHanded(int item) { return row(item).twoHanded; }

// A pointer to one 36-byte object: its item (bytes 0-1), count (2), status
// bytes (4..11; for a gun 5 = ammunition type, 6 = shots, 8-9 = magazine,
// 10 = ammunition status; for money 8-11 = the amount; for a key 10 = its
// number), attachments (16-23) and their status (24-27), flags (28).
struct Obj {
    std::uint8_t* p;
    int room; // bytes that may be written from p on

    // Reads beyond the room give 0 and writes there are dropped, so a runaway stack can reach
    // later objects but never leaves the array.
    int u8(int k) const { return k < room ? p[k] : 0; }
    void set8(int k, int v)
    {
        if (k < room)
            p[k] = std::uint8_t(v);
    }
    int u16(int k) const { return u8(k) | (u8(k + 1) << 8); }
    void set16(int k, int v)
    {
        set8(k, v & 0xFF);
        set8(k + 1, (v >> 8) & 0xFF);
    }
    quint32 u32(int k) const { return quint32(u16(k)) | (quint32(u16(k + 2)) << 16); }
    void set32(int k, quint32 v)
    {
        set16(k, int(v & 0xFFFF));
        set16(k + 2, int(v >> 16));
    }

    int item() const { return u16(0); }
    void setItem(int v) { set16(0, v); }
    int n() const { return u8(2); }
    void setN(int v) { set8(2, v); }
    int st(int i) const { return std::int8_t(u8(4 + i)); }
    // The index is not held to the 8 status bytes: index 8 is byte 12, and index 32 is the item
    // number of the next object. This is how a stack that outgrows its status bytes does its
    // damage here.
    void setSt(int i, int v) { set8(4 + i, v); }
    quint32 money() const { return u32(8); }
    void setMoney(quint32 v) { set32(8, v); }
    int keyId() const { return u8(10); }
    int att(int k) const { return u16(16 + 2 * k); }
    void setAtt(int k, int v) { set16(16 + 2 * k, v); }
    int attSt(int k) const { return std::int8_t(u8(24 + k)); }
    void setAttSt(int k, int v) { set8(24 + k, v); }

    void clear() { std::memset(p, 0, ObjSize); }
    void copyFrom(const Obj& o) { std::memmove(p, o.p, ObjSize); }
};

void swapObjs(Obj a, Obj b)
{
    std::uint8_t t[ObjSize];
    std::memcpy(t, a.p, ObjSize);
    a.copyFrom(b);
    std::memcpy(b.p, t, ObjSize);
}

// Takes one piece out by moving the later status bytes down and zeroing the last. In a gun these
// bytes are also its ammunition fields, which shift with them. The count must not be 0; removeObjs
// ensures that by clearing the object itself when k reaches the count.
void removeObjFrom(Obj o, int index)
{
    if (o.n() < index)
        return;
    if (o.n() == 1) {
        o.clear();
        return;
    }
    for (int l = index + 1; l < o.n(); ++l)
        o.setSt(l - 1, o.st(l));
    o.setSt(o.n() - 1, 0);
    o.setN(o.n() - 1);
}

void removeObjs(Obj o, int k)
{
    // Without this return a stack of count 0 would pass the next test as 0 >= 0 and lose its item
    // number.
    if (k == 0)
        return;
    if (k >= o.n()) {
        o.clear();
        return;
    }
    for (int i = 0; i < k; ++i)
        removeObjFrom(o, 0);
}

// The moved status bytes go behind the target's own, with its count as the write index, so the
// count may rise only afterwards. With 6 pieces there and k = 3 the indices are 6, 7 and 8, the
// last one already past the status bytes.
void stackObjs(Obj src, Obj target, int k)
{
    for (int l = 0; l < k; ++l)
        target.setSt(l + target.n(), src.st(l));
    for (int l = k; l < src.n(); ++l)
        src.setSt(l - k, src.st(l));
    target.setN(target.n() + k);
    removeObjs(src, k);
}

// A new gun: loaded with its own magazine, the status byte signed.
void createGun(int item, int status, Obj o)
{
    const GameItem& r = row(item);
    o.setItem(item);
    o.setN(1);
    o.setSt(0, status);
    o.set8(31, 200); // no imprint
    // These guns get shots and an ammunition type but neither a magazine nor an ammunition status.
    if (r.ammoType == AmmoMonster) {
        o.set8(6, r.shots);
        o.set8(5, AmmoMonster);
    } else if (item == RocketLauncher || item == TankCannon) {
        o.set8(6, item == RocketLauncher ? 1 : 0);
        o.set8(10, 100);
        o.set8(5, 0);
    } else {
        o.set16(8, r.magazine);
        o.set8(5, r.ammoType);
        o.set8(10, 100);
        o.set8(6, r.shots);
    }
}

bool createItem(int item, int status, Obj o)
{
    // Clearing comes first, so a number outside the table leaves an empty object along with the
    // false result.
    o.clear();
    if (item >= GameItemCount)
        return false;
    const GameItem& r = row(item);
    if (r.cls == ItemClass::Gun) {
        createGun(item, status, o);
    } else if (r.cls == ItemClass::Ammo) {
        o.setItem(item);
        o.setN(1);
        o.set8(4, r.shots); // a magazine is always full, whatever its status
    } else {
        o.setItem(item);
        o.setN(1);
        if (item == MoneyItem) {
            o.setSt(0, 100);
            o.setMoney(quint32(status * 50)); // a negative amount wraps
        } else {
            o.setSt(0, status);
        }
    }
    if (r.undroppable)
        o.set8(28, o.u8(28) | 1);
    return true;
}

// The count is cut to 8; every copy takes the first one's status bytes.
bool createItems(int item, int status, int count, Obj o)
{
    count = std::min(count, MaxObjects);
    if (!createItem(item, status, o))
        return false;
    // In a gun the second copy overwrites byte 5 and the third byte 6, so from count 3 on the
    // shots become the status value. In money the fifth copy reaches byte 8: 5000 is 0x1388, and
    // the status 100 (0x64) turns it into 0x1364, which is 4964.
    for (int l = 1; l < count; ++l)
        o.setSt(l, o.st(0));
    // A count of 0 is kept: the object then has an item number but no pieces, and it still
    // occupies the place it is put into.
    o.setN(count);
    return true;
}

int slotLimit(int item, int pos)
{
    return pocketLimit(row(item), pos >= Small1Pos ? Pocket::Small
                                  : pos >= Big1Pos ? Pocket::Big
                                                   : Pocket::Body);
}

quint32 moneyLimit(int pos) { return pos >= Small1Pos ? MaxMoney / 2 : MaxMoney; }

bool isMoneyClass(int item) { return row(item).cls == ItemClass::Money; }

class Simulation {
public:
    Simulation() { m_mem.fill(0); }

    // The room runs to the end of the whole array, not of this object, so what a stack writes too
    // far lands in the places after it and finally in the slack.
    Obj inv(int pos)
    {
        return Obj{m_mem.data() + pos * ObjSize, int(m_mem.size()) - pos * ObjSize};
    }

    void run(const std::array<HireTriple, 19>& slots, Hiring& out);

private:
    int findObjWithin(int item, int lo, int hi)
    {
        for (int b = lo; b <= hi; ++b)
            if (inv(b).item() == item)
                return b;
        return NoPos;
    }

    int findEmptyWithin(int lo, int hi)
    {
        for (int b = lo; b <= hi; ++b)
            if (inv(b).item() == 0) {
                // While the first hand holds a two-handed item the second is not free, even though
                // it is empty; the search goes on behind it.
                if (b == Hand2Pos && twoHanded(inv(HandPos).item()))
                    continue;
                return b;
            }
        return NoPos;
    }

    bool fits(Obj o, int pos, bool doing);
    bool placeObject(int pos, Obj o);
    bool dropIfRoom(int pos, Obj o);
    bool autoPlace(Obj o, int exclude = NoPos);
    bool placedAll(int pos, Obj o);
    bool placeInOwnSlot(Obj o, const GameItem& r);
    bool placeLarge(Obj o);
    bool topUpStacks(Obj o, int exclude);
    bool fillEmpty(Obj o, int lo, int hi);
    bool attachObject(int targetPos, Obj a);
    // Adds the current slot to those already recorded, for stacks fed by several slots. Filling an
    // empty place assigns the bit instead, which drops what was recorded before.
    void note(int pos) { m_from[pos] |= m_currentBit; }

    std::array<std::uint8_t, Positions * ObjSize + Slack> m_mem;
    std::array<std::uint32_t, Positions> m_from{};
    // Slot numbers, not bits: the slot each attachment came from, so that a replaced one is
    // charged to its own slot.
    std::array<std::array<int, MaxAttachments>, Positions> m_attFrom{};
    std::uint32_t m_currentBit = 0;
    int m_currentSlot = 0;
    int m_replacedFrom = 0; // the slot of the attachment a replace brought back out
    // Set by run before anything is placed, since placeObject reports merged silver and gold
    // through it.
    QList<HireLoss>* m_lost = nullptr;
};

// Says whether the place takes this kind of item, regardless of how many. With `doing` set it may
// also change the inventory: a two-handed item bound for the first hand, when both hands are full,
// sends the second hand's object to a pocket.
bool Simulation::fits(Obj o, int pos, bool doing)
{
    if (pos == Hand2Pos) {
        if (twoHanded(inv(HandPos).item()))
            return false;
    } else if (pos == HandPos) {
        if (twoHanded(o.item()) && inv(HandPos).item() != 0 && inv(Hand2Pos).item() != 0) {
            // An object that fits no pocket number of its own may go only to a big pocket; others
            // may also use the small ones.
            const int to = row(inv(Hand2Pos).item()).perPocket == 0
                               ? findEmptyWithin(Big1Pos, Big4Pos)
                               : findEmptyWithin(Big1Pos, Small8Pos);
            if (to == NoPos)
                return false;
            if (doing) {
                inv(to).copyFrom(inv(Hand2Pos));
                m_from[to] = m_from[Hand2Pos];
                inv(Hand2Pos).clear();
                m_from[Hand2Pos] = 0;
            }
        }
    } else if (pos == VestPos || pos == HelmetPos || pos == LegsPos) {
        const GameItem& r = row(o.item());
        const ArmourClass want = pos == VestPos     ? ArmourClass::Vest
                                 : pos == HelmetPos ? ArmourClass::Helmet
                                                    : ArmourClass::Leggings;
        if (r.cls != ItemClass::Armour || r.armour != want)
            return false;
    } else if (pos == Head1Pos || pos == Head2Pos) {
        if (row(o.item()).cls != ItemClass::Face)
            return false;
    }
    // A limit of 0 bars only the small pockets. The hands and big pockets still take such an item,
    // one to a place.
    return !(slotLimit(o.item(), pos) == 0 && pos >= Small1Pos);
}

// The present occupant must find another place completely before `o` is put here; otherwise the
// call fails.
bool Simulation::dropIfRoom(int pos, Obj o)
{
    if (autoPlace(inv(pos)))
        return placeObject(pos, o);
    return false;
}

// Moves what fits from `o` into the place and leaves the rest in `o`. True therefore does not mean
// that `o` is empty, and after a swap `o` holds the former occupant. That is why placedAll ignores
// the result and looks at the remaining count.
bool Simulation::placeObject(int pos, Obj o)
{
    if (!fits(o, pos, true))
        return false;
    const auto faceFits = [](int item, int other) {
        return row(item).cls == ItemClass::Face && faceItemsFit(item, other);
    };
    if (pos == Head1Pos && !faceFits(o.item(), inv(Head2Pos).item()))
        return false;
    if (pos == Head2Pos && !faceFits(o.item(), inv(Head1Pos).item()))
        return false;
    const int limit = slotLimit(o.item(), pos);
    Obj in = inv(pos);
    if (in.n() == 0) {
        const int drop = std::min(o.n(), std::max(limit, 1));
        const int had = o.n();
        // The whole object is copied, then the status bytes of the pieces staying behind are
        // zeroed. With 3 guns and a limit of 1 this wipes bytes 5 and 6, the ammunition type and
        // the shots; with 2 guns it wipes only byte 5, and the shots survive.
        in.copyFrom(o);
        for (int l = drop; l < had; ++l)
            in.setSt(l, 0);
        in.setN(drop);
        removeObjs(o, drop);
        m_from[pos] = m_currentBit;
        m_attFrom[pos] = {};
        // After this swap `o` is no longer empty, so the calling step goes on to place the object
        // from the second hand.
        if (o.n() == 0 && pos == HandPos && twoHanded(in.item()) && inv(Hand2Pos).item() != 0)
            swapObjs(o, inv(Hand2Pos)); // what the second hand held comes back out
        return true;
    }
    const ItemClass cls = row(o.item()).cls;
    if (o.item() == in.item() && (cls != ItemClass::Key || o.keyId() == in.keyId())) {
        if (cls == ItemClass::Money) {
            const quint32 max = moneyLimit(pos);
            // With 15000 in the place, 8000 to add and a maximum of 20000, the place is filled up
            // and 3000 stays in `o` for the next place.
            if (quint32(in.money() + o.money()) > max) {
                o.setMoney(o.money() - (max - in.money()));
                in.setMoney(max);
            } else {
                in.setMoney(in.money() + o.money());
                if (o.item() != MoneyItem) // silver and gold hold no amount
                    m_lost->append(
                        {m_currentSlot, o.item(), o.n(), HireLossReason::Merged, pos + 1});
                o.clear();
            }
            note(pos);
        } else if (limit == 1 || (limit == 0 && pos >= HandPos && pos <= Big4Pos)) {
            if (o.n() <= 1)
                swapObjs(o, in);
            else
                return dropIfRoom(pos, o);
        } else if (limit == 0) {
            return dropIfRoom(pos, o);
        } else {
            // The free room is taken as an unsigned byte: a limit of 4 with 5 pieces present gives
            // 255, not -1, and all of `o` would move. topUpStacks offers only stacks below their
            // limit.
            const int drop = std::min((limit - in.n()) & 0xFF, o.n());
            stackObjs(o, in, drop);
            note(pos);
        }
        return true;
    }
    if (twoHanded(o.item()) && pos == HandPos) {
        if (inv(Hand2Pos).item() != 0)
            return false;
        swapObjs(o, in);
    } else if (o.n() <= std::max(limit, 1)) {
        // A swap needs all of `o` to fit, because `o` must take the occupant and cannot hold a
        // remainder of its own as well.
        swapObjs(o, in);
    } else {
        return dropIfRoom(pos, o);
    }
    return true;
}

// The game's AutoPlaceObject, in its steps. Each step places what it can of
// `o` and says whether all of it is placed; what no step places is lost.
bool Simulation::autoPlace(Obj o, int exclude)
{
    const GameItem& r = row(o.item());
    const int per = r.perPocket; // read once, before anything moves
    if (placeInOwnSlot(o, r))
        return true;
    if (per == 0)
        return placeLarge(o);
    if ((per > 1 || r.cls == ItemClass::Key || r.cls == ItemClass::Money) &&
        topUpStacks(o, exclude))
        return true;
    // The hands and big pockets are used only for what the small pockets could not take.
    return fillEmpty(o, Small1Pos, Small8Pos) || fillEmpty(o, HandPos, Big4Pos);
}

bool Simulation::placedAll(int pos, Obj o)
{
    placeObject(pos, o);
    return o.n() == 0;
}

// Weapons to a free hand (one hand tried per object), armour to its own
// slot, face items to a head slot beside a face item they go with.
bool Simulation::placeInOwnSlot(Obj o, const GameItem& r)
{
    switch (r.cls) {
    case ItemClass::Gun:
    case ItemClass::Blade:
    case ItemClass::Launcher:
    case ItemClass::Bomb:
    case ItemClass::Grenade:
        if (r.twoHanded)
            return false;
        if (inv(HandPos).item() == 0)
            return placedAll(HandPos, o);
        if (!twoHanded(inv(HandPos).item()) && inv(Hand2Pos).item() == 0)
            return placedAll(Hand2Pos, o);
        return false;
    case ItemClass::Armour: {
        const int pos = r.armour == ArmourClass::Vest       ? VestPos
                        : r.armour == ArmourClass::Leggings ? LegsPos
                        : r.armour == ArmourClass::Helmet   ? HelmetPos
                                                            : NoPos;
        // Plate and Monster armour has no place of its own. It goes on to the later steps, as does
        // armour whose place is taken.
        return pos != NoPos && inv(pos).item() == 0 && placedAll(pos, o);
    }
    case ItemClass::Face:
        if (inv(Head1Pos).item() == 0 && faceItemsFit(o.item(), inv(Head2Pos).item()))
            return placedAll(Head1Pos, o);
        if (inv(Head2Pos).item() == 0 && faceItemsFit(o.item(), inv(Head1Pos).item()))
            return placedAll(Head2Pos, o);
        return false;
    default:
        return false;
    }
}

// A large item: one to each empty hand or big pocket, never to the second
// hand beside a held item.
bool Simulation::placeLarge(Obj o)
{
    // Each round resumes behind the place just tried, so the loop ends. Of 6 large pieces in an
    // empty inventory one goes to the first hand, the second hand is passed over, four go to the
    // big pockets and one is left in `o`.
    for (int b = HandPos;; ++b) {
        b = findEmptyWithin(b, Big4Pos);
        if (b == NoPos)
            return false;
        if (b == Hand2Pos && inv(HandPos).item() != 0)
            continue;
        if (placedAll(b, o))
            return true;
    }
}

// Onto the stacks of the same item already placed, up to each place's limit.
bool Simulation::topUpStacks(Obj o, int exclude)
{
    for (int b = HandPos;; ++b) {
        b = findObjWithin(o.item(), b, Small8Pos);
        if (b == NoPos)
            return false;
        if (b == exclude)
            continue;
        // Money is measured by its amount, not its count: 9500 in a small pocket leaves room for
        // 500 more.
        const bool room = isMoneyClass(o.item()) ? inv(b).money() < moneyLimit(b)
                                                 : inv(b).n() < slotLimit(o.item(), b);
        if (room && placedAll(b, o))
            return true;
    }
}

// Into the empty places from `lo` to `hi`, in order.
bool Simulation::fillEmpty(Obj o, int lo, int hi)
{
    for (int b = lo;; ++b) {
        b = findEmptyWithin(b, hi);
        if (b == NoPos)
            return false;
        if (placedAll(b, o))
            return true;
    }
}

// Onto the item at `targetPos`. Only the eight items that attach themselves
// get here, and none of them is a grenade or merges with its target.
bool Simulation::attachObject(int targetPos, Obj a)
{
    Obj target = inv(targetPos);
    if (!attachesOnto(a.item(), target.item()))
        return false;
    const auto holds = [&target](int item) {
        for (int k = 0; k < MaxAttachments; ++k)
            if (target.att(k) == item)
                return k;
        return NoPos;
    };
    // The two detonators exclude each other. The refusal changes nothing here, and run then counts
    // the whole stack as lost.
    if ((a.item() == Detonator && holds(RemoteDetonator) != NoPos) ||
        (a.item() == RemoteDetonator && holds(Detonator) != NoPos))
        return false;
    // The same attachment is looked for before an empty position, so a second one takes the first
    // one's position even where others are free.
    int k = holds(a.item()); // the same attachment already there: replaced
    if (k == NoPos)
        k = holds(0);
    if (k == NoPos)
        return false;
    const int old = target.att(k);
    const int oldStatus = target.attSt(k);
    // Must be read before the new slot is recorded below, or the loss would be charged to the
    // newcomer.
    m_replacedFrom = m_attFrom[targetPos][k];
    target.setAtt(k, a.item());
    target.setAttSt(k, a.st(0));
    m_attFrom[targetPos][k] = m_currentSlot;
    if (old != 0) {
        // From here `a` is the old attachment with a count of 1, and the newcomer's other pieces
        // are gone; run has kept their number in `had`.
        createItem(old, oldStatus, a); // the replaced one comes back out
    } else {
        removeObjs(a, 1);
        m_replacedFrom = 0;
    }
    return true;
}

void Simulation::run(const std::array<HireTriple, 19>& slots, Hiring& out)
{
    m_lost = &out.lost;
    // The order decides the outcome, since each slot finds only the room and the attachment
    // targets that earlier slots have left.
    for (int pos = 0; pos < Positions; ++pos) {
        const HireTriple& t = slots[pos];
        if (t.item == 0)
            continue;
        m_currentSlot = pos + 1;
        m_currentBit = 1u << pos;
        if (t.item >= GameItemCount) {
            out.lost.append({m_currentSlot, t.item, t.count, HireLossReason::NoSuchItem});
            continue;
        }
        std::array<std::uint8_t, ObjSize + Slack> buffer{};
        Obj o{buffer.data(), int(buffer.size())};
        createItems(t.item, std::int8_t(t.status), t.count, o);
        if (t.count > MaxObjects)
            out.lost.append(
                {m_currentSlot, t.item, t.count - MaxObjects, HireLossReason::AboveEight});
        bool placed = false;
        if (row(o.item()).attachment) {
            for (int target = 0; target < Positions; ++target) {
                // The first place whose item takes the attachment settles it, even by refusing: no
                // further target and no pocket is tried.
                if (inv(target).item() == 0 || !attachesOnto(o.item(), inv(target).item()))
                    continue;
                placed = true;
                const int had = o.n();
                m_replacedFrom = 0;
                if (!attachObject(target, o)) {
                    out.lost.append(
                        {m_currentSlot, o.item(), o.n(), HireLossReason::Refused, target + 1});
                    o.clear();
                } else if (m_replacedFrom != 0) {
                    // With 3 pieces one is attached, the attachment it displaced is charged to the
                    // earlier slot, and the other 2 are lost from this one.
                    out.lost.append(
                        {m_replacedFrom, o.item(), o.n(), HireLossReason::Replaced, m_currentSlot});
                    if (had > 1)
                        out.lost.append({m_currentSlot, o.item(), had - 1,
                                         HireLossReason::OneAttaches, target + 1});
                    // Cleared so that the check for leftovers after the loop does not report the
                    // same object again.
                    o.clear();
                } else if (o.n() > 0) {
                    out.lost.append(
                        {m_currentSlot, o.item(), o.n(), HireLossReason::OneAttaches, target + 1});
                    o.clear();
                }
                break;
            }
        }
        const bool ok = placed || autoPlace(o);
        // What is still in the buffer found no place. An object of count 0 is recorded as well,
        // with a loss of 0, if autoPlace failed.
        if (o.item() != 0 && o.n() > 0)
            out.lost.append({m_currentSlot, o.item(), o.n(), HireLossReason::NoRoom});
        else if (o.item() != 0 && !ok)
            out.lost.append({m_currentSlot, o.item(), 0, HireLossReason::NoRoom});
    }
    // Read out only now, because later slots can top up, attach to or overwrite places filled
    // earlier.
    for (int pos = 0; pos < Positions; ++pos) {
        Obj o = inv(pos);
        HiredPlace& p = out.places[pos];
        p.item = o.item();
        p.count = o.n();
        p.status = o.st(0);
        const ItemClass cls = row(p.item).cls;
        p.shots = cls == ItemClass::Gun ? o.u8(6) : cls == ItemClass::Ammo ? o.u8(4) : 0;
        p.money = p.item == MoneyItem ? o.money() : 0;
        p.fromSlots = m_from[pos];
        for (int k = 0; k < MaxAttachments; ++k)
            if (o.att(k) != 0)
                p.attached[k] = {o.att(k), o.attSt(k), m_attFrom[pos][k]};
        out.overrun |= p.count > MaxObjects;
    }
    // Nonzero bytes in the slack reveal a stack near the end that wrote past the last place.
    out.overrun |= std::any_of(m_mem.begin() + Positions * ObjSize, m_mem.end(),
                               [](std::uint8_t b) { return b != 0; });
    // The letter comes last, placed as any item.
    std::array<std::uint8_t, ObjSize + Slack> buffer{};
    Obj letter{buffer.data(), int(buffer.size())};
    letter.setItem(LetterItem);
    letter.setN(1);
    letter.setSt(0, 100);
    // Slot 0 and an empty bit credit the letter to no slot, and the separate loss list keeps its
    // placing out of the result.
    m_currentSlot = 0;
    m_currentBit = 0;
    QList<HireLoss> ignored;
    m_lost = &ignored;
    // Compared with the places read out before the letter, so an item of the same number from the
    // profile is not mistaken for it.
    if (autoPlace(letter))
        for (int pos = 0; pos < Positions; ++pos)
            if (inv(pos).item() == LetterItem && out.places[pos].item != LetterItem)
                out.letterPlace = pos + 1;
}

} // namespace

Hiring hire(const std::array<HireTriple, 19>& slots)
{
    Hiring out;
    Simulation sim;
    sim.run(slots, out);
    return out;
}

Hiring hire(const ImpBuf& image)
{
    std::array<HireTriple, 19> slots;
    // The status is passed on as the raw byte; run reads it as signed.
    for (int slot = 1; slot <= SlotCount; ++slot)
        slots[slot - 1] = {image.slotItem(slot), image.byte(statusOffset(slot)),
                           image.slotCount(slot)};
    return hire(slots);
}

} // namespace imp
