#pragma once
// What the document's game check found, shown in the window: by the status
// bar's sign, by markers at the fields and in the list window (from the sign
// or the "?" menu), whose fixes the document's check applies.
#include "gamecheck.h"
#include <QObject>

class QTabWidget;

namespace imp {
enum class FieldId;
using GameField = FieldId;
} // namespace imp

namespace ui {

class FieldMarkers;
class GameCheckList;
class GameCheckRunner;
class GameCheckSign;
class IdentityPanel;
class InventoryPanel;

class GameCheckViews : public QObject {
    Q_OBJECT
public:
    // The window's pages and panels, where findings are marked and fixed.
    struct Fields {
        QTabWidget* pages;
        QWidget* identityPage;
        QWidget* inventoryPage;
        IdentityPanel* identity;
        InventoryPanel* inventory;
    };
    // Shows in `window` what `runner` finds; `sign` shows the result.
    GameCheckViews(QWidget* window, GameCheckRunner& runner, GameCheckSign* sign,
                   const Fields& fields);

    // The inventory page's slots were made: their markers follow.
    void slotsMade();
    // Opens the list window, even without findings: its summary says so, and
    // its creation page tells whether the game's own creation could have
    // made the profile.
    void showList();

    // The list window, made on first need.
    GameCheckList* list();
    FieldMarkers* markers() const { return m_markers; }

private:
    void showFindings();
    QWidget* fieldWidget(imp::GameField field, int slot) const;
    void focusFinding(const imp::GameFinding& finding);

    QWidget* m_window;
    GameCheckRunner& m_runner;
    GameCheckSign* m_sign;
    Fields m_fields;
    GameCheckList* m_list = nullptr;
    FieldMarkers* m_markers = nullptr;
};

} // namespace ui
