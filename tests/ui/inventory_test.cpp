// The page "Снаряжение", driven through the real window: the number, name and
// count rules of a slot and the way they cascade, and the failures they report.
#include "catalogmodel.h"
#include "dropdownlist.h"
#include "handler.h"
#include "inventorypanel.h"
#include "spinedit.h"
#include "testsupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QWheelEvent>

using namespace testsupport;
using ui::Prompt;

namespace {

// The slot the tests work in: empty in the template.
constexpr int TestSlot = 3;

// Replaces the field's whole text by typing, the focus in the field.
void retype(ui::SpinEdit* field, const QString& text)
{
    // The focus comes first and the selection second, so the first typed character replaces the
    // old text. The field then sees each character as a separate change, as it does with a real
    // user.
    field->setFocus();
    field->lineEdit()->selectAll();
    typeText(field->lineEdit(), text);
}

// Finds the button by the direction of its arrow, as the field offers the test no name for it.
QToolButton* stepButton(ui::SpinEdit* field, Qt::ArrowType arrow)
{
    for (QToolButton* button : field->findChildren<QToolButton*>()) {
        if (button->arrowType() == arrow)
            return button;
    }
    // qFatal() does not return, so the function needs no return value here, and a caller never
    // gets a null button to click.
    qFatal("no step button");
}

// Builds the text a name box shows for an entry: the number, a dot, a space and the name the test
// catalog gives that number.
QString entry(int number)
{
    return QStringLiteral("%1. %2").arg(number).arg(QString::fromLatin1(itemName(number)));
}

// What a user can do to a slot, one kind for each branch of the switch in slotRules(). The meaning
// of the argument column depends on the action.
enum class Action {
    PickFromList, // argument: the entry
    TypeIntoBox,  // argument: the characters
    WheelDown,    // over the focused box
    WheelUp,
    TypeNumber, // replaces the number's text
    PageUpNumber,
    CountUp,     // the count's up button
    CountDown,   // the Down key in the count
    TypeCount,   // replaces the count's text
    EmptyNumber, // deletes the number's whole text
    EmptyCount,  // deletes the count's whole text
};

} // namespace

// Needed for the action column of the test table. It stands outside the unnamed namespace because
// the macro specializes a Qt template.
Q_DECLARE_METATYPE(Action)

class InventoryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void slotRules_data();
    void slotRules();
    void numberWithoutEntry_data();
    void numberWithoutEntry();
    void loneSignCountsAsZero();
    void slotsAreNamedByTheirPlace();
    void unicodeItemNames();
    void typingANameFindsTheItem();
    void pastedNumbers_data();
    void pastedNumbers();
    void typingIntoANameBox();
    void characterNoEntryBeginsWithIsRefused();
    void allBoxesShareOneModel();
    void largeCatalog();
};

// Runs once, before the first test. The interval is a setting of the whole application, so it
// holds for each test here. A day is 86400000 milliseconds, which still fits an int.
void InventoryTest::initTestCase()
{
    // Typed prefixes must not lapse between the simulated keys of one test.
    QApplication::setKeyboardInputInterval(24 * 60 * 60 * 1000);
}

// Runs before each data row as well as each function, so a message that a failed row never took
// cannot be counted against the next one.
void InventoryTest::init()
{
    Prompt::setAutomatic(true);
    Prompt::clearQueues();
}

