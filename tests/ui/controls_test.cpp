// The control layer: spin edits, drop-down lists, check boxes and radio
// buttons, the handler runner and the prompt seam, driven through the widgets.
#include "checkcontrols.h"
#include "dropdownlist.h"
#include "failure.h"
#include "handler.h"
#include "prompt.h"
#include "spinedit.h"
#include "testsupport.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <stdexcept>

using ui::Prompt;

using testsupport::turnWheel;
using testsupport::typeText;

namespace {

// A shown, active window with a plain edit that can take the focus away.
struct Window {
    // Declared before elsewhere, whose initializer takes its address; members are built in
    // declaration order. The child edit belongs to this widget through Qt's parent link and goes
    // with it, so the raw pointer needs no delete.
    QWidget widget;
    QLineEdit* elsewhere = new QLineEdit(&widget);

    Window()
    {
        widget.resize(400, 300);
        // The edit sits at the lower right, clear of the controls the tests place near the left
        // edge, so a mouse click meant for one of those doesn't land on it.
        elsewhere->setGeometry(200, 200, 100, 21);
    }
    // Waits until the window is active, because a widget reports hasFocus() only inside an active
    // window. The result is false if activation doesn't come in time, so callers wrap the call in
    // QVERIFY and stop there rather than go on to misleading focus checks.
    bool show()
    {
        widget.show();
        widget.activateWindow();
        return QTest::qWaitForWindowActive(&widget);
    }
};

// A spin edit of 0..100 that counts its onChange runs.
struct SpinWindow : Window {
    // Parented to the widget of the base, which is fully built before these members. The order of
    // the two fields below matters as well: edit is read out of spin, so spin has to come first.
    ui::SpinEdit* spin = new ui::SpinEdit(0, 100, &widget);
    QLineEdit* edit = spin->lineEdit();
    int changes = 0;

    SpinWindow()
    {
        spin->setGeometry(10, 10, 45, 21);
        // The lambda holds this, so the count is right only while the object stays where it was
        // built. A test may replace onChange, as spinSteps does, and must then count for itself.
        spin->onChange = [this] { ++changes; };
    }
    // Tells the two step buttons apart by the arrow they draw, so the tests need no object names
    // or positions. Gives nullptr if no button has that arrow.
    QToolButton* button(Qt::ArrowType arrow) const
    {
        const auto buttons = spin->findChildren<QToolButton*>();
        for (QToolButton* b : buttons) {
            if (b->arrowType() == arrow)
                return b;
        }
        return nullptr;
    }
};

// letters(4) gives "a", "b", "c", "d" at positions 0 to 3. The list tests use this link between
// letter and position in their expected values. Counts beyond 26 would run on into characters that
// are not letters.
QStringList letters(int count)
{
    QStringList entries;
    for (int i = 0; i < count; ++i)
        entries << QString(QChar(u'a' + i));
    return entries;
}

// "0. Item 0" .. "120. Item 120", as the item boxes show them.
QStringList numberedEntries(int count)
{
    QStringList entries;
    // arg() fills both %1 markers at once, so 35 becomes "35. Item 35". The number equals the
    // position, which lets the tests read an expected position straight off the typed digits.
    for (int i = 0; i < count; ++i)
        entries << QStringLiteral("%1. Item %1").arg(i);
    return entries;
}

// Answers the next modal box that opens, with the key or the close button.
// Counts the reads of its entries.
class CountingModel : public QStringListModel {
public:
    using QStringListModel::QStringListModel;
    // Mutable because data() is const, yet has to count.
    mutable int reads = 0;
    // Counts a read for whichever role is asked, not just the display text, so one painted row can
    // add several reads. Limits set on this count have to leave room for that.
    QVariant data(const QModelIndex& index, int role) const override
    {
        ++reads;
        return QStringListModel::data(index, role);
    }
};

// The ways in which realBoxAnswers leaves a message box: the Escape key, the Return key, or
// closing the window without pressing a button.
enum class BoxAction { Escape, Return, Close };

// Must be called before the box is opened, since a modal box blocks its caller. The zero timer
// then fires inside the box's own event loop, finds the box and answers it. handlerSeen is written
// from there, so it has to outlive the box. While no message box is the active modal widget the
// function queues itself again, up to 1000 tries in all; after that it gives up and leaves
// handlerSeen untouched.
void answerNextModal(BoxAction action, bool* handlerSeen, int attempts = 1000)
{
    QTimer::singleShot(0, qApp, [action, handlerSeen, attempts] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (attempts > 1)
                answerNextModal(action, handlerSeen, attempts - 1); // not up yet
            return;
        }
        *handlerSeen = ui::inHandler();
        // By now the handler state has been recorded. That has to come first, because the actions
        // below close the box and end its loop.
        switch (action) {
        case BoxAction::Escape:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        case BoxAction::Return:
            QTest::keyClick(box, Qt::Key_Return);
            break;
        case BoxAction::Close:
            box->close();
            break;
        }
    });
}

// The user actions that spinSteps plays on a spin edit. They are an enum so that a data row can
// name its action and the test can turn it into the real key, click or wheel event.
enum class Step {
    KeyUp,
    KeyDown,
    PageUp,
    PageDown,
    ButtonUp,
    ButtonDown,
    WheelUp,
    WheelDown,
    CtrlWheelUp,
    CtrlWheelDown
};

// The actions played on a focused drop-down list by listUserChoiceRunsOnSelect. KeySearch types a
// letter and relies on the list's keyboard search.
enum class Choice { WheelDown, WheelUp, KeyDown, KeyUp, KeyHome, KeyEnd, KeySearch };

// The user events through which everyUserEventRunsInsideAHandler provokes a failure. A new way for
// the user to trigger a handler needs a value here, a data row and a case in that test.
enum class Source { SpinTyping, SpinStep, SpinLeaving, ListWheel, CheckBoxClick, RadioClick };

} // namespace

// Test data travels through QVariant, so QFETCH can read a column of one of these types only once
// the type is declared. The macro has to stand at global scope, which is why the unnamed namespace
// is closed before it.
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(Choice)
Q_DECLARE_METATYPE(Source)
Q_DECLARE_METATYPE(BoxAction)
Q_DECLARE_METATYPE(QMessageBox::StandardButton)
Q_DECLARE_METATYPE(QMessageBox::StandardButtons)
Q_DECLARE_METATYPE(QFileDialog::AcceptMode)

class ControlsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds the slots by name through the meta-object. This one runs once before the
    // tests, init() runs before each test function and again for each data row, and a slot ending
    // in _data fills the table for the slot of the same name without the ending.
    void initTestCase();
    void init();

    void spinLeavingCommits_data();
    void spinLeavingCommits();
    void spinTyping_data();
    void spinTyping();
    void spinSteps_data();
    void spinSteps();
    void spinPasteIsCommittedOnLeaving_data();
    void spinPasteIsCommittedOnLeaving();
    void spinProgramText();
    void spinContextMenuDoesNotCommit();
    void spinLabelNamesTheField();
    void spinPartsFillTheField();

    void listUserChoiceRunsOnSelect_data();
    void listUserChoiceRunsOnSelect();
    void listPopupPickRunsOnSelect();
    void listOnlyAChangedChoiceRunsOnSelect_data();
    void listOnlyAChangedChoiceRunsOnSelect();
    void listProgramChangesRunNothing();
    void listShowsTextOutsideTheList();
    void listTypeToSelect_data();
    void listTypeToSelect();
    void listTypedPrefixIsForgotten_data();
    void listTypedPrefixIsForgotten();
    void listsShareALargeModel();

    void checkBoxRunsForUserAndProgram();
    void radioButtonRunsWhenItBecomesChecked();

    void failureEndsTheWholeNestedHandler_data();
    void failureEndsTheWholeNestedHandler();
    void everyUserEventRunsInsideAHandler_data();
    void everyUserEventRunsInsideAHandler();
    void modalLoopReportsItsOwnFailures();

    void reportText_data();
    void reportText();
    void automaticBoxes();
    void confirmEscapeIsTheLastButton_data();
    void confirmEscapeIsTheLastButton();
    void realBoxAnswers_data();
    void realBoxAnswers();
    void fileDialogTakesQueuedPath_data();
    void fileDialogTakesQueuedPath();
    void fileDialogThatWouldAskIsCancelled();
};

