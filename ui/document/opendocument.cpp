#include "opendocument.h"

#include "oldprofile.h"

#include "documenthistory.h"
#include "failure.h"
#include "gamecheckrunner.h"
#include "gameitemnames.h"
#include "gamepaths.h"
#include "handler.h"
#include "inventorypanel.h"
#include "oldprofile.h"
#include "profileroad.h"
#include "prompt.h"
#include "recovery.h"
#include "savefile.h"
#include "utf8.h"
#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStringList>
#include <QTimer>

namespace ui {

namespace {

QString lines(std::initializer_list<const char*> parts)
{
    QStringList result;
    for (const char* part : parts)
        result << u8(part);
    return result.join(QStringLiteral("\r\n"));
}

} // namespace

OpenDocument::OpenDocument(QWidget* window, QAction* undo, QAction* redo)
    : QObject(window), m_window(window)
{
    // The panels mark the document modified through here.
    m_doc.SetChanged = [this] { SetChanged(); };
    m_history = new DocumentHistory(window, undo, redo);
    m_history->current = [this] { return currentImage(); };
    m_history->show = [this](const imp::ImpBuf& image) { show(m_shownPath, image, m_catalog); };
    m_history->setModified = [this](bool modified) { setModified(modified); };
    m_check = new GameCheckRunner(*this);
}

OpenDocument::~OpenDocument() = default;

void OpenDocument::end()
{
    // Unsaved work still to be kept is written while the window is whole.
    if (m_recovery)
        m_recovery->flush();
    // The history tells the window of its end: it goes while the window is whole.
    m_history->end();
    if (m_watcher)
        m_watcher->disconnect(this);
}

ItemCatalog OpenDocument::catalogFor(const QString& profilePath) const
{
    imp::GameItemNames items = imp::readGameItemNames(profilePath, m_doc.AppDir);
    const QString note = imp::gameItemNamesNote(items);
    return {std::move(items.names), note, items.refused};
}

QString OpenDocument::templatePath() const
{
    return imp::ownFile(m_doc.AppDir, QStringLiteral("IMP_default.dat"));
}

QString OpenDocument::profilePath() const
{
    // An untitled profile came from the template: its catalogs are looked up
    // from there, as when it was read.
    return m_source.kind == DocumentSource::Kind::Untitled ? templatePath() : m_source.path;
}

void OpenDocument::show(const QString& path, const imp::ImpBuf& image, const ItemCatalog& catalog)
{
    // A slot whose item the catalog lacks is shown marked, to be mended. The
    // bytes become the document; the controls only show them.
    m_doc.ImpBuf = image;
    m_shownPath = path;
    m_catalog = catalog;
    m_itemsNote = catalog.note;
    hooks.showInPanels(path, m_catalog.names);
    m_check->schedule();
}

void OpenDocument::show(const QString& path, const imp::ImpBuf& image)
{
    show(path, image, catalogFor(path));
}

bool OpenDocument::ReadImp(const QString& path)
{
    // Everything that can fail is checked before anything changes, so a failed
    // read leaves the previous profile whole: on screen, in the image, and as
    // the file a plain Save writes to.
    const DiskFile disk = DiskFile::read(path);
    imp::OpenedProfile opened;
    switch (imp::openProfile(path, m_doc.AppDir, opened)) {
    case imp::ReadOutcome::OpenFailed:
        Prompt::error(m_window, u8("Проблема чтения файла ") + path);
        return false;
    case imp::ReadOutcome::NotProfile: {
        // The older layout is named, with the way to convert it.
        const QString note = imp::oldProfileNote(path);
        Prompt::error(m_window,
                      u8("Выбранный файл не соответствует формату IMP.dat") +
                          (note.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + note));
        return false;
    }
    case imp::ReadOutcome::Ok:
        break;
    }
    if (!opened.catalogRefused.isEmpty())
        Prompt::error(m_window, opened.catalogRefused);
    const imp::ImpBuf read = opened.image;
    imp::applyReadRules(opened.image, opened.catalog.size());
    show(path, opened.image,
         {std::move(opened.catalog), opened.catalogNote, opened.catalogRefused});
    // The message on an item the catalog lacks comes once the profile is on
    // screen.
    if (!opened.unknownItem.isEmpty())
        Prompt::report(m_window, opened.unknownItem);
    // What the file held when read, to tell a later change by another program.
    // The bytes taken with the identity are the ones the profile came from,
    // unless the file changed between the two reads.
    m_readDisk = disk.bytes == read.toByteArray() ? disk : DiskFile{};
    return true;
}

void OpenDocument::showImported(const imp::ImpBuf& image, const QString& folder,
                                const QString& caption)
{
    showUnsaved(QString(), image);
    m_workDir = folder;
    setStatusCaption(caption);
}

void OpenDocument::openFile(const QString& path)
{
    // The content decides: a save game under any name is a save game.
    if (QFileInfo(path).size() != imp::ImpSize && imp::save::isSaveFile(path)) {
        if (openSave(path))
            m_history->startOver();
        return;
    }
    // A profile that fails to read leaves the document as it was.
    if (!ReadImp(path))
        return;
    if (isBackupFile(path)) {
        openedBackup(path);
        return;
    }
    setSource(DocumentSource::file(path));
    remember(path, m_readDisk);
    m_workDir = imp::folderPart(path);
    setStatusCaption(path);
    ClearChanged();
    m_history->startOver();
}

void OpenDocument::NewProfile()
{
    // Whatever stops the template read (missing, refused, its catalog missing),
    // the document ends untitled and unmodified: the previous profile can then
    // never be saved over the file it came from by a plain Save.
    try {
        ReadImp(templatePath());
    } catch (const imp::Failure& failure) {
        Prompt::report(m_window, failure.text());
    }
    setSource(DocumentSource::untitled());
    setStatusCaption(QString());
    ClearChanged();
    m_history->startOver();
}

void OpenDocument::setSource(const DocumentSource& source)
{
    // A file opened or chosen anew: whatever it holds is in no backup yet.
    m_keptPath = source.path;
    m_inBackup.reset();
    m_written.reset();
    m_disk = {};
    m_noticed.reset();
    m_source = source;
    if (!source.isSaveSlot())
        m_save.reset();
    m_saveWritten.reset();
    watch();
    if (hooks.showSource)
        hooks.showSource();
}

void OpenDocument::remember(const QString& path, const DiskFile& disk)
{
    if (path != m_source.path)
        return;
    m_disk = disk;
    m_noticed.reset();
    watch();
}

void OpenDocument::watch()
{
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
            // Answered after the writer is done: a file replaced by a rename
            // is watched again under its name.
            runHandler(m_window, [this] { checkDisk(); });
        });
    }
    const QStringList watched = m_watcher->files();
    if (!watched.isEmpty() && (watched.size() > 1 || watched.first() != m_source.path))
        m_watcher->removePaths(watched);
    const bool read = m_source.isFile() ? m_disk.identity.exists : m_source.isSaveSlot() && m_save;
    if (read && !m_watcher->files().contains(m_source.path))
        m_watcher->addPath(m_source.path);
}

