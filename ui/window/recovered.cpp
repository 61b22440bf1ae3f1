// The window's side of the recovery record: what is kept while the profile has
// unsaved changes, and bringing it back at the next start.
#include "mainwindow.h"

#include "documenthistory.h"
#include "failure.h"
#include "gamepaths.h"
#include "inventorypanel.h"
#include "itemcatalog.h"
#include "prompt.h"
#include "recovery.h"
#include <QTimer>

void TForm1::startRecovery(const QString& folder)
{
    if (m_recovery)
        return;
    m_recovery = new ui::Recovery(folder, this);
    m_recovery->snapshot = [this] { return recoverySnapshot(); };
    const ui::Recovery::Taken taken = m_recovery->takeRecord();
    if (!taken.setAside.isEmpty()) {
        // Shown once the window is up; the start goes on meanwhile.
        const QString text =
            QString::fromUtf8("Файл восстановления повреждён и не может быть прочитан. "
                              "Он не удалён, а переименован:\r\n") +
            taken.setAside.join(QStringLiteral("\r\n"));
        QTimer::singleShot(0, this, [this, text] { ui::Prompt::error(this, text); });
    }
    if (!taken.record)
        return;
    try {
        restoreRecovered(*taken.record);
    } catch (const imp::Failure& failure) {
        // The record stays for another start; this one goes on as it is.
        ui::Prompt::report(this, failure.text());
        return;
    }
    // The profile on screen is now this editor's to keep: its record first,
    // then the old one goes.
    if (!m_changed || m_recovery->writeNow())
        m_recovery->dropTaken();
}

imp::RecoveryRecord TForm1::recoverySnapshot() const
{
    imp::RecoveryRecord record;
    record.file = m_curFile;
    m_history->fillRecord(record);
    return record;
}

void TForm1::restoreRecovered(const imp::RecoveryRecord& record)
{
    const bool changedOnDisk =
        !record.file.isEmpty() && imp::stampFile(record.file) != record.stamp;
    // An untitled profile takes its names from beside the template, as after New.
    const QString path = imp::namesLookupPath(record.file, m_doc.AppDir);
    QList<QByteArray> catalog = imp::loadItemCatalog(imp::itemCatalogPath(path, m_doc.AppDir));
    m_inventory->checkLoad(catalog, record.profile);
    m_history->showUnrecorded([&] { showProfile(path, record.profile, std::move(catalog)); });
    m_curFile = record.file;
    m_backedUp.clear();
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
