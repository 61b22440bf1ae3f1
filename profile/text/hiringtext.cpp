/*
 * Turns the outcome of a hiring into lines of Russian text, keeping no state of its own.
 * hiringLines puts them in order: the places through hiredPlaceText, the losses through
 * hireLossText, and the letter's line last. Places, attachments and losses share itemText, so an
 * item's number and quoted name look the same in each line that has one.
 */
#include "hiringtext.h"

#include "gameitems.h"
#include "hirefindings.h"
#include "profiletextfields.h"
#include "slotnames.h"
#include "utf8.h"

namespace imp {

namespace {

QString itemText(int item, const QStringList& names)
{
    QString text = QString::number(item);
    // Item 0, a number past the list and an empty name give the number alone, so an empty list
    // works too.
    if (item > 0 && item < names.size() && !names[item].isEmpty())
        text += QLatin1Char(' ') + quoteName(names[item]);
    return text;
}

} // namespace

QString hiredPlaceText(const HiredPlace& place, const QStringList& names)
{
    // A number at or above GameItemCount borrows the row of item 0 for the tests below, while the
    // text still prints its own number.
    const GameItem& row = gameItem(place.item < GameItemCount ? place.item : 0);
    // A magazine keeps its shots where other items keep their status.
    const int status = row.cls == ItemClass::Ammo ? 100 : place.status & 0xFF;
    QString text = itemText(place.item, names) + u8(" × %1, %2%").arg(place.count).arg(status);
    for (const HiredAttachment& a : place.attached)
        if (a.item != 0)
            text += u8(" + ") + itemText(a.item, names);
    if (place.item == MoneyItem)
        text += u8(" (%1 $)").arg(place.money);
    else if (row.cls == ItemClass::Gun && row.shots > 0 && place.shots == 0)
        text += u8(" (без патронов)");
    else if (row.cls == ItemClass::Ammo)
        text += u8(" (%1 патронов)").arg(place.shots);
    return text;
}

QString hireLossText(const HireLoss& loss, const QStringList& names)
{
    return u8("%1 × %2 из слота %3 — %4")
        .arg(itemText(loss.item, names))
        .arg(loss.count)
        .arg(loss.slot)
        .arg(hireLossReason(loss));
}

QString hireLetterText(const Hiring& hiring)
{
    return hiring.letterPlace > 0
               ? u8("Письмо первому нанятому в новой игре: слот %1").arg(hiring.letterPlace)
               : u8("Потеряно: письмо первому нанятому в новой игре — места для него не "
                    "останется");
}

QStringList hiringLines(const Hiring& hiring, const QStringList& names)
{
    QStringList lines;
    // Places count from 1 and the array from 0.
    for (int place = 1; place <= 19; ++place)
        lines << slotKeyWithPlace(place) + u8(" = ") +
                     hiredPlaceText(hiring.places[place - 1], names);
    for (const HireLoss& loss : hiring.lost)
        lines << u8("Потеряно: ") + hireLossText(loss, names);
    lines << hireLetterText(hiring);
    return lines;
}

} // namespace imp
