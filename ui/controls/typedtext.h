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

// Text as a single-line field takes it in: up to its first line break, its
// other control characters (tabs among them) dropped.
inline QString oneLine(const QString& text)
{
    QString line;
    line.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            break;
        if (c.category() != QChar::Other_Control)
            line.append(c);
    }
    return line;
}

} // namespace ui