void ControlsTest::initTestCase()
{
    // In automatic mode the prompts are recorded and answered from queues instead of opening and
    // waiting for a user. Only realBoxAnswers switches it off, for the length of one question.
    Prompt::setAutomatic(true);
    // Typed prefixes must not lapse between the simulated keys of one test,
    // however slow the machine.
    QApplication::setKeyboardInputInterval(24 * 60 * 60 * 1000);
}

// The prompt mode and its queues are static state shared by the tests. A failed check returns from
// a test at once and can leave queued answers behind, so both are put back before the next row.
void ControlsTest::init()
{
    Prompt::setAutomatic(true);
    Prompt::clearQueues();
}

// ---- spin edit ----

void ControlsTest::spinLeavingCommits_data()
{
    QTest::addColumn<QString>("typed"); // replaces the text "50"; empty: deleted
    QTest::addColumn<bool>("byTab");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("changes"); // keystrokes, and the commit if it changes the text

    // Typing over the selected "50" gives "1", "15", "150", three runs of onChange, and leaving
    // the field cuts the text to "100", a fourth. The next row leaves by moving the focus directly
    // and must count the same.
    QTest::newRow("150, Tab") << "150" << true << "100" << 4;
    QTest::newRow("150, focus elsewhere") << "150" << false << "100" << 4;
    // Two keys, "-" and "-5", then the commit to the lower bound "0" makes three.
    QTest::newRow("-5") << "-5" << true << "0" << 3;
    QTest::newRow("emptied") << "" << true << "0" << 2;
    // A text without digits commits as 0. The single key and the commit both change the text,
    // hence two runs.
    QTest::newRow("lone sign") << "-" << false << "0" << 2;
    QTest::newRow("plus sign") << "+7" << true << "7" << 3;
    // The value is already in range, but the commit also rewrites its form: "007" becomes "7".
    // That is a change of text and so counts as a fourth run after the three keys.
    QTest::newRow("leading zeros") << "007" << true << "7" << 4;
    // The commit finds the text already in its final form, so the two keystrokes are the only
    // runs.
    QTest::newRow("in range") << "42" << true << "42" << 2;
}

void ControlsTest::spinLeavingCommits()
{
    QFETCH(QString, typed);
    QFETCH(bool, byTab);
    QFETCH(QString, shown);
    QFETCH(int, changes);

    SpinWindow w;
    // Setting the text from the program also runs onChange, so the count is reset further down,
    // just before the typing starts.
    w.spin->setText(QStringLiteral("50"));
    QVERIFY(w.show());
    w.spin->setFocus();
    // Focus given to the spin edit has to arrive at its inner line edit, since that is where the
    // keys go.
    QVERIFY(w.edit->hasFocus());
    w.changes = 0;

    w.edit->selectAll();
    // An empty text has no keys to type, so that row deletes the selected "50" with Backspace
    // instead.
    if (typed.isEmpty())
        QTest::keyClick(w.edit, Qt::Key_Backspace);
    else
        typeText(w.edit, typed);
    QCOMPARE(w.spin->text(), typed); // not held to the range while typing

    // Tab has to wrap round from the spin edit to the plain edit, the other tab stop in the
    // window. The focus check that follows would also fail if one of the step buttons took the
    // focus on the way.
    if (byTab)
        QTest::keyClick(w.edit, Qt::Key_Tab);
    else
        w.elsewhere->setFocus();
    QVERIFY(w.elsewhere->hasFocus());
    QCOMPARE(w.spin->text(), shown);
    QCOMPARE(w.changes, changes);
}

// The rows fix the typing filter: digits and a sign are the accepted characters, and a sign may
// stand only at the very front. What counts is the text that would result, with the selection
// already removed, not the key alone.
void ControlsTest::spinTyping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength"); // 0: the cursor at selectionStart
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("refused");

    QTest::newRow("letter") << "12" << 2 << 0 << "a"
                            << "12" << true;
    QTest::newRow("Cyrillic letter") << "12" << 2 << 0 << "ж"
                                     << "12" << true;
    QTest::newRow("decimal point") << "12" << 2 << 0 << "."
                                   << "12" << true;
    QTest::newRow("space") << "12" << 1 << 0 << " "
                           << "12" << true;
    QTest::newRow("sign after a digit") << "12" << 2 << 0 << "-"
                                        << "12" << true;
    // With the cursor at 0 this would give "+-12", so being first is not enough when a sign is
    // already there.
    QTest::newRow("second sign") << "-12" << 0 << 0 << "+"
                                 << "-12" << true;
    // Refused although it is a digit, because "3-5" would leave the sign inside the number.
    QTest::newRow("digit before the sign") << "-5" << 0 << 0 << "3"
                                           << "-5" << true;
    // Replacing "23" would give "1-", with the sign after a digit.
    QTest::newRow("sign replacing an inner part") << "123" << 1 << 2 << "-"
                                                  << "123" << true;
    QTest::newRow("digit at the end") << "12" << 2 << 0 << "3"
                                      << "123" << false;
    QTest::newRow("digit inside") << "12" << 1 << 0 << "3"
                                  << "132" << false;
    QTest::newRow("sign first") << "12" << 0 << 0 << "-"
                                << "-12" << false;
    QTest::newRow("sign replacing the whole text") << "12" << 0 << 2 << "+"
                                                   << "+" << false;
    // The selected "12" goes and the sign takes its place at the front, giving "-3". Compare the
    // refused row above, where the selection begins one character later.
    QTest::newRow("sign replacing the start") << "123" << 0 << 2 << "-"
                                              << "-3" << false;
    // Replacing the selected sign leaves no sign behind the new digit, so "75" is allowed, while
    // typing the digit before a sign that stays is not.
    QTest::newRow("digit replacing the sign") << "-5" << 0 << 1 << "7"
                                              << "75" << false;
    QTest::newRow("digit into an empty field") << "" << 0 << 0 << "9"
                                               << "9" << false;
}

// Sends one key to the edit and checks text, beep and onChange together: a refused key beeps once
// and runs nothing, an accepted one changes the text silently and runs onChange once. The window
// is not shown, as the keys are sent straight to the edit.
void ControlsTest::spinTyping()
{
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, key);
    QFETCH(QString, result);
    QFETCH(bool, refused);

    SpinWindow w;
    w.spin->setText(text);
    w.changes = 0;
    // A length of 0 in the data stands for a bare cursor, which needs its own call because a
    // selection of no characters would not describe it.
    if (selectionLength > 0)
        w.edit->setSelection(selectionStart, selectionLength);
    else
        w.edit->setCursorPosition(selectionStart);
    // The beep counter runs on through the whole program, so the tests compare differences and
    // never its absolute value.
    const int beeps = ui::beepCount();

    typeText(w.edit, key);
    QCOMPARE(w.spin->text(), result);
    QCOMPARE(ui::beepCount() - beeps, refused ? 1 : 0);
    QCOMPARE(w.changes, refused ? 0 : 1);
}