// The rows follow one rule: an empty slot, number 0, has count 0, and a slot with an item has a
// count from 1 to 4. A new item in an empty slot therefore brings count 1, removing it brings 0,
// and exchanging it keeps the count.
void InventoryTest::slotRules_data()
{
    QTest::addColumn<int>("number"); // the slot before the action
    QTest::addColumn<int>("count");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("numberShown");
    QTest::addColumn<int>("entryShown");
    QTest::addColumn<QString>("countShown");
    QTest::addColumn<bool>("modified");

    // clang-format off
    //                                                  slot before     action                  argument  number  entry  count  modified
    QTest::newRow("empty: pick 12 from the list")      << 0  << 0 << Action::PickFromList << "12" << "12"  << 12  << "1" << true;
    // The box runs through entry 1 on the way to 12. The count becomes 1 at the first digit and
    // must stay 1 at the second.
    QTest::newRow("empty: type 12 into the box")       << 0  << 0 << Action::TypeIntoBox  << "12" << "12"  << 12  << "1" << true;
    QTest::newRow("empty: wheel to entry 1")           << 0  << 0 << Action::WheelDown    << ""   << "1"   << 1   << "1" << true;
    QTest::newRow("empty: type 7 as number")           << 0  << 0 << Action::TypeNumber   << "7"  << "7"   << 7   << "1" << true;
    QTest::newRow("12/3: pick entry 0 from the list")  << 12 << 3 << Action::PickFromList << "0"  << "0"   << 0   << "0" << true;
    QTest::newRow("12/3: type 0 into the box")         << 12 << 3 << Action::TypeIntoBox  << "0"  << "0"   << 0   << "0" << true;
    // Emptying by number must do the same as by the box in the two rows above: the count of 3 goes
    // to 0 with the item.
    QTest::newRow("12/3: type 0 as number")            << 12 << 3 << Action::TypeNumber   << "0"  << "0"   << 0   << "0" << true;
    QTest::newRow("1/1: wheel to entry 0")             << 1  << 1 << Action::WheelUp      << ""   << "0"   << 0   << "0" << true;
    QTest::newRow("12/2: pick entry 30 from the list") << 12 << 2 << Action::PickFromList << "30" << "30"  << 30  << "2" << true;
    // Picking the entry that is already shown changes nothing, so the document must not be marked.
    QTest::newRow("12/2: pick entry 12 it shows")     << 12 << 2 << Action::PickFromList << "12" << "12"  << 12  << "2" << false;
    QTest::newRow("12/2: type 30 into the box")        << 12 << 2 << Action::TypeIntoBox  << "30" << "30"  << 30  << "2" << true;
    // On the way to 30 the number is 3 for one keystroke. Neither step is 0, so the count of 2
    // survives both.
    QTest::newRow("12/2: type 30 as number")           << 12 << 2 << Action::TypeNumber   << "30" << "30"  << 30  << "2" << true;
    QTest::newRow("12/2: wheel to entry 13")           << 12 << 2 << Action::WheelDown    << ""   << "13"  << 13  << "2" << true;
    // A page is ten numbers, so 12 becomes 22 and the box follows.
    QTest::newRow("12/2: Page Up on the number")       << 12 << 2 << Action::PageUpNumber << ""   << "22"  << 22  << "2" << true;
    // A full page from 345 would be 355. The number field ends at 350, so the step is cut short
    // there.
    QTest::newRow("345/1: Page Up stops at 350")       << 345 << 1 << Action::PageUpNumber << ""  << "350" << 350 << "1" << true;
    // The step takes the count to 0, which a filled slot may not have, so the rule puts back 1.
    // The fields look as before, but the document has been marked on the way.
    QTest::newRow("12/1: count down returns to 1")     << 12 << 1 << Action::CountDown    << ""   << "12"  << 12  << "1" << true;
    // The mirror case: the count steps to 1, and as the slot is empty it is put back to 0. Here
    // too the mark remains.
    QTest::newRow("empty: count up returns to 0")      << 0  << 0 << Action::CountUp      << ""   << "0"   << 0   << "0" << true;
    QTest::newRow("12/3: count typed 0 returns to 1")  << 12 << 3 << Action::TypeCount    << "0"  << "12"  << 12  << "1" << true;
    QTest::newRow("empty: count typed 3 returns to 0") << 0  << 0 << Action::TypeCount    << "3"  << "0"   << 0   << "0" << true;
    QTest::newRow("12/2: count up")                    << 12 << 2 << Action::CountUp      << ""   << "12"  << 12  << "3" << true;
    // At the upper bound of 4 the button has nowhere to go. No change takes place at all, which is
    // why this row leaves the document unmarked, unlike the ones that are put back.
    QTest::newRow("12/4: count up at the bound")       << 12 << 4 << Action::CountUp      << ""   << "12"  << 12  << "4" << false;
    // Deleting the whole text counts as entering 0. The field shows "0" at once and the slot is
    // emptied with its count.
    QTest::newRow("12/3: number emptied shows 0")      << 12 << 3 << Action::EmptyNumber  << ""   << "0"   << 0   << "0" << true;
    QTest::newRow("empty: count emptied shows 0")      << 0  << 0 << Action::EmptyCount   << ""   << "0"   << 0   << "0" << true;
    // clang-format on
}

