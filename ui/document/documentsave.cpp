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
#include "savefile.h"
#include "utf8.h"
#include <QDateTime>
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

QByteArray OpenDocument::saveWithEdits()
{
    // A save ends the edit in the field that has the focus.
    m_history->commitEdit(true);
    hooks.checkFields();
    // Taken back into a copy: a refused character or write leaves the save
    // as it was read, and the document modified.
    imp::save::SaveGame next = *m_save;
    next.setCharacter(m_source.slot, m_doc.ImpBuf);
    return next.written();
}

void OpenDocument::showSaveWritten(const QByteArray& data, const QString& path,
                                   const imp::BackupResult& backup)
{
    showSaveCharacter(std::make_unique<imp::save::SaveGame>(data), path, m_source.slot);
    m_saveWritten = data;
    m_history->startOver();
    if (!backup.error.isEmpty())
        setStatusCaption(saveCaption() + QStringLiteral("  ") +
                         u8("(резервная копия не записана: %1)").arg(backup.error));
}

void OpenDocument::writeSave()
{
    const QByteArray data = saveWithEdits();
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
