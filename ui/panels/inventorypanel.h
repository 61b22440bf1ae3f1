#pragma once
// The page "Снаряжение": 19 slots of item number, item name and count. Three
// rules per slot keep them consistent, so that a slot holds an item exactly
// when its count is above 0.
//
// The page's 190 widgets are not part of the window's first picture: they are
// made just after the window is first painted, when the page is shown, or when
// anything asks for the slots. A profile loaded before then is kept and goes in
// when they are made, as the load would have put it.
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
    static constexpr int MaxItemNumber = 350;

    // Throws the failure that load(names, image) would meet in the middle of
    // its work (a number without an entry, a count text that the number rules
    // cannot convert), while nothing has changed yet.
    void checkLoad(const QList<QByteArray>& names, const inout::ImpBuf& image) const;
    // Fills every box from `names`, selects each slot's stored item, setting
    // the number fields (at most 350), which runs the number rules, and sets
    // the counts.
    void load(QList<QByteArray> names, const inout::ImpBuf& image);
    // Stores the slots' counts and item numbers, as their fields read, into
    // `image`. Throws when a field holds no whole number, a count above 255 or
    // an item number outside 0..350.
    void store(inout::ImpBuf& image);
    // As store(), but before the widgets are made the image keeps the slots it
    // holds (those of the profile last loaded).
    void storeShown(inout::ImpBuf& image) const;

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
    void fill(const inout::ImpBuf& image);
    // Throws "List index out of bounds" unless the catalog has entry `number`.
    static void requireEntry(qint64 number, qsizetype catalogSize);
    void changed();

    void idChange(int slot);
    void itemBoxChange(int slot);
    void countChange(int slot);

    QWidget* m_page;
    QWidget* m_window;
    Document& m_doc;
    CatalogModel* m_catalog;
    QList<Slot> m_slots; // empty until the widgets are made
    // A profile loaded before the widgets were made, for them to show.
    std::optional<inout::ImpBuf> m_pending;
    bool m_makeQueued = false;
    bool m_quiet = false; // the slot rules leave the modified state alone
};

} // namespace ui
