// "Найти игру": the game's installs found on this machine, and opening the
// profile of the one chosen.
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
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        if (const std::optional<imp::GameInstall> install = dialog->chosen())
            ui::runHandler(this, [this, install] { openGameInstall(*install); });
    });
    dialog->open();
    dialog->start();
}

void TForm1::openGameInstall(const imp::GameInstall& install)
{
    m_gameDir = QDir::toNativeSeparators(install.folder);
    const QString dataFolder = QDir::toNativeSeparators(install.dataFolder);
    if (!install.profile.isEmpty()) {
        if (!mayReplaceProfile(Replacement::Open))
            return;
        m_workDir = dataFolder;
        openProfile(QDir::toNativeSeparators(install.profile));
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
    if (!mayReplaceProfile(Replacement::New))
        return;
    NewProfile();
    m_workDir = dataFolder;
    saveDialog()->selectFile(QStringLiteral("IMP.dat"));
    mSaveAsExecute();
}
