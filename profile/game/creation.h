#pragma once
// Could the game's own character creation have made this profile? Its screens
// give ranges, a pool of 40 points, a quiz that picks the skills, disability
// and attitude, looks that follow the portrait and a starting kit that follows
// the attributes and skills. A departure from them is information for a
// player who wants a fair character, not a fault: the game plays such a
// profile all the same.
#include "impbuf.h"

#include <QList>
#include <QString>

namespace imp {

struct CreationDeparture {
    int offset;   // the field's first byte; a slot's item word for the kit
    QString text; // "Сила 90: при создании не больше 85"
};

// The creation's points a profile spends: the ten attributes less 55 each, a
// skill at 0 counting as 35 points given back. The creation allows up to 40.
int creationPoints(const ImpBuf& image);
constexpr int CreationPool = 40;
// The fewest points the creation can spend: six attributes at 35, the four
// skills at 0.
constexpr int CreationFloor = -260;

// Why the points are not a sum the creation could come to: more than the pool,
// fewer than the floor, or an attribute below the creation's least ("Сила 20:
// при создании не меньше 35"); empty when they are.
QString creationPointsProblem(const ImpBuf& image);

// Every departure, in the order of the file's fields, the points among them.
QList<CreationDeparture> creationDepartures(const ImpBuf& image);

// "Как в игре": each puts one part of the profile as the creation would make
// it from the rest.
// Skin and hair as the creation gives them for the portrait code (0..15).
void setCreationLooks(ImpBuf& image);
// Body type from the sex byte, the portrait code and strength.
void setCreationBody(ImpBuf& image);
// The nineteen slots as the starting kit for the attributes and skills. A
// helmet in slot 1 is kept, an empty slot 1 stays empty: creation gives either.
void setStartingKit(ImpBuf& image);

// The three parts the fixes make, each as one step of the editor's history.
enum class CreationPart { Looks, Body, Kit };
// Puts `part` of `image` as creation would make it from the rest.
void setCreationPart(CreationPart part, ImpBuf& image);
// The step's name of a fix: "Как в игре: сложение".
QString creationFixLabel(CreationPart part);

// The checks the fixes start from: does the profile already hold what they
// would write?
bool hasCreationLooks(const ImpBuf& image);
bool hasCreationBody(const ImpBuf& image);
bool hasStartingKit(const ImpBuf& image);

} // namespace imp
