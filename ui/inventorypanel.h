#pragma once
// The page "Снаряжение": 19 slots of item number, item name and count. Three
// rules per slot keep them consistent, so that a slot holds an item exactly
// when its count is above 0.
#include <QList>
#include <QObject>

class QWidget;
namespace inout {
class ImpBuf;
}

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

    // Fills every box from `names` and selects each slot's stored item, setting
    // the number fields (at most 350), which runs the number rules.
    void LoadItemNames(QList<QByteArray> names, const inout::ImpBuf& image);
    // Throws the failure that LoadItemNames(names, image) would meet in the
    // middle of its work (a number without an entry, a count text that the
    // number rules cannot convert), while nothing has changed yet.
    void checkLoad(const QList<QByteArray>& names, const inout::ImpBuf& image) const;
    // The part of checkLoad that needs no slots: every stored item number has
    // an entry in `names`.
    static void checkNumbers(const QList<QByteArray>& names, const inout::ImpBuf& image);

    const QList<Slot>& slots() const { return m_slots; }
    CatalogModel* catalog() const { return m_catalog; }

private:
    void idChange(int slot);
    void itemBoxChange(int slot);
    void countChange(int slot);

    Document& m_doc;
    CatalogModel* m_catalog;
    QList<Slot> m_slots;
};

} // namespace ui
