// The main window's frame, the modified state and the layout of every control.
#include "attributespanel.h"
#include "dropdownlist.h"
#include "identitypanel.h"
#include "inventorypanel.h"
#include "spinedit.h"
#include "statuspane.h"
#include "testsupport.h"
#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

using namespace testsupport;

// Checks the main window from outside: its size and menus, the keys, what the controls show, and
// where they stand. Each test builds its own TForm1, so no edit or focus carries over to the next.
// Tests that go through startWindow or shownWindow see the window after start-up, while the two
// that build TForm1 directly see it as laid out, and the two states differ. The _data methods fill
// tables, and QtTest runs the method of the same name once per row. Two helpers turn a control
// into something comparable: describe into a line of text, showsImage into a pixel match.
class FrameTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void titleSizeAndFlags();
    void menusShowFileEditAndAbout();
    void shortcutsOfTheActions();
    void ctrlKDoesNothing();
    void ctrlXClosesTheWindow();
    void editKeysInTextFields_data();
    void editKeysInTextFields();
    void modifiedStateDrivesSaveAndStatus();
    void toolBarButtons();
    void tabsAndPages();
    void statusBarFramedOnAllFourSides();
    void noFocusRectangleOnTheTabs();
    void controlGeometry_data();
    void controlGeometry();
    void labelsNameTheirFields();
    void screenReaderNamesOnBothPages();
    void listEntriesFitTheirBoxes();
    void designedControls_data();
    void designedControls();
    void designedFrame();
};

namespace {

// A control's value as the user sees it, in a few words.
QString describe(QWidget* c)
{
    // The casts are tried from top to bottom and the first match sets the format, so a widget of
    // none of these types gives just its enabled state. An unticked box gives "enabled unchecked".
    // The strings in designedControls_data are compared with this letter for letter, so a change
    // of wording here must be made there too.
    QString s = c->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled");
    if (auto* spin = qobject_cast<ui::SpinEdit*>(c))
        s += QStringLiteral(" text=") + spin->text();
    else if (auto* edit = qobject_cast<QLineEdit*>(c))
        s += QStringLiteral(" text=") + edit->text();
    else if (auto* list = qobject_cast<ui::DropDownList*>(c)) {
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries << list->itemText(i);
        // Text and position are reported apart because they can disagree: SkillBox1 is expected to
        // show a text at position -1 with no entries at all. An empty list leaves nothing after
        // "entries=".
        s += QStringLiteral(" shown=%1 position=%2 entries=%3")
                 .arg(list->shownText())
                 .arg(list->position())
                 .arg(entries.join(QLatin1Char('|')));
    } else if (auto* button = qobject_cast<QAbstractButton*>(c))
        s += button->isChecked() ? QStringLiteral(" checked") : QStringLiteral(" unchecked");
    else if (auto* label = qobject_cast<QLabel*>(c))
        s += label->pixmap().isNull() ? QStringLiteral(" no picture") : QStringLiteral(" picture");
    return s;
}

// Whether `widget`, as drawn now, shows picture `index` of the image list
// unchanged over its background, with its left edge at most at `maxLeft`.
bool showsImage(QWidget* widget, int index, int maxLeft)
{
    // Both images must be in the same format, since QImage treats different formats as unequal.
    // RGB32 also drops the alpha channel, leaving the colours as the whole comparison.
    const QImage shown = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The number is padded to two digits: index 5 loads 05.png and index 17 loads 17.png.
    const QImage picture(QStringLiteral(":/icons/list/%1.png").arg(index, 2, 10, QLatin1Char('0')));
    // A picture that can't be loaded has size 0 x 0 and ends here as false. A negated check
    // therefore proves little alone; the tests pair it with a positive check of the same index,
    // made in the other state.
    if (picture.size() != QSize(16, 16))
        return false;
    QImage expected(16, 16, QImage::Format_RGB32);
    // Transparent pixels of the icon let the background through, so the icon is painted over the
    // widget's own Window colour first. The match is exact, so a widget that draws a different
    // shade behind the icon gives false.
    expected.fill(widget->palette().color(QPalette::Window));
    QPainter painter(&expected);
    painter.drawImage(0, 0, picture);
    painter.end();
    // Tries each place where a whole 16 x 16 square fits, with the left edge held to maxLeft. In a
    // button 25 pixels wide and high, y runs from 0 to 9, and a maxLeft of 9 (25 - 16) lets x
    // cover the full width as well. A widget lower than 16 pixels never enters the loop.
    for (int y = 0; y + 16 <= shown.height(); ++y) {
        for (int x = 0; x <= maxLeft && x + 16 <= shown.width(); ++x) {
            if (shown.copy(x, y, 16, 16) == expected)
                return true;
        }
    }
    return false;
}

} // namespace