// Arrow keys, buttons and a plain wheel notch move by 1; Page Up, Page Down and Ctrl with the
// wheel move by 10. The result is held to 0..100, so 95 plus 10 shows 100 and 5 minus 10 shows 0.
void ControlsTest::spinSteps_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<Step>("step");
    QTest::addColumn<QString>("shown");

    QTest::newRow("Up at 100") << "100" << Step::KeyUp << "100";
    QTest::newRow("up button at 100") << "100" << Step::ButtonUp << "100";
    QTest::newRow("wheel at 100") << "100" << Step::WheelUp << "100";
    QTest::newRow("Down at 0") << "0" << Step::KeyDown << "0";
    QTest::newRow("Up from 41") << "41" << Step::KeyUp << "42";
    QTest::newRow("Down from 41") << "41" << Step::KeyDown << "40";
    QTest::newRow("up button") << "41" << Step::ButtonUp << "42";
    QTest::newRow("down button") << "41" << Step::ButtonDown << "40";
    QTest::newRow("Page Up from 95") << "95" << Step::PageUp << "100";
    QTest::newRow("Page Up from 50") << "50" << Step::PageUp << "60";
    QTest::newRow("Page Down from 5") << "5" << Step::PageDown << "0";
    QTest::newRow("wheel up") << "7" << Step::WheelUp << "8";
    QTest::newRow("wheel down") << "7" << Step::WheelDown << "6";
    QTest::newRow("Ctrl+wheel up") << "7" << Step::CtrlWheelUp << "17";
    QTest::newRow("Ctrl+wheel down") << "17" << Step::CtrlWheelDown << "7";
    // Shows the order of the work: 120 minus 1 is 119, which is then cut to 100. Cutting to the
    // range first would give 99.
    QTest::newRow("down from 120 read from a file") << "120" << Step::KeyDown << "100";
    // A lone sign counts as 0, so one step up gives 1.
    QTest::newRow("up from a lone sign") << "-" << Step::KeyUp << "1";
    // The fraction is rounded before the step: 12.6 becomes 13, and one more is 14. Dropping the
    // fraction instead would give 13.
    QTest::newRow("up from a fraction") << "12.6" << Step::KeyUp << "14";
    // Minus 30 less 1 is still below the range, so the result is the lower bound.
    QTest::newRow("down from below the range") << "-30" << Step::ButtonDown << "0";
}

void ControlsTest::spinSteps()
{
    QFETCH(QString, start);
    QFETCH(Step, step);
    QFETCH(QString, shown);

    SpinWindow w;
    w.spin->setText(start);
    QVERIFY(w.show());
    w.changes = 0;
    // Starts at a value that no run can produce, since the handler below stores a count of at
    // least 1.
    int changesSeen = -1;
    QString textSeen;
    // This replaces the counting handler set by SpinWindow, so it has to raise the count itself.
    // It also keeps the text as seen during the run, which would expose an onChange that fires
    // before the new text is in place.
    w.spin->onChange = [&] {
        changesSeen = ++w.changes;
        textSeen = w.spin->text();
    };

    switch (step) {
    case Step::KeyUp:
        QTest::keyClick(w.edit, Qt::Key_Up);
        break;
    case Step::KeyDown:
        QTest::keyClick(w.edit, Qt::Key_Down);
        break;
    case Step::PageUp:
        QTest::keyClick(w.edit, Qt::Key_PageUp);
        break;
    case Step::PageDown:
        QTest::keyClick(w.edit, Qt::Key_PageDown);
        break;
    case Step::ButtonUp:
        QTest::mouseClick(w.button(Qt::UpArrow), Qt::LeftButton);
        break;
    case Step::ButtonDown:
        QTest::mouseClick(w.button(Qt::DownArrow), Qt::LeftButton);
        break;
    case Step::WheelUp:
        // Wheel angles come in eighths of a degree and 120 is one notch of a common mouse;
        // positive turns away from the user, which here means up.
        turnWheel(w.edit, 120);
        break;
    case Step::WheelDown:
        turnWheel(w.edit, -120);
        break;
    case Step::CtrlWheelUp:
        turnWheel(w.edit, 120, Qt::ControlModifier);
        break;
    case Step::CtrlWheelDown:
        turnWheel(w.edit, -120, Qt::ControlModifier);
        break;
    }

    QCOMPARE(w.spin->text(), shown);
    // onChange runs once, and only when the text changes; it sees the new text.
    QCOMPARE(w.changes, shown == start ? 0 : 1);
    // When nothing changed the handler never ran and textSeen is still empty, so there is nothing
    // to compare.
    if (w.changes == 1)
        QCOMPARE(textSeen, shown);
}

void ControlsTest::spinPasteIsCommittedOnLeaving_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");

    // Pasted text can hold a fraction, which typing cannot produce. Leaving the field rounds to
    // the nearest whole number: 12.6 gives 13, and 99.4 in the next row gives 99.
    QTest::newRow("fraction rounded up") << "12.6"
                                         << "13";
    QTest::newRow("fraction rounded down") << "99.4"
                                           << "99";
    QTest::newRow("above the range") << "1e3"
                                     << "0";
    QTest::newRow("negative") << "-3"
                              << "0";
    // Text that cannot be read as a number commits as 0, the same as an emptied field.
    QTest::newRow("no number") << "abc"
                               << "0";
}

// Checks the two stages of a paste. The text first goes in as it is, without a beep and as a
// single change however many characters it has; leaving the field then turns it into a number in
// range, which is the second change.
void ControlsTest::spinPasteIsCommittedOnLeaving()
{
    QFETCH(QString, pasted);
    QFETCH(QString, shown);

    SpinWindow w;
    w.spin->setText(QStringLiteral("50"));
    QVERIFY(w.show());
    w.spin->setFocus();
    w.changes = 0;
    // The clipboard belongs to the whole session, not to the test, so it is filled here right
    // before use, and another program writing to it in between would disturb the row.
    QApplication::clipboard()->setText(pasted);
    w.edit->selectAll();
    const int beeps = ui::beepCount();

    QTest::keyClick(w.edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.spin->text(), pasted); // pasting is not filtered
    QCOMPARE(ui::beepCount(), beeps);
    QCOMPARE(w.changes, 1);

    QTest::keyClick(w.edit, Qt::Key_Tab);
    QCOMPARE(w.spin->text(), shown);
    QCOMPARE(w.changes, 2);
}

void ControlsTest::spinProgramText()
{
    // Follows one field through changes made by the program and by the user. The expected counts
    // build on each other, so a step put in between shifts the later numbers.
    SpinWindow w;
    QVERIFY(w.show());

    w.spin->setText(QStringLiteral("120"));
    QCOMPARE(w.spin->text(), QStringLiteral("120")); // outside the range, as set
    QCOMPARE(w.changes, 1);
    w.spin->setText(QStringLiteral("120"));
    // setValue goes by the resulting text as well: 120 would show the "120" already there, so
    // neither this call nor the repeated setText counts.
    w.spin->setValue(120);
    QCOMPARE(w.changes, 1); // the same text again runs nothing

    // Passing through the field without typing commits it.
    w.spin->setFocus();
    QCOMPARE(w.spin->text(), QStringLiteral("120"));
    QTest::keyClick(w.edit, Qt::Key_Tab);
    QCOMPARE(w.spin->text(), QStringLiteral("100"));
    QCOMPARE(w.changes, 2);

    // Every keystroke runs onChange once.
    w.spin->setFocus();
    // With the old "100" selected, the first key replaces it, and the three keys give "1", "12"
    // and "123".
    w.edit->selectAll();
    w.changes = 0;
    typeText(w.edit, QStringLiteral("123"));
    QCOMPARE(w.changes, 3);
    // value() reads the text as it stands, so in mid-typing it can lie outside 0..100. A handler
    // that uses it must expect that.
    QCOMPARE(w.spin->value(), qint64(123));
}

void ControlsTest::spinContextMenuDoesNotCommit()
{
    SpinWindow w;
    QVERIFY(w.show());
    w.spin->setFocus();
    w.edit->selectAll();
    // 150 lies above the range, so an unwanted commit would be visible at once as "100".
    typeText(w.edit, QStringLiteral("150"));

    // A popup or another window taking the focus is not leaving the field.
    for (const Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
        // The event is made by hand because its reason is what matters here. sendEvent delivers it
        // before returning and the real focus stays where it was, so the loop can send the second
        // reason under the same conditions.
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(w.edit, &out);
        QCOMPARE(w.spin->text(), QStringLiteral("150"));
    }
}