// Sets up the slot, performs one action and then checks all three fields together, since a change
// in any one of them may cascade into the others.
void InventoryTest::slotRules()
{
    QFETCH(int, number);
    QFETCH(int, count);
    QFETCH(Action, action);
    QFETCH(QString, argument);
    QFETCH(QString, numberShown);
    QFETCH(int, entryShown);
    QFETCH(QString, countShown);
    QFETCH(bool, modified);

    AppFolder app;
    auto w = shownWindow(app);
    // Slots are numbered from 1 in the game and in these tests, but the list starts at 0, so slot
    // 3 is element 2. The copy holds pointers to the same widgets.
    const ui::InventoryPanel::Slot s = inventoryOf(w)->slots()[TestSlot - 1];
    // The slot as a profile read leaves it.
    s.id->setValue(number);
    // The count is set after the number, because a count given to an empty slot falls back to 0.
    s.count->setValue(count);
    // Confirms the start of the row before anything is tried. It also shows that setting the
    // number by code moves the box along.
    QCOMPARE(s.item->position(), number);
    QCOMPARE(s.count->text(), QString::number(count));
    // The set-up has gone through the same fields as an edit, so the flag is cleared to judge the
    // action alone.
    w->ClearChanged();

    switch (action) {
    case Action::PickFromList:
        QVERIFY(pickFromPopup(s.item, argument.toInt()));
        break;
    case Action::TypeIntoBox:
        s.item->setFocus();
        typeText(s.item, argument);
        break;
    case Action::WheelDown:
    case Action::WheelUp:
        s.item->setFocus();
        // One notch, in Qt's units of 120. Down goes to the next entry, as from 12 to 13, and up
        // to the one before.
        turnWheel(s.item, action == Action::WheelDown ? -120 : 120);
        break;
    case Action::TypeNumber:
        retype(s.id, argument);
        break;
    case Action::PageUpNumber:
        s.id->setFocus();
        QTest::keyClick(s.id->lineEdit(), Qt::Key_PageUp);
        break;
    case Action::CountUp:
        // The count goes up by a mouse click on the arrow and down by the keyboard below, so both
        // ways of stepping are tried.
        QTest::mouseClick(stepButton(s.count, Qt::UpArrow), Qt::LeftButton);
        break;
    case Action::CountDown:
        s.count->setFocus();
        QTest::keyClick(s.count->lineEdit(), Qt::Key_Down);
        break;
    case Action::TypeCount:
        retype(s.count, argument);
        break;
    case Action::EmptyNumber:
    // Both fields are emptied in the same way. The block needs its braces because it declares a
    // variable inside a switch.
    case Action::EmptyCount: {
        ui::SpinEdit* field = action == Action::EmptyNumber ? s.id : s.count;
        field->setFocus();
        field->lineEdit()->selectAll();
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        break;
    }
    }

    QCOMPARE(s.id->text(), numberShown);
    QCOMPARE(s.item->position(), entryShown);
    // The shown text is compared besides the position, because the text is drawn from the catalog
    // and could lag behind a position that is right.
    QCOMPARE(s.item->shownText(), entry(entryShown));
    QCOMPARE(s.count->text(), countShown);
    QCOMPARE(w->document().Changed(), modified);
    QVERIFY(Prompt::takeShown().isEmpty());
}

// The entries column holds one position for each character typed, so its length must equal that of
// the typed text. A catalog of n records has entries 0 to n-1.
void InventoryTest::numberWithoutEntry_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("typed");      // replaces the number's text
    QTest::addColumn<QList<int>>("entries"); // the box after each keystroke
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("countShown");
    QTest::addColumn<QString>("numberLeft"); // after leaving the number field
    QTest::addColumn<int>("entryLeft");
    QTest::addColumn<bool>("leavingModifies");

    // The box names no item for a number without an entry (-1): never the
    // entry typed on the way, so "305" does not stand beside item 30.
    QTest::newRow("305 in a catalog of 300")
        << 300 << "305" << QList<int>{3, 30, -1} << "List index out of bounds (305)"
        << "1"
        << "305" << -1 << false;
    // The boundary itself: with 300 records the last entry is 299, so 300 is the first number
    // without one. It is still within the field's limit of 350, so it stays after the field is
    // left.
    QTest::newRow("300 in a catalog of 300")
        << 300 << "300" << QList<int>{3, 30, -1} << "List index out of bounds (300)"
        << "1"
        << "300" << -1 << false;
    // The sign alone already counts as 0, which empties the slot and sets the count to 0. The
    // digit then makes the number -5, and leaving the field raises it to the lower bound of 0.
    QTest::newRow("-5, below every entry")
        << 351 << "-5" << QList<int>{0, -1} << "List index out of bounds (-5)"
        << "0"
        << "0" << 0 << true;
    // Beyond both the catalog and the field. Leaving lowers 999 to 350, which is the last entry of
    // 351, so the box names an item again and the document is marked by that correction.
    QTest::newRow("999 in a catalog of 351")
        << 351 << "999" << QList<int>{9, 99, -1} << "List index out of bounds (999)"
        << "1"
        << "350" << 350 << true;
    // Nearer to the bound than 999, with the same outcome: the number is not corrected while it is
    // being typed, but only when the field is left.
    QTest::newRow("400 in a catalog of 351")
        << 351 << "400" << QList<int>{4, 40, -1} << "List index out of bounds (400)"
        << "1"
        << "350" << 350 << true;
}

