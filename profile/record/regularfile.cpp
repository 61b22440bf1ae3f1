#include "regularfile.h"

#include "nativepath.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace imp {

namespace {

bool refuse(const QFile& file, QString* error)
{
    if (error)
        *error = QString::fromUtf8("%1 не является обычным файлом")
                     .arg(QDir::toNativeSeparators(file.fileName()));
    return false;
}

} // namespace

bool openRegularFile(QFile& file, QString* error)
{
#ifdef Q_OS_UNIX
    // Opened without waiting for a FIFO's writer, and judged by what was
    // opened, so a name that changes between a look and the open cannot slip
    // something else in.
    const int fd = ::open(encodePath(file.fileName()).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = qt_error_string(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse(file, error);
    }
    // A regular file never makes a read wait: the flag has done its work.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
#else
    if (QFileInfo::exists(file.fileName()) && !QFileInfo(file.fileName()).isFile())
        return refuse(file, error);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
#endif
}

} // namespace imp
