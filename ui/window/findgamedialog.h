#pragma once
// "Найти игру": looks for the game's installs on this machine and lists them:
// folder, kind, and the profile IMP.dat in its Data folder with its date. The
// search runs on a thread of its own, so the window answers throughout; a
// busy bar and the place being looked at show that it runs, and "Остановить"
// ends it. "Открыть" (or a double click) accepts the dialog with a line chosen.
// With listSaves(), a second list shows the save games of the installs found
// and of today's engine, found on the same thread after the installs.
#include "gameinstalls.h"
#include "savefinder.h"
#include <QDialog>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QFileDialog;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace ui {

class FindGameDialog : public QDialog {
    Q_OBJECT
public:
    // The search: reads `cancel` between steps, tells `progress` each place.
    using Search = std::function<imp::InstallSearchResult(
        const std::atomic_bool& cancel, const std::function<void(const QString&)>& progress)>;

    explicit FindGameDialog(QWidget* parent = nullptr, Search search = {});
    ~FindGameDialog() override;

    // Starts the search unless one runs; the list empties until it ends.
    void start();
    bool searching() const { return m_thread != nullptr; }
    // Asks the running search to end; it ends soon after, on its thread.
    void stop();

    // The save games too, newest first, from the next start() on.
    void listSaves();

    // The install chosen, or the save game: at most one of the two.
    std::optional<imp::GameInstall> chosen() const;
    std::optional<imp::save::FoundSave> chosenSave() const;
    const imp::InstallSearchResult& found() const { return m_result; }
    const QList<imp::save::FoundSave>& foundSaves() const { return m_saves; }

    QTreeWidget* list() const { return m_list; }
    QTreeWidget* savesList() const { return m_savesList; }
    QProgressBar* progress() const { return m_progress; }
    QLabel* state() const { return m_state; }
    QPushButton* openButton() const { return m_open; }
    QPushButton* stopButton() const { return m_stop; }
    QPushButton* againButton() const { return m_again; }
    // "Указать папку…": the user names the game's folder; taken as the choice.
    QPushButton* chooseButton() const { return m_choose; }

    // The search every new dialog runs when none is given: the real one over
    // the user's home and environment, unless a test set another (an empty
    // one puts the real one back).
    static void setDefaultSearch(Search search);

Q_SIGNALS:
    void searchEnded();

private:
    struct Shared;
    void showPlace();
    void finish();
    // A line made current in one list (`save`: the saves') leaves the other.
    void makeCurrent(QTreeWidgetItem* current, bool save);
    void updateButtons();
    void chooseFolder();
    void showSaves();

    Search m_search;
    std::shared_ptr<Shared> m_shared;
    QPointer<QThread> m_thread;
    imp::InstallSearchResult m_result;
    bool m_withSaves = false;
    bool m_saveChosen = false; // the current line is in the saves' list
    QList<imp::save::FoundSave> m_saves;
    QTreeWidget* m_list = nullptr;
    QLabel* m_savesTitle = nullptr;
    QTreeWidget* m_savesList = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_state = nullptr;
    QPlainTextEdit* m_skipped = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_again = nullptr;
    QPushButton* m_choose = nullptr;
    QTimer* m_poll = nullptr;
};

// Adds the Data folder of the install at `gameFolder` to the places a file
// dialog offers (its side bar); nothing when there is none.
void offerGameData(QFileDialog* dialog, const QString& gameFolder);

} // namespace ui
