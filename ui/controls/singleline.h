#pragma once
// Keeps a line edit's user input on one line, as a single-line edit control
// does: text that comes in by pasting (Ctrl+V, Shift+Insert, the context menu,
// the middle button), dropping, an input method or a key's text is taken up to
// its first line break, with its other control characters dropped. So a name
// never gets a character below 32 from the user. Text the program sets (a
// name read from a file) is shown as it is.
class QLineEdit;

namespace ui {

void keepOnOneLine(QLineEdit* edit);

} // namespace ui