void ControlsTest::spinLabelNamesTheField()
{
    SpinWindow w;
    auto* label = new QLabel(QStringLiteral("&Сила:"), &w.widget);
    // The label names the outer control, but the keyboard focus and so the screen reader land on
    // the inner line edit. The name therefore has to be carried over from one to the other.
    label->setBuddy(w.spin);
    QVERIFY(w.show());

    w.spin->setFocus();
    QVERIFY(w.edit->hasFocus());
    // Qt owns the interface and keeps it for the edit's lifetime, so it is not deleted here and
    // can be asked again after the name has changed.
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(w.edit);
    QVERIFY(field);
    // The ampersand only marks the label's shortcut letter and must not be part of the spoken
    // name.
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Сила:"));

    // A name given to the field itself wins over the label.
    w.elsewhere->setFocus();
    w.spin->setAccessibleName(QStringLiteral("Strength"));
    w.spin->setFocus();
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Strength"));
}

// Checks that the line edit and the two stacked buttons cover the spin edit with no gap and no
// overlap. The geometry is set after the window is shown, so the parts have to follow a later
// resize too.
void ControlsTest::spinPartsFillTheField()
{
    SpinWindow w;
    QVERIFY(w.show());
    w.spin->setGeometry(96, 54, 45, 21); // as the window places its fields
    // rect() starts at 0,0 and uses the same coordinates as the geometry of the child widgets, so
    // they can be compared directly.
    const QRect field = w.spin->rect();
    const QRect edit = w.edit->geometry();
    const QRect up = w.button(Qt::UpArrow)->geometry();
    const QRect down = w.button(Qt::DownArrow)->geometry();

    QCOMPARE(edit.topLeft(), field.topLeft());
    QCOMPARE(edit.height(), field.height());
    // QRect counts right() and bottom() as the last pixel inside, so a neighbour that touches
    // without overlapping begins one further on. The same holds for the lower button under the
    // upper one.
    QCOMPARE(up.left(), edit.right() + 1);
    QCOMPARE(down.left(), up.left());
    QCOMPARE(up.topRight(), field.topRight());
    QCOMPARE(down.top(), up.bottom() + 1);
    QCOMPARE(down.bottomRight(), field.bottomRight());
    QVERIFY(edit.width() > up.width());
}

// ---- drop-down list ----

void ControlsTest::listUserChoiceRunsOnSelect_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<int>("chosen");

    QTest::newRow("wheel down") << 1 << Choice::WheelDown << 2;
    QTest::newRow("wheel up") << 1 << Choice::WheelUp << 0;
    QTest::newRow("wheel up at the top") << 0 << Choice::WheelUp << 0;
    // With nothing selected the position is -1, and one notch down leads to the first entry, not
    // the second.
    QTest::newRow("wheel from no selection") << -1 << Choice::WheelDown << 0;
    QTest::newRow("Down") << 1 << Choice::KeyDown << 2;
    // At either end the choice stays where it is, so no change takes place and onSelect must stay
    // silent. The test derives that from chosen being equal to start.
    QTest::newRow("Down at the bottom") << 3 << Choice::KeyDown << 3;
    QTest::newRow("Up") << 2 << Choice::KeyUp << 1;
    QTest::newRow("Home") << 2 << Choice::KeyHome << 0;
    QTest::newRow("End") << 1 << Choice::KeyEnd << 3;
    // Typing "c" finds the third of the entries "a" to "d", which is position 2.
    QTest::newRow("keyboard search") << 0 << Choice::KeySearch << 2;
}

void ControlsTest::listUserChoiceRunsOnSelect()
{
    QFETCH(int, start);
    QFETCH(Choice, choice);
    QFETCH(int, chosen);

    Window w;
    auto* list = new ui::DropDownList(&w.widget);
    list->setGeometry(10, 10, 114, 21);
    list->setEntries(letters(4));
    list->setPosition(start);
    int runs = 0;
    // Neither a position nor the -1 of an empty selection, so a handler that ran cannot be
    // mistaken for one that did not.
    int positionSeen = -2;
    // Set after the entries and the start position, and reads the position back during the run:
    // the list must already have moved when its owner is told.
    list->onSelect = [&] {
        ++runs;
        positionSeen = list->position();
    };
    QVERIFY(w.show());
    list->setFocus();

    switch (choice) {
    case Choice::WheelDown:
        turnWheel(list, -120);
        break;
    case Choice::WheelUp:
        turnWheel(list, 120);
        break;
    case Choice::KeyDown:
        QTest::keyClick(list, Qt::Key_Down);
        break;
    case Choice::KeyUp:
        QTest::keyClick(list, Qt::Key_Up);
        break;
    case Choice::KeyHome:
        QTest::keyClick(list, Qt::Key_Home);
        break;
    case Choice::KeyEnd:
        QTest::keyClick(list, Qt::Key_End);
        break;
    case Choice::KeySearch:
        typeText(list, QStringLiteral("c"));
        break;
    }

    QCOMPARE(list->position(), chosen);
    QCOMPARE(runs, chosen == start ? 0 : 1);
    if (runs == 1)
        QCOMPARE(positionSeen, chosen);
}

// Starts from a text that is not among the entries, so the position is -1 and the pick has to
// replace both the position and that text.
void ControlsTest::listPopupPickRunsOnSelect()
{
    Window w;
    auto* list = new ui::DropDownList(&w.widget);
    list->setGeometry(10, 10, 114, 21);
    list->setEntries(letters(4));
    list->setShownText(QStringLiteral("Норма"));
    int runs = 0;
    list->onSelect = [&] { ++runs; };
    QVERIFY(w.show());
    list->setFocus();

    list->showPopup();
    QAbstractItemView* view = list->view();
    QVERIFY(view->isVisible());
    // This only moves the highlight in the open list. The Return key, sent to the view and not to
    // the box, is what makes it the user's choice.
    view->setCurrentIndex(list->model()->index(2, 0));
    QTest::keyClick(view, Qt::Key_Return);

    QCOMPARE(list->position(), 2);
    QCOMPARE(list->shownText(), QStringLiteral("c")); // the text from outside is gone
    QCOMPARE(runs, 1);
}

void ControlsTest::listOnlyAChangedChoiceRunsOnSelect_data()
{
    QTest::addColumn<int>("start");  // position set by the program; -1: a text from outside
    // One column covers two courses of action, and the sign decides: 0 or more picks that entry
    // from the open list, -1 takes the path with Escape.
    QTest::addColumn<int>("picked"); // from the open list; -1: Escape, then the Up key
    QTest::addColumn<int>("runs");
    QTest::addColumn<QString>("shown");

    QTest::newRow("the entry it shows") << 2 << 2 << 0 << "c";
    QTest::newRow("another entry") << 2 << 1 << 1 << "b";
    QTest::newRow("over a text from outside") << -1 << 0 << 1 << "a";
    // A position past the four entries selects nothing, so choosing the first entry is a change,
    // just as it is over a text from outside.
    QTest::newRow("over a position beyond the list") << 99 << 0 << 1 << "a";
    // The list opened on "c" and closed unpicked; the program then moved to
    // "d", and the Up key brings back "c": a change.
    QTest::newRow("Escape, then a key to the entry it had") << 2 << -1 << 1 << "c";
}

void ControlsTest::listOnlyAChangedChoiceRunsOnSelect()
{
    QFETCH(int, start);
    QFETCH(int, picked);
    QFETCH(int, runs);
    QFETCH(QString, shown);

    Window w;
    auto* list = new ui::DropDownList(&w.widget);
    list->setGeometry(10, 10, 114, 21);
    list->setEntries(letters(4));
    if (start < 0)
        list->setShownText(QStringLiteral("BROWNHEAD"));
    else
        list->setPosition(start);
    int ran = 0;
    list->onSelect = [&] { ++ran; };
    QVERIFY(w.show());

    if (picked >= 0) {
        QVERIFY(testsupport::pickFromPopup(list, picked));
    } else {
        // Focus is needed because the Up key at the end of this branch is sent to the closed list
        // itself.
        list->setFocus();
        list->showPopup();
        // The popup may open and close with a delay, so both states are waited for instead of
        // being read at once.
        QVERIFY(QTest::qWaitFor([list] { return list->view()->isVisible(); }));
        QTest::keyClick(list->view(), Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([list] { return !list->view()->isVisible(); }));
        // With start at 2 this moves the list from "c" to "d", and Up goes back to "c". If the
        // list still compared with what it showed when the popup was opened, it would see no
        // change and onSelect would not run.
        list->setPosition(start + 1);
        QTest::keyClick(list, Qt::Key_Up);
    }
    QCOMPARE(ran, runs);
    QCOMPARE(list->shownText(), shown);
}