void FrameTest::titleSizeAndFlags()
{
    AppFolder app;
    auto w = startWindow(app.path());
    QCOMPARE(w->windowTitle(), QStringLiteral("Vandrel"));
    QWidget* client = w->centralWidget();
    // The size of the client area is already fixed before the window is shown; the checks after
    // show() confirm that the menu bar is added above it and takes nothing from it.
    QCOMPARE(client->size(), QSize(562, 454));
    QCOMPARE(w->minimumSize(), w->maximumSize()); // not resizable
    // Shown, the window is the menu bar over the whole client area.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the first row
    // below it: a bar 22 pixels high at y 0 has bottom() 21 and gives 22. The height itself
    // depends on font and style, so it is measured and not written as a number.
    const int menuBottom = w->menuBar()->geometry().bottom() + 1;
    QVERIFY(menuBottom > 1);
    QCOMPARE(client->geometry(), QRect(0, menuBottom, 562, 454));
    QCOMPARE(w->size(), QSize(562, menuBottom + 454));
    const Qt::WindowFlags flags = w->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!w->windowIcon().isNull());
}

void FrameTest::menusShowFileEditAndAbout()
{
    AppFolder app;
    auto w = startWindow(app.path());
    w->show();
    QStringList visible;
    // Hidden entries of the bar are passed over, so an action may exist there without being
    // listed. The order of the visible ones is compared too.
    for (QAction* a : w->menuBar()->actions()) {
        if (a->isVisible())
            visible << a->text();
    }
    QCOMPARE(visible, (QStringList{QString::fromUtf8("Файл"), QString::fromUtf8("Правка"),
                                   QStringLiteral("?")}));
    QMenu* file = child<QMenu>(w.get(), "FileMenu");
    QStringList captions;
    // Separators are written as "-", which makes the grouping of the commands part of the
    // comparison. A new command has to be added to the expected list at its exact place.
    for (QAction* a : file->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(
        captions,
        (QStringList{QString::fromUtf8("Новый"), QString::fromUtf8("Открыть"),
                     QString::fromUtf8("Найти игру…"), QString::fromUtf8("Сохранить"),
                     QString::fromUtf8("Сохранить как..."), QString::fromUtf8("Поставить в игру…"),
                     QStringLiteral("-"), QString::fromUtf8("Экспорт в текст…"),
                     QString::fromUtf8("Импорт из текста…"),
                     QString::fromUtf8("Импорт старого профиля…"),
                     QString::fromUtf8("Экспорт в IMP.dat…"),
                     QString::fromUtf8("Импорт из IMP.dat…"), QString::fromUtf8("Сравнить с…"),
                     QStringLiteral("-"), QString::fromUtf8("Резервные копии…"),
                     QStringLiteral("-"), QString::fromUtf8("Выход")}));
    // An entry passes if its icon is turned off for menus or if it has no icon at all; it fails
    // when a real icon would be drawn beside the text.
    for (QAction* a : file->actions())
        QVERIFY(!a->isIconVisibleInMenu() || a->icon().isNull());
    QMenu* edit = child<QMenu>(w.get(), "EditMenu");
    captions.clear();
    for (QAction* a : edit->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(captions,
             (QStringList{QString::fromUtf8("Отменить"), QString::fromUtf8("Повторить"),
                          QStringLiteral("-"), QString::fromUtf8("Копировать профиль как текст"),
                          QString::fromUtf8("Вставить профиль из текста"), QStringLiteral("-"),
                          QString::fromUtf8("История изменений")}));
}

void FrameTest::shortcutsOfTheActions()
{
    AppFolder app;
    auto w = startWindow(app.path());
    // An empty QKeySequence says that the action must have no shortcut, so giving one of these
    // commands a key makes the test fail until the table follows.
    const std::pair<const char*, QKeySequence> expected[] = {
        {"mNew", QKeySequence(QStringLiteral("Ctrl+N"))},
        {"mOpen", QKeySequence(QStringLiteral("Ctrl+O"))},
        {"mSave", QKeySequence(QStringLiteral("Ctrl+S"))},
        {"mSaveAs", QKeySequence()},
        {"mBackups", QKeySequence()},
        {"mFindGame", QKeySequence()},
        {"mExit", QKeySequence(QStringLiteral("Ctrl+X"))},
        {"mUndo", QKeySequence(QStringLiteral("Ctrl+Z"))},
        {"mRedo", QKeySequence(QStringLiteral("Ctrl+Shift+Z"))},
        {"mHistory", QKeySequence()},
        {"mConfig", QKeySequence(QStringLiteral("Ctrl+K"))},
        {"mAboutPrg", QKeySequence()},
        {"mHelp", QKeySequence(QStringLiteral("F1"))},
    };
    for (const auto& [name, keys] : expected)
        QCOMPARE(child<QAction>(w.get(), name)->shortcut(), keys);
    // shortcut() gives just the first key of an action, so the loop above can't see a second one.
    // The whole list is compared here, and its order matters: the first key is the one menus
    // display.
    QCOMPARE(child<QAction>(w.get(), "mRedo")->shortcuts(),
             (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                  QKeySequence(QStringLiteral("Ctrl+Y"))}));
}

void FrameTest::ctrlKDoesNothing()
{
    AppFolder app;
    auto w = startWindow(app.path());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QAction* config = child<QAction>(w.get(), "mConfig");
    // The action does carry Ctrl+K, as shortcutsOfTheActions checks, yet pressing it must not
    // trigger it. The spy is connected before the key press, so a trigger would be counted even if
    // it had no visible effect.
    QSignalSpy triggered(config, &QAction::triggered);
    QTest::keyClick(w.get(), Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(triggered.count(), 0);
    QVERIFY(w->isVisible());
    QVERIFY(ui::Prompt::takeShown().isEmpty());
}

void FrameTest::ctrlXClosesTheWindow()
{
    AppFolder app;
    auto w = startWindow(app.path());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->activateWindow();
    // The focus has to be outside the text fields, because there Ctrl+X cuts and leaves the window
    // open, as editKeysInTextFields checks. Setting the name on the next line changes the document
    // without moving the focus.
    child<QWidget>(w.get(), "PageControl")->setFocus();
    identityOf(w)->FullName->setText(QStringLiteral("x")); // modified: still no question
    QTest::keyClick(w.get(), Qt::Key_X, Qt::ControlModifier);
    QVERIFY(!w->isVisible());
    // An empty list means that no box was put up during the close, although the document had been
    // modified.
    QVERIFY(ui::Prompt::takeShown().isEmpty());
}

void FrameTest::editKeysInTextFields_data()
{
    // In a text or number field the editing keys keep their usual meaning:
    // Ctrl+X cuts there and the window stays open (the guide says so).
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("start"); // typed
    QTest::addColumn<bool>("selected"); // then selected
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");      // the field's text afterwards
    QTest::addColumn<QString>("clipboard"); // afterwards
    // Two fields with four rows each make eight runs. The start values differ from the clipboard's
    // 17, so text that was wrongly cut, copied or pasted shows up in the result.
    for (const auto& [field, start] :
         {std::pair{"FullName", "Ivan"}, std::pair{"Sil_Edit", "42"}}) {
        const QString f = QString::fromLatin1(field);
        const QString was = QString::fromLatin1(start);
        // Must be the same text that editKeysInTextFields puts on the clipboard before the key
        // press. It is made of digits so that the number field takes it as well when it is pasted.
        const QString held = QStringLiteral("17"); // on the clipboard before
        QTest::newRow(qPrintable(f + QStringLiteral(" Ctrl+X")))
            << f << was << true << int(Qt::Key_X) << QString() << was;
        // With nothing selected, cutting changes neither the field nor the clipboard. The key must
        // still be used up by the field: if it went on to the window, Ctrl+X would reach the Exit
        // action and close it.
        QTest::newRow(qPrintable(f + QStringLiteral(" Ctrl+X, nothing selected")))
            << f << was << false << int(Qt::Key_X) << was << held;
        QTest::newRow(qPrintable(f + QStringLiteral(" Ctrl+C")))
            << f << was << true << int(Qt::Key_C) << was << was;
        // The paste replaces the selected text, so the field ends as 17 and not as 4217 or Ivan17.
        QTest::newRow(qPrintable(f + QStringLiteral(" Ctrl+V")))
            << f << was << true << int(Qt::Key_V) << held << held;
    }
}

void FrameTest::editKeysInTextFields()
{
    QFETCH(QString, field);
    QFETCH(QString, start);
    QFETCH(bool, selected);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, clipboard);
    AppFolder app;
    auto w = shownWindow(app);
    QWidget* control = w->findChild<QWidget*>(field);
    QVERIFY(control);
    // Some controls hand their focus to an edit inside them, and the keys have to go to that one;
    // a control without a focus proxy is used itself. The cast fails, and the test with it, if
    // what is found is not a line edit.
    auto* edit = qobject_cast<QLineEdit*>(control->focusProxy() ? control->focusProxy() : control);
    QVERIFY(edit);
    edit->setFocus();
    // Focus may arrive through the event loop, so the check is repeated for a while before the
    // typing starts.
    QTRY_VERIFY(edit->hasFocus());
    // Whatever start-up left in the field is removed by keys first, so that the typed start value
    // stands alone and is not added to an older one.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    typeText(edit, start);
    // Set anew in each run, because the clipboard is shared by all runs in the process and the row
    // before may have left its own text there.
    QGuiApplication::clipboard()->setText(QStringLiteral("17"));
    if (selected)
        edit->selectAll();

    QTest::keyClick(edit, Qt::Key(key), Qt::ControlModifier);
    QVERIFY(w->isVisible());
    QVERIFY(edit->hasFocus());
    QCOMPARE(edit->text(), text);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
}

void FrameTest::modifiedStateDrivesSaveAndStatus()
{
    AppFolder app;
    auto w = startWindow(app.path());
    QAction* save = child<QAction>(w.get(), "mSave");
    ui::StatusPane* status = statusOf(w);
    // After start-up the document is unmodified, and both indicators are disabled to match.
    // designedFrame shows that they are laid out enabled, so it is start-up that brings them into
    // line.
    QVERIFY(!w->document().Changed());
    QVERIFY(!save->isEnabled());
    QVERIFY(!status->isEnabled());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Picture 17 belongs to the unmodified state and 16 to the modified one. Both are checked
    // before and after the key press, so each picture is seen present once and absent once.
    QVERIFY(showsImage(status, 17, 8));
    QVERIFY(!showsImage(status, 16, 8));

    // One keystroke in the full name enables both indicators.
    identityOf(w)->FullName->setFocus();
    // A real key press is used in place of setText, so the change takes the same way into the
    // document as a user's typing.
    QTest::keyClick(identityOf(w)->FullName, Qt::Key_A);
    QVERIFY(w->document().Changed());
    QVERIFY(save->isEnabled());
    QVERIFY(status->isEnabled());
    QVERIFY(showsImage(status, 16, 8));
    QVERIFY(!showsImage(status, 17, 8));
}

void FrameTest::toolBarButtons()
{
    AppFolder app;
    auto w = startWindow(app.path());
    w->show();
    const char* names[] = {"mNewButton",    "mOpenButton",     "mSaveButton",
                           "mSaveAsButton", "mAboutPrgButton", "mHelpButton"};
    // Starts left of any valid position, so the first button may stand at 0. Each button must then
    // lie further right than the one before it, which makes the order of the names the order on
    // screen.
    int x = -1;
    for (const char* name : names) {
        auto* button = child<QToolButton>(w.get(), name);
        QCOMPARE(button->size(), QSize(25, 25));
        QVERIFY(button->x() > x);
        x = button->x();
    }
    QCOMPARE(child<QToolButton>(w.get(), "mNewButton")->pos(), QPoint(4, 2));
    // Save is disabled after start-up and its button shows the grey floppy,
    // the blue one once the document is modified.
    auto* save = child<QToolButton>(w.get(), "mSaveButton");
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(!save->isEnabled());
    QVERIFY(showsImage(save, 5, 9));
    QVERIFY(!showsImage(save, 4, 9));
    // Marks the document as modified directly, with no edit made, so the test depends just on the
    // link from that state to the button. grab() draws the button afresh, so no wait for a repaint
    // is needed.
    w->SetChanged();
    QVERIFY(showsImage(save, 4, 9));
}

void FrameTest::tabsAndPages()
{
    AppFolder app;
    auto w = startWindow(app.path());
    auto* pages = child<QTabWidget>(w.get(), "PageControl");
    QCOMPARE(pages->geometry(), QRect(1, 34, 560, 400));
    QCOMPARE(pages->count(), 2);
    QCOMPARE(pages->tabText(0), QString::fromUtf8("Личность"));
    QCOMPARE(pages->tabText(1), QString::fromUtf8("Снаряжение"));
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("Tab1"));
    ui::StatusPane* status = statusOf(w);
    // The pane's position is converted to coordinates of the client area, so the check holds
    // whatever widget is its parent. It starts at 435 and is 19 high, ending exactly at the client
    // height of 454; the pages above end at 34 + 400 = 434, leaving one row free.
    QCOMPARE(QRect(status->mapTo(w->centralWidget(), QPoint()), status->size()),
             QRect(0, 435, 561, 19));
}

