#pragma once
// The list of backups, newest first: when each was made, the file it was made
// from and the fields in which it differs from that file now. "Восстановить"
// puts the chosen backup on screen as the profile of its file, "Открыть" as a
// new untitled profile.
#include "backuporigin.h"
#include <QDialog>
#include <functional>

class QPushButton;
class QTableWidget;

namespace ui {

class BackupsDialog : public QDialog {
public:
    explicit BackupsDialog(QWidget* parent);

    // Lists the backups of `folders` again, compared with their files now.
    void list(const QStringList& folders);
    const QList<imp::BackupEntry>& entries() const { return m_entries; }
    // Chooses the row of backup `index` (in entries()).
    void choose(int index);

    // Run for the chosen backup; true when it is on screen (the list then closes).
    std::function<bool(const imp::BackupEntry&)> onRestore;
    std::function<bool(const imp::BackupEntry&)> onOpen;

    QTableWidget* table() const { return m_table; }
    QPushButton* restoreButton() const { return m_restore; }
    QPushButton* openButton() const { return m_open; }

private:
    const imp::BackupEntry* current() const;
    void updateButtons();
    void run(const std::function<bool(const imp::BackupEntry&)>& action);

    QList<imp::BackupEntry> m_entries;
    QTableWidget* m_table = nullptr;
    QPushButton* m_restore = nullptr;
    QPushButton* m_open = nullptr;
};

// The fields in which the backup at `backup` differs from the file at
// `origin` now, as the list shows them.
QString backupDifferences(const QString& backup, const QString& origin);

} // namespace ui
