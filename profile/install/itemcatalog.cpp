#include "itemcatalog.h"

#include "failure.h"
#include "regularfile.h"

#include <QFile>
#include <cerrno>

namespace imp {

QByteArray decodeItemName(const char* record, qsizetype size)
{
    QByteArray name;
    // A record with no zero unit ends its name at the record's end.
    for (qsizetype i = 0; i + 1 < size; i += 2) {
        const unsigned unit = static_cast<unsigned char>(record[i]) |
                              (static_cast<unsigned char>(record[i + 1]) << 8);
        if (unit == 0)
            break;
        // The file keeps every code raised by one, except the space.
        name.append(unit == 32 ? ' ' : static_cast<char>((unit - 1) & 0xFF));
    }
    return name;
}

QList<QByteArray> decodeItemCatalog(const QByteArray& file)
{
    const qsizetype count = file.size() / ItemRecordSize;
    QList<QByteArray> names;
    names.reserve(count);
    for (qsizetype k = 0; k < count; ++k)
        names.append(decodeItemName(file.constData() + k * ItemRecordSize, ItemRecordSize));
    return names;
}

QList<QByteArray> loadItemCatalog(const QString& path)
{
    QFile file(path);
    if (!openRegularFile(file))
        throw Failure(openErrorText(path));

    const qint64 count = file.size() / ItemRecordSize;
    QList<QByteArray> names;
    names.reserve(count);
    char record[ItemRecordSize];
    for (qint64 k = 0; k < count; ++k) {
        const qint64 got = file.read(record, ItemRecordSize);
        if (got < 0)
            throw Failure(fileErrorText(EIO));
        // The file shrank while it was being read.
        if (got < ItemRecordSize)
            throw Failure(texts::ReadBeyondEnd);
        names.append(decodeItemName(record, ItemRecordSize));
    }
    return names;
}

QByteArray itemEntryText(int number, const QByteArray& name)
{
    return QByteArray::number(number) + ". " + name;
}

} // namespace imp
