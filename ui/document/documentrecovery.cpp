// The open document's recovery record: what is kept while the profile has
// unsaved changes, and bringing it back at the next start.
#include "opendocument.h"

#include "documenthistory.h"
#include "failure.h"
#include "prompt.h"
#include "recovery.h"
#include <QTimer>

namespace ui {

void OpenDocument::startRecovery(const QString& folder)
{
    if (m_recovery)
        return;
    m_recovery = new Recovery(folder, this);
    m_recovery->snapshot = [this] { return recoverySnapshot(); };
    const Recovery::Taken taken = m_recovery->takeRecord();
    if (!taken.setAside.isEmpty()) {
        // Shown once the window is up; the start goes on meanwhile.
        const QString text =
            QString::fromUtf8("Файл восстановления повреждён и не может быть прочитан. "
                              "Он не удалён, а переименован:\r\n") +
            taken.setAside.join(QStringLiteral("\r\n"));
        QTimer::singleShot(0, this, [this, text] { Prompt::error(m_window, text); });
    }
    if (!taken.record)
        return;
    try {
        restoreRecovered(*taken.record);
    } catch (const imp::Failure& failure) {
        // The record stays for another start; this one goes on as it is.
        Prompt::report(m_window, failure.text());
        return;
    }
    // The profile on screen is now this editor's to keep: its record first,
    // then the old one goes.
    if (!m_changed || m_recovery->writeNow())
        m_recovery->dropTaken();
}

imp::RecoveryRecord OpenDocument::recoverySnapshot() const
{
    imp::RecoveryRecord record;
    // A save game's character comes back as an untitled profile: a record
    // naming the save would have a plain Save write a profile over it.
    record.file = m_source.isSaveSlot() ? QString() : m_source.path;
    m_history->fillRecord(record);
    return record;
}

void OpenDocument::restoreRecovered(const imp::RecoveryRecord& record)
{
    const bool changedOnDisk =
        !record.file.isEmpty() && imp::stampFile(record.file) != record.stamp;
    // An untitled profile takes its names from beside the template, as after New.
    const QString path = record.file.isEmpty() ? templatePath() : record.file;
    const ItemCatalog catalog = catalogFor(path);
    m_history->showUnrecorded([&] { show(path, record.profile, catalog); });
    setSource(DocumentSource::file(record.file));
    // The file as it is now is what a Save would replace: its bytes go into a
    // backup first unless they are the ones the record was made over.
    if (!changedOnDisk)
        m_disk = DiskFile::read(record.file);
    watch();
    m_recovery->setStamp(record.stamp);

    // The history as it was.
    m_history->restoreRecord(record, !changedOnDisk);

    const char* note = record.file.isEmpty() ? "(восстановлен несохранённый профиль)"
                       : changedOnDisk ? "(восстановлены несохранённые изменения; файл на диске "
                                         "с тех пор изменился)"
                                       : "(восстановлены несохранённые изменения)";
    setStatusCaption(record.file.isEmpty()
                         ? QString::fromUtf8(note)
                         : record.file + QStringLiteral("  ") + QString::fromUtf8(note));
}

} // namespace ui
