#pragma once
// Text that came from a file, made safe to print: what a terminal would act on
// (line breaks, escape sequences, other control and direction characters) and
// the bytes of a file name that are not UTF-8 are shown as escapes ("\x0A",
// "\u202E", "\xFF" for a stray byte), and '\' as "\\", so a printed line
// holds exactly one line of what the file says and no escape can be forged.
#include <QString>

namespace imp {

QString printable(const QString& text);

// True for a character printable() shows as "\u" and its code: C1 controls,
// line and paragraph separators, direction marks, the byte order mark and a
// surrogate half (a whole pair is kept).
bool needsUnicodeEscape(char16_t c);

} // namespace imp
