#pragma once
// The settings file in the program folder (section Config): the working
// folder the file dialogs start in, the game install last chosen and the
// window's place on the screen, read at start-up and written at shutdown.
#include <QString>

class QWidget;

namespace ui {

class OpenDocument;

class WindowSettings {
public:
    // Sets the document's working folder and places `window` (centred where
    // no place was kept); returns the game install's folder kept, if any.
    static QString read(QWidget* window, OpenDocument& document);
    // Writes them back, reporting a file that cannot be written.
    static void write(QWidget* window, const OpenDocument& document, const QString& gameDir);
};

} // namespace ui
