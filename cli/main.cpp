// vandrel-profile: the editor's profile commands without a window.
#include "nativepath.h"
#include "profiletool.h"
#include "programfolder.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Taken as the bytes they are: a file name need not be UTF-8.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << imp::decodePath(QByteArray(argv[i]));
    // The program's files: beside the executable, where an install puts them
    // relative to bin/, or in the source tree of a build.
    const QString dataDir = imp::findProgramFolder(
        imp::programFolderCandidates(QString(), QCoreApplication::applicationDirPath()));
    const int status = cli::runTool(args, dataDir, out, err);
    out.flush();
    err.flush();
    return status;
}
