// The window from the keyboard and for a screen reader: where the focus
// starts, where Tab goes, F10, and the names the inventory's lists are read by.
#include "identitypanel.h"
#include "inventorypanel.h"
#include "testsupport.h"
#include <QAccessible>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

using namespace testsupport;

class KeyboardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void focusStartsInTheFirstFieldAndTabSkipsTheToolBar();
    void f10OpensTheMenuBar();
    void itemListsAreNamedBySlot();
};

void KeyboardTest::focusStartsInTheFirstFieldAndTabSkipsTheToolBar()
{
    AppFolder app;
    auto w = shownWindow(app);
    QCOMPARE(QApplication::focusWidget(), w->identity()->FullName);

    // Once round the page and back: no tool bar button on the way.
    QStringList visited;
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        visited << focus->objectName();
        QVERIFY2(!qobject_cast<QToolButton*>(focus), qPrintable(visited.join(u' ')));
    }
    QVERIFY2(visited.contains(QStringLiteral("FullName")), qPrintable(visited.join(u' ')));
}

void KeyboardTest::f10OpensTheMenuBar()
{
    AppFolder app;
    auto w = shownWindow(app);
    auto* file = child<QMenu>(w.get(), "FileMenu");
    QVERIFY(!file->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    QCOMPARE(w->menuBar()->activeAction(), file->menuAction());
    QTRY_VERIFY(file->isVisible());
    // The keyboard goes on in the menus: Escape closes the menu.
    QTest::keyClick(file, Qt::Key_Escape);
    QTRY_VERIFY(!file->isVisible());
}

void KeyboardTest::itemListsAreNamedBySlot()
{
    AppFolder app;
    auto w = shownWindow(app);
    const auto& slots = w->inventory()->slots();
    for (int slot = 1; slot <= 19; ++slot) {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(slots[slot - 1].item);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::ComboBox);
        QCOMPARE(list->text(QAccessible::Name), QString::fromUtf8("Слот %1: предмет").arg(slot));
        QCOMPARE(list->text(QAccessible::Value), slots[slot - 1].item->shownText());
    }
    // The template's first slot holds item 5.
    QCOMPARE(QAccessible::queryAccessibleInterface(slots[0].item)->text(QAccessible::Value),
             QStringLiteral("5. Item 5"));
}

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
