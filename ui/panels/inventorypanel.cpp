#include "inventorypanel.h"

#include "catalogmodel.h"
#include "document.h"
#include "dropdownlist.h"
#include "failure.h"
#include "fieldtable.h"
#include "fonts.h"
#include "handler.h"
#include "impbuf.h"
#include "numtext.h"
#include "slotnames.h"
#include "spinedit.h"
#include <QColor>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>
#include <algorithm>

namespace ui {
namespace {

// Rows of ten slots, each its place's name over its three fields.
constexpr int FirstRowTop = 31;
constexpr int RowPitch = 33;
constexpr int PlaceHeight = 12;

void heading(QWidget* page, const char* text, int left)
{
    auto* label = new QLabel(QString::fromUtf8(text), page);
    label->adjustSize();
    label->move(left, 3);
}

// The number field's name: the field table's "предмет" is the item box's.
QString numberCaption(int slot) { return QString::fromUtf8("Слот %1: номер").arg(slot); }

// What a box shows for a number the catalog has no entry for.
QString unknownEntryText(qint64 number)
{
    return QString::fromUtf8("%1. (нет такого предмета)").arg(number);
}

} // namespace

InventoryPanel::InventoryPanel(QWidget* page, Document& doc)
    : QObject(page), m_page(page), m_window(page->window()), m_doc(doc),
      m_catalog(new CatalogModel(this))
{
    setObjectName(QStringLiteral("InventoryPanel"));
    m_window->installEventFilter(this);
    m_page->installEventFilter(this);
}

bool InventoryPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_slots.isEmpty())
        return false;
    if (watched == m_page && event->type() == QEvent::Show) {
        // The page is coming on screen: it needs its widgets before it is
        // painted.
        runHandler(m_window, [this] { makeWidgets(); });
    } else if (watched == m_window && event->type() == QEvent::Paint && !m_makeQueued) {
        // The window's first picture is being painted: the page is made as
        // soon as it is on screen.
        m_makeQueued = true;
        QMetaObject::invokeMethod(
            this, [this] { runHandler(m_window, [this] { makeWidgets(); }); },
            Qt::QueuedConnection);
    }
    return false;
}

const QList<InventoryPanel::Slot>& InventoryPanel::slots()
{
    makeWidgets();
    return m_slots;
}

