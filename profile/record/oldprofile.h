#pragma once
// The profile file of the game's 2008–2013 Linux and macOS builds: 804 bytes,
// the same 8-byte header, then the full name as 30 UTF-32 units and the short
// name as 10, and after them the rest of the 724-byte layout's bytes 88..723,
// 80 bytes further on. The editor opens only the 724-byte layout; this one is
// converted into it.
#include "impbuf.h"
#include <QByteArray>
#include <QString>
#include <optional>

namespace imp {

constexpr int OldProfileSize = 804;

// True when `data` has the older layout's size and the header a profile has.
bool isOldProfile(const QByteArray& data);

struct OldProfileConversion {
    std::optional<ImpBuf> image; // the 724-byte profile, when it converts
    QString error;               // why not, in Russian
};

// The 724-byte profile holding the same character: the names turned from
// UTF-32 into Windows-1251 bytes, one to a 16-bit unit as the editor writes
// them, every other byte as it was. A name with a character Windows-1251 has
// no byte for (or a unit that is no character) is refused, naming it.
OldProfileConversion convertOldProfile(const QByteArray& data);

// Why the editor does not open an 804-byte profile at `path`, and how to go
// on; empty when the file is not one.
QString oldProfileNote(const QString& path);

} // namespace imp
