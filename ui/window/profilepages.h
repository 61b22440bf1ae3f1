#pragma once
// The window's two pages, "Личность" and "Снаряжение", with the three panels
// that show and edit the document. A save game's character shows what the
// save decides (the voice is the slot's; a hired one carries the soldier's
// own kit, so the profile's is only shown).
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QLabel;
class QTabWidget;

namespace ui {

class AttributesPanel;
struct Document;
class IdentityPanel;
class InventoryPanel;
class OpenDocument;

class ProfilePages : public QObject {
public:
    // The pages inside `client`, editing `doc`.
    ProfilePages(QWidget* client, Document& doc);

    // Shows the document's bytes in every control, running none of the
    // user's handlers; `names` are the item catalog.
    void showDocument(const QString& path, const QStringList& names);
    // What the document's source allows to change.
    void showSourceLimits(const OpenDocument& document);
    // The inventory page's slots were made: a hired character's stay locked.
    void slotsMade();
    // Throws where a number field holds text its byte cannot take yet: the
    // profile is then not taken for a save, a step or the check.
    void checkFields() const;

    QTabWidget* PageControl = nullptr;
    QWidget* Tab1 = nullptr;
    QWidget* Tab2 = nullptr;
    IdentityPanel* identity = nullptr;
    AttributesPanel* attributes = nullptr;
    InventoryPanel* inventory = nullptr;

private:
    void lockInventory(bool locked);

    QLabel* m_kitNote = nullptr; // on the inventory page, for a hired character
    bool m_inventoryLocked = false;
};

} // namespace ui
