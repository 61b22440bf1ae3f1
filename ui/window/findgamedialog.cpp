/*
 * Searches for game installs and, when asked, save games on a worker thread while the dialog stays
 * usable, then lets the user choose one line from two lists. start() hands the thread copies of
 * its settings and a Shared block; showPlace() polls that block for the current place, and
 * finish() takes the results out after the thread has ended. m_thread is set from start() to
 * finish(), and the buttons and both choice methods go by it. List rows equal indexes in
 * m_result.installs and m_saves, so neither list may be sorted on its own. Callers use listSaves()
 * before start().
 */
#include "findgamedialog.h"

#include "gamepaths.h"
#include "prompt.h"
#include "utf8.h"
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMutex>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace ui {

namespace {

imp::InstallSearchResult searchThisMachine(const std::atomic_bool& cancel,
                                           const std::function<void(const QString&)>& progress)
{
    return imp::GameInstallFinder(imp::InstallPlaces::fromProcess()).run(&cancel, progress);
}

FindGameDialog::Search& defaultSearch()
{
    // Made at first use and replaced by setDefaultSearch(). A dialog built without a search of its
    // own copies it, so a later change leaves dialogs already made as they are.
    static FindGameDialog::Search search = searchThisMachine;
    return search;
}

} // namespace

// What the searching thread and the window share: the thread writes, the
// window reads under the lock; the flag the other way.
struct FindGameDialog::Shared {
    // Atomic, so stop() can set it and the search can read it without taking the lock.
    std::atomic_bool cancel{false};
    QMutex lock;
    QString place;
    imp::InstallSearchResult result;
    QList<imp::save::FoundSave> saves;
};

// An empty search brings the built-in one back.
void FindGameDialog::setDefaultSearch(Search search)
{
    defaultSearch() = search ? std::move(search) : Search(searchThisMachine);
}

FindGameDialog::FindGameDialog(QWidget* parent, Search search)
    : QDialog(parent), m_search(search ? std::move(search) : defaultSearch())
{
    setObjectName(QStringLiteral("FindGameDialog"));
    setWindowTitle(u8("Найти игру"));
    resize(640, 360);

    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("FindGameState"));
    m_state->setTextFormat(Qt::PlainText);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("FindGameProgress"));
    m_progress->setRange(0, 0); // busy: the number of places is not known ahead
    m_progress->setTextVisible(false);
    m_progress->setAccessibleName(u8("Идёт поиск"));

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("FindGameList"));
    m_list->setHeaderLabels({u8("Папка"), u8("Вид"), u8("IMP.dat")});
    m_list->setRootIsDecorated(false);
    // A long path is cut at its start, so the install's own folder shows.
    m_list->setTextElideMode(Qt::ElideLeft);
    m_list->setAccessibleName(u8("Найденные установки игры"));
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setStretchLastSection(false);

    m_savesTitle = new QLabel(u8("Сохранённые игры:"), this);
    m_savesTitle->hide();
    m_savesList = new QTreeWidget(this);
    m_savesList->setObjectName(QStringLiteral("FindGameSaves"));
    m_savesList->setHeaderLabels(
        {u8("Описание"), u8("День"), u8("Персонажи IMP"), u8("Записана"), u8("Файл")});
    m_savesList->setRootIsDecorated(false);
    m_savesList->setTextElideMode(Qt::ElideLeft);
    m_savesList->setAccessibleName(u8("Найденные сохранённые игры"));
    m_savesTitle->setBuddy(m_savesList);
    m_savesList->hide();

    m_skipped = new QPlainTextEdit(this);
    m_skipped->setObjectName(QStringLiteral("FindGameSkipped"));
    m_skipped->setReadOnly(true);
    m_skipped->setMaximumHeight(70);
    m_skipped->setAccessibleName(u8("Пропущено"));
    m_skipped->hide();

    auto* buttons = new QDialogButtonBox(this);
    m_open = buttons->addButton(u8("Открыть"), QDialogButtonBox::AcceptRole);
    m_open->setObjectName(QStringLiteral("FindGameOpen"));
    m_again = buttons->addButton(u8("Искать снова"), QDialogButtonBox::ActionRole);
    m_again->setObjectName(QStringLiteral("FindGameAgain"));
    m_stop = buttons->addButton(u8("Остановить"), QDialogButtonBox::ActionRole);
    m_stop->setObjectName(QStringLiteral("FindGameStop"));
    m_choose = buttons->addButton(u8("Указать папку…"), QDialogButtonBox::ActionRole);
    m_choose->setObjectName(QStringLiteral("FindGameChoose"));
    QPushButton* close = buttons->addButton(u8("Закрыть"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("FindGameClose"));
    m_open->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_state);
    layout->addWidget(m_progress);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_savesTitle);
    layout->addWidget(m_savesList, 1);
    layout->addWidget(m_skipped);
    layout->addWidget(buttons);

    m_poll = new QTimer(this);
    // The place is sampled ten times a second rather than sent for each folder, so a fast search
    // cannot flood the event loop with updates.
    m_poll->setInterval(100);
    connect(m_poll, &QTimer::timeout, this, &FindGameDialog::showPlace);
    // The button box reports Open without closing the dialog; it closes only when a line is
    // chosen, so whoever handles accepted() finds a choice.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (chosen() || chosenSave())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_again, &QPushButton::clicked, this, &FindGameDialog::start);
    connect(m_stop, &QPushButton::clicked, this, &FindGameDialog::stop);
    connect(m_choose, &QPushButton::clicked, this, &FindGameDialog::chooseFolder);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &FindGameDialog::updateButtons);
    connect(m_list, &QTreeWidget::itemActivated, this, [this] {
        if (chosen())
            accept();
    });
    // One choice in the two lists: a line made current in one leaves the other.
    connect(m_list, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { makeCurrent(current, false); });
    connect(m_savesList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { makeCurrent(current, true); });
    connect(m_savesList, &QTreeWidget::itemActivated, this, [this] {
        if (chosenSave())
            accept();
    });
    // Closing the dialog ends a search still running.
    connect(this, &QDialog::finished, this, &FindGameDialog::stop);
    updateButtons();
}