void FrameTest::statusBarFramedOnAllFourSides()
{
    AppFolder app;
    auto w = startWindow(app.path());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // The bar's 562 x 19 pixels at the bottom of the client area: one flat
    // colour all round its edge, another inside.
    const QImage client =
        w->centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The coordinates below count one image pixel per client pixel. On a scaled display the
    // grabbed image would be larger, and this check stops the test before it reads the wrong
    // places.
    QCOMPARE(client.size(), QSize(562, 454));
    const QRect bar(0, 435, 562, 19);
    const QRgb line = client.pixel(bar.topLeft());
    // An inner point, nine rows below the top edge, has to differ from the corner. Without this a
    // bar filled with a single colour would pass as framed.
    QVERIFY(line != client.pixel(300, 444));
    QStringList off;
    // left(), right(), top() and bottom() all lie inside the rectangle, here columns 0 to 561 and
    // rows 435 to 453, hence the <= in both loops. Wrong pixels are collected and not reported one
    // by one, so a failure shows the whole gap in the frame; a corner can appear twice.
    for (int x = bar.left(); x <= bar.right(); ++x) {
        for (int y : {bar.top(), bar.bottom()}) {
            if (client.pixel(x, y) != line)
                off << QStringLiteral("(%1,%2)").arg(x).arg(y);
        }
    }
    for (int y = bar.top(); y <= bar.bottom(); ++y) {
        for (int x : {bar.left(), bar.right()}) {
            if (client.pixel(x, y) != line)
                off << QStringLiteral("(%1,%2)").arg(x).arg(y);
        }
    }
    QVERIFY2(off.isEmpty(), qPrintable(off.join(QLatin1Char(' '))));
}

