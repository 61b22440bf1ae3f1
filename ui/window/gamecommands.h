#pragma once
// The commands about the game's installs on this machine: "Найти игру" opens
// the profile of the install chosen (or offers the template saved into its
// Data folder), "Поставить в игру" writes the profile on screen as the
// install's Data/IMP.dat, what was there kept as a backup first. The install
// chosen is remembered for the file dialogs.
#include <QObject>
#include <QString>

namespace imp {
struct GameInstall;
} // namespace imp

namespace ui {

class FileCommands;
class OpenDocument;

class GameCommands : public QObject {
public:
    // `gameDir` is the window's game install last chosen, which these set.
    GameCommands(QWidget* window, OpenDocument& document, FileCommands& files, QString& gameDir);

    void findGame();
    void openInstall(const imp::GameInstall& install);
    void putInGame();
    void putInGame(const imp::GameInstall& install);

private:
    // The list of installs found, window-modal but not blocking: the search
    // and the list run in the event loop, and `chosen` runs on the choice.
    // An empty `title` keeps the dialog's own title and button.
    void chooseInstall(const QString& title, const QString& button,
                       void (GameCommands::*chosen)(const imp::GameInstall&));

    QWidget* m_window;
    OpenDocument& m_document;
    FileCommands& m_files;
    QString& m_gameDir;
};

} // namespace ui
