#pragma once
// The fixed name lists whose positions are the codes a profile stores for its
// skills, disability and attitude. Texts are UTF-8 literals of Windows-1251 text.
#include <QStringList>

namespace imp {

QStringList SkillNames(bool variant);
QStringList DisabilityNames(bool variant);
QStringList AttitudeNames();

} // namespace imp
