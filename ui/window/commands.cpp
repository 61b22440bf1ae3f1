// The document commands: New, Open, Save, Save As, Help and dropped files.
#include "mainwindow.h"

#include "fileops.h"
#include "findgamedialog.h"
#include "gameinstalls.h"
#include "gamepaths.h"
#include "handler.h"
#include "prompt.h"
#include "savefile.h"
#include "shownpath.h"
#include "statuspane.h"
#include "textcommands.h"
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {

QString lines(std::initializer_list<const char*> parts)
{
    QStringList result;
    for (const char* part : parts)
        result << QString::fromUtf8(part);
    return result.join(QStringLiteral("\r\n"));
}

const QString FileFilters[] = {QString::fromUtf8("IMP-файлы (*.dat)"),
                               QString::fromUtf8("Все файлы (*)")};
// Open also takes the character inside a save game; what the file holds decides.
const QString SaveFilter = QString::fromUtf8("Сохранённые игры (*.sav)");

using Replacement = ui::OpenDocument::Replacement;

} // namespace

void TForm1::prepareFileDialog(QFileDialog* dialog, const QString& title, const QString& folder)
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
    ui::offerGameData(dialog, m_gameDir);
}

void TForm1::mNewExecute()
{
    if (!m_document->mayReplace(Replacement::New))
        return;
    NewProfile();
}

void TForm1::mOpenExecute() { openFromDialog(m_document->WorkDir()); }

void TForm1::openFromDialog(const QString& folder)
{
    if (!m_document->mayReplace(Replacement::Open))
        return;
    QFileDialog* dialog = fileDialog(QFileDialog::AcceptOpen);
    prepareFileDialog(dialog, QString::fromUtf8("Открыть IMP-файл"), folder);
    if (!ui::Prompt::runFileDialog(*dialog))
        return;
    const QString name = QDir::toNativeSeparators(ui::Prompt::chosenFile(this, *dialog));
    if (name.isEmpty())
        return;
    // The dialog's folder is the working folder from now on, read or not.
    m_document->setWorkDir(imp::folderPart(name));
    m_document->openFile(name);
}

void TForm1::mSaveExecute()
{
    const QString file = m_document->CurFile();
    if (file.isEmpty()) {
        mSaveAsExecute();
        return;
    }
    // A file another program changed since it was read is not written over
    // unasked.
    if (!m_document->mayWriteOver(file))
        return;
    WriteImp(file);
    m_document->setWorkDir(imp::folderPart(file));
}

void TForm1::mSaveAsExecute()
{
    QFileDialog* dialog = fileDialog(QFileDialog::AcceptSave);
    prepareFileDialog(dialog, QString::fromUtf8("Сохранить IMP-файл"), m_document->WorkDir());
    // A profile in a game's Data folder: the name the game reads is offered there.
    const QString file = m_document->CurFile();
    if (!file.isEmpty() && imp::installAt(imp::folderPart(file))) {
        dialog->setDirectory(imp::folderPart(file));
        dialog->selectFile(QStringLiteral("IMP.dat"));
    }
    if (!ui::Prompt::runFileDialog(*dialog))
        return;
    const QString name = QDir::toNativeSeparators(ui::Prompt::chosenFile(this, *dialog));
    if (name.isEmpty())
        return;
    if (imp::pathExists(name) &&
        ui::Prompt::confirm(this,
                            lines({"Файл с таким именем уже существует.", "Желаете перезаписать?"}),
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // A file chosen anew is the document's file from now on, even when the
    // write fails.
    m_document->chooseFile(name);
    WriteImp(name);
    m_document->setWorkDir(imp::folderPart(name));
}

void TForm1::mHelpExecute()
{
    // A missing help file or viewer is not reported.
    const QString help = m_document->AppDir() + QStringLiteral("/vandrel.chm");
    if (QFileInfo(help).isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(help));
}

void TForm1::FormDropFiles(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    const QString path = paths.first().left(256);
    // A text holding a profile is an edit of this one, as by Import.
    if (path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)) {
        if (ui::TextCommands::holdsProfileText(path))
            m_text->importFile(path);
        return;
    }
    // A save game is taken by what it holds, under any name.
    if (!path.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive) && !imp::save::isSaveFile(path))
        return;
    if (!m_document->mayReplace(Replacement::Open))
        return;
    m_document->openFile(path);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_dropsRegistered && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    // The list's own bytes: its URLs as Qt decodes them hold U+FFFD for each
    // byte of a name that is not UTF-8.
    const QString uriList = QStringLiteral("text/uri-list");
    QStringList paths;
    if (event->mimeData()->hasFormat(uriList)) {
        for (const QString& path : imp::uriListPaths(event->mimeData()->data(uriList)))
            paths << QDir::toNativeSeparators(path);
    }
    event->acceptProposedAction();
    ui::runHandler(this, [this, paths] { FormDropFiles(paths); });
}
