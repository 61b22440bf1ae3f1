// A save game's character as the open document: read out of the save, shown
// in the same panels, and written back into the save by the save-game core,
// which changes only the records the edit touched and writes the file safely
// (refusing one the game or another program changed since it was read).
#include "opendocument.h"

#include "backuporigin.h"
#include "documenthistory.h"
#include "failure.h"
#include "gamepaths.h"
#include "prompt.h"
#include "regularfile.h"
#include "savefile.h"
#include "utf8.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace ui {

namespace {

QString characterName(const imp::save::ImpSlot& slot)
{
    return slot.nickname.isEmpty() ? slot.name : slot.nickname;
}

// The user picks one of the save's characters; -1 when none is picked. One
// button per character (a save holds at most six IMP slots).
int chooseCharacter(QWidget* window, const imp::save::SaveGame& save, const QList<int>& ids)
{
    static constexpr QMessageBox::StandardButton Buttons[] = {
        QMessageBox::Yes,  QMessageBox::YesToAll, QMessageBox::Ok,
        QMessageBox::Open, QMessageBox::Save,     QMessageBox::SaveAll};
    QList<Prompt::Choice> choices;
    for (qsizetype i = 0; i < ids.size() && i < 6; ++i) {
        const imp::save::ImpSlot slot = save.impSlot(ids[i]);
        choices.append({Buttons[i], u8("%1 (слот %2, %3)")
                                        .arg(characterName(slot))
                                        .arg(slot.id)
                                        .arg(imp::save::impStateName(slot.state))});
    }
    choices.append({QMessageBox::Cancel, u8("Отмена")});
    const QMessageBox::StandardButton answer =
        Prompt::choose(window, u8("В сохранённой игре несколько персонажей IMP. Какого открыть?"),
                       choices, QMessageBox::Cancel);
    for (qsizetype i = 0; i < ids.size() && i < 6; ++i) {
        if (answer == Buttons[i])
            return ids[i];
    }
    return -1;
}

} // namespace

bool OpenDocument::openSave(const QString& path)
{
    // Everything that can fail is done before anything changes.
    std::unique_ptr<imp::save::SaveGame> save;
    imp::ImpBuf image;
    int id = -1;
    try {
        save = std::make_unique<imp::save::SaveGame>(imp::save::readSaveFile(path));
        const QList<int> ids = save->characters();
        if (ids.isEmpty()) {
            Prompt::error(m_window, u8("В сохранённой игре нет персонажа IMP: ни один из слотов "
                                       "IMP не занят.\r\n") +
                                        path);
            return false;
        }
        id = ids.size() == 1 ? ids.first() : chooseCharacter(m_window, *save, ids);
        if (id < 0)
            return false;
        image = save->character(id);
    } catch (const imp::Failure& failure) {
        Prompt::error(m_window, failure.text() + QStringLiteral("\r\n") + path);
        return false;
    }
    showSaveCharacter(std::move(save), path, id);
    return true;
}

void OpenDocument::showSaveCharacter(std::unique_ptr<imp::save::SaveGame> save, const QString& path,
                                     int id)
{
    show(path, save->character(id));
    m_save = std::move(save);
    setSource(DocumentSource::saveSlot(path, id));
    m_workDir = imp::folderPart(path);
    setStatusCaption(saveCaption());
    ClearChanged();
}