// onSelect is set before the entries go in, so filling the list counts as well. The steps run
// through the ways in which the program can alter the list, and a single run anywhere among them
// fails the final check.
void ControlsTest::listProgramChangesRunNothing()
{
    Window w;
    auto* list = new ui::DropDownList(&w.widget);
    int runs = 0;
    list->onSelect = [&] { ++runs; };
    QVERIFY(w.show());

    list->setEntries(letters(4));
    // Filling the list selects nothing, while a plain Qt combo box would move to its first entry.
    QCOMPARE(list->position(), -1);
    QCOMPARE(list->shownText(), QString());
    list->setPosition(2);
    QCOMPARE(list->shownText(), QStringLiteral("c"));
    // An out-of-range position clears the choice instead of keeping the old one or stopping at the
    // last entry.
    list->setPosition(99);
    QCOMPARE(list->position(), -1);
    QCOMPARE(list->shownText(), QString());
    // A text that is among the entries selects its entry, here position 1. Only a text that isn't
    // there is shown on its own with the position at -1.
    list->setShownText(QStringLiteral("b"));
    QCOMPARE(list->position(), 1);
    list->setCurrentIndex(3);
    list->setShownText(QStringLiteral("Норма"));
    QCOMPARE(list->position(), -1);
    QCOMPARE(list->shownText(), QStringLiteral("Норма"));
    // New entries drop the old choice and a text from outside alike, so nothing from the previous
    // contents stays on show.
    list->setEntries(letters(2));
    QCOMPARE(list->shownText(), QString());
    list->setShownText(QStringLiteral("Нет"));
    list->clearEntries();
    QCOMPARE(list->count(), 0);
    QCOMPARE(list->shownText(), QString());

    QCOMPARE(runs, 0);
}

void ControlsTest::listShowsTextOutsideTheList()
{
    Window w;
    auto* outside = new ui::DropDownList(&w.widget);
    auto* inside = new ui::DropDownList(&w.widget);
    auto* blank = new ui::DropDownList(&w.widget);
    // The same geometry for the three lists, as their pictures are compared pixel by pixel. That
    // they lie on top of each other does no harm, because grab() renders one widget by itself.
    const QRect geometry(0, 0, 114, 21);
    for (ui::DropDownList* list : {outside, inside, blank})
        list->setGeometry(geometry);
    outside->setEntries(letters(3));
    outside->setShownText(QStringLiteral("Нет"));
    inside->setEntries({QStringLiteral("Нет")});
    inside->setPosition(0);
    blank->setEntries(letters(3));
    QVERIFY(w.show());

    QCOMPARE(outside->position(), -1);
    QCOMPARE(outside->shownText(), QStringLiteral("Нет"));
    // Drawn exactly as the same text chosen from a list would be.
    const QImage shown = outside->grab().toImage();
    QCOMPARE(shown, inside->grab().toImage());
    // Guards the comparison above: two lists that both drew nothing would be equal too.
    QVERIFY(shown != blank->grab().toImage());
    // A screen reader hears it as it hears an entry: Qt's interface for a
    // list names it by the entry it shows, which a text from outside is not.
    const auto heard = [](QWidget* list) {
        return QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name);
    };
    QCOMPARE(heard(outside), QStringLiteral("Нет"));
    QCOMPARE(heard(inside), QStringLiteral("Нет"));

    // Choosing an entry replaces it, whoever chooses, also for the ear.
    outside->setFocus();
    // From position -1 the Down key goes to the first entry, which also has to push out the text
    // from outside.
    QTest::keyClick(outside, Qt::Key_Down);
    QCOMPARE(outside->shownText(), QStringLiteral("a"));
    QCOMPARE(heard(outside), QStringLiteral("a"));
    outside->setCurrentIndex(-1);
    QCOMPARE(outside->shownText(), QString());
    QCOMPARE(heard(outside), QString());
    // A text from outside must not come back. After entry 1 has been chosen and the choice
    // cleared, the list has to be empty for the eye and for the screen reader, not show the
    // earlier text again.
    outside->setShownText(QStringLiteral("Нет"));
    outside->setCurrentIndex(1);
    outside->setCurrentIndex(-1);
    QCOMPARE(outside->shownText(), QString());
    QCOMPARE(heard(outside), QString());
}

// With 121 numbered entries the typed characters build up a prefix, and the first entry that
// begins with it is chosen. For "120" the list goes to 1, then 12, then 120, which makes three
// runs.
void ControlsTest::listTypeToSelect_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<int>("runs");

    QTest::newRow("3, then 5") << 0 << "35" << 35 << 0 << 2;
    QTest::newRow("3") << 0 << "3" << 3 << 0 << 1;
    QTest::newRow("1, 2, 0") << 0 << "120" << 120 << 0 << 3;
    // The match is the entry already chosen, so there is neither a beep nor a run.
    QTest::newRow("the entry already chosen") << 3 << "3" << 3 << 0 << 0;
    QTest::newRow("no entry begins so") << 7 << "x" << 7 << 1 << 0;
    // The "x" beeps and is thrown away, but the "3" before it stays, so the following "5" makes
    // "35". The runs come from the moves to 3 and to 35.
    QTest::newRow("refused, prefix kept") << 0 << "3x5" << 35 << 1 << 2;
    // No entry begins with "1209", so the last key beeps and the list stays on 120.
    QTest::newRow("beyond the last number") << 0 << "1209" << 120 << 1 << 3;
    // After "35" the remaining characters still fit the same entry, whatever their case, so they
    // add no runs. The full stop and the space are part of the prefix like any other character.
    QTest::newRow("into the name, any case") << 0 << "35. iTEM" << 35 << 0 << 2;
    QTest::newRow("from no selection") << -1 << "0" << 0 << 0 << 1;
}

// Unlike listUserChoiceRunsOnSelect, which keeps the default search, this switches on the
// type-to-select mode and checks position, beeps and runs after the whole text has been typed.
void ControlsTest::listTypeToSelect()
{
    QFETCH(int, start);
    QFETCH(QString, typed);
    QFETCH(int, chosen);
    QFETCH(int, beeps);
    QFETCH(int, runs);

    Window w;
    auto* list = new ui::DropDownList(&w.widget);
    list->setGeometry(10, 10, 140, 21);
    list->setEntries(numberedEntries(121));
    list->setPosition(start);
    list->setTypeToSelect(true);
    int ran = 0;
    list->onSelect = [&] { ++ran; };
    QVERIFY(w.show());
    list->setFocus();
    const int beepsBefore = ui::beepCount();

    typeText(list, typed);
    QCOMPARE(list->position(), chosen);
    QCOMPARE(ui::beepCount() - beepsBefore, beeps);
    QCOMPARE(ran, runs);
}

void ControlsTest::listTypedPrefixIsForgotten_data()
{
    QTest::addColumn<QString>("between"); // what happens between typing 3 and 5
    QTest::addColumn<int>("chosen");

    // The result shows whether the "3" was kept: "3" and "5" together lead to entry 35, while a
    // forgotten prefix leaves "5" alone and leads to entry 5.
    QTest::newRow("nothing") << "" << 35;
    // Pressing a modifier must not end the prefix, or typing a capital letter in the middle of a
    // name would start the search again.
    QTest::newRow("Shift alone") << "shift" << 35;
    QTest::newRow("navigation key") << "right" << 5;
    QTest::newRow("focus lost") << "focus" << 5;
    QTest::newRow("input interval over") << "interval" << 5;
}