void FrameTest::noFocusRectangleOnTheTabs()
{
    AppFolder app;
    auto w = shownWindow(app);
    auto* tabs = child<QTabWidget>(w.get(), "PageControl")->tabBar();
    identityOf(w)->FullName->setFocus();
    QTRY_VERIFY(identityOf(w)->FullName->hasFocus());
    // Taken while the name field has the focus, this is the picture of the tabs without it. The
    // later one must be equal pixel for pixel, so even a faint dotted line around the tab's text
    // would fail.
    const QImage without = tabs->grab().toImage();
    // Reached with the Tab key, as a user does, so the style knows it is
    // keyboard focus.
    for (int i = 0; i < 200 && !tabs->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(tabs->hasFocus());
    const QImage with = tabs->grab().toImage();
    QCOMPARE(with, without);
}

void FrameTest::controlGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // Positions are relative to each control's parent, so numbers from different groups can't be
    // compared directly. For the slots a few samples stand for the grid, whose rows are 33 pixels
    // apart: slot 5 lies at 31 + 4 * 33 = 163 and slot 10 at 31 + 9 * 33 = 328. Slot 11 starts the
    // second column at 31 again, which puts slot 19 at 31 + 8 * 33 = 295.
    const std::pair<const char*, QRect> rows[] = {
        {"Face", {51, 47, 106, 122}},        {"AppearanceGroup", {209, 12, 178, 355}},
        {"CharGroup", {394, 12, 153, 355}},  {"TraitGroup", {9, 221, 194, 145}},
        {"FullName", {10, 38, 160, 21}},     {"ShortName", {10, 81, 90, 21}},
        {"SexM", {10, 107, 115, 17}},        {"BigCheck", {28, 127, 55, 17}},
        {"OneHandCheck", {92, 127, 75, 17}}, {"SexF", {10, 150, 115, 17}},
        {"PictBox", {58, 178, 45, 21}},      {"VoiceBox", {58, 205, 45, 21}},
        {"PlayVoice", {120, 203, 30, 24}},   {"HeadBox", {57, 236, 114, 21}},
        {"SkinBox", {57, 265, 114, 21}},     {"VestBox", {57, 294, 114, 21}},
        {"PantsBox", {57, 324, 114, 21}},    {"Exp_Box", {96, 25, 45, 21}},
        {"Zdr_Edit", {96, 54, 45, 21}},      {"Pdv_Edit", {96, 84, 45, 21}},
        {"Lvk_Edit", {96, 114, 45, 21}},     {"Sil_Edit", {96, 144, 45, 21}},
        {"Mzg_Edit", {96, 174, 45, 21}},     {"Ldr_Edit", {96, 204, 45, 21}},
        {"Mtk_Edit", {96, 234, 45, 21}},     {"Vzr_Edit", {96, 264, 45, 21}},
        {"Meh_Edit", {96, 294, 45, 21}},     {"Med_Edit", {96, 324, 45, 21}},
        {"SkillBox1", {73, 26, 114, 21}},    {"SkillBox2", {73, 55, 114, 21}},
        {"CharBox", {73, 84, 114, 21}},      {"BehBox", {73, 114, 114, 21}},
        {"id1_Edit", {22, 31, 45, 21}},      {"Item1_Box", {67, 31, 140, 21}},
        {"k1_Edit", {208, 31, 45, 21}},      {"id10_Edit", {22, 328, 45, 21}},
        {"Item10_Box", {67, 328, 140, 21}},  {"k10_Edit", {208, 328, 45, 21}},
        {"id11_Edit", {295, 31, 45, 21}},    {"Item11_Box", {340, 31, 140, 21}},
        {"k11_Edit", {481, 31, 45, 21}},     {"id19_Edit", {295, 295, 45, 21}},
        {"Item19_Box", {340, 295, 140, 21}}, {"k19_Edit", {481, 295, 45, 21}},
        {"id5_Edit", {22, 163, 45, 21}},     {"k15_Edit", {481, 163, 45, 21}},
    };
    for (const auto& [name, rect] : rows)
        QTest::newRow(name) << QString::fromLatin1(name) << rect;
}

