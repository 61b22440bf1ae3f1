// vandrel-profile: the editor's profile commands without a window.
#include "nativepath.h"
#include "profiletool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// The folder holding the program's `files`: beside the executable (the
// editor's own folder), or where an install puts them relative to bin/.
QString findDataDir()
{
    const QDir exe(QCoreApplication::applicationDirPath());
    for (const char* relative : {".", "../share/vandrel", "../lib/vandrel"}) {
        const QString dir = QDir::cleanPath(exe.filePath(QString::fromLatin1(relative)));
        if (QFileInfo(dir + QStringLiteral("/files")).isDir())
            return dir;
    }
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Taken as the bytes they are: a file name need not be UTF-8.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << imp::decodePath(QByteArray(argv[i]));
    const int status = cli::runTool(args, findDataDir(), out, err);
    out.flush();
    err.flush();
    return status;
}
