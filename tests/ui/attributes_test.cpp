// The groups "Характеристики" and "Особенности", driven through the real
// window: the attribute fields and the five lists.
#include "attributespanel.h"
#include "dropdownlist.h"
#include "spinedit.h"
#include "testsupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWheelEvent>

using namespace testsupport;
using ui::Prompt;

namespace {

// The buttons are told apart by their arrow type. qFatal ends the program, so a caller gets a real
// button and needs no null check.
QToolButton* stepButton(ui::SpinEdit* field, Qt::ArrowType arrow)
{
    for (QToolButton* button : field->findChildren<QToolButton*>()) {
        if (button->arrowType() == arrow)
            return button;
    }
    qFatal("no step button");
}

// Replaces the field's whole text by typing, the focus in the field.
void retype(ui::SpinEdit* field, const QString& text)
{
    field->setFocus();
    // Without the selection the typed characters would go in beside the old text instead of
    // replacing it.
    field->lineEdit()->selectAll();
    // An empty text has no character to type, so the selection is deleted with a key; otherwise
    // the old text would stay.
    if (text.isEmpty())
        QTest::keyClick(field->lineEdit(), Qt::Key_Delete);
    else
        typeText(field->lineEdit(), text);
}

// The user's ways of stepping a value; steps() turns each into a real key, mouse or wheel event.
enum class Step { KeyUp, ButtonUp, WheelUp, PageUp, KeyDown, PageDown };
using TraitIndex = std::int32_t (imp::EditState::*)() const;

} // namespace

// A type must be known to QVariant before addColumn and QFETCH can carry it. The macro has to
// stand at global scope, hence after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(TraitIndex)

class AttributesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();

    // QtTest pairs a slot whose name ends in _data with the slot of the same name and runs that
    // one once per row, so the two names must be changed together.
    void leavingAFieldCommits_data();
    void leavingAFieldCommits();
    void everyKeystrokeMarksModified();
    void steps_data();
    void steps();
    void experienceLevelIsStored();
    void traitChoiceStoresItsPosition_data();
    void traitChoiceStoresItsPosition();
    void wheelOverTheAttitudeList();
    void programPositionRunsNoHandler();
    void creationPointsFollowTyping();
};

void AttributesTest::init()
{
    // In automatic mode questions take their answers from the queues. QtTest calls init before
    // every test and data row, so an answer left unused by one cannot reach the next.
    Prompt::setAutomatic(true);
    Prompt::clearQueues();
}

void AttributesTest::leavingAFieldCommits_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    // Above the range: the commit pulls 150 back to 100. The next row does the same at the lower
    // end, where -5 becomes 0.
    QTest::newRow("150 into strength") << "Sil_Edit"
                                       << "150"
                                       << "100";
    QTest::newRow("-5 into agility") << "Pdv_Edit"
                                     << "-5"
                                     << "0";
    QTest::newRow("health emptied") << "Zdr_Edit"
                                    << ""
                                    << "0";
    // A sign with no digit after it gives no number and commits as 0, as the emptied field does.
    QTest::newRow("lone sign into medical") << "Med_Edit"
                                            << "-"
                                            << "0";
    // The upper limit itself is allowed. Text and value stay the same, so this row expects the
    // document to remain unmodified.
    QTest::newRow("100 stays") << "Mzg_Edit"
                               << "100"
                               << "100";
    // The value is 7 before and after, but the text goes from 007 to 7, and that alone counts as a
    // change.
    QTest::newRow("leading zeros") << "Ldr_Edit"
                                   << "007"
                                   << "7";
}

void AttributesTest::leavingAFieldCommits()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    AppFolder app;
    // Declared after the folder, the window is destroyed before it.
    auto w = shownWindow(app);
    auto* edit = child<ui::SpinEdit>(w.get(), qPrintable(field));
    retype(edit, typed);
    QCOMPARE(edit->text(), typed); // not held to the range while typing
    // Typing has already marked the document. The mark is cleared here so that what is seen below
    // comes from leaving the field.
    w->ClearChanged();

    QTest::keyClick(edit->lineEdit(), Qt::Key_Tab);
    // If the focus had not moved, no commit would have been asked for and the checks below would
    // say nothing about it.
    QVERIFY(!edit->lineEdit()->hasFocus());
    QCOMPARE(edit->text(), shown);
    QCOMPARE(w->document().Changed(),
             shown != typed); // the commit is a change only if it shows something new
    // The value is corrected silently, without a message box.
    QVERIFY(Prompt::takeShown().isEmpty());
}

