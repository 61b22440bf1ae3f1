#include "slflibrary.h"

#include "cp1251.h"
#include "regularfile.h"
#include "utf8.h"

#include <QFile>
#include <cstring>

namespace imp {

namespace {

constexpr qint64 HeaderSize = 532;
constexpr qint64 EntrySize = 280;
constexpr int NameSize = 256;
// Offsets inside the header and inside one entry.
constexpr int HeaderLibraryPath = 256;
constexpr int HeaderEntries = 512;
constexpr int HeaderUsed = 516;
constexpr int EntryOffset = 256;
constexpr int EntryLength = 260;
constexpr int EntryState = 264;
constexpr unsigned char StateInUse = 0;

quint32 word32(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

// A zero-terminated name in a field of NameSize bytes; nullopt without the zero.
std::optional<QByteArray> fieldName(const char* p)
{
    const void* end = std::memchr(p, 0, NameSize);
    if (!end)
        return std::nullopt;
    return QByteArray(p, static_cast<const char*>(end) - p);
}

QString normalName(QString name)
{
    name.replace(u'/', u'\\');
    return name;
}

bool readExactly(QIODevice* device, qint64 at, char* into, qint64 size)
{
    return device->seek(at) && device->read(into, size) == size;
}

} // namespace

bool SlfLibrary::fail(const QString& text)
{
    m_error = text;
    m_entries.clear();
    return false;
}

bool SlfLibrary::open(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    QString why;
    if (!openRegularFile(*file, &why))
        return fail(u8("файл не открыть (%1)").arg(why));
    m_file = std::move(file);
    return open(m_file.get());
}

bool SlfLibrary::open(QIODevice* device)
{
    m_device = device;
    m_entries.clear();
    m_error.clear();
    const qint64 size = device->size();
    if (size < HeaderSize)
        return fail(u8("файл короче заголовка библиотеки"));

    char header[HeaderSize];
    if (!readExactly(device, 0, header, HeaderSize))
        return fail(u8("заголовок не прочитать"));
    if (!fieldName(header) || !fieldName(header + HeaderLibraryPath))
        return fail(u8("имя библиотеки без завершающего нуля"));
    const QString libraryPath = cp1251::toUnicode(*fieldName(header + HeaderLibraryPath));

    // Counts are signed in the file; both must fit the bytes after the header.
    const qint64 count = static_cast<qint32>(word32(header + HeaderEntries));
    const qint64 used = static_cast<qint32>(word32(header + HeaderUsed));
    if (count < 0 || count > (size - HeaderSize) / EntrySize)
        return fail(u8("число записей (%1) не помещается в файл").arg(count));
    if (used < 0 || used > count)
        return fail(u8("число записей в работе (%1) больше числа записей").arg(used));

    const qint64 tableStart = size - count * EntrySize;
    QByteArray table(count * EntrySize, Qt::Uninitialized);
    if (count > 0 && !readExactly(device, tableStart, table.data(), table.size()))
        return fail(u8("таблицу записей не прочитать"));

    QList<SlfEntry> entries;
    for (qint64 i = 0; i < count; ++i) {
        const char* entry = table.constData() + i * EntrySize;
        // Entries not in use may hold anything: they are never looked at.
        if (static_cast<unsigned char>(entry[EntryState]) != StateInUse)
            continue;
        const std::optional<QByteArray> name = fieldName(entry);
        if (!name)
            return fail(u8("имя записи %1 без завершающего нуля").arg(i + 1));
        SlfEntry e{libraryPath + cp1251::toUnicode(*name), word32(entry + EntryOffset),
                   word32(entry + EntryLength)};
        // A file's bytes lie between the header and the table.
        if (e.length > 0 &&
            (e.offset < HeaderSize || qint64(e.offset) + qint64(e.length) > tableStart))
            return fail(u8("данные записи «%1» выходят за пределы файла").arg(e.name));
        entries.append(std::move(e));
    }
    m_entries = std::move(entries);
    return true;
}

std::optional<SlfEntry> SlfLibrary::find(const QString& name) const
{
    const QString wanted = normalName(name);
    for (const SlfEntry& entry : m_entries) {
        if (normalName(entry.name).compare(wanted, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return std::nullopt;
}

std::optional<QByteArray> SlfLibrary::read(const SlfEntry& entry)
{
    // The entry was checked against the file's size when the table was read;
    // a file that shrank since then gives a short read, refused here.
    QByteArray data(entry.length, Qt::Uninitialized);
    if (!m_device ||
        (entry.length > 0 && !readExactly(m_device, entry.offset, data.data(), data.size()))) {
        m_error = u8("данные записи «%1» не прочитать").arg(entry.name);
        return std::nullopt;
    }
    return data;
}

} // namespace imp
