#include "programfolder.h"

#include <QDir>
#include <QFileInfo>

namespace imp {

QStringList programFolderCandidates(const QString& startDir, const QString& exeDir)
{
    QStringList folders;
    if (!startDir.isEmpty())
        folders << startDir;
    const QDir exe(exeDir);
    for (const char* relative : {".", "../share/vandrel", "../lib/vandrel"})
        folders << QDir::cleanPath(exe.filePath(QString::fromLatin1(relative)));
#if defined(VANDREL_BUILT_FROM) && defined(VANDREL_BUILD_TREE)
    // Only a program still in its build tree: a copy elsewhere is an install
    // of its own, and finds its files beside it or not at all.
    const QString tree = QDir::cleanPath(QStringLiteral(VANDREL_BUILD_TREE));
    const QString exePath = QDir::cleanPath(exe.absolutePath());
    if (exePath == tree || exePath.startsWith(tree + QLatin1Char('/')))
        folders << QStringLiteral(VANDREL_BUILT_FROM);
#endif
    return folders;
}

QString findProgramFolder(const QStringList& candidates)
{
    for (const QString& folder : candidates)
        if (QFileInfo(folder + QStringLiteral("/files")).isDir())
            return folder;
    return {};
}

} // namespace imp
