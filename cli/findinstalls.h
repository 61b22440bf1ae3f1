#pragma once
// vandrel-profile find: the game's installs found on this machine.
#include <QTextStream>

namespace cli {

// One line an install: folder, kind, profile path or "нет", tab-separated;
// then one line a save game, newest first: "сохранение", file, description,
// day, the IMP names;
// what the search skipped goes to `err`. 0 when anything was found, 1 when
// nothing.
int findInstalls(QTextStream& out, QTextStream& err);

} // namespace cli
