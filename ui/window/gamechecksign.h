#pragma once
// What the game will make of the profile on screen, in the status bar: the
// style's warning picture while a value breaks the game, its information
// picture while there are only remarks, nothing when the game takes the
// profile as it is. Its tooltip lists every finding, each marked with its
// severity; a click asks for the list window.
#include "gamecheck.h"
#include <QIcon>
#include <QList>
#include <QToolButton>
#include <functional>

namespace ui {

class GameCheckSign : public QToolButton {
    Q_OBJECT
public:
    explicit GameCheckSign(QWidget* parent);

    void setFindings(QList<imp::GameFinding> findings);
    const QList<imp::GameFinding>& findings() const { return m_findings; }

    // Run on a click.
    std::function<void()> onOpenList;

private:
    QList<imp::GameFinding> m_findings;
    QIcon m_warning;
    QIcon m_remark;
};

} // namespace ui
