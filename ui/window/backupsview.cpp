/*
 * Joins the backups list to the open document: the dialog picks an entry, the document acts on it,
 * and the bool it returns tells the dialog whether to close.
 */
#include "backupsview.h"

#include "backupsdialog.h"
#include "opendocument.h"

namespace ui {

BackupsView::BackupsView(QWidget* window, OpenDocument& document)
    : QObject(window), m_window(window), m_document(document)
{
}

void BackupsView::show()
{
    if (!m_dialog) {
        m_dialog = new BackupsDialog(m_window);
        m_dialog->onRestore = [this](const imp::BackupEntry& b) {
            return m_document.restoreBackup(b);
        };
        m_dialog->onOpen = [this](const imp::BackupEntry& b) { return m_document.openBackup(b); };
    }
    // Filled before it is shown, so no older list appears.
    m_dialog->list(m_document.backupFolders());
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

} // namespace ui
