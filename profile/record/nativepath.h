#pragma once
// File names as the system holds them: any bytes but '/' and the zero. A name
// that is not UTF-8 keeps each stray byte as a lone surrogate (U+DC80 plus
// the byte), so that it survives a trip through a QString and back.
#include <QByteArray>
#include <QString>

namespace imp {

// The bytes of a file name or path as the system takes them.
QByteArray encodePath(const QString& path);
// A name's bytes as a QString; encodePath gives the same bytes back.
QString decodePath(const QByteArray& bytes);

// The name with each stray byte as U+FFFD: for matching a pattern, which
// takes only whole UTF-16.
QString matchableName(const QString& name);

} // namespace imp
