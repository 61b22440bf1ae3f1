#pragma once
// The page "Снаряжение": 19 slots of item number, item name and count. Three
// rules per slot keep them consistent, so that a slot holds an item exactly
// when its count is above 0.
//
// Each rule writes its slot's bytes into the profile at once.
//
// The page's 190 widgets are not part of the window's first picture: they are
// made just after the window is first painted, when the page is shown, or when
// anything asks for the slots; they show the profile's bytes then.
#include "impbuf.h"
#include <QList>
#include <QObject>
#include <functional>
#include <optional>

class QWidget;

namespace ui {

struct Document;
class CatalogModel;
class DropDownList;
class SpinEdit;

class InventoryPanel : public QObject {
    Q_OBJECT
public:
    InventoryPanel(QWidget* page, Document& doc);

    struct Slot {
        SpinEdit* id;       // idN_Edit: the item number, 0..350
        DropDownList* item; // ItemN_Box: the item by name
        SpinEdit* count;    // kN_Edit: the count, 0..4
    };
    static constexpr int MaxItemNumber = imp::LastItem;

    // Throws "List index out of bounds" for a slot of `image` whose number
    // has no entry in `names`, while nothing has changed yet.
    static void checkLoad(const QStringList& names, const imp::ImpBuf& image);
    // Fills every box from `names` and shows the profile's slots.
    void load(QStringList names);
    // Shows each slot's number, item and count from the profile's bytes (a
    // number at most 350); runs none of the slot rules.
    void showDocument();
    // Throws when a field holds no whole number, a count above 255 or an item
    // number outside 0..350: text no byte holds yet.
    void checkFields() const;

    // The slots, their widgets made first if need be.
    const QList<Slot>& slots();
    // The slots whose widgets are made: none before the page is first needed.
    const QList<Slot>& madeSlots() const { return m_slots; }
    // Runs once the page's widgets are made.
    std::function<void()> onMade;
    CatalogModel* catalog() const { return m_catalog; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeWidgets();
    void storeSlot(int index);
    // Throws "List index out of bounds" unless the catalog has entry `number`.
    static void requireEntry(qint64 number, qsizetype catalogSize);
    void changed(int slot);
    // Marks the slot as holding `number`, which the catalog lacks; nullopt
    // takes the mark away.
    static void showUnknown(const Slot& s, std::optional<qint64> number);

    void idChange(int slot);
    void itemBoxChange(int slot);
    void countChange(int slot);

    QWidget* m_page;
    QWidget* m_window;
    Document& m_doc;
    CatalogModel* m_catalog;
    QList<Slot> m_slots; // empty until the widgets are made
    bool m_makeQueued = false;
};

} // namespace ui
