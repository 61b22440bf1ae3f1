#include "itemcatalog.h"

#include "cp1251.h"
#include "failure.h"
#include "regularfile.h"

#include <QFile>
#include <cerrno>

namespace imp {

QString decodeItemName(const char* record, qsizetype size)
{
    QString name;
    bool wide = false;
    // A record with no zero unit ends its name at the record's end.
    for (qsizetype i = 0; i + 1 < size; i += 2) {
        const unsigned unit = static_cast<unsigned char>(record[i]) |
                              (static_cast<unsigned char>(record[i + 1]) << 8);
        if (unit == 0)
            break;
        // The file keeps every code raised by one, except the space.
        name.append(QChar(static_cast<char16_t>(unit == 32 ? 32 : unit - 1)));
        wide = wide || unit > 0x100;
    }
    // Every code fits a byte: the name is Windows-1251.
    if (!wide)
        for (QChar& c : name)
            c = QChar(cp1251::charOf(static_cast<std::uint8_t>(c.unicode())));
    return name;
}

QStringList decodeItemCatalog(const QByteArray& file)
{
    const qsizetype count = file.size() / ItemRecordSize;
    QStringList names;
    names.reserve(count);
    for (qsizetype k = 0; k < count; ++k)
        names.append(decodeItemName(file.constData() + k * ItemRecordSize, ItemRecordSize));
    return names;
}

QStringList loadItemCatalog(const QString& path)
{
    QFile file(path);
    if (!openRegularFile(file))
        throw Failure(openErrorText(path));

    const qint64 count = file.size() / ItemRecordSize;
    QStringList names;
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

QString itemEntryText(int number, const QString& name)
{
    return QString::number(number) + QStringLiteral(". ") + name;
}

} // namespace imp