FindGameDialog::~FindGameDialog()
{
    stop();
    if (m_thread) {
        // Only the links to this dialog are cut, so finish() is not called on it; the thread's
        // link to its own deleteLater stays.
        disconnect(m_thread, nullptr, this, nullptr);
        // A search held up in a slow folder finishes on its own and then
        // deletes its thread; the window does not wait for it long.
        m_thread->wait(1000);
    }
}

void FindGameDialog::start()
{
    if (m_thread)
        return;
    // A new block for each search starts with the cancel flag down and no place left over from the
    // last one.
    m_shared = std::make_shared<Shared>();
    m_list->clear();
    m_savesList->clear();
    m_saveChosen = false;
    m_skipped->clear();
    m_skipped->hide();
    m_result = {};
    m_saves.clear();
    m_state->setText(u8("Поиск игры…"));
    m_progress->show();

    // The thread gets copies and shares ownership of the block, and does not capture this, so it
    // can outlive the dialog when the destructor's wait runs out.
    std::shared_ptr<Shared> shared = m_shared;
    Search search = m_search;
    const QString home = m_withSaves ? QDir::homePath() : QString();
    const bool withSaves = m_withSaves;
    m_thread = QThread::create([shared, search, home, withSaves] {
        const auto progress = [&shared](const QString& place) {
            const QMutexLocker locker(&shared->lock);
            shared->place = place;
        };
        imp::InstallSearchResult result = search(shared->cancel, progress);
        // The installs' SavedGames folders, and those of today's engine in
        // the home's dot-folders.
        QList<imp::save::FoundSave> saves;
        if (withSaves && !shared->cancel) {
            QStringList folders;
            for (const imp::GameInstall& install : result.installs)
                folders.append(install.folder);
            progress(home);
            saves = imp::save::findSaves(folders, home);
        }
        // Locked only for the handover, after the long work is done. progress() has let go of the
        // lock by then, which matters as this QMutex is not recursive.
        const QMutexLocker locker(&shared->lock);
        shared->result = std::move(result);
        shared->saves = std::move(saves);
    });
    m_thread->setObjectName(QStringLiteral("FindGameSearch"));
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    connect(m_thread, &QThread::finished, this, &FindGameDialog::finish);
    m_poll->start();
    m_thread->start();
    updateButtons();
}

