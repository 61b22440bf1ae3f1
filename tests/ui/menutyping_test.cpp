// Typing into a field, then a command of the "Правка" menu chosen with the
// mouse while the field keeps the focus: the typing becomes a step of its own
// before the command runs, so undo and redo walk it apart and nothing is lost.
#include "testsupport.h"
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>

using namespace testsupport;

namespace {

QString utf8(const char* text) { return QString::fromUtf8(text); }

// Opens the menu from the menu bar and clicks the command, both with the mouse.
bool chooseFromMenu(TForm1* w, const char* menuName, const char* actionName)
{
    QMenuBar* bar = w->menuBar();
    auto* menu = child<QMenu>(w, menuName);
    auto* action = child<QAction>(w, actionName);
    if (!action->isEnabled())
        return false;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }))
        return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    return QTest::qWaitFor([menu] { return !menu->isVisible(); });
}

struct Opened {
    AppFolder app;
    QTemporaryDir game;
    QString path = game.filePath(QStringLiteral("IMP.dat"));
    std::unique_ptr<TForm1> w;
    QLineEdit* name = nullptr;
    QLineEdit* strength = nullptr;

    Opened()
    {
        writeFile(path, makeProfile());
        w = shownWindow(app);
        ui::Prompt::queuePath(path);
        child<QAction>(w.get(), "mOpen")->trigger();
        name = child<QLineEdit>(w.get(), "FullName");
        strength = child<ui::SpinEdit>(w.get(), "Sil_Edit")->lineEdit();
    }
    bool chooseEdit(const char* action) { return chooseFromMenu(w.get(), "EditMenu", action); }
};

} // namespace

class MenuTypingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ui::Prompt::clearQueues(); }
    void typingThenPasteText();
    void typingThenUndo();
};

void MenuTypingTest::typingThenPasteText()
{
    Opened o;
    QCOMPARE(o.name->text(), QStringLiteral("Ivan Petrov"));
    QCOMPARE(o.strength->text(), QStringLiteral("53"));
    o.name->setFocus();
    QTest::keyClick(o.name, Qt::Key_End);
    QTest::keyClicks(o.name, QStringLiteral("ko"));
    QGuiApplication::clipboard()->setText(utf8("IMP-профиль Vandrel, текст 1\nСила = 80\n"));

    QVERIFY(o.chooseEdit("mPasteText"));
    QCOMPARE(QApplication::focusWidget(), o.name);
    QCOMPARE(o.name->text(), QStringLiteral("Ivan Petrovko"));
    QCOMPARE(o.strength->text(), QStringLiteral("80"));

    // The paste goes back alone, then the typing.
    QVERIFY(o.chooseEdit("mUndo"));
    QCOMPARE(o.strength->text(), QStringLiteral("53"));
    QCOMPARE(o.name->text(), QStringLiteral("Ivan Petrovko"));
    QVERIFY(o.chooseEdit("mUndo"));
    QCOMPARE(o.name->text(), QStringLiteral("Ivan Petrov"));
    QVERIFY(!child<QAction>(o.w.get(), "mUndo")->isEnabled());

    QVERIFY(o.chooseEdit("mRedo"));
    QCOMPARE(o.name->text(), QStringLiteral("Ivan Petrovko"));
    QCOMPARE(o.strength->text(), QStringLiteral("53"));
    QVERIFY(o.chooseEdit("mRedo"));
    QCOMPARE(o.strength->text(), QStringLiteral("80"));

    // Saved, the file holds both.
    child<QAction>(o.w.get(), "mSave")->trigger();
    const QByteArray saved = readFile(o.path);
    QCOMPARE(saved.at(imp::ImpStrength), char(80));
    QByteArray name; // a character to a 16-bit unit, the low byte
    for (int unit = 0; unit < 14; ++unit)
        name += saved.at(imp::ImpFullName + 2 * unit);
    QCOMPARE(name, QByteArray("Ivan Petrovko\0", 14));
}

void MenuTypingTest::typingThenUndo()
{
    Opened o;
    // A step before: strength typed and ended with Enter.
    typeInto(o.strength, QStringLiteral("77"));
    QTest::keyClick(o.strength, Qt::Key_Return);
    QTRY_VERIFY(child<QAction>(o.w.get(), "mUndo")->isEnabled());
    o.name->setFocus();
    QTest::keyClick(o.name, Qt::Key_End);
    QTest::keyClicks(o.name, QStringLiteral("ko"));

    // Undo takes back the typing alone; the strength step stays.
    QVERIFY(o.chooseEdit("mUndo"));
    QCOMPARE(QApplication::focusWidget(), o.name);
    QCOMPARE(o.name->text(), QStringLiteral("Ivan Petrov"));
    QCOMPARE(o.strength->text(), QStringLiteral("77"));
    QVERIFY(o.chooseEdit("mUndo"));
    QCOMPARE(o.strength->text(), QStringLiteral("53"));
    QCOMPARE(o.name->text(), QStringLiteral("Ivan Petrov"));

    // Redo brings both back: nothing typed is lost.
    QVERIFY(o.chooseEdit("mRedo"));
    QCOMPARE(o.strength->text(), QStringLiteral("77"));
    QCOMPARE(o.name->text(), QStringLiteral("Ivan Petrov"));
    QVERIFY(o.chooseEdit("mRedo"));
    QCOMPARE(o.name->text(), QStringLiteral("Ivan Petrovko"));
    QCOMPARE(o.strength->text(), QStringLiteral("77"));
    QVERIFY(!child<QAction>(o.w.get(), "mRedo")->isEnabled());
}

QTEST_MAIN(MenuTypingTest)
#include "menutyping_test.moc"
