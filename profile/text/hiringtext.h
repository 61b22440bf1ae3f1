#pragma once
// The inventory after hiring as text, in the profile text's slot format
// ("Слот 6 (рука) = 9 "MP5K" × 1, 100%"), the attached items after a place
// ("+ 207 "Глушитель""), then a line per lost item ("Потеряно: ...").
#include "hiring.h"

#include <QString>
#include <QStringList>

namespace imp {

// "9 "MP5K" × 1, 100% + 207 "Глушитель"": item, count, status, attached
// items; an empty gun, a magazine's shots and money's amount in brackets.
// `names` are the item catalog's names by number, or empty.
QString hiredPlaceText(const HiredPlace& place, const QStringList& names);

// "207 "Глушитель" × 1 из слота 12 — его место на предмете займёт ...".
QString hireLossText(const HireLoss& loss, const QStringList& names);

// The line of the letter the first hire of a new campaign gets: its place, or
// "Потеряно: ..." where no room is left.
QString hireLetterText(const Hiring& hiring);

// Every line: the 19 places, the letter, the lost items.
QStringList hiringLines(const Hiring& hiring, const QStringList& names);

} // namespace imp
