#pragma once
// What the game will make of the profile on screen, in the status bar: a
// warning sign while a value breaks the game, whose tooltip and click list
// every finding; choosing one asks for the focus on its field. The same list
// opens from the "?" menu. Remarks (values the game only clamps, or that its
// own creation would not make) are listed without the sign.
#include "gamecheck.h"
#include <QList>
#include <QToolButton>
#include <functional>

class QMenu;

namespace ui {

class GameCheckSign : public QToolButton {
    Q_OBJECT
public:
    explicit GameCheckSign(QWidget* parent);

    void setFindings(QList<inout::GameFinding> findings);
    const QList<inout::GameFinding>& findings() const { return m_findings; }

    // Opens the list of findings under the sign, or at `where` (global) when
    // the sign is hidden. Returns false when there is nothing to list.
    bool showList(QPoint where);
    // The list last opened (for tests and the accessibility tree).
    QMenu* list() const { return m_list; }

    // Runs when a finding is chosen from the list.
    std::function<void(const inout::GameFinding&)> onChoose;

private:
    QList<inout::GameFinding> m_findings;
    QMenu* m_list = nullptr;
};

} // namespace ui
