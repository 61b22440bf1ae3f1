#pragma once
// The game's library files (.slf): a 532-byte header, the files' bytes, and a
// table of 280-byte entries filling the file's last bytes. A library comes from
// outside: every count, offset and name is checked against the file before it
// is used, and a library that does not hold together is refused whole.
#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace imp {

struct SlfEntry {
    QString name; // library path + entry path, as stored ("BINARYDATA\ITEMDESC.EDT")
    quint32 offset = 0;
    quint32 length = 0;
};

class SlfLibrary {
public:
    // Reads the header and the entry table of the library at `path`; false,
    // with error() set, when it cannot be read or is damaged.
    bool open(const QString& path);
    // The same over an open, seekable device; the device must outlive reads.
    bool open(QIODevice* device);

    // Why the last open failed, in Russian; empty after a successful one.
    QString error() const { return m_error; }
    // The entries in use, in table order.
    const QList<SlfEntry>& entries() const { return m_entries; }
    // The entry in use whose full name matches `name` without regard to
    // case; "/" and "\" are the same separator.
    std::optional<SlfEntry> find(const QString& name) const;
    // The entry's bytes; nullopt (error() set) when they cannot be read.
    std::optional<QByteArray> read(const SlfEntry& entry);

private:
    bool fail(const QString& text);

    std::unique_ptr<QIODevice> m_file;
    QIODevice* m_device = nullptr;
    QList<SlfEntry> m_entries;
    QString m_error;
};

} // namespace imp
