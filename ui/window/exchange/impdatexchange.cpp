#include "impdatexchange.h"

#include "failure.h"
#include "fileops.h"
#include "findgamedialog.h"
#include "gameinstalls.h"
#include "gamepaths.h"
#include "impexchange.h"
#include "opendocument.h"
#include "profilefile.h"
#include "profileroad.h"
#include "prompt.h"
#include "savegame.h"
#include "utf8.h"
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>

namespace {

// The save game with the character on screen in its slot: what a Save would
// write. Throws Failure where the save cannot take it.
imp::save::SaveGame withCharacter(const ui::OpenDocument& document)
{
    imp::save::SaveGame save = *document.saveGame();
    save.setCharacter(document.source().slot, document.savedImage());
    return save;
}

// The Data folder of the game whose SavedGames folder holds the save; the
// working folder when the save lies elsewhere.
QString exportFolder(const ui::OpenDocument& document)
{
    const QDir saves = QFileInfo(document.CurFile()).absoluteDir();
    const std::optional<imp::GameInstall> install = imp::installAt(QFileInfo(saves.path()).path());
    return install ? QDir::toNativeSeparators(install->dataFolder) : document.WorkDir();
}

} // namespace

namespace ui {

void ImpDatExchange::exportCharacter(QWidget* window, const OpenDocument& document,
                                     const QString& gameDir)
{
    if (!document.source().isSaveSlot() || !document.saveGame())
        return;
    const imp::ImpBuf image =
        imp::save::exportedCharacter(withCharacter(document), document.source().slot);
    QFileDialog dialog(window, u8("Экспорт в IMP.dat"), exportFolder(document));
    Prompt::prepareSaveDialog(dialog, {u8("IMP-файлы (*.dat)"), u8("Все файлы (*)")},
                              QStringLiteral("dat"));
    dialog.selectFile(QStringLiteral("IMP.dat"));
    offerGameData(&dialog, gameDir);
    const QString name = Prompt::askFileToWrite(window, dialog);
    if (name.isEmpty())
        return;
    const imp::BackupResult backup = imp::saveProfile(
        name, image.toByteArray(), document.backupFolders(), QDateTime::currentDateTime());
    Prompt::reportWritten(
        window, u8("Персонаж слота %1 записан в %2.").arg(document.source().slot).arg(name),
        backup);
}

void ImpDatExchange::importCharacter(QWidget* window, OpenDocument& document,
                                     const QString& gameDir)
{
    if (!document.source().isSaveSlot() || !document.saveGame())
        return;
    QFileDialog dialog(window, u8("Импорт из IMP.dat"), document.WorkDir());
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters({u8("IMP-файлы (*.dat)"), u8("Все файлы (*)")});
    offerGameData(&dialog, gameDir);
    const QString path = Prompt::askFile(window, dialog);
    if (path.isEmpty())
        return;
    imp::ImpBuf incoming;
    switch (imp::readProfileFile(path, incoming)) {
    case imp::ReadOutcome::OpenFailed:
        Prompt::error(window, u8("Проблема чтения файла ") + path);
        return;
    case imp::ReadOutcome::NotProfile:
        Prompt::error(window, u8("Профиль не импортирован: файл %1 не соответствует формату "
                                 "IMP.dat.")
                                  .arg(path));
        return;
    case imp::ReadOutcome::Ok:
        break;
    }
    const int slot = document.source().slot;
    imp::ImpBuf image;
    try {
        imp::save::SaveGame save = withCharacter(document);
        image = imp::save::importedCharacter(save, slot, incoming);
        // Taken into the save now, so a name the save cannot hold is refused
        // here; the save's own reading of it goes on screen (the portrait
        // follows the face).
        save.setCharacter(slot, image);
        image = save.character(slot);
        // With the file's own voice and kit: the document keeps the slot's
        // voice and a hired soldier's kit and says in the status line what
        // it kept, as for any whole profile put into a save's character.
        for (const auto& [offset, length] :
             {std::pair{imp::ImpVoice, 4}, std::pair{imp::ImpStatus, imp::SlotCount},
              std::pair{imp::ImpCounts, imp::SlotCount},
              std::pair{imp::ImpItems, 2 * imp::SlotCount}})
            std::copy_n(incoming.bytes.begin() + offset, length, image.bytes.begin() + offset);
    } catch (const imp::Failure& failure) {
        Prompt::error(window, u8("Профиль не импортирован: %1.").arg(failure.text()));
        return;
    }
    document.applyImage(image, u8("Импорт из IMP.dat"));
}

} // namespace ui