void ControlsTest::listTypedPrefixIsForgotten()
{
    QFETCH(QString, between);
    QFETCH(int, chosen);

    Window w;
    auto* list = new ui::DropDownList(&w.widget);
    list->setGeometry(10, 10, 140, 21);
    list->setEntries(numberedEntries(121));
    list->setPosition(0);
    list->setTypeToSelect(true);
    QVERIFY(w.show());
    list->setFocus();
    // The interval is a setting of the whole application that initTestCase has made very long, so
    // it is kept here to be put back.
    const int interval = QApplication::keyboardInputInterval();

    typeText(list, QStringLiteral("3"));
    QCOMPARE(list->position(), 3);
    if (between == QLatin1String("shift")) {
        QTest::keyClick(list, Qt::Key_Shift);
    } else if (between == QLatin1String("right")) {
        QTest::keyClick(list, Qt::Key_Right);
    } else if (between == QLatin1String("focus")) {
        // The focus leaves and returns at once. The return does not bring the prefix back.
        w.elsewhere->setFocus();
        list->setFocus();
    } else if (between == QLatin1String("interval")) {
        QApplication::setKeyboardInputInterval(0); // any pause is longer
    }
    typeText(list, QStringLiteral("5"));
    // Put back before the check, because a failed QCOMPARE returns at once and would leave the
    // later tests with an interval of 0.
    QApplication::setKeyboardInputInterval(interval);

    QCOMPARE(list->position(), chosen);
}

void ControlsTest::listsShareALargeModel()
{
    const int entryCount = 10000;
    // Declared before the window, so it is destroyed after the lists that use it. The lists share
    // the model by pointer instead of copying the 10000 entries.
    CountingModel catalog(numberedEntries(entryCount));
    Window w;
    QList<ui::DropDownList*> lists;
    int runs = 0;
    for (int i = 0; i < 19; ++i) {
        auto* list = new ui::DropDownList(&w.widget);
        // Nineteen lists do not fit below each other in the window, so after ten rows the
        // placement begins again at the top.
        list->setGeometry(10, 10 + 22 * (i % 10), 140, 21);
        list->setModel(&catalog);
        list->setTypeToSelect(true);
        list->onSelect = [&] { ++runs; };
        lists << list;
    }
    QVERIFY(w.show());

    for (ui::DropDownList* list : lists) {
        QCOMPARE(list->model(), &catalog);
        QCOMPARE(list->count(), entryCount);
    }
    auto* view = qobject_cast<QListView*>(lists[0]->view());
    // With uniform sizes the view measures one row and multiplies. Otherwise laying out the popup
    // would ask for the size of each of the 10000 entries.
    QVERIFY(view && view->uniformItemSizes());

    lists[0]->setShownText(QStringLiteral("9876. Item 9876"));
    QCOMPARE(lists[0]->position(), 9876);
    // The model is common to the lists but the position is not: moving this list to the last entry
    // must leave the first list on 9876.
    lists[1]->setPosition(entryCount - 1);
    QCOMPARE(lists[0]->position(), 9876); // each list its own selection
    lists[2]->setFocus();
    typeText(lists[2], QStringLiteral("9999"));
    QCOMPARE(lists[2]->shownText(), QStringLiteral("9999. Item 9999"));
    // The four keys lead to 9, 99, 999 and 9999, one run each. The two changes made by the program
    // above add nothing, although the lists share one counter.
    QCOMPARE(runs, 4);

    // Opening the popup reads the entries it shows, not all of them.
    catalog.reads = 0;
    lists[3]->showPopup();
    QVERIFY(lists[3]->view()->isVisible());
    // The list opens below the box, not over it.
    QVERIFY(lists[3]->view()->window()->geometry().top() >=
            lists[3]->mapToGlobal(lists[3]->rect().bottomLeft()).y());
    lists[3]->hidePopup();
    // The limit is 1000 reads, far more than the visible rows need even with several roles per
    // row, and far fewer than one pass over the entries. The count is printed if the check fails.
    QVERIFY2(catalog.reads < entryCount / 10, qPrintable(QString::number(catalog.reads)));
}

// ---- check box and radio button ----

void ControlsTest::checkBoxRunsForUserAndProgram()
{
    Window w;
    auto* box = new ui::CheckBox(QStringLiteral("Крупный"), &w.widget);
    box->setGeometry(QRect(QPoint(10, 10), box->sizeHint()));
    QList<bool> statesSeen;
    // Stores the state found during the run, so the final list proves both the number of runs and
    // that the new state was in place before the handler was called.
    box->onClick = [&] { statesSeen << box->isChecked(); };
    QVERIFY(w.show());

    QTest::mouseClick(box, Qt::LeftButton);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    box->setCheckedRun(true);
    box->setCheckedRun(true); // no change, nothing runs
    box->setCheckedRun(false);

    // In order: the mouse click, the space key, the first setCheckedRun(true) and the final
    // setCheckedRun(false). The repeated true leaves no trace.
    QCOMPARE(statesSeen, (QList<bool>{true, false, true, false}));
}

// The two buttons share a parent and so form one exclusive group. The handler belongs to the
// button that becomes checked; the one that loses its mark runs nothing.
void ControlsTest::radioButtonRunsWhenItBecomesChecked()
{
    Window w;
    auto* male = new ui::RadioButton(QStringLiteral("Мужской"), &w.widget);
    auto* female = new ui::RadioButton(QStringLiteral("Женский"), &w.widget);
    male->setGeometry(QRect(QPoint(10, 10), male->sizeHint()));
    female->setGeometry(QRect(QPoint(10, 40), female->sizeHint()));
    QStringList runs;
    male->onClick = [&] { runs << QStringLiteral("male"); };
    female->onClick = [&] {
        // QVERIFY leaves just this lambda, not the test. A failure here is still recorded, and the
        // missing "female" makes the comparison after the click fail as well.
        QVERIFY(!male->isChecked()); // the group has already moved on
        runs << QStringLiteral("female");
    };
    QVERIFY(w.show());

    male->setCheckedRun(true);
    QCOMPARE(runs, QStringList{QStringLiteral("male")});
    QTest::mouseClick(female, Qt::LeftButton);
    QCOMPARE(runs, (QStringList{QStringLiteral("male"), QStringLiteral("female")}));
    QVERIFY(female->isChecked());
    QVERIFY(!male->isChecked());

    runs.clear();
    QTest::mouseClick(female, Qt::LeftButton); // already checked
    female->setCheckedRun(true);
    QVERIFY(female->isChecked());
    // Qt's own setChecked(false) leaves the checked button of an exclusive group as it is, so
    // setCheckedRun has to do more than pass the call on. Clearing runs no handler.
    female->setCheckedRun(false); // the program may clear the group
    QVERIFY(!female->isChecked());
    QVERIFY(!male->isChecked());
    QCOMPARE(runs, QStringList());
}

// ---- handlers ----

void ControlsTest::failureEndsTheWholeNestedHandler_data()
{
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("fromLibrary"); // a std::exception rather than a Failure
    QTest::addColumn<QString>("reported");
    QTest::addColumn<bool>("innerStepped"); // reached through a step, itself a handler

    QTest::newRow("list index") << "List index out of bounds (305)" << false
                                << "List index out of bounds (305)" << false;
    QTest::newRow("conversion") << "'-' is not a valid integer value" << false
                                << "'-' is not a valid integer value." << false;
    QTest::newRow("file") << "File not found" << false << "File not found." << false;
    QTest::newRow("library exception")
        << "vector::_M_range_check" << true << "vector::_M_range_check." << false;
    QTest::newRow("through a nested step")
        << "File not found" << false << "File not found." << true;
}