// Types the number one character at a time and checks the box after each. The error must come with
// the last character and not before, and leaving the field must not raise it again.
void InventoryTest::numberWithoutEntry()
{
    QFETCH(int, records);
    QFETCH(QString, typed);
    QFETCH(QList<int>, entries);
    QFETCH(QString, error);
    QFETCH(QString, countShown);
    QFETCH(QString, numberLeft);
    QFETCH(int, entryLeft);
    QFETCH(bool, leavingModifies);

    AppFolder app(records);
    auto w = shownWindow(app);
    const ui::InventoryPanel::Slot s = inventoryOf(w)->slots()[TestSlot - 1];
    s.id->setFocus();
    s.id->lineEdit()->selectAll();
    for (int i = 0; i < typed.size(); ++i) {
        const bool last = i + 1 == typed.size();
        // The earlier characters are valid numbers and mark the document. Clearing the flag before
        // the last one lets the test see that the failing change marks nothing.
        if (last)
            w->ClearChanged();
        typeText(s.id->lineEdit(), typed.mid(i, 1));
        // The field shows exactly what has been typed so far, even a number it will not keep, so
        // that typing is not disturbed halfway.
        QCOMPARE(s.id->text(), typed.left(i + 1));
        QCOMPARE(s.item->position(), entries[i]);
        // Where there is no entry, the box shows the number itself with a remark that there is no
        // such item, for instance 305 followed by that remark.
        if (entries[i] < 0)
            QCOMPARE(s.item->shownText(),
                     typed.left(i + 1) + QString::fromUtf8(". (нет такого предмета)"));
        // Numbers passed on the way are valid entries and must not be reported. For "305" these
        // are 3 and 30.
        if (!last)
            QVERIFY(Prompt::takeShown().isEmpty());
    }
    const auto shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].icon, Prompt::Icon::Error);
    QCOMPARE(shown[0].caption, QStringLiteral("Vandrel"));
    QCOMPARE(shown[0].text, error);
    // The failing run ended there: the count was not adjusted and the change
    // marked nothing.
    QCOMPARE(s.count->text(), countShown);
    QVERIFY(!w->document().Changed());

    // Leaving the field is what brings the number into its range from 0 to 350: 999 becomes 350,
    // while 305 is within the range and stays.
    QTest::keyClick(s.id->lineEdit(), Qt::Key_Tab);
    QVERIFY(!s.id->lineEdit()->hasFocus());
    QCOMPARE(s.id->text(), numberLeft);
    QCOMPARE(s.item->position(), entryLeft);
    QCOMPARE(s.item->shownText(), entryLeft < 0
                                      ? numberLeft + QString::fromUtf8(". (нет такого предмета)")
                                      : entry(entryLeft));
    // The correction on leaving may change the number and the box, but the count is already right
    // for a filled or an empty slot and stays.
    QCOMPARE(s.count->text(), countShown);
    QCOMPARE(w->document().Changed(), leavingModifies);
    QVERIFY(Prompt::takeShown().isEmpty());
}

