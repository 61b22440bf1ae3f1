// The editor's side windows show what they hold at their default size, on a
// screen of 1280 x 1024: the comparison all its columns with the "Взять"
// buttons, the game check's list every text whole.
#include "comparedialog.h"
#include "gamechecklist.h"
#include "gamerows.h"
#include "testsupport.h"
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTreeWidget>

using namespace testsupport;

namespace {

// The right edge of a header's last section, in its viewport.
int lastRightEdge(const QHeaderView* header)
{
    const int last = header->logicalIndexAt(header->length() - 1);
    return header->sectionViewportPosition(last) + header->sectionSize(last);
}

} // namespace

class WindowFitTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void comparisonShowsEveryColumn();
    void gameCheckListShowsItsTexts();
};

void WindowFitTest::initTestCase()
{
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 1024));
}

void WindowFitTest::comparisonShowsEveryColumn()
{
    AppFolder app;
    QTemporaryDir game;
    const QString mine = game.filePath(QStringLiteral("IMP.dat"));
    const QString other = game.filePath(QStringLiteral("Other.dat"));
    writeFile(mine, makeProfile());
    // As many differences as can be, with the longest names.
    writeFile(other, makeProfile([](imp::ImpBuf& b) {
                  b.PutChars(
                      imp::cp1251::fromUnicode(QString::fromUtf8("Александр Владимирович Петров")),
                      28, imp::ImpFullName, 2);
                  b.PutChars("WWWWWWWWW", 9, imp::ImpShortName, 2);
                  for (int offset = imp::ImpStrength; offset < imp::ImpStrength + 10; ++offset)
                      b.setByte(offset, 99);
                  for (int slot = 1; slot <= imp::SlotCount; ++slot) {
                      b.PutWord(imp::itemOffset(slot), 300 + slot);
                      b.setByte(imp::countOffset(slot), 9);
                  }
                  b.setByte(700, 0xEE);
              }));
    auto w = shownWindow(app);
    w->FormDropFiles({mine});
    ui::Prompt::queuePath(other);
    child<QAction>(w.get(), "mCompare")->trigger();
    ui::CompareDialog* dialog = compareDialogOf(w);
    QVERIFY(dialog && QTest::qWaitForWindowExposed(dialog));
    QTableWidget* table = dialog->table();
    QVERIFY(table->rowCount() > 20);
    QVERIFY(dialog->frameGeometry().width() <= 1280 && dialog->frameGeometry().height() <= 1024);

    // All four columns inside the view: nothing to scroll sideways to.
    QVERIFY(!table->horizontalScrollBar()->isVisible());
    QVERIFY2(lastRightEdge(table->horizontalHeader()) <= table->viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2")
                            .arg(lastRightEdge(table->horizontalHeader()))
                            .arg(table->viewport()->width())));
    for (int row = 0; row < table->rowCount(); ++row) {
        auto* take = qobject_cast<QPushButton*>(table->cellWidget(row, 3));
        QVERIFY(take);
        QCOMPARE(take->text(), QString::fromUtf8("Взять"));
        QVERIFY(take->width() >= take->sizeHint().width());
    }
    // The first row's button is on screen as it opens, whole.
    const QRect first = table->visualRect(table->model()->index(0, 3));
    QVERIFY(table->viewport()->rect().contains(first));
    // The field names are whole; a cut value keeps its text in the tool tip.
    QVERIFY(table->columnWidth(0) >=
            static_cast<const QAbstractItemView*>(table)->sizeHintForColumn(0));
    QCOMPARE(table->item(0, 2)->toolTip(), table->item(0, 2)->text());
}

void WindowFitTest::gameCheckListShowsItsTexts()
{
    AppFolder app;
    QTemporaryDir game;
    imp::ImpBuf b = gamerows::created();
    b.setByte(360, 0); // experience
    b.setByte(557, 7); // attitude
    b.setByte(344, 3); // claustrophobia
    b.setByte(385, 3); // three pistols: the copies arrive empty
    b.setByte(366, 0); // a broken pistol
    const QString path = game.filePath(QStringLiteral("IMP.dat"));
    writeFile(path, b.toByteArray());
    auto w = shownWindow(app);
    w->FormDropFiles({path});
    QCoreApplication::processEvents();
    child<QAction>(w.get(), "mGameCheck")->trigger();
    ui::GameCheckList* list = gameListOf(w);
    QVERIFY(QTest::qWaitForWindowExposed(list));
    QTreeWidget* lines = list->lines();
    QCOMPARE(lines->topLevelItemCount(), 5);

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(screen.contains(list->frameGeometry()));
    QVERIFY(list->width() > 278); // no longer shrunk to its bare layout
    QVERIFY(!lines->horizontalScrollBar()->isVisible());
    QVERIFY(lastRightEdge(lines->header()) <= lines->viewport()->width());
    // Every text whole in its column, "Что сделает игра" first of all.
    const QFontMetrics metrics(lines->font());
    for (int row = 0; row < lines->topLevelItemCount(); ++row) {
        for (int column = 1; column < 4; ++column) {
            const QString text = lines->topLevelItem(row)->text(column);
            const QRect cell = lines->visualRect(lines->model()->index(row, column));
            // The item's own margins: 3 pixels either side of the text.
            const int needed = metrics.horizontalAdvance(text) + 6;
            QVERIFY2(cell.width() >= needed,
                     qPrintable(QStringLiteral("row %1 column %2: %3 in %4 x %5 pixels")
                                    .arg(row)
                                    .arg(column)
                                    .arg(text)
                                    .arg(cell.width())
                                    .arg(cell.height())));
        }
    }
}

// A screen of 1280 x 1024 for the offscreen platform.
int main(int argc, char* argv[])
{
    QTemporaryDir config;
    const QString path = config.filePath(QStringLiteral("screens.json"));
    testsupport::writeFile(path, R"({"screens": [{"name": "fit", "x": 0, "y": 0,
        "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
    QApplication app(argc, argv);
    WindowFitTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "windowfit_test.moc"