// An outer field's onChange sets an inner field whose onChange throws. The failure has to pass
// through the inner call and the rest of the outer handler, and be reported exactly once at the
// outermost level.
void ControlsTest::failureEndsTheWholeNestedHandler()
{
    QFETCH(QString, error);
    QFETCH(bool, fromLibrary);
    QFETCH(QString, reported);
    QFETCH(bool, innerStepped);

    SpinWindow w;
    auto* inner = new ui::SpinEdit(0, 350, &w.widget);
    bool outerWentOn = false;
    int innerRuns = 0;
    w.spin->onChange = [&] {
        // Both ways bring the inner field to the outer one's value. stepBy is itself run as a
        // handler, and being nested it must let the failure through: reporting it there would let
        // the outer handler go on.
        if (innerStepped)
            inner->stepBy(static_cast<int>(w.spin->value() - inner->value()));
        else
            inner->setText(w.spin->text());
        outerWentOn = true;
    };
    inner->onChange = [&] {
        ++innerRuns;
        QVERIFY(ui::inHandler());
        if (fromLibrary)
            throw std::out_of_range(error.toStdString());
        throw imp::Failure(error);
    };

    typeText(w.edit, QStringLiteral("7"));

    // Stays false because the exception left the outer handler at the line that set the inner
    // field.
    QVERIFY(!outerWentOn);
    QCOMPARE(innerRuns, 1);
    QCOMPARE(inner->value(), w.spin->value()); // set before its rule failed
    // The handler state has to be undone on the way out of an exception too, or later events would
    // count as nested and their failures would go unreported.
    QVERIFY(!ui::inHandler());
    // takeShown() also empties the record, so the check after the next key sees only the box from
    // that key.
    const QList<Prompt::Shown> shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].icon, Prompt::Icon::Error);
    QCOMPARE(shown[0].caption, QStringLiteral("Vandrel"));
    QCOMPARE(shown[0].text, reported);
    QCOMPARE(shown[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    // The next event is handled afresh.
    typeText(w.edit, QStringLiteral("8"));
    QCOMPARE(Prompt::takeShown().size(), 1);
    QCOMPARE(innerRuns, 2);
}

void ControlsTest::everyUserEventRunsInsideAHandler_data()
{
    QTest::addColumn<Source>("source");

    QTest::newRow("spin edit typing") << Source::SpinTyping;
    QTest::newRow("spin edit step") << Source::SpinStep;
    QTest::newRow("spin edit left") << Source::SpinLeaving;
    QTest::newRow("drop-down wheel") << Source::ListWheel;
    QTest::newRow("check box click") << Source::CheckBoxClick;
    QTest::newRow("radio button click") << Source::RadioClick;
}

// Each source leads to a handler that throws. One report shows that the event was wrapped by a
// handler runner; without it the exception would escape into Qt's event delivery, which isn't made
// to carry one.
void ControlsTest::everyUserEventRunsInsideAHandler()
{
    QFETCH(Source, source);

    SpinWindow w;
    auto* list = new ui::DropDownList(&w.widget);
    list->setGeometry(10, 40, 114, 21);
    list->setEntries(letters(3));
    auto* check = new ui::CheckBox(QStringLiteral("check"), &w.widget);
    check->setGeometry(QRect(QPoint(10, 70), check->sizeHint()));
    auto* radio = new ui::RadioButton(QStringLiteral("radio"), &w.widget);
    radio->setGeometry(QRect(QPoint(10, 100), radio->sizeHint()));
    const auto fail = [] { throw imp::Failure(QStringLiteral("Disk full")); };
    w.spin->onChange = fail;
    list->onSelect = fail;
    check->onClick = fail;
    radio->onClick = fail;
    QVERIFY(w.show());

    switch (source) {
    case Source::SpinTyping:
        typeText(w.edit, QStringLiteral("5"));
        break;
    case Source::SpinStep:
        QTest::keyClick(w.edit, Qt::Key_Up);
        break;
    case Source::SpinLeaving:
        w.spin->setFocus();
        w.edit->clear(); // no onChange: the program's own, unsignalled
        // Leaving commits the empty field as "0". That is a change of text, so onChange runs and
        // fails during the focus change itself.
        w.elsewhere->setFocus();
        break;
    case Source::ListWheel:
        turnWheel(list, -120);
        break;
    case Source::CheckBoxClick:
        QTest::mouseClick(check, Qt::LeftButton);
        break;
    case Source::RadioClick:
        QTest::mouseClick(radio, Qt::LeftButton);
        break;
    }

    const QList<Prompt::Shown> shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Disk full."));
    QVERIFY(!ui::inHandler());
}

// A modal loop opened from a handler starts a new outermost level. A failure inside it is reported
// there and ends there, and the handler that opened the loop carries on, whereas a plainly nested
// failure would have ended it.
void ControlsTest::modalLoopReportsItsOwnFailures()
{
    bool outerWentOn = false;
    ui::runHandler(nullptr, [&] {
        {
            const ui::ModalLoopScope modal;
            QVERIFY(!ui::inHandler());
            ui::runHandler(nullptr, [] { throw imp::Failure(QStringLiteral("Disk full")); });
            QCOMPARE(Prompt::takeShown().size(), 1);
        }
        // The end of the scope brings back the outer handler's state, so failures from here on
        // again belong to that handler.
        QVERIFY(ui::inHandler());
        outerWentOn = true;
    });
    QVERIFY(outerWentOn);
    QVERIFY(!ui::inHandler());
}

// ---- prompt ----

void ControlsTest::reportText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain") << "File not found"
                           << "File not found.";
    QTest::newRow("closing parenthesis") << "List index out of bounds (3)"
                                         << "List index out of bounds (3)";
    QTest::newRow("full stop") << "abc."
                               << "abc.";
    QTest::newRow("quoted empty text") << "'' is not a valid integer value"
                                       << "'' is not a valid integer value.";
    QTest::newRow("ends in a quote") << "Unable to write to 'x'"
                                     << "Unable to write to 'x'";
    QTest::newRow("ends in a minus") << "a -"
                                     << "a -";
    // The slash comes directly after the full stop in the character table, so this row marks the
    // edge of the rule and gives "C:/.".
    QTest::newRow("ends in a slash") << "C:/"
                                     << "C:/.";
    QTest::newRow("ends in a digit") << "Error 5"
                                     << "Error 5.";
    QTest::newRow("Russian") << "Диск полон"
                             << "Диск полон.";
    QTest::newRow("empty") << ""
                           << "";
}

// Checks the rule alone and then through report(), so the box is known to show the same text as
// the function returns.
void ControlsTest::reportText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);

    QCOMPARE(Prompt::reportText(text), shown);
    Prompt::report(nullptr, text);
    const QList<Prompt::Shown> boxes = Prompt::takeShown();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, shown);
    QCOMPARE(boxes[0].caption, QStringLiteral("Vandrel"));
    QCOMPARE(boxes[0].icon, Prompt::Icon::Error);
}

// Queued answers are used in the order they were queued, and once they run out the default button
// answers, here Yes for the third question.
void ControlsTest::automaticBoxes()
{
    Prompt::queueAnswer(QMessageBox::Cancel);
    Prompt::queueAnswer(QMessageBox::No);
    const auto yesNo = QMessageBox::Yes | QMessageBox::No;
    // Cancel comes back although only Yes and No were offered: a queued answer is not held to the
    // buttons of the box. A test has to queue one that makes sense for its question.
    QCOMPARE(Prompt::confirm(nullptr, QStringLiteral("first"), yesNo), QMessageBox::Cancel);
    QCOMPARE(Prompt::confirm(nullptr, QStringLiteral("second"), yesNo), QMessageBox::No);
    QCOMPARE(Prompt::confirm(nullptr, QStringLiteral("third"), yesNo), QMessageBox::Yes);
    Prompt::error(nullptr, QStringLiteral("Файл не найден"));

    const QList<Prompt::Shown> shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 4);
    QCOMPARE(shown[0].text, QStringLiteral("first"));
    QCOMPARE(shown[2].text, QStringLiteral("third"));
    QCOMPARE(shown[2].icon, Prompt::Icon::Question);
    QCOMPARE(shown[2].caption, QStringLiteral("Confirm"));
    QCOMPARE(shown[2].buttons, yesNo);
    QCOMPARE(shown[2].defaultButton, QMessageBox::Yes);
    QCOMPARE(shown[3].icon, Prompt::Icon::Error);
    QCOMPARE(shown[3].caption, QStringLiteral("Error"));
    QCOMPARE(shown[3].text, QStringLiteral("Файл не найден")); // no full stop here
    QCOMPARE(shown[3].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The first call took the record with it, so a second one finds nothing.
    QVERIFY(Prompt::takeShown().isEmpty());
}

