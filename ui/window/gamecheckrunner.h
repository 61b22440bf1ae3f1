#pragma once
// The check of the profile on screen against the game: run once after each
// batch of changes, shown by the status bar's sign, by markers at the fields
// and in the list window (from the sign or the "?" menu), where a finding's
// fix is applied as one step of the history.
#include "creationview.h"
#include "gamecheck.h"
#include "impbuf.h"
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QTabWidget;

namespace imp {
struct GameFinding;
enum class FieldId;
using GameField = FieldId;
} // namespace imp

namespace ui {

class AttributesPanel;
class FieldMarkers;
class GameCheckList;
class GameCheckSign;
class IdentityPanel;
class InventoryPanel;

class GameCheckRunner : public QObject {
public:
    // The window's pages and panels, where findings are marked and fixed.
    struct Fields {
        QTabWidget* pages;
        QWidget* identityPage;
        QWidget* inventoryPage;
        IdentityPanel* identity;
        AttributesPanel* attributes;
        InventoryPanel* inventory;
    };
    // Checks the document shown in `window` (through `current`); `sign` shows
    // the result.
    GameCheckRunner(QWidget* window, GameCheckSign* sign, const Fields& fields);

    // The profile as a save would write it now; none while a field holds no
    // storable value.
    std::function<std::optional<imp::ImpBuf>()> current;
    // The same, for a fix: throws imp::Failure where a field's text cannot
    // be stored.
    std::function<imp::ImpBuf()> saved;
    // Puts a whole profile into the document as one step named `label`.
    std::function<void(const imp::ImpBuf& image, const QString& label)> applyImage;
    // The findings in the document's context (a save game's character).
    std::function<QList<imp::GameFinding>(QList<imp::GameFinding>)> inContext;
    // The same for the departures from the game's creation.
    std::function<QList<imp::CreationDeparture>(QList<imp::CreationDeparture>)> departuresInContext;

    // Several changes in one event (a user's action runs several rules) make
    // one check.
    void schedule();
    void run();
    // The inventory page's slots were made: their markers follow.
    void slotsMade();
    // Opens the list window, even without findings: its summary says so, and
    // its creation page tells whether the game's own creation could have
    // made the profile.
    void showList();

    GameCheckSign* sign() const { return m_sign; }
    // The list window, made on first need.
    GameCheckList* list();
    FieldMarkers* markers() const { return m_markers; }

private:
    QWidget* fieldWidget(imp::GameField field, int slot) const;
    void focusFinding(const imp::GameFinding& finding);
    // Every fix of a finding goes through here: the bytes take the game's
    // value and the panels show them, as one step of the history.
    void applyFix(const imp::GameFinding& finding);
    // "Как в игре" of the list window: one part of the profile as the game's
    // creation would make it.
    void applyCreationFix(CreationView::Part part);

    QWidget* m_window;
    GameCheckSign* m_sign;
    Fields m_fields;
    GameCheckList* m_list = nullptr;
    FieldMarkers* m_markers = nullptr;
    bool m_queued = false;
};

} // namespace ui
