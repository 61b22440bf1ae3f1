#pragma once
// "Как при создании в игре": could the game's own character creation have
// made the profile? The points it spends, each departure from what creation
// produces, and the "Как в игре" fixes that make the looks, the build or the
// starting kit as creation would. A departure is information for a player who
// wants a fair character: it does not count among the check's findings.
#include "creation.h"
#include "impbuf.h"
#include <QList>
#include <QWidget>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace ui {

class CreationView : public QWidget {
    Q_OBJECT
public:
    using Part = imp::CreationPart;

    explicit CreationView(QWidget* parent);

    void setProfile(const imp::ImpBuf& image);

    QLabel* summary() const { return m_summary; }
    QListWidget* departures() const { return m_departures; }
    QPushButton* fixButton(Part part) const;

    // The departures in the document's context (a save game's character);
    // unset, all of them.
    std::function<QList<imp::CreationDeparture>(QList<imp::CreationDeparture>)> inContext;
    // Run when a "Как в игре" button is pressed.
    std::function<void(Part)> onFix;

private:
    QLabel* m_summary = nullptr;
    QListWidget* m_departures = nullptr;
    QPushButton* m_looks = nullptr;
    QPushButton* m_body = nullptr;
    QPushButton* m_kit = nullptr;
};

} // namespace ui
