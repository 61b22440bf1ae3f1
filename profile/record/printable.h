#pragma once
// Text that came from a file, made safe to print: what a terminal would act on
// (line breaks, escape sequences, other control and direction characters) and
// the bytes of a file name that are not UTF-8 are shown as escapes ("\x0A",
// "\u202E", "\xFF" for a stray byte), and '\' as "\\", so a printed line
// holds exactly one line of what the file says and no escape can be forged.
#include <QString>

namespace imp {

QString printable(const QString& text);

} // namespace imp
