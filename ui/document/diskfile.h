#pragma once
// A file on disk as the editor last read or wrote it: which file it was
// (device, inode, size, modification time) and its bytes, to tell whether
// another program has changed it since.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace ui {

struct DiskIdentity {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;
    bool operator==(const DiskIdentity&) const = default;

    // The file at `path` now, not following a last symbolic link.
    static DiskIdentity of(const QString& path);
};

struct DiskFile {
    DiskIdentity identity;
    QByteArray bytes; // empty when the file did not exist

    // The file at `path` now: its identity and bytes read together.
    static DiskFile read(const QString& path);
};

} // namespace ui
