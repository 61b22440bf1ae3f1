// The window's side of the recovery record: what is kept while the profile has
// unsaved changes, and bringing it back at the next start.
#include "mainwindow.h"

#include "changelabel.h"
#include "failure.h"
#include "gamepaths.h"
#include "inventorypanel.h"
#include "itemcatalog.h"
#include "profilestep.h"
#include "prompt.h"
#include "recovery.h"
#include <QTimer>
#include <QUndoStack>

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
    } catch (const inout::Failure& failure) {
        // The record stays for another start; this one goes on as it is.
        ui::Prompt::report(this, failure.text());
        return;
    }
    // The profile on screen is now this editor's to keep: its record first,
    // then the old one goes.
    if (!m_changed || m_recovery->writeNow())
        m_recovery->dropTaken();
}

inout::RecoveryRecord TForm1::recoverySnapshot() const
{
    inout::RecoveryRecord record;
    record.file = m_curFile;
    record.cleanIndex = 0;
    if (m_history) {
        for (int i = 0; i < m_history->count(); ++i) {
            const auto* step = dynamic_cast<const ui::ProfileStep*>(m_history->command(i));
            if (!step)
                break;
            record.steps.append({step->text(), step->before(), step->after()});
        }
        record.index = qMin(m_history->index(), int(record.steps.size()));
        record.cleanIndex = m_history->cleanIndex();
    }
    const std::optional<inout::ImpBuf> now = currentImage();
    record.profile = now.value_or(m_committed.value_or(m_doc.ImpBuf));
    // Typing not yet a step is kept as one, so that undo takes it back.
    if (now && m_committed && now->bytes != m_committed->bytes) {
        record.steps.resize(record.index);
        if (record.cleanIndex > record.index)
            record.cleanIndex = -1;
        record.steps.append({inout::describeChange(*m_committed, *now), *m_committed, *now});
        record.index = int(record.steps.size());
    }
    return record;
}

void TForm1::restoreRecovered(const inout::RecoveryRecord& record)
{
    const bool changedOnDisk =
        !record.file.isEmpty() && inout::stampFile(record.file) != record.stamp;
    // An untitled profile takes its names from beside the template, as after New.
    const QString path = record.file.isEmpty()
                             ? inout::ownFile(m_doc.AppDir, QStringLiteral("IMP_default.dat"))
                             : record.file;
    QList<QByteArray> catalog = inout::loadItemCatalog(inout::itemCatalogPath(path, m_doc.AppDir));
    m_inventory->checkLoad(catalog, record.profile);
    m_restoring = true;
    showProfile(path, record.profile, std::move(catalog));
    m_restoring = false;
    m_curFile = record.file;
    m_backedUp.clear();
    m_recovery->setStamp(record.stamp);

    // The history as it was: the steps pushed as done, the clean one marked
    // unless the file has changed since, then the undone ones undone.
    startHistory();
    QUndoStack* steps = history();
    const auto restore = [this](const inout::ImpBuf& image) { restoreImage(image); };
    for (int i = 0; i <= record.steps.size(); ++i) {
        if (i == record.cleanIndex && !changedOnDisk)
            steps->setClean();
        if (i < record.steps.size()) {
            const inout::RecoveryStep& s = record.steps[i];
            steps->push(new ui::ProfileStep(s.label, s.before, s.after, restore));
        }
    }
    if (changedOnDisk || record.cleanIndex < 0)
        steps->resetClean();
    steps->setIndex(record.index);
    restoreImage(record.profile);
    setModified(!steps->isClean());

    const char* note = record.file.isEmpty() ? "(восстановлен несохранённый профиль)"
                       : changedOnDisk ? "(восстановлены несохранённые изменения; файл на диске "
                                         "с тех пор изменился)"
                                       : "(восстановлены несохранённые изменения)";
    setStatusCaption(record.file.isEmpty()
                         ? QString::fromUtf8(note)
                         : record.file + QStringLiteral("  ") + QString::fromUtf8(note));
}