void InventoryPanel::makeWidgets()
{
    if (!m_slots.isEmpty())
        return;
    m_window->removeEventFilter(this);
    m_page->removeEventFilter(this);
    QWidget* page = m_page;
    for (int column = 0; column < 2; ++column) {
        const int x = column == 0 ? 22 : 295;
        heading(page, "No:", x + 10);
        heading(page, "Предмет:", x + 50);
        heading(page, "Кол-во:", x + 188);
    }

    for (int slot = 1; slot <= imp::SlotCount; ++slot) {
        const bool left = slot <= 10;
        const int x = left ? 22 : 295;
        const int y = FirstRowTop + RowPitch * (left ? slot - 1 : slot - 11);

        Slot s{};
        s.id = new SpinEdit(0, MaxItemNumber, page);
        s.id->setObjectName(imp::fieldControl(imp::FieldId::ItemNumber, slot));
        s.id->setGeometry(x, y, 45, 21);
        s.id->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        s.id->setText(QStringLiteral("0"));
        s.id->setAccessibleName(numberCaption(slot));

        s.item = new DropDownList(page);
        s.item->setObjectName(QStringLiteral("Item%1_Box").arg(slot));
        s.item->setGeometry(x + 45, y, 140, 21);
        s.item->setModel(m_catalog);
        s.item->setTypeToSelect(true);
        s.item->setMaxVisibleItems(20); // the open list shows more than Qt's 10 rows
        // A list is heard by the item it shows, and by its label: the column
        // heading is no label of any one box, so an unseen label names it.
        auto* boxLabel = new QLabel(imp::fieldCaption(imp::FieldId::ItemNumber, slot), page);
        boxLabel->setBuddy(s.item);
        boxLabel->hide();

        s.count = new SpinEdit(0, imp::fieldRow(imp::FieldId::ItemCount).high, page);
        s.count->setObjectName(imp::fieldControl(imp::FieldId::ItemCount, slot));
        s.count->setGeometry(x + 186, y, 45, 21);
        s.count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        s.count->setText(QStringLiteral("0"));
        s.count->setAccessibleName(imp::fieldCaption(imp::FieldId::ItemCount, slot));

        // The slot's place in the game's inventory, shown over the row, on
        // hovering and read out by a screen reader with each of its three
        // fields (the caption itself is no field's label).
        const QString place =
            QString::fromUtf8("Слот %1: %2").arg(slot).arg(imp::slotPlaceName(slot));
        auto* caption = new QLabel(place, page);
        caption->setObjectName(QStringLiteral("Place%1_Label").arg(slot));
        caption->setGeometry(x + 2, y - PlaceHeight, 229, PlaceHeight);
        for (QWidget* w : {static_cast<QWidget*>(s.id), static_cast<QWidget*>(s.item),
                           static_cast<QWidget*>(s.count)}) {
            w->setToolTip(place);
            w->setAccessibleDescription(place);
        }

        const int index = slot - 1;
        s.id->onChange = [this, index] { idChange(index); };
        s.item->onSelect = [this, index] { itemBoxChange(index); };
        s.count->onChange = [this, index] { countChange(index); };
        m_slots.append(s);
    }
    // Tab order: slot by slot, number, name, count.
    for (int i = 0; i + 1 < m_slots.size(); ++i) {
        QWidget::setTabOrder(m_slots[i].id, m_slots[i].item);
        QWidget::setTabOrder(m_slots[i].item, m_slots[i].count);
        QWidget::setTabOrder(m_slots[i].count, m_slots[i + 1].id);
    }
    // Children added to a page on screen stay hidden until shown.
    if (page->isVisible()) {
        for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
        }
    }
    showDocument();
    if (onMade)
        onMade();
}

void InventoryPanel::requireEntry(qint64 number, qsizetype catalogSize)
{
    if (number < 0 || number >= catalogSize)
        throw imp::Failure(imp::texts::listIndexOutOfBounds(number));
}

void InventoryPanel::showUnknown(const Slot& s, std::optional<qint64> number)
{
    // The number stays readable beside a box that names no item, both drawn
    // in the style's error colour until the slot holds a known item.
    s.id->setProperty("unknownItem", number.has_value());
    s.item->setProperty("unknownItem", number.has_value());
    for (QWidget* w : {static_cast<QWidget*>(s.id->lineEdit()), static_cast<QWidget*>(s.item)}) {
        QPalette palette; // resolves nothing: the widget's own colours
        if (number)
            for (const QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText})
                palette.setColor(role, QColor(Qt::red));
        w->setPalette(palette);
    }
    if (number)
        s.item->setOutsideText(unknownEntryText(*number));
}

void InventoryPanel::checkLoad(const QStringList& names, const imp::ImpBuf& image)
{
    for (int slot = 1; slot <= imp::SlotCount; ++slot)
        requireEntry(image.slotItem(slot), names.size());
}

void InventoryPanel::load(QStringList names)
{
    m_catalog->setNames(std::move(names));
    showDocument();
}

void InventoryPanel::showDocument()
{
    // Widgets not made yet show the document when they are.
    for (int slot = 1; slot <= m_slots.size(); ++slot) {
        const Slot& s = m_slots[slot - 1];
        const int number = m_doc.ImpBuf.slotItem(slot);
        // Without a catalog (none loaded yet, or it failed) no box names
        // anything, and no slot is marked.
        if (number < m_catalog->size() || m_catalog->size() == 0) {
            showUnknown(s, std::nullopt);
            s.item->setPosition(number);
            s.id->showValue(std::min(number, MaxItemNumber));
        } else {
            // An item the catalog lacks is shown by its number, to be mended.
            s.id->showValue(number);
            showUnknown(s, number);
        }
        s.count->showValue(m_doc.ImpBuf.slotCount(slot));
    }
}

