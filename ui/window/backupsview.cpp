// The list of backups; what it restores or opens is the document's to show.
#include "mainwindow.h"

#include "backupsdialog.h"

void TForm1::mBackupsExecute()
{
    if (!m_backups) {
        m_backups = new ui::BackupsDialog(this);
        m_backups->onRestore = [this](const imp::BackupEntry& b) {
            return m_document->restoreBackup(b);
        };
        m_backups->onOpen = [this](const imp::BackupEntry& b) { return m_document->openBackup(b); };
    }
    m_backups->list(m_document->backupFolders());
    m_backups->show();
    m_backups->raise();
    m_backups->activateWindow();
}
