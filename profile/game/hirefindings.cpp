/*
 * Turns the outcome of a simulated hire into findings, with a fix where another count would help.
 * Each slot goes through judgeSlot, which joins everything wrong with the count into one finding
 * and reports a slot lost whole under its item number instead. Findings about the whole inventory
 * follow the slots. The simulation must come from the same image, because counts and status bytes
 * read from the image are matched against its losses and slot bits.
 */
#include "hirefindings.h"

#include "gameitems.h"
#include "utf8.h"

#include <algorithm>

namespace imp {

namespace {

constexpr int RocketLauncher = 51;

} // namespace

QString hireLossReason(const HireLoss& loss)
{
    switch (loss.why) {
    case HireLossReason::NoRoom:
        return u8("места не останется, руки и карманы займут предметы из слотов раньше");
    case HireLossReason::AboveEight:
        return u8("из слота создаётся не больше 8");
    case HireLossReason::OneAttaches:
        return u8("к предмету в слоте %1 прикрепится только один").arg(loss.other);
    case HireLossReason::Replaced:
        return u8("его место на предмете займёт такой же из слота %1").arg(loss.other);
    case HireLossReason::Refused:
        return u8("на заряде в слоте %1 уже другой детонатор").arg(loss.other);
    case HireLossReason::Merged:
        return u8("он сольётся с таким же в слоте %1 и исчезнет").arg(loss.other);
    case HireLossReason::NoSuchItem:
        return u8("у игры нет предмета с таким номером");
    }
    return {};
}

namespace {

GameFinding slotFinding(GameSeverity severity, GameField field, int slot, int offset, qint64 value,
                        const QString& says)
{
    return GameFinding{severity,
                       field,
                       slot,
                       offset,
                       value,
                       gameFieldCaption(field, slot) + QLatin1Char(' ') + QString::number(value) +
                           u8(" — ") + says,
                       {}};
}

GameFix countFix(int count)
{
    return GameFix{u8("Исправить: количество %1").arg(count), count, {}};
}

// The guns of `slot` that hiring leaves without the shots a new one has.
int emptyGuns(const Hiring& hiring, int slot, int item)
{
    // A gun that holds no shots even when new has none to lose.
    if (gameItem(item).cls != ItemClass::Gun || gameItem(item).shots == 0)
        return 0;
    int empty = 0;
    // Bit slot - 1 of fromSlots marks a slot that fed the place, so slot 3 is tested with 1 << 2.
    for (const HiredPlace& p : hiring.places)
        empty += p.item == item && (p.fromSlots & (1u << (slot - 1))) && p.shots == 0;
    return empty;
}

// Whether the slot's gun at count 2 keeps all of its guns.
bool twoGunsFit(const ImpBuf& image, int slot)
{
    // The hire is simulated again with a count of 2, the highest at which the copies leave a gun's
    // shots alone: the second copy writes byte 5, the third would write byte 6, the shots. Any
    // loss from the slot means that the second gun has no place, and the fix becomes 1.
    ImpBuf two = image;
    two.setByte(countOffset(slot), 2);
    const Hiring h = hire(two);
    return std::none_of(h.lost.begin(), h.lost.end(),
                        [slot](const HireLoss& l) { return l.slot == slot; });
}

void judgeSlot(const ImpBuf& image, const Hiring& hiring, int slot, QList<GameFinding>& out)
{
    const int item = image.slotItem(slot);
    if (item == 0 || item >= GameItemCount)
        return; // an empty slot; a number the game has no item for is the item rule's
    const int count = image.slotCount(slot);
    QStringList countSays;
    int fix = 0; // the smallest count that the sentences below ask for; 0: none
    const auto ask = [&fix](int to) { fix = fix == 0 ? to : std::min(fix, to); };

    if (count == 0) {
        countSays << u8("игра создаст предмет из нуля штук");
        ask(1);
    }
    if (const int empty = emptyGuns(hiring, slot, item); empty > 0) {
        QString says = u8("копии ствола запишут своё состояние поверх его патронов: %1 из этого "
                          "слота придут без патронов")
                           .arg(empty == 1   ? u8("ствол")
                                : empty <= 4 ? u8("все %1 ствола").arg(empty)
                                             : u8("все %1 стволов").arg(empty));
        if (item == RocketLauncher)
            says += u8(", и перезарядить их нельзя");
        if (count >= 6)
            says += u8(", а номер их магазина игра прочтёт вне своей таблицы");
        countSays << says;
        ask(twoGunsFit(image, slot) ? 2 : 1);
    }
    // The amount lies in bytes 8-11 and the status bytes start at byte 4, so the fifth copy is the
    // first to write into it. That is why 4 is the count asked for.
    if (item == MoneyItem && std::min(count, 8) >= 5) {
        // The status byte is signed: 100 means 5000, while 255 reads as -1 and wraps to
        // 4294967246, just as in createItem.
        const auto meant = quint32(std::int8_t(image.byte(statusOffset(slot))) * 50);
        quint32 got = meant;
        for (const HiredPlace& p : hiring.places)
            if (p.item == MoneyItem && (p.fromSlots & (1u << (slot - 1))) && p.money != meant)
                got = p.money;
        countSays << u8("копии запишут своё состояние поверх суммы: в пачке будет %1 $ вместо %2 $")
                         .arg(got)
                         .arg(meant);
        ask(4);
    }

    // What the game loses of this slot.
    int lostCount = 0, cut = 0;
    QStringList why;
    for (const HireLoss& loss : hiring.lost) {
        // A loss of 0 pieces comes from a slot with count 0 that found no place; the sentence
        // about zero pieces covers it.
        if (loss.slot != slot || loss.count == 0)
            continue;
        lostCount += loss.count;
        if (loss.why == HireLossReason::AboveEight)
            cut = loss.count;
        const QString reason = hireLossReason(loss);
        if (!why.contains(reason))
            why << reason;
    }
    // A count of 0 still puts one attachment onto its target, and a later slot can replace it.
    // Such a slot loses 1 and has to count as lost whole.
    const int made = std::max(count, 1);
    if (lostCount > 0 && lostCount < made) {
        countSays << u8("игра молча потеряет %1: %2").arg(lostCount).arg(why.join(u8("; ")));
        // Pieces above 8 are never made, so they are taken out of the loss before it is
        // subtracted. A count of 10 with no room for 3 loses 5, 2 of them by the cut, and the fix
        // is 8 - 3 = 5.
        ask(std::min(count, 8) - (lostCount - cut));
    } else if (lostCount > 0) {
        out.append(
            slotFinding(GameSeverity::Warning, GameField::ItemNumber, slot, itemOffset(slot), item,
                        u8("игра молча потеряет его при найме: %1").arg(why.join(u8("; ")))));
    }

    if (!countSays.isEmpty()) {
        GameFinding f = slotFinding(GameSeverity::Warning, GameField::ItemCount, slot,
                                    countOffset(slot), count, countSays.join(u8("; ")));
        // A count equal to the present one would change nothing, so the finding then goes out
        // without a fix.
        if (fix > 0 && fix != count)
            f.fix = countFix(fix);
        out.append(f);
    }
}

} // namespace

void appendHireFindings(const ImpBuf& image, const Hiring& hiring, QList<GameFinding>& out)
{
    for (int slot = 1; slot <= SlotCount; ++slot)
        judgeSlot(image, hiring, slot, out);

    // A stack topped up past 8 objects writes over the memory behind it.
    if (hiring.overrun) {
        // Blames the highest slot that fed the last place with more than 8 pieces. Slot 19 remains
        // when no place shows such a count and only the bytes behind the inventory were written.
        int slot = SlotCount;
        for (const HiredPlace& p : hiring.places)
            if (p.count > 8)
                for (int s = 1; s <= SlotCount; ++s)
                    if (p.fromSlots & (1u << (s - 1)))
                        slot = s;
        out.append(slotFinding(GameSeverity::Warning, GameField::ItemCount, slot, countOffset(slot),
                               image.slotCount(slot),
                               u8("при найме стопка этого предмета вырастет больше 8: игра "
                                  "запишет лишнее поверх своей памяти")));
    }

    // The letter comes after the last item.
    if (hiring.letterPlace == 0) {
        // The finding is tied to the last filled slot; a profile without items gets none.
        int last = 0;
        for (int slot = 1; slot <= SlotCount; ++slot)
            if (image.slotItem(slot) != 0)
                last = slot;
        if (last > 0)
            out.append(slotFinding(
                GameSeverity::Remark, GameField::ItemNumber, last, itemOffset(last),
                image.slotItem(last),
                u8("после снаряжения не останется места для письма, которое игра кладёт первому "
                   "персонажу, нанятому в новой игре: письмо пропадёт")));
    }
}

} // namespace imp
