// "Файл > Импорт старого профиля…": the older 804-byte profile of the game's
// Linux and macOS builds, converted and shown as an unsaved profile, to be
// saved as a 724-byte IMP.dat.
#include "mainwindow.h"

#include "gamepaths.h"
#include "oldprofile.h"
#include "opendocument.h"
#include "prompt.h"
#include "regularfile.h"
#include "statuspane.h"
#include "utf8.h"
#include <QDir>
#include <QFile>
#include <QFileDialog>

void TForm1::mImportOldExecute()
{
    if (!m_document->mayReplace(ui::OpenDocument::Replacement::Open))
        return;
    QFileDialog dialog(this, u8("Импорт старого профиля"), m_document->WorkDir());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({u8("Профиль старого образца (*.dat *.DAT)"), u8("Все файлы (*)")});
    if (!ui::Prompt::runFileDialog(dialog))
        return;
    const QString path = QDir::toNativeSeparators(dialog.selectedFiles().value(0));
    QFile file(path);
    if (!imp::openRegularFile(file)) {
        ui::Prompt::error(this, u8("Проблема чтения файла ") + path);
        return;
    }
    // One byte past the layout's size is enough to tell a longer file.
    const imp::OldProfileConversion converted =
        imp::convertOldProfile(file.read(imp::OldProfileSize + 1));
    if (!converted.image) {
        ui::Prompt::error(this, u8("Профиль не импортирован: %1.").arg(converted.error));
        return;
    }
    m_document->showImported(*converted.image, imp::folderPart(path),
                             u8("(профиль старого образца из %1, не сохранено)").arg(path));
}
