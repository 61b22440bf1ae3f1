#pragma once
// The program's own texts are UTF-8 literals in the sources; the code is
// built with QT_NO_CAST_FROM_ASCII, so each is turned into a QString here.
#include <QString>

inline QString u8(const char* text) { return QString::fromUtf8(text); }
