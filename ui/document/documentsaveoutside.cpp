// A save game that another program (the game) changed on disk while its
// character is open: the answers to the question the window asks then.
#include "opendocument.h"

#include "documenthistory.h"
#include "failure.h"
#include "fileops.h"
#include "gamepaths.h"
#include "prompt.h"
#include "regularfile.h"
#include "savefile.h"
#include "utf8.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>

namespace ui {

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
    showSaveWritten(data, path,
                    imp::save::storeSaveGame(path, now.fileBytes(), data, backupFolders(),
                                             QDateTime::currentDateTime()));
}

void OpenDocument::saveSaveElsewhere()
{
    // Refused before a name is asked when the save would not take the
    // character.
    const QByteArray data = saveWithEdits();
    QFileDialog dialog(m_window);
    dialog.setObjectName(QStringLiteral("SaveGameDialog"));
    Prompt::prepareSaveDialog(dialog, {u8("Сохранённые игры (*.sav)"), u8("Все файлы (*)")},
                              QStringLiteral("sav"));
    dialog.setDirectory(imp::folderPart(m_source.path));
    dialog.setWindowTitle(u8("Сохранить игру как"));
    const QString name = Prompt::askFileToWrite(m_window, dialog);
    if (name.isEmpty())
        return;
    // A file written over goes into a backup first.
    showSaveWritten(
        data, name,
        imp::save::writeSaveFile(name, data, backupFolders(), QDateTime::currentDateTime()));
}

} // namespace ui