// Each slot's three fields name its place in the game's inventory, on
// hovering and for a screen reader.
void InventoryTest::slotsAreNamedByTheirPlace()
{
    AppFolder app;
    auto w = shownWindow(app);
    const QList<ui::InventoryPanel::Slot>& slots = inventoryOf(w)->slots();
    // A sample from each group of places and not all 19: the single places, the first hand and the
    // second, and the large and small pockets.
    const struct {
        int slot;
        const char* place;
    } cases[] = {{1, "Слот 1: шлем"},
                 {2, "Слот 2: жилет"},
                 {3, "Слот 3: ноги"},
                 {5, "Слот 5: голова 2"},
                 {6, "Слот 6: рука"},
                 {7, "Слот 7: вторая рука"},
                 {11, "Слот 11: большой карман 4"},
                 {12, "Слот 12: малый карман 1"},
                 {19, "Слот 19: малый карман 8"}};
    for (const auto& c : cases) {
        const ui::InventoryPanel::Slot& s = slots[c.slot - 1];
        // The casts give the braced list one element type. Without them the three different
        // pointer types would leave the loop nothing to deduce from.
        for (QWidget* field : {static_cast<QWidget*>(s.id), static_cast<QWidget*>(s.item),
                               static_cast<QWidget*>(s.count)}) {
            QCOMPARE(field->toolTip(), QString::fromUtf8(c.place));
            QCOMPARE(field->accessibleDescription(), QString::fromUtf8(c.place));
        }
    }

    // The place is also written over each row, on screen: whole, just above
    // the row's number field, clear of every other control of the page.
    auto* pages = child<QTabWidget>(w.get(), "PageControl");
    // Widgets on a tab that is not current are not visible, so the page has to be brought up
    // before the captions are checked.
    pages->setCurrentIndex(1);
    QWidget* page = pages->currentWidget();
    // Direct children are enough and are also the right ones: their geometry is in the page's
    // coordinates, while the parts inside a field are placed relative to that field.
    const QList<QWidget*> controls = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (int slot = 1; slot <= 19; ++slot) {
        const QByteArray name = "Place" + QByteArray::number(slot) + "_Label";
        auto* caption = child<QLabel>(w.get(), name.constData());
        QVERIFY2(caption->isVisible(), name.constData());
        // The caption and the tool tip must carry the same text. That extends the check of the
        // sample above to all 19 slots.
        QCOMPARE(caption->text(), slots[slot - 1].id->toolTip());
        const QRect box = caption->geometry();
        QVERIFY2(page->rect().contains(box), name.constData());
        // A label cuts off text that is too long without any error, so the width the text needs is
        // measured against the width it has. The height is checked in the same way below.
        QVERIFY2(caption->fontMetrics().horizontalAdvance(caption->text()) <= box.width(),
                 name.constData());
        QVERIFY2(caption->fontMetrics().height() <= box.height(), name.constData());
        const QRect number = slots[slot - 1].id->geometry();
        // QRect::bottom() is the last row inside the rectangle, so one has to be added. A caption
        // with top 10 and height 12 has bottom 21, and the number field must begin at 22.
        QCOMPARE(box.bottom() + 1, number.top());
        QVERIFY(qAbs(box.left() - number.left()) <= 2);
        // Hidden controls may overlap the caption without harm and are passed over. On failure the
        // message names both widgets.
        for (QWidget* other : controls)
            if (other != caption && other->isVisible())
                QVERIFY2(
                    !other->geometry().intersects(box),
                    qPrintable(QString::fromLatin1(name) + QLatin1Char('/') + other->objectName()));
    }
}

// An item-description file of an edition with Unicode names (literal units:
// each code raised by one): the boxes show the names, an empty name shows as
// the number alone.
void InventoryTest::unicodeItemNames()
{
    AppFolder app;
    // Record 0 stands for the empty slot and gets no name at all.
    QByteArray catalog = fixtures::unitRecord({});
    // Adds records 1 to 350, which with record 0 makes 351. The stored codes are one higher than
    // the characters: 0x33 and 0x36 stand for the digits 2 (0x32) and 5 (0x35).
    for (int k = 1; k < 351; ++k)
        catalog += k == 5    ? fixtures::unitRecord({0x624C, 0x67AB, 0x33, 0x36}) // 手枪25
                   : k == 12 ? fixtures::unitRecord({0x5B51, 0x5F3A})             // 子弹
                             : fixtures::unitRecord({0x726A, 0x54C2});            // 物品
    // Replaces the catalog before the window is made, so that the window starts with these names.
    writeFile(app.file(QStringLiteral("files/Itemdesc.edt")), catalog);
    auto w = shownWindow(app);
    const QList<ui::InventoryPanel::Slot>& slots = inventoryOf(w)->slots();
    // The template holds item 5 in slot 1, 12 in slot 2, nothing in slot 3.
    QCOMPARE(slots[0].item->shownText(), QString::fromUtf8("5. 手枪25"));
    QCOMPARE(slots[1].item->shownText(), QString::fromUtf8("12. 子弹"));
    // An empty name leaves the number, the dot and the space, with nothing after them.
    QCOMPARE(slots[2].item->shownText(), QStringLiteral("0. "));
    // Item 7 is in none of the slots looked at here, so its name is taken from the list, which
    // must be decoded as well as the shown entries.
    QCOMPARE(slots[2].item->itemText(7), QString::fromUtf8("7. 物品"));
    QCOMPARE(slots[2].item->count(), 351);
    QVERIFY(Prompt::takeShown().isEmpty());
}

