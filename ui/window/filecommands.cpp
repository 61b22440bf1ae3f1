#include "filecommands.h"

#include "fileops.h"
#include "findgamedialog.h"
#include "gameinstalls.h"
#include "gamepaths.h"
#include "opendocument.h"
#include "prompt.h"
#include "savefile.h"
#include "textcommands.h"

namespace ui {

namespace {

const QString FileFilters[] = {QString::fromUtf8("IMP-файлы (*.dat)"),
                               QString::fromUtf8("Все файлы (*)")};
// Open also takes the character inside a save game; what the file holds decides.
const QString SaveFilter = QString::fromUtf8("Сохранённые игры (*.sav)");

using Replacement = OpenDocument::Replacement;

} // namespace

FileCommands::FileCommands(QWidget* window, OpenDocument& document, TextCommands& text,
                           const QString& gameDir)
    : QObject(window), m_window(window), m_document(document), m_text(text), m_gameDir(gameDir)
{
}

QFileDialog* FileCommands::fileDialog(QFileDialog::AcceptMode mode)
{
    // Made on first use: a file dialog costs as much to build as the rest of
    // the window.
    QFileDialog*& dialog = mode == QFileDialog::AcceptOpen ? m_open : m_save;
    if (dialog)
        return dialog;
    dialog = new QFileDialog(m_window);
    dialog->setObjectName(mode == QFileDialog::AcceptOpen ? QStringLiteral("OpenIMP")
                                                          : QStringLiteral("SaveDialog"));
    dialog->setAcceptMode(mode);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setFilter(dialog->filter() | QDir::Hidden);
    dialog->setOption(QFileDialog::HideNameFilterDetails); // the names, not the patterns
    dialog->setDefaultSuffix(QStringLiteral("dat"));
    // A typed name gets ".dat" only while the first filter is chosen. The
    // signal names the filter as the list shows it, without its patterns.
    QFileDialog* d = dialog;
    connect(d, &QFileDialog::filterSelected, d, [d](const QString& filter) {
        const QString firstFilter = d->nameFilters().value(0);
        const bool first =
            filter == firstFilter || filter == firstFilter.section(QStringLiteral(" ("), 0, 0);
        d->setDefaultSuffix(first ? QStringLiteral("dat") : QString());
    });
    return dialog;
}

void FileCommands::prepare(QFileDialog* dialog, const QString& title, const QString& folder)
{
    dialog->setDirectory(folder);
    // Set once: the dialog then keeps the filter last chosen in it (it reports
    // the choice by its shown name only, which it cannot select again).
    QStringList filters{FileFilters[0], FileFilters[1]};
    if (dialog->acceptMode() == QFileDialog::AcceptOpen)
        filters.insert(1, SaveFilter);
    if (dialog->nameFilters() != filters)
        dialog->setNameFilters(filters);
    dialog->setWindowTitle(title);
    offerGameData(dialog, m_gameDir);
}

void FileCommands::newProfile()
{
    if (m_document.mayReplace(Replacement::New))
        m_document.NewProfile();
}

void FileCommands::openFrom(const QString& folder)
{
    if (!m_document.mayReplace(Replacement::Open))
        return;
    QFileDialog* dialog = fileDialog(QFileDialog::AcceptOpen);
    prepare(dialog, QString::fromUtf8("Открыть IMP-файл"), folder);
    const QString name = Prompt::askFile(m_window, *dialog);
    if (name.isEmpty())
        return;
    // The dialog's folder is the working folder from now on, read or not.
    m_document.setWorkDir(imp::folderPart(name));
    m_document.openFile(name);
}

void FileCommands::save()
{
    const QString file = m_document.CurFile();
    if (file.isEmpty()) {
        saveAs();
        return;
    }
    // A file another program changed since it was read is not written over
    // unasked.
    if (!m_document.mayWriteOver(file))
        return;
    m_document.WriteImp(file);
    m_document.setWorkDir(imp::folderPart(file));
}

void FileCommands::saveAs()
{
    // A save's character is saved as the whole save under another name; the
    // character alone goes out through "Экспорт в IMP.dat".
    if (m_document.source().isSaveSlot()) {
        m_document.saveSaveElsewhere();
        return;
    }
    QFileDialog* dialog = fileDialog(QFileDialog::AcceptSave);
    prepare(dialog, QString::fromUtf8("Сохранить IMP-файл"), m_document.WorkDir());
    // A profile in a game's Data folder: the name the game reads is offered there.
    const QString file = m_document.CurFile();
    if (!file.isEmpty() && imp::installAt(imp::folderPart(file))) {
        dialog->setDirectory(imp::folderPart(file));
        dialog->selectFile(QStringLiteral("IMP.dat"));
    }
    const QString name = Prompt::askFileToWrite(m_window, *dialog);
    if (name.isEmpty())
        return;
    // A file chosen anew is the document's file from now on, even when the
    // write fails.
    m_document.chooseFile(name);
    m_document.WriteImp(name);
    m_document.setWorkDir(imp::folderPart(name));
}

void FileCommands::drop(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    const QString path = paths.first().left(256);
    // A text holding a profile is an edit of this one, as by Import.
    if (path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)) {
        if (TextCommands::holdsProfileText(path))
            m_text.importFile(path);
        return;
    }
    // A save game is taken by what it holds, under any name.
    if (!path.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive) && !imp::save::isSaveFile(path))
        return;
    if (!m_document.mayReplace(Replacement::Open))
        return;
    m_document.openFile(path);
}

} // namespace ui
