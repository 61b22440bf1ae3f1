#pragma once
// "Файл > Экспорт в IMP.dat…" and "Файл > Импорт из IMP.dat…": the character
// of a save game written as the game writes IMP.dat at creation, and an
// IMP.dat's character sheet put into the save's slot as one edit. Both work
// on the character as it is on screen, unsaved edits included.
#include <QString>

class QWidget;

namespace ui {

class OpenDocument;

class ImpDatExchange {
public:
    // `gameDir` is the install last chosen, offered in the file dialog.
    static void exportCharacter(QWidget* window, const OpenDocument& document,
                                const QString& gameDir);
    static void importCharacter(QWidget* window, OpenDocument& document, const QString& gameDir);
};

} // namespace ui