// Letters find an item by its name as digits find it by its number; the open
// list shows 20 rows.
void InventoryTest::typingANameFindsTheItem()
{
    AppFolder app;
    auto w = shownWindow(app);
    const ui::InventoryPanel::Slot s = inventoryOf(w)->slots()[TestSlot - 1];
    QCOMPARE(s.item->maxVisibleItems(), 20);
    s.item->setFocus();
    // Typed characters add up to one prefix. "i" is found first in entry 1, "item 4" in entry 4
    // and "item 42" in entry 42, so the three steps show the search narrowing.
    typeText(s.item, QStringLiteral("i"));
    QCOMPARE(s.item->position(), 1);
    typeText(s.item, QStringLiteral("tem 4"));
    QCOMPARE(s.item->position(), 4);
    typeText(s.item, QStringLiteral("2"));
    QCOMPARE(s.item->position(), 42);
    // An item found by name must cascade into the number field just as one found by number does.
    QCOMPARE(s.id->text(), QStringLiteral("42"));
    QCOMPARE(s.item->shownText(), entry(42));
}

// A minus sign is what the field holds halfway through a negative number. It is treated as 0 at
// once, which empties the slot, but the sign itself stays on screen until the field is left.
void InventoryTest::loneSignCountsAsZero()
{
    AppFolder app;
    auto w = shownWindow(app);
    // A slot that is filled in the template is used here, because in an empty one the fall to 0
    // could not be seen.
    const ui::InventoryPanel::Slot s = inventoryOf(w)->slots()[0]; // item 5, count 2
    QCOMPARE(s.id->text(), QStringLiteral("5"));
    w->ClearChanged();

    retype(s.id, QStringLiteral("-"));
    QCOMPARE(s.id->text(), QStringLiteral("-"));
    QCOMPARE(s.item->position(), 0);
    QCOMPARE(s.count->text(), QStringLiteral("0"));
    QVERIFY(w->document().Changed());

    // Leaving the field replaces the lone sign by the number it has counted as. The slot is empty
    // by then, so nothing else changes.
    QTest::keyClick(s.id->lineEdit(), Qt::Key_Tab);
    QCOMPARE(s.id->text(), QStringLiteral("0"));
    QCOMPARE(s.item->position(), 0);
    QCOMPARE(s.count->text(), QStringLiteral("0"));
    QVERIFY(Prompt::takeShown().isEmpty());
}

