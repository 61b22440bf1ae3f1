/*
 * Takes an old profile from a chosen file to the open document in one pass. Each step that fails
 * or is cancelled returns before showImported, so the document on screen then stays as it was.
 */
#include "oldprofileimport.h"

#include "gamepaths.h"
#include "oldprofile.h"
#include "opendocument.h"
#include "prompt.h"
#include "regularfile.h"
#include "utf8.h"
#include <QDir>
#include <QFile>
#include <QFileDialog>

namespace ui {

void OldProfileImport::run(QWidget* window, OpenDocument& document)
{
    if (!document.mayReplace(OpenDocument::Replacement::Open))
        return;
    QFileDialog dialog(window, u8("Импорт старого профиля"), document.WorkDir());
    // This mode also accepts a typed name of a file that doesn't exist; opening it then fails
    // below and is reported.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({u8("Профиль старого образца (*.dat *.DAT)"), u8("Все файлы (*)")});
    const QString path = Prompt::askFile(window, dialog);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!imp::openRegularFile(file)) {
        Prompt::error(window, u8("Проблема чтения файла ") + path);
        return;
    }
    // One byte past the layout's size is enough to tell a longer file.
    const imp::OldProfileConversion converted =
        imp::convertOldProfile(file.read(imp::OldProfileSize + 1));
    // With a layout of 804 bytes, a 900-byte file arrives as 805 bytes, which is already too long.
    if (!converted.image) {
        Prompt::error(window, u8("Профиль не импортирован: %1.").arg(converted.error));
        return;
    }
    document.showImported(*converted.image, imp::folderPart(path),
                          u8("(профиль старого образца из %1, не сохранено)").arg(path));
}

} // namespace ui