void AttributesTest::everyKeystrokeMarksModified()
{
    AppFolder app;
    auto w = shownWindow(app);
    ui::SpinEdit* field = attributesOf(w)->Vzr_Edit;
    field->setFocus();
    field->lineEdit()->selectAll();
    // The first digit replaces the selected text and the later ones are appended: 8, 86, 864,
    // 8642.
    QString expected;
    for (const QChar digit : QStringLiteral("8642")) {
        // Cleared before each digit, so that each must set the mark by itself; otherwise the first
        // would hide a later one that does not.
        w->ClearChanged();
        typeText(field->lineEdit(), QString(digit));
        expected += digit;
        QCOMPARE(field->text(), expected);
        QVERIFY(w->document().Changed());
    }
    w->ClearChanged();
    // Deleting counts as an edit too. The caret stands after the last digit, so the 2 goes and 864
    // is left.
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(field->text(), QStringLiteral("864"));
    QVERIFY(w->document().Changed());

    // A refused character changes nothing and marks nothing.
    w->ClearChanged();
    typeText(field->lineEdit(), QStringLiteral("x"));
    QCOMPARE(field->text(), QStringLiteral("864"));
    QVERIFY(!w->document().Changed());
}

void AttributesTest::steps_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<Step>("step");
    QTest::addColumn<QString>("shown");

    // At a limit a step has nowhere to go. Text and start are equal in these four rows, so they
    // also expect no change mark.
    QTest::newRow("Up at 100") << "100" << Step::KeyUp << "100";
    QTest::newRow("up button at 100") << "100" << Step::ButtonUp << "100";
    QTest::newRow("wheel at 100") << "100" << Step::WheelUp << "100";
    QTest::newRow("Down at 0") << "0" << Step::KeyDown << "0";
    // A page step that would pass the limit stops on it instead of being refused: 95 goes to 100,
    // and in the next row 5 goes to 0.
    QTest::newRow("Page Up from 95") << "95" << Step::PageUp << "100";
    QTest::newRow("Page Down from 5") << "5" << Step::PageDown << "0";
    QTest::newRow("up button from 41") << "41" << Step::ButtonUp << "42";
    // Typing may leave 150 in the field. Stepping up from there brings the value down to 100,
    // which is a change of text and must mark the document.
    QTest::newRow("Up from 150 typed") << "150" << Step::KeyUp << "100";
}

void AttributesTest::steps()
{
    QFETCH(QString, start);
    QFETCH(Step, step);
    QFETCH(QString, shown);

    AppFolder app;
    auto w = shownWindow(app);
    ui::SpinEdit* field = attributesOf(w)->Sil_Edit;
    // The start is typed, not set by code, because typed text may lie outside the range, as the
    // row with 150 needs.
    retype(field, start);
    QCOMPARE(field->text(), start);
    w->ClearChanged();

    switch (step) {
    case Step::KeyUp:
        QTest::keyClick(field->lineEdit(), Qt::Key_Up);
        break;
    case Step::ButtonUp:
        QTest::mouseClick(stepButton(field, Qt::UpArrow), Qt::LeftButton);
        break;
    case Step::WheelUp:
        // 120 is one notch of an ordinary wheel in Qt's units, and a positive turn steps up.
        turnWheel(field->lineEdit(), 120);
        break;
    case Step::PageUp:
        QTest::keyClick(field->lineEdit(), Qt::Key_PageUp);
        break;
    case Step::KeyDown:
        QTest::keyClick(field->lineEdit(), Qt::Key_Down);
        break;
    case Step::PageDown:
        QTest::keyClick(field->lineEdit(), Qt::Key_PageDown);
        break;
    }

    QCOMPARE(field->text(), shown);
    // A step that leaves the text as it was is no change.
    QCOMPARE(w->document().Changed(), shown != start);
}

