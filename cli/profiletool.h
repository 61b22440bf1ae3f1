#pragma once
// The commands of vandrel-profile, apart from the process: arguments in,
// output and messages to two streams, the exit status back.
#include <QStringList>
#include <QTextStream>

namespace cli {

// Exit statuses: 0 done (no warning, no difference); 1 check found a warning
// or diff found a difference; 2 a file that cannot be read or written, a text
// with wrong lines, or a wrong command line.
enum Status { Done = 0, Found = 1, Trouble = 2 };

// `dataDir` holds the program's `files` folder (template, fallback item
// catalog), or is empty when none was found.
int runTool(const QStringList& args, const QString& dataDir, QTextStream& out, QTextStream& err);

QString usage();

} // namespace cli