std::optional<QByteArray> OpenDocument::saveOnDisk() const
{
    QFile file(m_source.path);
    if (!imp::openRegularFile(file) || file.size() > imp::save::MaxSaveSize)
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

void OpenDocument::answerForSave(OutsideChoice choice)
{
    switch (choice) {
    case OutsideChoice::Reload:
        rereadSave();
        return;
    case OutsideChoice::Overwrite:
        overwriteSave();
        return;
    case OutsideChoice::SaveElsewhere:
        saveSaveElsewhere();
        return;
    case OutsideChoice::Later:
        return;
    }
}

void OpenDocument::rereadSave()
{
    const QString path = m_source.path;
    const int id = m_source.slot;
    std::unique_ptr<imp::save::SaveGame> save;
    try {
        save = std::make_unique<imp::save::SaveGame>(imp::save::readSaveFile(path));
        if (!save->characters().contains(id))
            throw imp::Failure(
                u8("в сохранённой игре больше нет персонажа IMP в слоте %1").arg(id));
    } catch (const imp::Failure& failure) {
        Prompt::error(m_window, failure.text() + QStringLiteral("\r\n") + path);
        return;
    }
    showSaveCharacter(std::move(save), path, id);
    m_history->startOver();
}

void OpenDocument::overwriteSave()
{
    m_history->commitEdit(true);
    hooks.checkFields();
    // The game may have gone on playing and saved over the file: only what
    // was edited here goes into the save as it is now, so the campaign's
    // later state (the rest of the file, and the character's own fields the
    // game changed meanwhile) survives. What is on disk is backed up first.
    const QString path = m_source.path;
    const int id = m_source.slot;
    imp::save::SaveGame now = imp::save::readSaveFile(path);
    const imp::ImpBuf read = m_save->character(id);
    imp::ImpBuf merged = now.character(id);
    for (int o = 0; o < imp::ImpSize; ++o) {
        if (m_doc.ImpBuf.byte(o) != read.byte(o))
            merged.setByte(o, m_doc.ImpBuf.byte(o));
    }
    now.setCharacter(id, merged);
    const QByteArray data = now.written();
    const imp::BackupResult backup = imp::save::storeSaveGame(
        path, now.fileBytes(), data, backupFolders(), QDateTime::currentDateTime());
    showSaveCharacter(std::make_unique<imp::save::SaveGame>(data), path, id);
    m_saveWritten = data;
    m_history->startOver();
    if (!backup.error.isEmpty())
        setStatusCaption(saveCaption() + QStringLiteral("  ") +
                         u8("(резервная копия не записана: %1)").arg(backup.error));
}

void OpenDocument::saveSaveElsewhere()
{
    m_history->commitEdit(true);
    hooks.checkFields();
    // The save as read with the character from here: refused before a name
    // is asked when the save would not take the character.
    imp::save::SaveGame next = *m_save;
    next.setCharacter(m_source.slot, m_doc.ImpBuf);
    const QByteArray data = next.written();
    QFileDialog dialog(m_window);
    dialog.setObjectName(QStringLiteral("SaveGameDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({u8("Сохранённые игры (*.sav)"), u8("Все файлы (*)")});
    dialog.setDefaultSuffix(QStringLiteral("sav"));
    dialog.setDirectory(imp::folderPart(m_source.path));
    dialog.setWindowTitle(u8("Сохранить игру как"));
    if (!Prompt::runFileDialog(dialog))
        return;
    const QString name = QDir::toNativeSeparators(dialog.selectedFiles().value(0));
    if (QFileInfo::exists(name) &&
        Prompt::confirm(m_window,
                        u8("Файл с таким именем уже существует.\r\nЖелаете перезаписать?"),
                        QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // A file written over goes into a backup first.
    const imp::BackupResult backup =
        imp::save::writeSaveFile(name, data, backupFolders(), QDateTime::currentDateTime());
    const int id = m_source.slot;
    showSaveCharacter(std::make_unique<imp::save::SaveGame>(data), name, id);
    m_saveWritten = data;
    m_history->startOver();
    if (!backup.error.isEmpty())
        setStatusCaption(saveCaption() + QStringLiteral("  ") +
                         u8("(резервная копия не записана: %1)").arg(backup.error));
}

QString OpenDocument::saveCaption() const
{
    const imp::save::ImpSlot slot = m_save->impSlot(m_source.slot);
    return u8("%1  (сохранённая игра «%2», персонаж «%3», слот %4)")
        .arg(m_source.path, m_save->header().description, characterName(slot))
        .arg(slot.id);
}

QString OpenDocument::keepSaveParts(imp::ImpBuf& image) const
{
    if (!m_source.isSaveSlot() || !m_save)
        return {};
    const imp::ImpBuf& now = m_doc.ImpBuf;
    const auto keep = [&](int offset, int length) {
        bool differed = false;
        for (int o = offset; o < offset + length; ++o) {
            differed = differed || image.byte(o) != now.byte(o);
            image.setByte(o, now.byte(o));
        }
        return differed;
    };
    QStringList kept;
    if (keep(imp::ImpVoice, 4))
        kept << u8("голос слота %1").arg(m_source.slot);
    if (m_save->soldierOf(m_source.slot) >= 0) {
        // Items, their status and counts: slots 1..19.
        const bool items = keep(imp::ImpItems, 2 * imp::SlotCount);
        const bool status = keep(imp::ImpStatus, imp::SlotCount);
        if (keep(imp::ImpCounts, imp::SlotCount) || items || status)
            kept << u8("снаряжение солдата");
    }
    return kept.isEmpty()
               ? QString()
               : u8("(оставлено как в сохранённой игре: %1)").arg(kept.join(QStringLiteral(", ")));
}

void OpenDocument::writeSave()
{
    // A save ends the edit in the field that has the focus.
    m_history->commitEdit(true);
    hooks.checkFields();
    // Taken back into a copy: a refused character or write leaves the save
    // as it was read, and the document modified.
    imp::save::SaveGame next = *m_save;
    next.setCharacter(m_source.slot, m_doc.ImpBuf);
    const QByteArray data = next.written();
    // The file as read goes into a backup before it is first replaced; what
    // this editor wrote there itself needs none.
    const bool kept = m_saveWritten && *m_saveWritten == m_save->fileBytes();
    const imp::BackupResult backup = imp::save::storeSaveGame(
        m_source.path, m_save->fileBytes(), data, kept ? QStringList{} : backupFolders(),
        QDateTime::currentDateTime());
    m_save = std::make_unique<imp::save::SaveGame>(data);
    m_saveWritten = data;
    m_noticed.reset();
    ClearChanged();
    setStatusCaption(kept || backup.error.isEmpty()
                         ? saveCaption()
                         : saveCaption() + QStringLiteral("  ") +
                               u8("(резервная копия не записана: %1)").arg(backup.error));
}

bool OpenDocument::restoreSaveBackup(const imp::BackupEntry& backup)
{
    std::unique_ptr<imp::save::SaveGame> old;
    try {
        old = std::make_unique<imp::save::SaveGame>(imp::save::readSaveFile(backup.path));
    } catch (const imp::Failure& failure) {
        Prompt::error(m_window, failure.text() + QStringLiteral("\r\n") + backup.path);
        return false;
    }
    if (!mayReplace(Replacement::Open))
        return false;
    // Only the character goes back, into the save as it is now: the game's
    // progress since the backup stays.
    if (!imp::save::isSaveFile(backup.origin)) {
        Prompt::error(m_window, u8("Сохранённой игры, из которой сделана резервная копия, "
                                   "больше нет:\r\n") +
                                    backup.origin);
        return false;
    }
    if (!openSave(backup.origin))
        return false;
    m_history->startOver();
    const int id = m_source.slot;
    if (!old->characters().contains(id)) {
        Prompt::error(m_window, u8("В резервной копии нет персонажа IMP в слоте %1:\r\n").arg(id) +
                                    backup.path);
        return true;
    }
    imp::ImpBuf image = old->character(id);
    const QString kept = keepSaveParts(image);
    applyImage(image, u8("Восстановить резервную копию от %1")
                          .arg(backup.when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))));
    if (m_changed)
        setStatusCaption(saveCaption() + QStringLiteral("  ") +
                         u8("(восстановлена резервная копия от %1, не сохранено)")
                             .arg(backup.when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))) +
                         (kept.isEmpty() ? QString() : QStringLiteral("  ") + kept));
    return true;
}

} // namespace ui
