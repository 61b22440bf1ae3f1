/*
 * Turns slot numbers into place names and back; the other two functions both call slotPlaceName(),
 * so a name changed there changes in both directions.
 */
#include "slotnames.h"

namespace imp {

QString slotPlaceName(int slot)
{
    static const char* const Fixed[] = {"шлем",     "жилет", "ноги",       "голова 1",
                                        "голова 2", "рука",  "вторая рука"};
    if (slot >= 1 && slot <= 7)
        return QString::fromUtf8(Fixed[slot - 1]);
    // Numbered from 1 within the group: slot 9 gives 9 - 7 = 2.
    if (slot >= 8 && slot <= 11)
        return QString::fromUtf8("большой карман %1").arg(slot - 7);
    if (slot >= 12 && slot <= 19)
        return QString::fromUtf8("малый карман %1").arg(slot - 11);
    return {};
}

QString slotKeyWithPlace(int slot)
{
    return QString::fromUtf8("Слот %1 (%2)").arg(slot).arg(slotPlaceName(slot));
}

int slotOfPlaceName(const QString& name)
{
    const QString wanted = name.trimmed();
    // No slot in 1..19 has an empty place, so a blank name gives 0.
    for (int slot = 1; slot <= 19; ++slot)
        if (slotPlaceName(slot).compare(wanted, Qt::CaseInsensitive) == 0)
            return slot;
    return 0;
}

} // namespace imp
