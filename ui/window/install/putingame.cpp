// "Файл > Поставить в игру…": the profile on screen written as Data/IMP.dat of
// an install found on this machine (or of a folder the user names), what was
// there kept as a backup first, and one sentence on what to do in the game.
#include "mainwindow.h"

#include "findgamedialog.h"
#include "gameinstalls.h"
#include "gamepaths.h"
#include "handler.h"
#include "profileroad.h"
#include "prompt.h"
#include "utf8.h"
#include <QDateTime>
#include <QDir>
#include <QPushButton>

void TForm1::mPutInGameExecute()
{
    // The fields are checked before anything is asked: a field holding no
    // storable number yet stops the command here.
    m_document->savedImage();
    auto* dialog = new ui::FindGameDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(u8("Поставить в игру"));
    dialog->openButton()->setText(u8("Поставить"));
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        if (const std::optional<imp::GameInstall> install = dialog->chosen())
            ui::runHandler(this, [this, install] { putInGame(*install); });
    });
    dialog->open();
    dialog->start();
}

void TForm1::putInGame(const imp::GameInstall& install)
{
    const QString target = install.profile.isEmpty()
                               ? QDir(install.dataFolder).filePath(QStringLiteral("IMP.dat"))
                               : install.profile;
    const imp::BackupResult backup =
        imp::saveProfile(target, m_document->savedImage().toByteArray(),
                         m_document->backupFolders(), QDateTime::currentDateTime());
    m_gameDir = QDir::toNativeSeparators(install.folder);
    QString text = u8("Профиль записан в %1: в игре начните создание персонажа на сайте I.M.P. "
                      "в ноутбуке и введите на его первой странице код импорта — выпуски, "
                      "которые берут готовый профиль, названы в справке («Файлы»).")
                       .arg(QDir::toNativeSeparators(target));
    if (!backup.path.isEmpty())
        text += u8("\r\n\r\nПрежний файл сохранён: %1").arg(QDir::toNativeSeparators(backup.path));
    else if (!backup.error.isEmpty())
        text += u8("\r\n\r\nРезервная копия прежнего файла не записана: %1").arg(backup.error);
    ui::Prompt::box(this, ui::Prompt::Icon::Information, u8("Vandrel"), text, QMessageBox::Ok,
                    QMessageBox::Ok, QMessageBox::Ok);
}
