#pragma once
// "Файл > Импорт старого профиля…": the older 804-byte profile of the game's
// Linux and macOS builds, converted and shown as an unsaved profile, to be
// saved as a 724-byte IMP.dat.
class QWidget;

namespace ui {

class OpenDocument;

class OldProfileImport {
public:
    // Asks for the file (after the question on a modified document) and shows
    // it converted, or says why it is not.
    static void run(QWidget* window, OpenDocument& document);
};

} // namespace ui