// Pasting can bring text that keys would not: fractions, words and numbers of any length. The
// columns give the state twice, first while the field still has the focus and then after it is
// left.
void InventoryTest::pastedNumbers_data()
{
    QTest::addColumn<int>("number"); // the slot before the paste
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("intoCount"); // else into the number field
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("entryShown"); // while the field keeps the focus
    QTest::addColumn<QString>("countShown");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("numberLeft"); // after leaving the field
    QTest::addColumn<int>("entryLeft");
    QTest::addColumn<QString>("countLeft");

    const QString none;
    // clang-format off
    //                                            slot before  into   pasted          entry count  error                                      left: number entry count
    QTest::newRow("number 12.7 is 13")            << 12 << 3 << false << "12.7"       << 13 << "3" << none                                    << "13"  << 13  << "3";
    // Shows that the fraction is rounded and not cut off, which would give 29. The field keeps the
    // pasted text until it is left, while the box already shows entry 30.
    QTest::newRow("number 29.5 rounds up")        << 12 << 3 << false << "29.5"       << 30 << "3" << none                                    << "30"  << 30  << "3";
    // Rounds to 0 although the text is not "0", so it must empty the slot and take the count from
    // 3 to 0.
    QTest::newRow("number -0.4 is 0")             << 12 << 3 << false << "-0.4"       << 0  << "0" << none                                    << "0"   << 0   << "0";
    QTest::newRow("number no number is 0")        << 12 << 3 << false << "abc"        << 0  << "0" << none                                    << "0"   << 0   << "0";
    // The number is above 2147483647, the largest 32-bit value, and the message must quote it in
    // full and not a wrapped one. The failed lookup leaves the count at 3, and on leaving the
    // field the number falls to 350.
    QTest::newRow("number beyond 32 bits")        << 12 << 3 << false << "9999999999" << -1 << "3" << "List index out of bounds (9999999999)" << "350" << 350 << "3";
    // Too large even for 64 bits. It is taken as 9223372036854775807, the largest signed 64-bit
    // value, and that is the number the message quotes.
    QTest::newRow("number beyond 64 bits")        << 12 << 3 << false << "99999999999999999999"
                                                                                      << -1 << "3" << "List index out of bounds (9223372036854775807)" << "350" << 350 << "3";
    // A rounded count of 3 is allowed, so the field keeps "2.6" as pasted and shows the 3 when it
    // is left.
    QTest::newRow("count 2.6 is 3")               << 12 << 1 << true  << "2.6"        << 12 << "2.6" << none                                  << "12"  << 12  << "3";
    // Rounds to 0, which a filled slot may not have. The rule therefore writes 1 into the field at
    // once, without waiting for the focus to leave.
    QTest::newRow("count 0.4 is 0, so 1")         << 12 << 3 << true  << "0.4"        << 12 << "1" << none                                    << "12"  << 12  << "1";
    // Too large a count raises no error, because no entry is looked up by it. The text stays until
    // the field is left and then becomes the upper bound of 4.
    QTest::newRow("count beyond 32 bits")         << 12 << 1 << true  << "9999999999" << 12 << "9999999999" << none                           << "12"  << 12  << "4";
    QTest::newRow("count 2.6 in an empty slot")   << 0  << 0 << true  << "2.6"        << 0  << "0" << none                                    << "0"   << 0   << "0";
    // clang-format on
}

// Pastes into one of the two fields of a prepared slot and checks all three, first with the focus
// still in the field and then after Tab.
void InventoryTest::pastedNumbers()
{
    QFETCH(int, number);
    QFETCH(int, count);
    QFETCH(bool, intoCount);
    QFETCH(QString, pasted);
    QFETCH(int, entryShown);
    QFETCH(QString, countShown);
    QFETCH(QString, error);
    QFETCH(QString, numberLeft);
    QFETCH(int, entryLeft);
    QFETCH(QString, countLeft);

    AppFolder app;
    auto w = shownWindow(app);
    const ui::InventoryPanel::Slot s = inventoryOf(w)->slots()[TestSlot - 1];
    s.id->setValue(number);
    s.count->setValue(count);
    ui::SpinEdit* field = intoCount ? s.count : s.id;
    field->setFocus();
    // With the text selected, the paste replaces the old value and is not inserted into it.
    field->lineEdit()->selectAll();
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(field->lineEdit(), Qt::Key_V, Qt::ControlModifier);

    // A paste into the number field leaves its text as it came, even "abc". A paste into the count
    // must not touch the number at all.
    QCOMPARE(s.id->text(), intoCount ? QString::number(number) : pasted);
    QCOMPARE(s.item->position(), entryShown);
    QCOMPARE(s.count->text(), countShown);
    const auto shown = Prompt::takeShown();
    // An empty list becomes an empty text, so one comparison serves the rows with an error and
    // those without, and nothing is indexed in an empty list.
    QCOMPARE(shown.isEmpty() ? QString() : shown[0].text, error);

    QTest::keyClick(field->lineEdit(), Qt::Key_Tab);
    QCOMPARE(s.id->text(), numberLeft);
    QCOMPARE(s.item->position(), entryLeft);
    QCOMPARE(s.item->shownText(), entryLeft < 0
                                      ? numberLeft + QString::fromUtf8(". (нет такого предмета)")
                                      : entry(entryLeft));
    QCOMPARE(s.count->text(), countLeft);
    // The number has been corrected on leaving, and that must not bring the message a second time.
    QVERIFY(Prompt::takeShown().isEmpty());
}

