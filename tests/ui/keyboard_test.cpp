// The window from the keyboard and for a screen reader: where the focus
// starts, where Tab goes and F10.
#include "identitypanel.h"
#include "testsupport.h"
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
};

void KeyboardTest::focusStartsInTheFirstFieldAndTabSkipsTheToolBar()
{
    AppFolder app;
    auto w = shownWindow(app);
    QCOMPARE(QApplication::focusWidget(), identityOf(w)->FullName);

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

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
