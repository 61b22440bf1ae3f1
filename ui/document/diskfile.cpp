#include "diskfile.h"

#include "nativepath.h"
#include "regularfile.h"
#include <QFile>
#include <sys/stat.h>

namespace ui {

DiskIdentity DiskIdentity::of(const QString& path)
{
    struct stat st {};
    if (::lstat(imp::encodePath(path).constData(), &st) != 0)
        return {};
    return {true, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 +
                static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

DiskFile DiskFile::read(const QString& path)
{
    // The identity is taken on both sides of the read: a file replaced meanwhile
    // is read again, so the bytes kept belong to the identity kept.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const DiskIdentity before = DiskIdentity::of(path);
        if (!before.exists)
            return {};
        // Only a regular file is read: a FIFO would hold the window for ever.
        QFile file(path);
        if (!imp::openRegularFile(file))
            return {before, {}};
        // A profile is 724 bytes; anything far larger is no profile to compare.
        const QByteArray bytes = file.read(1 << 20);
        if (DiskIdentity::of(path) == before)
            return {before, bytes};
    }
    return {DiskIdentity::of(path), {}};
}

} // namespace ui