// The escape button is what the user gets by backing out, so it has to be the most cautious choice
// offered, Cancel ahead of No. The default button stays Yes whatever the set.
void ControlsTest::confirmEscapeIsTheLastButton_data()
{
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<QMessageBox::StandardButton>("escape");

    QTest::newRow("Yes, Cancel") << (QMessageBox::Yes | QMessageBox::Cancel) << QMessageBox::Cancel;
    QTest::newRow("Yes, No") << (QMessageBox::Yes | QMessageBox::No) << QMessageBox::No;
    QTest::newRow("Yes, No, Cancel")
        << (QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) << QMessageBox::Cancel;
}

void ControlsTest::confirmEscapeIsTheLastButton()
{
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(QMessageBox::StandardButton, escape);

    Prompt::confirm(nullptr, QStringLiteral("?"), buttons);
    const QList<Prompt::Shown> shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].escapeButton, escape);
    QCOMPARE(shown[0].defaultButton, QMessageBox::Yes);
}

void ControlsTest::realBoxAnswers_data()
{
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<BoxAction>("action");
    QTest::addColumn<QMessageBox::StandardButton>("answer");

    const auto yesCancel = QMessageBox::Yes | QMessageBox::Cancel;
    const auto yesNo = QMessageBox::Yes | QMessageBox::No;
    QTest::newRow("Yes/Cancel, Escape") << yesCancel << BoxAction::Escape << QMessageBox::Cancel;
    QTest::newRow("Yes/Cancel, Return") << yesCancel << BoxAction::Return << QMessageBox::Yes;
    QTest::newRow("Yes/Cancel, closed") << yesCancel << BoxAction::Close << QMessageBox::Cancel;
    QTest::newRow("Yes/No, Escape") << yesNo << BoxAction::Escape << QMessageBox::No;
    QTest::newRow("Yes/No, Return") << yesNo << BoxAction::Return << QMessageBox::Yes;
    // A box closed unanswered changes nothing, as its last button does.
    QTest::newRow("Yes/No, closed") << yesNo << BoxAction::Close << QMessageBox::No;
}

// Opens real message boxes, unlike the other prompt tests, to prove that the Escape, Return and
// close paths lead to the answers that automatic mode merely records.
void ControlsTest::realBoxAnswers()
{
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(BoxAction, action);
    QFETCH(QMessageBox::StandardButton, answer);

    Prompt::setAutomatic(false);
    // Both start values are wrong on purpose: if the box is never answered by the timer,
    // handlerSeenInBox stays true and given stays NoButton, and the checks fail.
    bool handlerSeenInBox = true;
    QMessageBox::StandardButton given = QMessageBox::NoButton;
    // Queued before the question, because confirm() does not return until the box has been
    // answered.
    answerNextModal(action, &handlerSeenInBox);
    // Opened from a handler, as the commands open their questions.
    ui::runHandler(nullptr,
                   [&] { given = Prompt::confirm(nullptr, QStringLiteral("?"), buttons); });
    // Switched back before the checks, since a failed one returns from the test immediately.
    Prompt::setAutomatic(true);

    QCOMPARE(given, answer);
    QVERIFY(!handlerSeenInBox); // the box's loop starts its handlers afresh
}

void ControlsTest::fileDialogTakesQueuedPath_data()
{
    QTest::addColumn<QFileDialog::AcceptMode>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen"); // relative to the dialog's folder; empty: cancelled

    // A name without an extension gets the default one, so "merc" becomes "merc.dat". An extension
    // that is already there is kept, even a different one such as "merc.bak".
    QTest::newRow("save merc") << QFileDialog::AcceptSave << "merc"
                               << "merc.dat";
    QTest::newRow("save merc.dat") << QFileDialog::AcceptSave << "merc.dat"
                                   << "merc.dat";
    QTest::newRow("save other extension") << QFileDialog::AcceptSave << "merc.bak"
                                          << "merc.bak";
    QTest::newRow("save existing") << QFileDialog::AcceptSave << "IMP"
                                   << "IMP.dat";
    QTest::newRow("save into a subfolder") << QFileDialog::AcceptSave << "sub/merc"
                                           << "sub/merc.dat";
    // A missing file is accepted here because the dialog's file mode is AnyFile. With ExistingFile
    // it would not be, as fileDialogThatWouldAskIsCancelled shows.
    QTest::newRow("open a missing file") << QFileDialog::AcceptOpen << "merc"
                                         << "merc.dat";
    QTest::newRow("open existing") << QFileDialog::AcceptOpen << "IMP.dat"
                                   << "IMP.dat";
    // An empty queued path stands for the user pressing Cancel, both when saving and when opening.
    QTest::newRow("save cancelled") << QFileDialog::AcceptSave << ""
                                    << "";
    QTest::newRow("open cancelled") << QFileDialog::AcceptOpen << ""
                                    << "";
}

void ControlsTest::fileDialogTakesQueuedPath()
{
    QFETCH(QFileDialog::AcceptMode, mode);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // An empty file is enough, since just its existence matters to the rows that name it. It is
    // closed straight away so that the temporary folder can be removed at the end.
    QFile existing(folder.filePath(QStringLiteral("IMP.dat")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("sub")));

    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Without this option the row that saves over the existing file would make the dialog ask, and
    // the run would count as cancelled.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("dat"));
    dialog.setWindowTitle(QStringLiteral("Сохранить IMP-файл"));
    dialog.setDirectory(folder.path());
    const QStringList filters{QStringLiteral("IMP-файлы (*.dat)"), QStringLiteral("Все файлы (*)")};
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.first());

    // The path has to be waiting in the queue before the dialog runs. It is relative and is
    // resolved against the folder set on the dialog.
    Prompt::queuePath(typed);
    const bool accepted = Prompt::runFileDialog(dialog);

    QCOMPARE(accepted, !chosen.isEmpty());
    if (accepted)
        QCOMPARE(dialog.selectedFiles(), QStringList{folder.filePath(chosen)});
    // The dialog is recorded even when it is cancelled, so its title, folder and filters are
    // checked for those rows too.
    const QList<Prompt::DialogShown> dialogs = Prompt::takeDialogs();
    QCOMPARE(dialogs.size(), 1);
    QCOMPARE(dialogs[0].title, QStringLiteral("Сохранить IMP-файл"));
    // Compared as folders and not as strings, so a difference in how the path is written does not
    // matter.
    QCOMPARE(QDir(dialogs[0].directory), QDir(folder.path()));
    QCOMPARE(dialogs[0].nameFilters, filters);
    QCOMPARE(dialogs[0].selectedNameFilter, filters.first());
    QCOMPARE(dialogs[0].save, mode == QFileDialog::AcceptSave);
    QVERIFY(Prompt::takeShown().isEmpty());
}

void ControlsTest::fileDialogThatWouldAskIsCancelled()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile existing(folder.filePath(QStringLiteral("IMP.dat")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();

    // Left to themselves these dialogs would open boxes of their own.
    QFileDialog save;
    // Neither option nor mode from the previous test is set here: overwriting is still confirmed,
    // so the existing "IMP.dat" would raise a question.
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    save.setDirectory(folder.path());
    QFileDialog open;
    open.setOption(QFileDialog::DontUseNativeDialog);
    // This mode demands a file that exists, so "missing.dat" would make the dialog complain in a
    // box of its own. No user is there to close it, so the prompt layer has to cancel instead.
    open.setFileMode(QFileDialog::ExistingFile);
    open.setDirectory(folder.path());

    Prompt::queuePath(QStringLiteral("IMP.dat"));
    // Has to be announced before the run. It also works as a check, because Qt Test fails the test
    // if the expected warning never arrives.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("would ask about overwriting")));
    QVERIFY(!Prompt::runFileDialog(save));
    Prompt::queuePath(QStringLiteral("missing.dat"));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("would report a missing file")));
    QVERIFY(!Prompt::runFileDialog(open));
}

// Creates the main function with a QApplication, which the widgets need. The moc file is included
// below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(ControlsTest)
#include "controls_test.moc"
