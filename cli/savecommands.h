#pragma once
// The commands of vandrel-profile on the character inside a save game:
// `saves`, `export`, `import`, and `show`, `check`, `diff` and `apply` on a
// save (a file whose content is a save's, or any file with `--slot ID`).
#include <QStringList>
#include <QTextStream>
#include <optional>

namespace cli {

// The command's exit status when it is one of these, else nothing.
std::optional<int> runSaveCommand(const QString& command, const QStringList& args,
                                  const QString& dataDir, QTextStream& out, QTextStream& err);

// The usage lines of these commands.
QString saveUsage();

} // namespace cli
