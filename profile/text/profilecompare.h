#pragma once
// Two profiles side by side: the fields whose shown values differ, and how many
// of the bytes no field shows differ.
#include "impbuf.h"
#include "profiletextfields.h"
#include <QList>
#include <QString>

namespace imp {

struct FieldDifference {
    int field;      // index into textFields(); -1 for the bytes no field shows
    QString key;    // the field's key, or "прочие байты"
    QString ours;   // the value as the text shows it, or "N различий"
    QString theirs; // empty for the bytes no field shows
};

// In the order of the fields, the hidden bytes last; empty when both are equal.
QList<FieldDifference> compareProfiles(const ImpBuf& ours, const ImpBuf& theirs,
                                       const ProfileNames& names);

// One line of a comparison as it is printed: "Сила: 50 → 60", or
// "прочие байты: 3 различия".
QString differenceLine(const FieldDifference& difference);

// Takes the other profile's bytes of one difference into `image`: the bytes of
// the field (with the portrait and voice codes for the body type), or all the
// bytes no field shows. Taking every difference makes the two equal.
void takeDifference(const FieldDifference& difference, const ImpBuf& theirs, ImpBuf& image);

// "1 различие", "3 различия", "5 различий".
QString differencesText(int count);

} // namespace imp