bool OpenDocument::outsideChange() const
{
    if (m_source.isSaveSlot() && m_save) {
        // A save gone is no change to answer: its Save is refused.
        const std::optional<QByteArray> now = saveOnDisk();
        return now && *now != m_save->fileBytes();
    }
    if (!m_source.isFile() || !m_disk.identity.exists)
        return false;
    const DiskFile now = DiskFile::read(m_source.path);
    // A file gone is written anew by a save: nothing of another's is lost.
    // The bytes decide: a file's times are too coarse to tell two writes in
    // the same few milliseconds apart, and a touch changes nothing.
    return now.identity.exists && now.bytes != m_disk.bytes;
}

OpenDocument::OutsideChoice OpenDocument::askOutsideChange()
{
    const QString text =
        u8("Файл изменён другой программой после того, как был прочитан:\r\n") + m_source.path +
        (m_source.isSaveSlot()
             ? lines({"", "",
                      "«Перечитать»: показать персонажа этого слота таким, какой он сейчас в "
                      "сохранённой игре на диске; изменения, сделанные здесь, пропадут.",
                      "«Перезаписать»: внести изменения, сделанные здесь, в сохранённую игру "
                      "такой, какая она сейчас на диске; она сначала сохранится в резервной "
                      "копии.",
                      "«Сохранить как…»: записать сохранённую игру с изменениями, сделанными "
                      "здесь, в другой файл, изменённый файл не трогать."})
             : lines({"", "",
                      "«Перечитать»: показать файл таким, какой он сейчас на диске; "
                      "изменения, сделанные здесь, пропадут.",
                      "«Перезаписать»: записать профиль из редактора поверх файла; то, что сейчас "
                      "на диске, сначала сохранится в резервной копии.",
                      "«Сохранить как…»: записать профиль в другой файл, изменённый файл не "
                      "трогать."}));
    m_asking = true;
    const QMessageBox::StandardButton answer =
        Prompt::choose(m_window, text,
                       {{QMessageBox::Reset, u8("Перечитать")},
                        {QMessageBox::Save, u8("Перезаписать")},
                        {QMessageBox::SaveAll, u8("Сохранить как…")},
                        {QMessageBox::Cancel, u8("Отмена")}},
                       QMessageBox::Cancel);
    m_asking = false;
    switch (answer) {
    case QMessageBox::Reset:
        return OutsideChoice::Reload;
    case QMessageBox::Save:
        return OutsideChoice::Overwrite;
    case QMessageBox::SaveAll:
        return OutsideChoice::SaveElsewhere;
    default:
        return OutsideChoice::Later;
    }
}

