#pragma once
// The game's item-description file: records of 800 bytes, no header. Record k
// describes item number k; its name is a run of 16-bit little-endian units at
// the record's start, ended by a zero unit. The file keeps each character's
// code raised by one, except the space, which is 32. Single-byte editions (the
// Russian ones) keep Windows-1251 codes: every unit is at most 0x100 and gives
// the byte u - 1. Editions whose names need more (a Chinese one) keep Unicode
// codes the same way, so a name with a unit above 0x100 is read as Unicode.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace imp {

constexpr int ItemRecordSize = 800;

// Decodes the name at the start of one record; never reads past `size` bytes.
QString decodeItemName(const char* record, qsizetype size);

// Every whole record's name, in item-number order; a tail shorter than a record
// is ignored.
QStringList decodeItemCatalog(const QByteArray& file);

// Reads and decodes the file at `path`. Throws Failure with "File not found",
// "Invalid filename" (missing folder) or "File access denied" (also for
// anything but a regular file).
QStringList loadItemCatalog(const QString& path);

// The text an item box shows for item number k: "k. name".
QString itemEntryText(int number, const QString& name);

} // namespace imp
