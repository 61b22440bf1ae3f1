#pragma once
// The list of what the game will make of the profile, as a tool window beside
// the main window: one line per finding with its severity picture, field, text
// and fix. Enter or a double click on a line asks for its field; "Исправить"
// applies the line's fix; "Копировать" puts the whole report on the
// clipboard. It follows the findings as the user edits. A second page shows
// how the game will lay out the inventory at hiring, a third whether the
// game's own character creation could have made the profile, a fourth how to
// make it there.
#include "gamecheck.h"
#include <QList>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace ui {

class CreationView;
class HiringView;
class QuizView;

class GameCheckList : public QWidget {
    Q_OBJECT
public:
    explicit GameCheckList(QWidget* mainWindow);

    void setFindings(QList<imp::GameFinding> findings);
    const QList<imp::GameFinding>& findings() const { return m_findings; }
    // The profile the findings are of, for the hiring page; `names` are the
    // item catalog's names by number.
    void setProfile(const imp::ImpBuf& image, const QStringList& names);

    // Shows the window beside the main window (inside the screen) and raises it.
    void showBeside();
    // The size that shows every column's texts whole, before the screen limits it.
    QSize fittingSize() const;

    QTreeWidget* lines() const { return m_lines; }
    QTabWidget* pages() const { return m_pages; }
    HiringView* hiring() const { return m_hiring; }
    CreationView* creation() const { return m_creation; }
    QuizView* quiz() const { return m_quiz; }
    QPushButton* fixButton() const { return m_fix; }
    QPushButton* copyButton() const { return m_copy; }

    // Run when a line is activated, and when its fix is chosen.
    std::function<void(const imp::GameFinding&)> onChoose;
    std::function<void(const imp::GameFinding&)> onFix;

private:
    void createLines();
    void createButtons();
    void updateButtons();
    const imp::GameFinding* current() const;

    QList<imp::GameFinding> m_findings;
    QLabel* m_summary = nullptr;
    QTreeWidget* m_lines = nullptr;
    QTabWidget* m_pages = nullptr;
    HiringView* m_hiring = nullptr;
    CreationView* m_creation = nullptr;
    QuizView* m_quiz = nullptr;
    QPushButton* m_fix = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace ui