void OpenDocument::checkDisk()
{
    if (m_asking || (!m_source.isFile() && !m_source.isSaveSlot()))
        return;
    // Not over another box or dialog: asked once that is closed.
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(500, this, [this] { runHandler(m_window, [this] { checkDisk(); }); });
        return;
    }
    // A file replaced by a rename is watched again under its name.
    watch();
    if (!outsideChange())
        return;
    // Put to the user once per change; a Save asks again.
    const QByteArray now = m_source.isSaveSlot() ? saveOnDisk().value_or(QByteArray())
                                                 : DiskFile::read(m_source.path).bytes;
    if (m_noticed && *m_noticed == now)
        return;
    m_noticed = now;
    if (m_source.isSaveSlot()) {
        answerForSave(askOutsideChange());
        return;
    }
    const QString path = m_source.path;
    switch (askOutsideChange()) {
    case OutsideChoice::Reload:
        openFile(path);
        return;
    case OutsideChoice::Overwrite:
        WriteImp(path);
        m_workDir = imp::folderPart(path);
        return;
    case OutsideChoice::SaveElsewhere:
        hooks.saveAs();
        return;
    case OutsideChoice::Later:
        return;
    }
}

bool OpenDocument::mayWriteOver(const QString& path)
{
    if (path != m_source.path || !outsideChange())
        return true;
    if (m_source.isSaveSlot()) {
        // Every answer is done here: the plain Save would be refused.
        m_noticed = saveOnDisk();
        answerForSave(askOutsideChange());
        return false;
    }
    m_noticed = DiskFile::read(path).bytes;
    switch (askOutsideChange()) {
    case OutsideChoice::Reload:
        openFile(path);
        return false;
    case OutsideChoice::Overwrite:
        return true;
    case OutsideChoice::SaveElsewhere:
        hooks.saveAs();
        return false;
    case OutsideChoice::Later:
        return false;
    }
    return false;
}

void OpenDocument::WriteImp(const QString& path)
{
    if (m_source.isSaveSlot() && path == m_source.path) {
        writeSave();
        return;
    }
    // A save ends the edit in the field that has the focus.
    m_history->commitEdit(true);
    hooks.checkFields();
    const QByteArray bytes = m_doc.ImpBuf.toByteArray();
    // The bytes about to be replaced go into a backup unless one holds them
    // already or this editor wrote them there itself. A write refused before
    // it starts takes no backup and leaves the next save to take it.
    if (path != m_keptPath) {
        m_keptPath = path;
        m_inBackup.reset();
        m_written.reset();
    }
    const DiskFile before = DiskFile::read(path);
    const bool kept =
        !before.identity.exists || before.bytes == m_inBackup || before.bytes == m_written;
    const imp::BackupResult backup = imp::saveProfile(
        path, bytes, kept ? QStringList{} : backupFolders(), QDateTime::currentDateTime());
    if (!kept && backup.error.isEmpty())
        m_inBackup = before.bytes;
    m_written = bytes;
    if (path == m_source.path)
        remember(path, {DiskIdentity::of(path), bytes});
    ClearChanged();
    // The save went on without its backup: it lost nothing a save without a
    // backup would not.
    setStatusCaption(kept || backup.error.isEmpty()
                         ? path
                         : path + QStringLiteral("  ") +
                               u8("(резервная копия не записана: %1)").arg(backup.error));
}

void OpenDocument::chooseFile(const QString& path)
{
    if (path != m_source.path)
        setSource(DocumentSource::file(path));
}

void OpenDocument::SetChanged()
{
    setModified(true);
    // A change of the user's becomes a step of the history.
    m_history->reportChange();
}

void OpenDocument::ClearChanged()
{
    setModified(false);
    m_history->markClean(m_doc.ImpBuf);
    if (m_recovery)
        m_recovery->stampFile(m_source.path);
}

void OpenDocument::setModified(bool modified)
{
    m_changed = modified;
    m_check->schedule();
    hooks.showModified(modified);
    if (m_recovery)
        m_recovery->setModified(modified);
}

void OpenDocument::setStatusCaption(const QString& caption)
{
    // A path is followed by where the item names on screen came from.
    hooks.showCaption(caption.isEmpty() || m_itemsNote.isEmpty()
                          ? caption
                          : caption + QStringLiteral("  ") + m_itemsNote);
}

bool OpenDocument::mayReplace(Replacement replacement)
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
    return Prompt::confirm(m_window, text, QMessageBox::Yes | QMessageBox::Cancel) ==
           QMessageBox::Yes;
}

std::optional<imp::ImpBuf> OpenDocument::currentImage() const
{
    try {
        hooks.checkFields();
    } catch (const imp::Failure&) {
        return std::nullopt; // a field holds no storable number yet
    }
    return m_doc.ImpBuf;
}

imp::ImpBuf OpenDocument::savedImage() const
{
    hooks.checkFields();
    return m_doc.ImpBuf;
}

void OpenDocument::applyImage(const imp::ImpBuf& image, const QString& label)
{
    // As a read puts a profile on screen, except that the document keeps its
    // file; the whole change is one step of the history.
    const QString path = profilePath();
    const ItemCatalog catalog = catalogFor(path);
    imp::ImpBuf next = image;
    const QString kept = keepSaveParts(next);
    InventoryPanel::checkLoad(catalog.names, next);
    applyUserEdit(label, [&] { show(path, next, catalog); });
    if (!kept.isEmpty())
        setStatusCaption(saveCaption() + QStringLiteral("  ") + kept);
}

void OpenDocument::applyUserEdit(const QString& label, const std::function<void()>& change)
{
    m_history->applyUserEdit(label, change);
}

} // namespace ui