void AttributesTest::experienceLevelIsStored()
{
    AppFolder app;
    auto w = shownWindow(app);
    // The starting level is checked first: had the template held 9, picking 9 would prove nothing.
    QCOMPARE(int(w->document().doc().EditState.ExpLevel()), 2); // from the template
    w->ClearChanged();
    // The choice reaches the document at once; unlike a typed number it needs no leaving of the
    // field.
    QVERIFY(pickFromPopup(attributesOf(w)->Exp_Box, QStringLiteral("9")));
    QCOMPARE(int(w->document().doc().EditState.ExpLevel()), 9);
    QVERIFY(w->document().Changed());
}

void AttributesTest::traitChoiceStoresItsPosition_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("item");
    // A pointer to the getter lets one test body read four different fields of EditState.
    QTest::addColumn<TraitIndex>("index");
    QTest::addColumn<int>("position");

    // Positions count from 0 in the list's own order, so "Нет", the first item of SkillBox2, is
    // stored as 0.
    QTest::newRow("Трус in CharBox") << "CharBox"
                                     << "Трус" << &imp::EditState::AttitudeIndex << 9;
    QTest::newRow("Нет in SkillBox2") << "SkillBox2"
                                      << "Нет" << &imp::EditState::Skill2Index << 0;
    QTest::newRow("Камуфляж in SkillBox1") << "SkillBox1"
                                           << "Камуфляж" << &imp::EditState::Skill1Index << 15;
    QTest::newRow("Псих in BehBox") << "BehBox"
                                    << "Псих" << &imp::EditState::DisabilityIndex << 7;
}

void AttributesTest::traitChoiceStoresItsPosition()
{
    QFETCH(QString, box);
    QFETCH(QString, item);
    QFETCH(TraitIndex, index);
    QFETCH(int, position);

    AppFolder app;
    auto w = shownWindow(app);
    // The getter is called through the member pointer; the outer parentheses are needed because
    // the call binds tighter than the .* operator.
    QVERIFY((w->document().doc().EditState.*index)() != position); // the template holds another one
    w->ClearChanged();
    QVERIFY(pickFromPopup(child<ui::DropDownList>(w.get(), qPrintable(box)), item));
    QCOMPARE((w->document().doc().EditState.*index)(), position);
    QVERIFY(w->document().Changed());
}

void AttributesTest::wheelOverTheAttitudeList()
{
    AppFolder app;
    auto w = shownWindow(app);
    ui::DropDownList* box = attributesOf(w)->CharBox;
    // The wheel is tried with the focus in the list, and the next check makes sure it got there.
    box->setFocus();
    QVERIFY(box->hasFocus());
    QCOMPARE(w->document().doc().EditState.AttitudeIndex(), 3);
    w->ClearChanged();

    // A negative turn moves towards the end of the list, here from position 3 to 4.
    turnWheel(box, -120);
    QCOMPARE(box->shownText(), QString::fromUtf8("Пессимист"));
    QCOMPARE(w->document().doc().EditState.AttitudeIndex(), 4);
    QVERIFY(w->document().Changed());

    w->ClearChanged();
    // Two turns the other way go 4, 3, 2. Ending on 2 and not on the template's 3 shows that both
    // were taken.
    turnWheel(box, 120);
    turnWheel(box, 120);
    QCOMPARE(w->document().doc().EditState.AttitudeIndex(), 2);
    QVERIFY(w->document().Changed());
}

void AttributesTest::programPositionRunsNoHandler()
{
    AppFolder app;
    auto w = shownWindow(app);
    ui::AttributesPanel* at = attributesOf(w);
    w->ClearChanged();

    // Positions set by code change what the list shows but do not go through the handler that
    // stores a user's choice.
    at->CharBox->setPosition(9);
    at->SkillBox1->setPosition(0);
    at->Exp_Box->setShownText(QStringLiteral("7"));
    // The list did move, so the unchanged numbers below are not due to a call that was ignored.
    QCOMPARE(at->CharBox->shownText(), QString::fromUtf8("Трус"));
    QCOMPARE(w->document().doc().EditState.AttitudeIndex(), 3);
    QCOMPARE(w->document().doc().EditState.Skill1Index(), 1);
    QCOMPARE(int(w->document().doc().EditState.ExpLevel()), 2);
    QVERIFY(!w->document().Changed());
}

