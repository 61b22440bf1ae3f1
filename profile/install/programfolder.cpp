#include "programfolder.h"

#include <QDir>
#include <QFileInfo>

namespace inout {

QStringList programFolderCandidates(const QString& startDir, const QString& exeDir)
{
    QStringList folders;
    if (!startDir.isEmpty())
        folders << startDir;
    const QDir exe(exeDir);
    for (const char* relative : {".", "../share/vandrel", "../lib/vandrel"})
        folders << QDir::cleanPath(exe.filePath(QString::fromLatin1(relative)));
#ifdef VANDREL_BUILT_FROM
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

} // namespace inout
