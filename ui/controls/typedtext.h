#pragma once
// What counts as typed text in the editor's fields and lists.
#include <QString>
#include <algorithm>

namespace ui {

// A key's text that types something: one or more printable characters (no
// control character, no empty text of a bare modifier or function key).
inline bool isPrintable(const QString& text)
{
    return !text.isEmpty() &&
           std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); });
}

} // namespace ui
