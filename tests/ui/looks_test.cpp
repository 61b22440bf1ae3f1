// The frame's lines and the page tabs are drawn by code. They were first
// written as style sheets, which bring Qt's style-sheet machinery into the
// start-up; these tests hold the code to those sheets' pictures, pixel for
// pixel, at a fractional display scale, where rounding shows.
#include "flattabstyle.h"
#include "fonts.h"
#include "linedframe.h"
#include "gamerows.h"
#include "testsupport.h"
#include <QTabBar>
#include <QTabWidget>

using namespace testsupport;

namespace {

QImage picture(QWidget* widget) { return widget->grab().toImage(); }

// A picture that shows more than one colour: not an empty grab.
bool showsSomething(const QImage& image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

} // namespace

class LooksTest : public QObject {
    Q_OBJECT
public:
    static void initMain() { qputenv("QT_SCALE_FACTOR", "1.5"); }

private Q_SLOTS:
    void linedFramesDrawAsOnePixelBorders_data();
    void linedFramesDrawAsOnePixelBorders();
    void flatTabsDrawAsTheirStyleSheet();
};

void LooksTest::linedFramesDrawAsOnePixelBorders_data()
{
    QTest::addColumn<int>("sides");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QSize>("size");
    QTest::newRow("tool bar") << int(ui::LinedFrame::Top | ui::LinedFrame::Bottom)
                              << "QFrame { border-top: 1px solid palette(mid);"
                                 " border-bottom: 1px solid palette(mid); }"
                              << QSize(562, 29);
    QTest::newRow("status bar") << int(ui::LinedFrame::AllSides)
                                << "QFrame { border: 1px solid palette(mid); }" << QSize(562, 19);
}

void LooksTest::linedFramesDrawAsOnePixelBorders()
{
    QFETCH(int, sides);
    QFETCH(QString, sheet);
    QFETCH(QSize, size);
    QWidget window;
    window.resize(600, 80);
    ui::LinedFrame lined(sides, &window);
    lined.setGeometry(QRect(QPoint(3, 5), size));
    QFrame sheeted(&window);
    sheeted.setStyleSheet(sheet);
    sheeted.setGeometry(QRect(QPoint(3, 45), size));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage expected = picture(&sheeted);
    QVERIFY(showsSomething(expected));
    QCOMPARE(picture(&lined), expected);
}

void LooksTest::flatTabsDrawAsTheirStyleSheet()
{
    // A template the game check has nothing to mark on: the tabs carry no
    // picture.
    AppFolder app;
    const imp::ImpBuf clean = gamerows::created();
    writeFile(app.file(QStringLiteral("files/IMP_default.dat")),
              QByteArray(reinterpret_cast<const char*>(clean.bytes.data()), imp::ImpSize));
    auto w = shownWindow(app);
    QTabBar* tabs = child<QTabWidget>(w.get(), "PageControl")->tabBar();

    QTabWidget sheeted;
    sheeted.resize(560, 400);
    sheeted.addTab(new QWidget, QString::fromUtf8("Личность"));
    sheeted.addTab(new QWidget, QString::fromUtf8("Снаряжение"));
    sheeted.setFocusPolicy(Qt::TabFocus);
    sheeted.tabBar()->setFont(ui::uiFont(13));
    sheeted.tabBar()->setStyleSheet(QStringLiteral(
        "QTabBar::tab { height: 22px; padding: 0 8px; border-top-left-radius: 3px;"
        " border-top-right-radius: 3px; } QTabBar::tab:selected { font-weight: bold; }"
        " QTabBar { outline: none; }"));
    sheeted.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheeted));

    for (int current : {0, 1}) {
        tabs->setCurrentIndex(current);
        sheeted.setCurrentIndex(current);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(tabs->tabRect(i), sheeted.tabBar()->tabRect(i));
        const QImage expected = picture(sheeted.tabBar());
        QVERIFY(showsSomething(expected));
        QCOMPARE(picture(tabs), expected);
    }
}

QTEST_MAIN(LooksTest)
#include "looks_test.moc"