void FindGameDialog::stop()
{
    // Only asks: the thread ends when the search notices the flag, and finish() then shows what
    // was found so far. Before the first start() there is no block, and nothing happens.
    if (m_shared)
        m_shared->cancel = true;
}

void FindGameDialog::showPlace()
{
    if (!m_shared)
        return;
    QString place;
    {
        const QMutexLocker locker(&m_shared->lock);
        place = m_shared->place;
    }
    if (!place.isEmpty())
        m_state->setText(u8("Поиск игры: %1").arg(QDir::toNativeSeparators(place)));
}

void FindGameDialog::finish()
{
    m_poll->stop();
    // Cleared before the lists are filled: selecting a line below leads to updateButtons(), where
    // chosen() and chosenSave() give nothing while m_thread is set.
    m_thread = nullptr;
    {
        const QMutexLocker locker(&m_shared->lock);
        m_result = std::move(m_shared->result);
        m_saves = std::move(m_shared->saves);
    }
    const bool cancelled = m_shared->cancel.load();
    m_progress->hide();

    const QLocale locale(QLocale::Russian, QLocale::Russia);
    for (const imp::GameInstall& install : m_result.installs) {
        const QString profile =
            install.profile.isEmpty()
                ? u8("нет")
                : locale.toString(install.profileTime, QStringLiteral("dd.MM.yyyy HH:mm"));
        auto* item = new QTreeWidgetItem(m_list, {QDir::toNativeSeparators(install.folder),
                                                  imp::installKindName(install.kind), profile});
        item->setToolTip(0, QDir::toNativeSeparators(install.folder));
    }
    m_list->resizeColumnToContents(1);
    m_list->resizeColumnToContents(2);
    showSaves();
    // The first install is preselected, or the first save when there is no install, so Open is
    // ready at once.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    else if (m_savesList->topLevelItemCount() > 0)
        m_savesList->setCurrentItem(m_savesList->topLevelItem(0));

    const qsizetype found = m_result.installs.size();
    QString state;
    if (cancelled)
        state = u8("Поиск прерван. Найдено установок: %1").arg(found);
    else if (found == 0)
        state = u8("Игра не найдена.");
    else
        state = u8("Найдено установок: %1").arg(found);
    // After 2 installs the count of saves follows a stop and a space; with no install the text
    // already ends in a stop, so just a space is added. A cancelled search gives no count, as the
    // saves may not have been looked for.
    if (m_withSaves && !cancelled)
        state += (state.endsWith(u'.') ? u8(" ") : u8(". ")) +
                 u8("Сохранённых игр: %1").arg(m_saves.size());
    m_state->setText(state);
    if (!m_result.skipped.isEmpty()) {
        m_skipped->setPlainText(u8("Пропущено:\n") + m_result.skipped.join(u'\n'));
        m_skipped->show();
    }
    updateButtons();
    // Comes last, when the lists, the choice and the buttons are in their final state.
    Q_EMIT searchEnded();
}

void FindGameDialog::listSaves()
{
    // start() copies this flag for the thread, so setting it during a running search adds save
    // games only to the next one.
    m_withSaves = true;
    resize(width(), 480); // room for the second list
    m_savesTitle->show();
    m_savesList->show();
}

void FindGameDialog::showSaves()
{
    const QLocale locale(QLocale::Russian, QLocale::Russia);
    for (const imp::save::FoundSave& save : m_saves) {
        // A save with a refusal is shown as unreadable, with the reason in the tooltip; a readable
        // one with no entries in imps shows the word for none.
        const QString imps = save.refusal.isEmpty()
                                 ? (save.imps.isEmpty() ? u8("нет") : save.imps.join(u8(", ")))
                                 : u8("не читается");
        auto* item = new QTreeWidgetItem(
            m_savesList, {save.description, QString::number(save.day), imps,
                          locale.toString(save.modified, QStringLiteral("dd.MM.yyyy HH:mm")),
                          QDir::toNativeSeparators(save.path)});
        item->setToolTip(2, save.refusal.isEmpty() ? imps : save.refusal);
        item->setToolTip(4, QDir::toNativeSeparators(save.path));
    }
    for (int column = 1; column < 4; ++column)
        m_savesList->resizeColumnToContents(column);
}