// The creation's points follow every keystroke: each attribute above 55
// spends, a skill at 0 gives 35 back, and above 40 the line turns red.
void AttributesTest::creationPointsFollowTyping()
{
    AppFolder app;
    auto w = shownWindow(app);
    ui::AttributesPanel* panel = attributesOf(w);
    const QList<ui::SpinEdit*> fields = {
        panel->Zdr_Edit, panel->Pdv_Edit, panel->Lvk_Edit, panel->Sil_Edit, panel->Mzg_Edit,
        panel->Ldr_Edit, panel->Mtk_Edit, panel->Vzr_Edit, panel->Meh_Edit, panel->Med_Edit};
    // At 55 an attribute or skill adds nothing, so with all ten there the sum starts from exactly
    // 0.
    for (ui::SpinEdit* field : fields)
        field->setValue(55);
    QLabel* line = child<QLabel>(w.get(), "PointsLabel");
    QCOMPARE(line->text(), QString::fromUtf8("Очки создания: 0 из 40"));
    // The usual colour is read from the label, not written as a constant, since it depends on the
    // palette in use.
    const QColor normal = line->palette().color(QPalette::WindowText);

    // 95 - 55 = 40. The limit itself is still allowed and the colour stays; the one point more
    // from Zdr_Edit makes 41 and turns it red.
    retype(panel->Sil_Edit, QStringLiteral("95")); // +40
    QCOMPARE(line->text(), QString::fromUtf8("Очки создания: 40 из 40"));
    QCOMPARE(line->palette().color(QPalette::WindowText), normal);
    retype(panel->Zdr_Edit, QStringLiteral("56"));
    QCOMPARE(line->text(), QString::fromUtf8("Очки создания: 41 из 40"));
    QCOMPARE(line->palette().color(QPalette::WindowText), QColor(Qt::red));
    // The skill goes from 55 to 0 and counts as -35, not -55: 41 - 35 = 6.
    retype(panel->Vzr_Edit, QStringLiteral("0")); // a skill at 0: 35 back
    QCOMPARE(line->text(), QString::fromUtf8("Очки создания: 6 из 40"));
    QCOMPARE(line->palette().color(QPalette::WindowText), normal);
    QCOMPARE(line->toolTip(), QString());

    // Below what the creation's least values spend: an attribute under 35.
    retype(panel->Sil_Edit, QStringLiteral("20")); // -35
    QCOMPARE(line->text(), QString::fromUtf8("Очки создания: -69 из 40"));
    QCOMPARE(line->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(line->toolTip(), QString::fromUtf8("Сила 20: при создании не меньше 35"));
    retype(panel->Sil_Edit, QStringLiteral("35"));
    QCOMPARE(line->palette().color(QPalette::WindowText), normal);
    retype(panel->Mtk_Edit, QStringLiteral("10")); // a skill neither 0 nor 35..
    QCOMPARE(line->palette().color(QPalette::WindowText), QColor(Qt::red));
    retype(panel->Mtk_Edit, QStringLiteral("0"));
    // Every attribute at the creation's least: the floor, still fair.
    for (ui::SpinEdit* field : {panel->Zdr_Edit, panel->Pdv_Edit, panel->Lvk_Edit, panel->Sil_Edit,
                                panel->Mzg_Edit, panel->Ldr_Edit})
        retype(field, QStringLiteral("35"));
    // Six attributes at 35 give 6 * -20 = -120 and four skills at 0 give 4 * -35 = -140, together
    // -260. A low sum is no fault by itself.
    for (ui::SpinEdit* field : {panel->Mtk_Edit, panel->Vzr_Edit, panel->Meh_Edit, panel->Med_Edit})
        retype(field, QStringLiteral("0"));
    QCOMPARE(line->text(), QString::fromUtf8("Очки создания: -260 из 40"));
    QCOMPARE(line->palette().color(QPalette::WindowText), normal);
}

// Supplies main with a QApplication. The moc file is included below because the Q_OBJECT class is
// declared in this source file and not in a header.
QTEST_MAIN(AttributesTest)
#include "attributes_test.moc"