void FrameTest::controlGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    AppFolder app;
    auto w = startWindow(app.path());
    inventoryOf(w)->slots(); // the inventory page made, as on screen
    auto* control = w->findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(control->geometry(), geometry);
}

void FrameTest::labelsNameTheirFields()
{
    AppFolder app;
    auto w = startWindow(app.path());
    inventoryOf(w)->slots(); // the inventory page made, as on screen
    // Every label points at its field, which screen readers announce by it.
    QStringList unlabelled;
    // The colon at the end marks a label that belongs to a field. Labels in other windows are left
    // out through window(), since findChildren also goes down into dialogs owned by this one.
    for (QLabel* label : w->findChildren<QLabel*>()) {
        if (label->window() == w.get() && label->text().endsWith(QLatin1Char(':')) &&
            !label->buddy() && label->y() != 3) // the inventory's column headings
            unlabelled << label->text();
    }
    QVERIFY2(unlabelled.isEmpty(), qPrintable(unlabelled.join(QLatin1Char(','))));
    QCOMPARE(w->findChild<QWidget*>(QStringLiteral("k7_Edit"))->accessibleName(),
             QString::fromUtf8("Слот 7: количество"));
}

void FrameTest::screenReaderNamesOnBothPages()
{
    AppFolder app;
    auto w = startWindow(app.path());
    w->show();
    auto* pages = child<QTabWidget>(w.get(), "PageControl");
    // What a screen reader announces for every control that takes the focus.
    QStringList unnamed;
    QMap<QString, QString> names;
    for (int page = 0; page < pages->count(); ++page) {
        // The page has to be the current one before its controls are looked at: those on a hidden
        // page are not visible to the window and would be skipped without a word.
        pages->setCurrentIndex(page);
        for (QWidget* control : pages->widget(page)->findChildren<QWidget*>()) {
            // A control with a focus proxy is passed over because the focus lands on the proxy
            // instead; a proxy inside the control is met as a child in its own right.
            if (control->focusPolicy() == Qt::NoFocus || !control->isVisibleTo(w.get()) ||
                control->focusProxy())
                continue;
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
            QVERIFY(face);
            // Linux screen readers take a list's label from its "labelled by"
            // relation; other controls carry it as their name.
            QString name = face->text(QAccessible::Name);
            for (const auto& [other, relation] : face->relations(QAccessible::Label)) {
                if (relation & QAccessible::Label)
                    name = other->text(QAccessible::Name);
            }
            QWidget* owner = control->parentWidget();
            // The edit inside a composite control may have no name of its own. It then takes its
            // parent's, provided that the parent really hands its focus to it.
            if (name.isEmpty() && owner && owner->focusProxy() == control)
                name = QAccessible::queryAccessibleInterface(owner)->text(QAccessible::Name);
            // An inner edit without an object name is filed under its parent's, so it can be
            // looked up by the name of the control as a whole.
            const QString id = control->objectName().isEmpty() && owner ? owner->objectName()
                                                                        : control->objectName();
            if (name.isEmpty())
                unnamed << id;
            names[id] = name;
        }
    }
    pages->setCurrentIndex(0);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char(','))));
    // value() gives an empty string for a control that was not visited, so these samples, drawn
    // from both pages, also prove that the walk reached them.
    QCOMPARE(names.value(QStringLiteral("Zdr_Edit")), QString::fromUtf8("Здоровье:"));
    QCOMPARE(names.value(QStringLiteral("FullName")), QString::fromUtf8("Полное имя:"));
    QCOMPARE(names.value(QStringLiteral("SkillBox2")), QString::fromUtf8("Навык 2:"));
    QCOMPARE(names.value(QStringLiteral("Item7_Box")), QString::fromUtf8("Слот 7: предмет"));
    QCOMPARE(names.value(QStringLiteral("id7_Edit")), QString::fromUtf8("Слот 7: номер"));
    QCOMPARE(names.value(QStringLiteral("PlayVoice")), QString::fromUtf8("Прослушать голос"));
}