void InventoryTest::typingIntoANameBox()
{
    AppFolder app;
    auto w = shownWindow(app);
    const ui::InventoryPanel::Slot s = inventoryOf(w)->slots()[TestSlot - 1];
    s.item->setFocus();
    w->ClearChanged();

    // The box starts at entry 0 of an empty slot. One digit is enough to select entry 3, fill in
    // the number and raise the count to 1.
    typeText(s.item, QStringLiteral("3"));
    QCOMPARE(s.item->position(), 3);
    QCOMPARE(s.id->text(), QStringLiteral("3"));
    QCOMPARE(s.count->text(), QStringLiteral("1"));
    QVERIFY(w->document().Changed());

    w->ClearChanged();
    // The digit joins the one before it, so the box goes to 35 and not to 5. The flag was cleared
    // between the two, so this step has to mark the document by itself.
    typeText(s.item, QStringLiteral("5"));
    QCOMPARE(s.item->position(), 35);
    QCOMPARE(s.item->shownText(), entry(35));
    QCOMPARE(s.id->text(), QStringLiteral("35"));
    QCOMPARE(s.count->text(), QStringLiteral("1"));
    QVERIFY(w->document().Changed());
}

// A character that fits no entry must beep and leave the selection as it is. It must also not stay
// in the typed prefix, where it would spoil the characters that follow.
void InventoryTest::characterNoEntryBeginsWithIsRefused()
{
    AppFolder app;
    auto w = shownWindow(app);
    const ui::InventoryPanel::Slot s = inventoryOf(w)->slots()[1]; // item 12, count 1
    s.item->setFocus();
    w->ClearChanged();
    // The count of beeps is never reset, so the checks below use the difference from this value.
    const int beeps = ui::beepCount();

    typeText(s.item, QStringLiteral("x"));
    QCOMPARE(ui::beepCount() - beeps, 1);
    QCOMPARE(s.item->position(), 12);

    // Finds entry 4, which shows that the refused "x" was dropped: no entry begins with "x4".
    typeText(s.item, QStringLiteral("4"));
    QCOMPARE(s.item->position(), 4);
    typeText(s.item, QStringLiteral("."));
    QCOMPARE(s.item->position(), 4); // "4." begins entry 4 itself: nothing runs
    // Now the refusal comes in the middle of a prefix: "4." is the beginning of entry 4, but "4.x"
    // begins nothing, so the box beeps and stays.
    typeText(s.item, QStringLiteral("x"));
    QCOMPARE(ui::beepCount() - beeps, 2);
    QCOMPARE(s.item->position(), 4);
    QCOMPARE(s.id->text(), QStringLiteral("4"));
    QCOMPARE(s.count->text(), QStringLiteral("1"));
}

// The boxes must draw on one catalog and not on copies of it. With 19 boxes and 351 entries,
// copies would multiply the work and could come to differ.
void InventoryTest::allBoxesShareOneModel()
{
    AppFolder app;
    auto w = startWindow(app.path());
    const auto& slots = inventoryOf(w)->slots();
    QCOMPARE(slots.size(), 19);
    for (const ui::InventoryPanel::Slot& s : slots)
        QCOMPARE(s.item->model(), static_cast<QAbstractItemModel*>(inventoryOf(w)->catalog()));
    QCOMPARE(inventoryOf(w)->catalog()->rowCount(), 351);
}

// A catalog may be far larger than the number field allows. The box must reach every entry of it,
// while the number field stops at its own bound.
void InventoryTest::largeCatalog()
{
    AppFolder app(10000);
    auto w = shownWindow(app);
    QCOMPARE(inventoryOf(w)->catalog()->rowCount(), 10000);
    const ui::InventoryPanel::Slot s = inventoryOf(w)->slots()[TestSlot - 1];
    s.item->setFocus();
    w->ClearChanged();

    // Typed as four keystrokes that pass entries 9, 99 and 999. Each of them exists among the
    // 10000 records, so nothing is reported on the way.
    typeText(s.item, QStringLiteral("9999"));
    QCOMPARE(s.item->position(), 9999);
    // The box stays on 9999 although the number field below holds 350: the limited number must not
    // come back and move the box to entry 350.
    QCOMPARE(s.item->shownText(), entry(9999));
    // The number field holds no more than 350.
    QCOMPARE(s.id->text(), QStringLiteral("350"));
    QCOMPARE(s.count->text(), QStringLiteral("1"));
    QVERIFY(w->document().Changed());
    QVERIFY(Prompt::takeShown().isEmpty());
}

// Supplies main() with a QApplication, which the tests need for real windows, the clipboard and
// the keyboard interval. The moc file included below belongs to the test class defined in this
// source file.
QTEST_MAIN(InventoryTest)
#include "inventory_test.moc"