void InventoryPanel::checkFields() const
{
    for (int slot = 1; slot <= m_slots.size(); ++slot) {
        const Slot& s = m_slots[slot - 1];
        imp::storedNumber(s.count->text(), 255, imp::fieldCaption(imp::FieldId::ItemCount, slot));
    }
    for (int slot = 1; slot <= m_slots.size(); ++slot) {
        // A number the profile already holds is kept as it is, past 350 too.
        const QString text = m_slots[slot - 1].id->text();
        if (text == QString::number(m_doc.ImpBuf.slotItem(slot)))
            continue;
        imp::storedNumber(text, MaxItemNumber, numberCaption(slot));
    }
}

void InventoryPanel::storeSlot(int index)
{
    // Each field's byte takes its text once the text is a number the byte
    // holds: a count is one byte, and a number above 350 is no item of the
    // game. checkFields() refuses any other text when the profile is taken.
    const Slot& s = m_slots[index];
    const int slot = index + 1;
    imp::ImpBuf& image = m_doc.ImpBuf;
    if (const std::optional<int> count = imp::storableNumber(s.count->text(), 255))
        image.setByte(imp::countOffset(slot), *count);
    const std::optional<int> number = imp::storableNumber(s.id->text(), MaxItemNumber);
    if (!number)
        return;
    // An item put into an empty slot is whole, as the game makes a new one: a
    // status byte outside 1..100 would reach the game as broken.
    const int status = image.byte(imp::statusOffset(slot));
    if (image.slotItem(slot) == 0 && *number != 0 && (status < 1 || status > 100))
        image.setByte(imp::statusOffset(slot), 100);
    image.PutWord(imp::itemOffset(slot), *number);
}

void InventoryPanel::changed(int slot)
{
    storeSlot(slot);
    m_doc.SetChanged();
}

// Number rules: show the item of the number in the box and make the count fit.
void InventoryPanel::idChange(int slot)
{
    const Slot& s = m_slots[slot];
    if (s.id->text().isEmpty())
        s.id->setText(QStringLiteral("0"));
    // The number as the field itself reads it, so the rules never see another
    // number than the field shows once it is left.
    const qint64 n = s.id->value();
    if (n < 0 || n >= m_catalog->size()) {
        // The box names no item rather than keep the one typed on the way.
        showUnknown(s, n);
        requireEntry(n, m_catalog->size());
    }
    showUnknown(s, std::nullopt);
    s.item->setPosition(static_cast<int>(n));
    if (n == 0)
        s.count->setText(QStringLiteral("0"));
    // A count that is no whole number fails here.
    if (n > 0 && imp::StrToInt(s.count->text()) == 0)
        s.count->setText(QStringLiteral("1"));
    changed(slot);
}

// Box rules: the user picked an item by name.
void InventoryPanel::itemBoxChange(int slot)
{
    const Slot& s = m_slots[slot];
    const int position = s.item->position();
    s.id->setValue(std::clamp(position, 0, MaxItemNumber));
    if (s.count->text() == QLatin1String("0"))
        s.count->setText(QStringLiteral("1"));
    if (s.item->position() == 0)
        s.count->setText(QStringLiteral("0"));
    changed(slot);
}

// Count rules: a count above 0 exactly when the slot holds an item.
void InventoryPanel::countChange(int slot)
{
    const Slot& s = m_slots[slot];
    if (s.count->text().isEmpty())
        s.count->setText(QStringLiteral("0"));
    if (s.count->value() == 0 && s.id->value() > 0)
        s.count->setText(QStringLiteral("1"));
    if (s.count->value() > 0 && s.id->value() == 0)
        s.count->setText(QStringLiteral("0"));
    changed(slot);
}

} // namespace ui
