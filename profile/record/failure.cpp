#include "failure.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>

namespace imp {

QString fileErrorText(int error)
{
    switch (error) {
    case ENOENT:
        return QString::fromLatin1(texts::FileNotFound);
    case ENOTDIR:
        return QString::fromLatin1(texts::InvalidFilename);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return QString::fromLatin1(texts::FileAccessDenied);
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QString::fromLatin1(texts::DiskFull);
    default:
        return QStringLiteral("I/O error %1").arg(error);
    }
}

QString openErrorText(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        return QString::fromLatin1(texts::FileAccessDenied);
    // A path through a missing folder (or through a file) names no possible
    // file at all, which the users know as an invalid name.
    if (path.isEmpty() || !QDir(info.absolutePath()).exists())
        return QString::fromLatin1(texts::InvalidFilename);
    return QString::fromLatin1(texts::FileNotFound);
}

} // namespace imp