std::optional<imp::save::FoundSave> FindGameDialog::chosenSave() const
{
    if (m_thread || !m_saveChosen)
        return std::nullopt;
    // With no current line the index is -1, which the check below turns into no choice.
    const int row = m_savesList->indexOfTopLevelItem(m_savesList->currentItem());
    if (row < 0 || row >= m_saves.size())
        return std::nullopt;
    return m_saves[row];
}

std::optional<imp::GameInstall> FindGameDialog::chosen() const
{
    if (m_thread || m_saveChosen)
        return std::nullopt;
    const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
    if (row < 0 || row >= m_result.installs.size())
        return std::nullopt;
    return m_result.installs[row];
}

void FindGameDialog::chooseFolder()
{
    // A game the search does not know where to look for: the user names its
    // folder, which is judged as a found one and then taken as the choice.
    QFileDialog dialog(this, u8("Указать папку игры"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!Prompt::runFileDialog(dialog))
        return;
    const QString folder = dialog.selectedFiles().value(0);
    const std::optional<imp::GameInstall> install = imp::installAt(folder);
    if (!install) {
        Prompt::error(this, u8("В папке %1 нет игры: нужна папка игры, в которой есть папка "
                               "Data с её файлами.")
                                .arg(QDir::toNativeSeparators(folder)));
        return;
    }
    // Added to the result and the list alike, which keeps row and index equal: after 2 installs
    // the new one is number 2 in both. A folder already listed gets a second line, and that one is
    // taken.
    m_result.installs.append(*install);
    auto* item = new QTreeWidgetItem(m_list, {QDir::toNativeSeparators(install->folder),
                                              imp::installKindName(install->kind),
                                              install->profile.isEmpty() ? u8("нет") : QString()});
    // Goes through makeCurrent(), which drops a save chosen before; with m_saveChosen still set,
    // chosen() would return nothing.
    m_list->setCurrentItem(item);
    accept();
}

void FindGameDialog::makeCurrent(QTreeWidgetItem* current, bool save)
{
    // Clearing the other list below reports a null line there and comes back here; stopping on
    // null keeps that from undoing the choice just made.
    if (!current)
        return;
    m_saveChosen = save;
    (save ? m_list : m_savesList)->setCurrentItem(nullptr);
    updateButtons();
}

void FindGameDialog::updateButtons()
{
    // The buttons follow m_thread and the two choices, so a change to either needs a call here. No
    // folder can be named during a search, as finish() would overwrite m_result and lose the added
    // install.
    m_choose->setEnabled(m_thread == nullptr);
    m_open->setEnabled(chosen().has_value() || chosenSave().has_value());
    m_stop->setEnabled(m_thread != nullptr);
    m_again->setEnabled(m_thread == nullptr);
}

void offerGameData(QFileDialog* dialog, const QString& gameFolder)
{
    // The dialog's own places are kept the first time, and the game's Data
    // folder follows them.
    const char* const Own = "vandrelOwnPlaces";
    // Kept on the dialog itself, since the same dialog may be offered a game repeatedly. Two own
    // places and one Data folder make three at each call; starting from the current sidebar would
    // make four at the second and keep an earlier game's folder.
    if (!dialog->property(Own).isValid())
        dialog->setProperty(Own, QVariant::fromValue(dialog->sidebarUrls()));
    QList<QUrl> places = dialog->property(Own).value<QList<QUrl>>();
    if (!gameFolder.isEmpty()) {
        const QString data =
            imp::findNoCase(QDir::fromNativeSeparators(gameFolder) + u'/', QStringLiteral("Data"));
        // A Data folder that does not exist is left out, and an empty gameFolder leaves the
        // dialog's own places alone.
        if (QFileInfo(data).isDir())
            places.append(QUrl::fromLocalFile(data));
    }
    dialog->setSidebarUrls(places);
}

} // namespace ui
