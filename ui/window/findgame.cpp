// "Найти игру": the game's installs and save games found on this machine,
// and opening the profile of the install chosen or the save game chosen.
#include "mainwindow.h"

#include "findgamedialog.h"
#include "gameinstalls.h"
#include "gamepaths.h"
#include "handler.h"
#include "prompt.h"
#include "utf8.h"
#include <QDir>
#include <QFileDialog>

namespace {
} // namespace

void TForm1::mFindGameExecute()
{
    // Window-modal but not blocking: the search and the list run in the
    // event loop, and the choice comes back through `accepted`.
    auto* dialog = new ui::FindGameDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->listSaves();
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        if (const std::optional<imp::save::FoundSave> save = dialog->chosenSave())
            ui::runHandler(this, [this, path = save->path] { openFoundSave(path); });
        else if (const std::optional<imp::GameInstall> install = dialog->chosen())
            ui::runHandler(this, [this, install] { openGameInstall(*install); });
    });
    dialog->open();
    dialog->start();
}

void TForm1::openFoundSave(const QString& path)
{
    if (!m_document->mayReplace(ui::OpenDocument::Replacement::Open))
        return;
    const QString name = QDir::toNativeSeparators(path);
    m_document->setWorkDir(imp::folderPart(name));
    m_document->openFile(name);
}

void TForm1::openGameInstall(const imp::GameInstall& install)
{
    m_gameDir = QDir::toNativeSeparators(install.folder);
    const QString dataFolder = QDir::toNativeSeparators(install.dataFolder);
    if (!install.profile.isEmpty()) {
        if (!m_document->mayReplace(ui::OpenDocument::Replacement::Open))
            return;
        m_document->setWorkDir(dataFolder);
        m_document->openFile(QDir::toNativeSeparators(install.profile));
        return;
    }
    // No profile yet: the game makes one only when a character is created,
    // so the template is offered, saved where the game reads it.
    if (ui::Prompt::confirm(this,
                            u8("В папке игры нет профиля IMP.dat:\r\n%1\r\nНачать с шаблона и "
                               "сохранить профиль в эту папку?")
                                .arg(dataFolder),
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    if (!m_document->mayReplace(ui::OpenDocument::Replacement::New))
        return;
    NewProfile();
    m_document->setWorkDir(dataFolder);
    fileDialog(QFileDialog::AcceptSave)->selectFile(QStringLiteral("IMP.dat"));
    mSaveAsExecute();
}
