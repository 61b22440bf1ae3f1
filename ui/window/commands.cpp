// The document commands: New, Open, Save, Save As, Help and dropped files.
#include "mainwindow.h"

#include "findgamedialog.h"
#include "gameinstalls.h"
#include "gamepaths.h"
#include "handler.h"
#include "prompt.h"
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

} // namespace

void TForm1::prepareFileDialog(QFileDialog* dialog, const QString& title, const QString& folder)
{
    dialog->setDirectory(folder);
    // Set once: the dialog then keeps the filter last chosen in it (it reports
    // the choice by its shown name only, which it cannot select again).
    const QStringList filters{FileFilters[0], FileFilters[1]};
    if (dialog->nameFilters() != filters)
        dialog->setNameFilters(filters);
    dialog->setWindowTitle(title);
    ui::offerGameData(dialog, m_gameDir);
}

bool TForm1::mayReplaceProfile(Replacement replacement)
{
    if (!m_changed)
        return true;
    // Only Yes goes on: Cancel, Escape and closing the box keep the edits.
    const QString text =
        replacement == Replacement::New
            ? lines({"Текущие данные не сохранены.", "Вы уверены, что хотите начать",
                     "редактирование нового файла?"})
            : lines({"Текущие данные не сохранены.", "Вы уверены, что хотите открыть",
                     "новый IMP-профиль?"});
    return ui::Prompt::confirm(this, text, QMessageBox::Yes | QMessageBox::Cancel) ==
           QMessageBox::Yes;
}

void TForm1::mNewExecute()
{
    if (!mayReplaceProfile(Replacement::New))
        return;
    NewProfile();
}

void TForm1::mOpenExecute() { openFromDialog(m_workDir); }

void TForm1::openFromDialog(const QString& folder)
{
    if (!mayReplaceProfile(Replacement::Open))
        return;
    QFileDialog* dialog = openDialog();
    prepareFileDialog(dialog, QString::fromUtf8("Открыть IMP-файл"), folder);
    if (!ui::Prompt::runFileDialog(*dialog))
        return;
    const QString name = QDir::toNativeSeparators(dialog->selectedFiles().value(0));
    // The dialog's folder is the working folder from now on, read or not.
    m_workDir = inout::folderPart(name);
    openProfile(name);
}

void TForm1::mSaveExecute()
{
    if (m_curFile.isEmpty()) {
        mSaveAsExecute();
        return;
    }
    WriteImp(m_curFile);
    m_workDir = inout::folderPart(m_curFile);
}

void TForm1::mSaveAsExecute()
{
    QFileDialog* dialog = saveDialog();
    prepareFileDialog(dialog, QString::fromUtf8("Сохранить IMP-файл"), m_workDir);
    // A profile in a game's Data folder: the name the game reads is offered there.
    if (!m_curFile.isEmpty() && inout::installAt(inout::folderPart(m_curFile))) {
        dialog->setDirectory(inout::folderPart(m_curFile));
        dialog->selectFile(QStringLiteral("IMP.dat"));
    }
    if (!ui::Prompt::runFileDialog(*dialog))
        return;
    const QString name = QDir::toNativeSeparators(dialog->selectedFiles().value(0));
    if (QFileInfo::exists(name) &&
        ui::Prompt::confirm(this,
                            lines({"Файл с таким именем уже существует.", "Желаете перезаписать?"}),
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // A file chosen anew is backed up before its first overwrite.
    if (name != m_curFile)
        m_backedUp.clear();
    m_curFile = name;
    WriteImp(m_curFile);
    m_workDir = inout::folderPart(m_curFile);
}

void TForm1::mHelpExecute()
{
    // A missing help file or viewer is not reported.
    const QString help = m_doc.AppDir + QStringLiteral("/vandrel.chm");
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
    if (!path.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive))
        return;
    if (!mayReplaceProfile(Replacement::Open))
        return;
    openProfile(path);
}

void TForm1::openProfile(const QString& path)
{
    // A profile that fails to read leaves the document as it was.
    if (!ReadImp(path))
        return;
    if (isBackupFile(path)) {
        openedBackup(path);
        return;
    }
    m_curFile = path;
    m_backedUp.clear();
    m_workDir = inout::folderPart(m_curFile);
    setStatusCaption(m_curFile);
    ClearChanged();
    startHistory();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_dropsRegistered && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths << QDir::toNativeSeparators(url.toLocalFile());
    }
    event->acceptProposedAction();
    ui::runHandler(this, [this, paths] { FormDropFiles(paths); });
}
