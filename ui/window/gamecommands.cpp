/*
 * Carries a choice of game install or save through to the open document or to the install's
 * profile file. The commands without an argument open a dialog and return; its acceptance later
 * calls the method that does the work, through runHandler. The folder of the install is kept in a
 * string owned by the window, so a change here is seen there at once. A document on screen is
 * replaced only after mayReplace has agreed.
 */
#include "gamecommands.h"

#include "filecommands.h"
#include "findgamedialog.h"
#include "gameinstalls.h"
#include "gamepaths.h"
#include "handler.h"
#include "opendocument.h"
#include "profileroad.h"
#include "prompt.h"
#include "utf8.h"
#include <QDateTime>
#include <QDir>
#include <QPushButton>

namespace ui {

GameCommands::GameCommands(QWidget* window, OpenDocument& document, FileCommands& files,
                           QString& gameDir)
    : QObject(window), m_window(window), m_document(document), m_files(files), m_gameDir(gameDir)
{
}

// Returns as soon as the dialog is open, so callers get no result: what follows the choice belongs
// in `chosen` or openSave.
void GameCommands::chooseInstall(const QString& title, const QString& button,
                                 void (GameCommands::*chosen)(const imp::GameInstall&),
                                 bool withSaves)
{
    auto* dialog = new FindGameDialog(m_window);
    // The dialog frees itself when closed, so no member points to it and a new one is made for
    // each command.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (!title.isEmpty()) {
        dialog->setWindowTitle(title);
        dialog->openButton()->setText(button);
    }
    if (withSaves)
        dialog->listSaves();
    // A chosen save goes before a chosen install, and accepting with neither does nothing. The
    // path and the install are captured by value, so the handlers don't read them from the dialog.
    connect(dialog, &QDialog::accepted, this, [this, dialog, chosen] {
        if (const std::optional<imp::save::FoundSave> save = dialog->chosenSave())
            runHandler(m_window, [this, path = save->path] { openSave(path); });
        else if (const std::optional<imp::GameInstall> install = dialog->chosen())
            runHandler(m_window, [this, install, chosen] { (this->*chosen)(*install); });
    });
    dialog->open();
    dialog->start();
}

void GameCommands::findGame()
{
    chooseInstall(QString(), QString(), &GameCommands::openInstall, true);
}

// The question on the open document comes first: a refusal leaves the remembered install and the
// work folder as they were. When the save lies in no install, the install remembered before stays.
void GameCommands::openSave(const QString& path)
{
    if (!m_document.mayReplace(OpenDocument::Replacement::Open))
        return;
    const QString name = QDir::toNativeSeparators(path);
    // A save in an install's SavedGames folder is of that game: its faces
    // and voices, and its folders in the dialogs.
    if (const std::optional<imp::GameInstall> install =
            imp::installAt(imp::folderPart(imp::folderPart(name))))
        m_gameDir = QDir::toNativeSeparators(install->folder);
    m_document.setWorkDir(imp::folderPart(name));
    m_document.openFile(name);
}

void GameCommands::openInstall(const imp::GameInstall& install)
{
    // Set before any question, so the install stays remembered even if the user then declines to
    // open or create a profile.
    m_gameDir = QDir::toNativeSeparators(install.folder);
    const QString dataFolder = QDir::toNativeSeparators(install.dataFolder);
    if (!install.profile.isEmpty()) {
        if (!m_document.mayReplace(OpenDocument::Replacement::Open))
            return;
        m_document.setWorkDir(dataFolder);
        m_document.openFile(QDir::toNativeSeparators(install.profile));
        return;
    }
    // No profile yet: the game makes one only when a character is created,
    // so the template is offered, saved where the game reads it.
    if (Prompt::confirm(m_window,
                        u8("В папке игры нет профиля IMP.dat:\r\n%1\r\nНачать с шаблона и "
                           "сохранить профиль в эту папку?")
                            .arg(dataFolder),
                        QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Asked after the template is accepted, so declining the template raises no question about the
    // open document.
    if (!m_document.mayReplace(OpenDocument::Replacement::New))
        return;
    m_document.NewProfile();
    m_document.setWorkDir(dataFolder);
    // The work folder and the file name are set before saveAs, so that it starts with them.
    m_files.fileDialog(QFileDialog::AcceptSave)->selectFile(QStringLiteral("IMP.dat"));
    m_files.saveAs();
}

void GameCommands::putInGame()
{
    // The fields are checked before anything is asked: a field holding no
    // storable number yet stops the command here.
    m_document.savedImage();
    // putInGame is overloaded; the parameter type of `chosen` selects the one that takes an
    // install.
    chooseInstall(u8("Поставить в игру"), u8("Поставить"), &GameCommands::putInGame);
}

void GameCommands::putInGame(const imp::GameInstall& install)
{
    // An existing profile is written under the path it was found by; otherwise the path is built,
    // so a data folder D:/Game/Data gives D:/Game/Data/IMP.dat.
    const QString target = install.profile.isEmpty()
                               ? QDir(install.dataFolder).filePath(QStringLiteral("IMP.dat"))
                               : install.profile;
    // The image is taken again here, because the earlier check discarded its result and the choice
    // came later from the event loop.
    const imp::BackupResult backup =
        imp::saveProfile(target, m_document.savedImage().toByteArray(), m_document.backupFolders(),
                         QDateTime::currentDateTime());
    // Reached after the write has returned, so an exception from it leaves the remembered install
    // unchanged.
    m_gameDir = QDir::toNativeSeparators(install.folder);
    Prompt::reportWritten(
        m_window,
        u8("Профиль записан в %1: в игре начните создание персонажа на сайте I.M.P. в ноутбуке и "
           "введите на его первой странице код импорта — выпуски, которые берут готовый профиль, "
           "названы в справке («Файлы»).")
            .arg(QDir::toNativeSeparators(target)),
        backup);
}

} // namespace ui