void FrameTest::listEntriesFitTheirBoxes()
{
    AppFolder app;
    auto w = startWindow(app.path());
    w->show();
    // Every entry of the fixed lists fits its box's text area.
    const char* names[] = {"HeadBox", "SkinBox", "VestBox", "PantsBox", "SkillBox1",
                           "CharBox", "BehBox",  "Exp_Box", "PictBox"};
    for (const char* name : names) {
        auto* box = child<ui::DropDownList>(w.get(), name);
        // The style works out the text area from this option, filled with the box's current size,
        // state and font. The result is the room left beside the frame and the arrow, which is
        // less than the full width of the box.
        QStyleOptionComboBox option;
        option.initFrom(box);
        const int room =
            box->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box)
                .width();
        for (int i = 0; i < box->count(); ++i) {
            const QString text = box->itemText(i);
            QVERIFY2(box->fontMetrics().horizontalAdvance(text) <= room,
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), text)));
        }
    }
}

void FrameTest::designedControls_data()
{
    // Every control as the window is laid out, before any profile is read.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // Written in the format that describe produces. Position and text are independent here:
    // CharBox shows its first entry at position -1, while BehBox shows its own at position 0.
    const char* const rows[][2] = {
        {"FullName", "enabled text="},
        {"ShortName", "enabled text="},
        {"SexM", "enabled checked"},
        {"SexF", "enabled unchecked"},
        {"BigCheck", "enabled unchecked"},
        {"OneHandCheck", "disabled unchecked"},
        {"PictBox", "enabled shown=1 position=0 entries=1|2|3|4|5|6|7|8"},
        {"VoiceBox", "enabled shown=1 position=0 entries=1|2|3"},
        {"HeadBox", "enabled shown=BLACKHEAD position=0 entries=BLACKHEAD|BLONDHEAD|BROWNHEAD|"
                    "DIRTBLNDE|REDHBROWN|REDHEAD|WHITEHEAD"},
        {"SkinBox",
         "enabled shown=BLACKSKIN position=0 entries=BLACKSKIN|DARKSKIN|PINKSKIN|TANSKIN"},
        {"VestBox", "enabled shown=BLACKSHIRT position=0 entries=BLACKSHIRT|BLUEVEST|BROWNVEST|"
                    "GREENVEST|GREYVEST|JEANVEST|PURPLESHIRT|REDVEST|WHITEVEST|YELLOWSHIRT|"
                    "YELLOWVEST"},
        {"PantsBox", "enabled shown=BEIGEPANTS position=0 entries=BEIGEPANTS|BLACKPANTS|BLUEPANTS|"
                     "GREENPANTS|JEANPANTS|TANPANTS"},
        {"Face", "enabled no picture"},
        {"Exp_Box", "enabled shown=1 position=0 entries=1|2|3|4|5|6|7|8|9"},
        {"Zdr_Edit", "enabled text=0"},
        {"Pdv_Edit", "enabled text=0"},
        {"Lvk_Edit", "enabled text=0"},
        {"Sil_Edit", "enabled text=0"},
        {"Mzg_Edit", "enabled text=0"},
        {"Ldr_Edit", "enabled text=0"},
        {"Mtk_Edit", "enabled text=0"},
        {"Vzr_Edit", "enabled text=0"},
        {"Meh_Edit", "enabled text=0"},
        {"Med_Edit", "enabled text=0"},
        {"SkillBox1", "enabled shown=Нет position=-1 entries="},
        {"SkillBox2", "enabled shown=Нет position=-1 entries="},
        {"CharBox", "enabled shown=Норма position=-1 entries=Норма|Дружелюбный|Одиночка|Оптимист|"
                    "Пессимист|Агрессивный|Высокомерный|Большой босс|Задница|Трус"},
        {"BehBox", "enabled shown=Норма position=0 entries=Норма|Страдает от жары|Нервный|"
                   "Клаустофобия|Плохо плавает|Боится насекомых|Забывчивый|Псих"},
    };
    for (const auto& [name, expected] : rows)
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(expected);
    // The slots: numbers and counts at 0, the name boxes empty until a catalog is read.
    for (int slot = 1; slot <= 19; ++slot) {
        const QString n = QString::number(slot);
        // Three controls for each of 19 slots make 57 rows. The slot number replaces %1, so slot 7
        // gives id7_Edit, Item7_Box and k7_Edit.
        for (const auto& [kind, expected] :
             {std::pair{"id%1_Edit", "enabled text=0"},
              std::pair{"Item%1_Box", "enabled shown= position=-1 entries="},
              std::pair{"k%1_Edit", "enabled text=0"}}) {
            const QString name = QString::fromLatin1(kind).arg(n);
            QTest::newRow(qPrintable(name)) << name << QString::fromLatin1(expected);
        }
    }
}

void FrameTest::designedControls()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    TForm1 w;                // laid out; start-up has not run
    inventoryOf(w)->slots(); // the inventory page made, as on screen
    auto* control = w.findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(describe(control), expected);
}

void FrameTest::designedFrame()
{
    TForm1 w;
    QCOMPARE(child<QTabWidget>(&w, "PageControl")->currentWidget()->objectName(),
             QStringLiteral("Tab1"));
    // Save and the status pane are enabled as laid out; start-up disables them.
    QVERIFY(child<QAction>(&w, "mSave")->isEnabled());
    // Enabled although the document is unmodified: before start-up has run, the indicators don't
    // yet follow the document's state, so code must not read one from the other at this point.
    QVERIFY(statusOf(w)->isEnabled());
    QCOMPARE(statusOf(w)->caption(), QString());
    QVERIFY(!w.document().Changed());
    QCOMPARE(w.document().CurFile(), QString());
    QCOMPARE(w.document().WorkDir(), QString());
    QCOMPARE(w.document().AppDir(), QString());
}

QTEST_MAIN(FrameTest)
#include "frame_test.moc"
