#pragma once
// The game's item-description file: records of 800 bytes, no header. Record k
// describes item number k; its name is a run of 16-bit little-endian units at
// the record's start, ended by a zero unit. A unit u gives the Windows-1251 byte
// u - 1, except 32, which is a space.
#include <QByteArray>
#include <QList>
#include <QString>

namespace imp {

constexpr int ItemRecordSize = 800;

// Decodes the name at the start of one record; never reads past `size` bytes.
QByteArray decodeItemName(const char* record, qsizetype size);

// Every whole record's name, in item-number order; a tail shorter than a record
// is ignored.
QList<QByteArray> decodeItemCatalog(const QByteArray& file);

// Reads and decodes the file at `path`. Throws Failure with "File not found",
// "Invalid filename" (missing folder) or "File access denied" (also for
// anything but a regular file).
QList<QByteArray> loadItemCatalog(const QString& path);

// The text an item box shows for item number k: "k. name".
QByteArray itemEntryText(int number, const QByteArray& name);

} // namespace imp
