#pragma once
// vandrel-profile find: the game's installs found on this machine.
#include <QTextStream>

namespace cli {

// One line an install: folder, kind, profile path or "нет", tab-separated;
// what the search skipped goes to `err`. 0 when one was found, 1 when none.
int findInstalls(QTextStream& out, QTextStream& err);

} // namespace cli
