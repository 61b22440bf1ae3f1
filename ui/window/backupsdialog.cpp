/*
 * Shows the backups found in some folders, each with its differences from the file it came from,
 * and hands the chosen one to a callback. list() fills m_entries and the table in the same order,
 * so a row number is also an index into m_entries, and current() relies on that to turn the
 * selection into an entry. Sorting the table by itself would break this link. The two action
 * buttons and a double click all go through run(), which closes the dialog once the callback
 * returns true.
 */
#include "backupsdialog.h"

#include "failure.h"
#include "fileops.h"
#include "handler.h"
#include "printable.h"
#include "profilecompare.h"
#include "profilefile.h"
#include "utf8.h"
#include <QDialogButtonBox>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ui {

namespace {

// Turns both kinds of failed read, an outcome other than Ok and a thrown imp::Failure, into false,
// so that one bad file costs its row a short text and the rest of the list is still filled.
bool readImage(const QString& path, imp::ImpBuf& image)
{
    try {
        return imp::readProfileFile(path, image) == imp::ReadOutcome::Ok;
    } catch (const imp::Failure&) {
        return false;
    }
}

} // namespace

// Gives the text of the third column. The backup is read first, so an unreadable one is reported
// even when its origin is unknown. Both files are read at the time of the call, so the text does
// not follow later changes on disk.
QString backupDifferences(const QString& backup, const QString& origin)
{
    imp::ImpBuf ours;
    if (!readImage(backup, ours))
        return u8("копия не читается");
    if (origin.isEmpty())
        return u8("—");
    // Checked before reading, so that a file that is gone gets a different text from one that is
    // there but unreadable.
    if (!imp::pathExists(origin))
        return u8("файла нет");
    imp::ImpBuf theirs;
    if (!readImage(origin, theirs))
        return u8("файл не читается как IMP-профиль");
    // Which fields differ does not depend on the names shown beside the numbers.
    const QList<imp::FieldDifference> differences =
        imp::compareProfiles(ours, theirs, imp::standardNames());
    if (differences.isEmpty())
        return u8("совпадает с файлом");
    QStringList keys;
    for (const imp::FieldDifference& d : differences)
        keys << d.key;
    return keys.join(QStringLiteral(", "));
}

BackupsDialog::BackupsDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BackupsDialog"));
    setWindowTitle(u8("Резервные копии"));
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(u8("Копии, сделанные перед записью поверх файла, новые сверху."), this);
    layout->addWidget(note);

    m_table = new QTableWidget(0, 3, this);
    m_table->setObjectName(QStringLiteral("BackupList"));
    m_table->setAccessibleName(u8("Резервные копии"));
    m_table->setHorizontalHeaderLabels({u8("Когда"), u8("Файл"), u8("Отличия от файла сейчас")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    // Every column inside the window: long paths and lists are cut in the
    // middle and shown whole in their tool tips.
    m_table->setTextElideMode(Qt::ElideMiddle);
    m_table->setWordWrap(false);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_table);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &BackupsDialog::updateButtons);
    // The member itself is passed, not a copy, because run() recognises onRestore by its address.
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this] { run(onRestore); });

    auto* buttons = new QDialogButtonBox(this);
    // An ActionRole button does not close the dialog by itself; that is left to run().
    m_restore = buttons->addButton(u8("Восстановить"), QDialogButtonBox::ActionRole);
    m_restore->setObjectName(QStringLiteral("BackupRestore"));
    m_restore->setAccessibleDescription(
        u8("Ставит копию на экран как профиль её файла; сохранение запишет её в этот файл"));
    m_open = buttons->addButton(u8("Открыть"), QDialogButtonBox::ActionRole);
    m_open->setObjectName(QStringLiteral("BackupOpen"));
    m_open->setAccessibleDescription(u8("Открывает копию как новый несохранённый профиль"));
    QPushButton* close = buttons->addButton(u8("Закрыть"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("BackupClose"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_restore, &QPushButton::clicked, this, [this] { run(onRestore); });
    connect(m_open, &QPushButton::clicked, this, [this] { run(onOpen); });
    layout->addWidget(buttons);

    // Wide enough for a date, a path and a few fields, within the screen.
    QSize size(820, 420);
    // At most nine tenths of the free screen area: with 800 by 600 free the limit is 720 by 540,
    // so the size becomes 720 by 420.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
    // Nothing is listed yet, so both action buttons start disabled.
    updateButtons();
}

void BackupsDialog::list(const QStringList& folders)
{
    m_entries = imp::listBackups(folders);
    m_table->clearContents();
    m_table->setRowCount(int(m_entries.size()));
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const imp::BackupEntry& e = m_entries[row];
        // Only the text shown goes through printable(); the comparison below uses the raw paths.
        const QString origin = e.origin.isEmpty() ? u8("неизвестно") : imp::printable(e.origin);
        const QString cells[] = {e.when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")), origin,
                                 backupDifferences(e.path, e.origin)};
        for (int column = 0; column < 3; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // The date's tool tip shows where the backup itself lies, which no column tells.
            item->setToolTip(column == 0 ? imp::printable(QDir::toNativeSeparators(e.path))
                                         : cells[column]);
            m_table->setItem(row, column, item);
        }
    }
    if (!m_entries.isEmpty())
        choose(0);
    // With no backups nothing gets selected, and this call turns both buttons off.
    updateButtons();
}

// Selects the row for current() and also makes its first cell the current one, so the arrow keys
// start from there.
void BackupsDialog::choose(int index)
{
    m_table->selectRow(index);
    m_table->setCurrentCell(index, 0);
}

// The result points into m_entries, so it holds only until list() fills that again. It is null
// when nothing is selected or the row has no entry.
const imp::BackupEntry* BackupsDialog::current() const
{
    const QList<QTableWidgetItem*> chosen = m_table->selectedItems();
    const int row = chosen.isEmpty() ? -1 : chosen.first()->row();
    return row >= 0 && row < m_entries.size() ? &m_entries[row] : nullptr;
}

void BackupsDialog::updateButtons()
{
    const imp::BackupEntry* e = current();
    // Restoring needs a known origin to go back to, while opening needs just the backup.
    m_restore->setEnabled(e && !e->origin.isEmpty());
    m_open->setEnabled(e != nullptr);
}

// Pass onRestore or onOpen itself: a copy of onRestore would have another address and slip past
// the origin check. That check matters for the double click, which works even while the Restore
// button is disabled.
void BackupsDialog::run(const std::function<bool(const imp::BackupEntry&)>& action)
{
    const imp::BackupEntry* e = current();
    if (!e || !action || (&action == &onRestore && e->origin.isEmpty()))
        return; // a backup of no known file has no file to go back to
    // Copied because the action may take a while or lead to another list(), which would leave `e`
    // pointing at a replaced entry.
    const imp::BackupEntry entry = *e;
    runHandler(this, [this, &action, entry] {
        // When the action returns false the dialog stays open, with the selection still there for
        // another try.
        if (action(entry))
            accept();
    });
}

} // namespace ui
