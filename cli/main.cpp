// vandrel-profile: the editor's profile commands without a window.
#include "profiletool.h"
#include "programfolder.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The program's files: beside the executable, where an install puts them
    // relative to bin/, or in the source tree of a build.
    const QString dataDir = inout::findProgramFolder(
        inout::programFolderCandidates(QString(), QCoreApplication::applicationDirPath()));
    const int status = cli::runTool(app.arguments().mid(1), dataDir, out, err);
    out.flush();
    err.flush();
    return status;
}
