// The check against the game in the window: the status bar's warning sign,
// its list and where choosing a finding puts the focus, the "?" command, and
// the two bytes the editor now writes for the game (the sex byte and a new
// item's status). Profiles are built at the file's own offsets.
#include "attributespanel.h"
#include "checkcontrols.h"
#include "gamechecksign.h"
#include "identitypanel.h"
#include "inventorypanel.h"
#include "spinedit.h"
#include "testsupport.h"
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>

using namespace testsupport;

namespace {

void put(inout::ImpBuf& b, int offset, int value) { b.setByte(offset, value); }

// The test profile made into one the game's creation could have written:
// sex byte, merc status and body flags 0, experience 1, every status 100, and
// slot 1's weapon (item 5) alone.
QByteArray createdProfile(const std::function<void(inout::ImpBuf&)>& edit = {})
{
    return makeProfile([&](inout::ImpBuf& b) {
        // The names' 16-bit units end in a zero unit, as the game reads them.
        for (int offset = 9; offset < 88; offset += 2)
            put(b, offset, 0);
        put(b, 66, 0);
        put(b, 86, 0);
        put(b, 237, 0);
        put(b, 660, 0);
        for (int offset = 336; offset <= 339; ++offset)
            put(b, offset, 0);
        put(b, 360, 1);
        put(b, 344, 0);
        for (int slot = 1; slot <= 19; ++slot)
            put(b, 365 + slot, 100);
        put(b, 385, 1);
        if (edit)
            edit(b);
    });
}

struct Opened {
    AppFolder app;
    QTemporaryDir game;
    QString path;
    std::unique_ptr<TForm1> w;
};

std::unique_ptr<Opened> open(const QByteArray& profile)
{
    auto o = std::make_unique<Opened>();
    writeFile(o->app.file(QStringLiteral("files/IMP_default.dat")), createdProfile());
    o->path = o->game.filePath(QStringLiteral("IMP.dat"));
    writeFile(o->path, profile);
    o->w = shownWindow(o->app);
    o->w->FormDropFiles({o->path});
    QCoreApplication::processEvents(); // the check runs after the change
    return o;
}

QStringList listed(ui::GameCheckSign* sign)
{
    QStringList texts;
    for (const QAction* a : sign->list()->actions())
        texts << a->text();
    return texts;
}

} // namespace

class GameSignTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ui::Prompt::takeShown(); }
    void createdProfileShowsNoSign();
    void warningsShowTheSignAndLeadToTheirField();
    void remarksAreListedWithoutTheSign();
    void theSignFollowsEdits();
    void sexByteFollowsTheChoice();
    void newItemIsWhole();
};

void GameSignTest::createdProfileShowsNoSign()
{
    auto o = open(createdProfile());
    QVERIFY2(o->w->gameCheck()->findings().isEmpty(), qPrintable(o->w->gameCheck()->toolTip()));
    QVERIFY(!o->w->gameCheck()->isVisible());
    child<QAction>(o->w.get(), "mGameCheck")->trigger();
    const auto shown = ui::Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text,
             QString::fromUtf8("Замечаний нет: игра примет профиль таким, как он есть."));
}

void GameSignTest::warningsShowTheSignAndLeadToTheirField()
{
    // Experience 0 (division by zero) and a count of 9 in slot 2.
    auto o = open(createdProfile([](inout::ImpBuf& b) {
        put(b, 360, 0);
        put(b, 386, 9);
    }));
    ui::GameCheckSign* sign = o->w->gameCheck();
    QVERIFY(sign->isVisible());
    QVERIFY2(sign->toolTip().contains(QString::fromUtf8("Опыт:")), qPrintable(sign->toolTip()));
    QVERIFY2(sign->toolTip().contains(QString::fromUtf8("Слот 2: количество")),
             qPrintable(sign->toolTip()));
    // The document is not changed by the check, and nothing was said.
    QVERIFY(!o->w->Changed());
    QVERIFY(ui::Prompt::takeShown().isEmpty());

    QTest::mouseClick(sign, Qt::LeftButton);
    QVERIFY(sign->list());
    QTRY_VERIFY(sign->list()->isVisible());
    QCOMPARE(listed(sign).size(), sign->findings().size());
    auto choose = [&](const char* field) {
        for (QAction* a : sign->list()->actions()) {
            if (a->text().contains(QString::fromUtf8(field))) {
                a->trigger();
                return true;
            }
        }
        return false;
    };
    auto* pages = child<QTabWidget>(o->w.get(), "PageControl");
    QVERIFY(choose("Слот 2: количество"));
    QCOMPARE(pages->currentIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), o->w->inventory()->slots()[1].count->lineEdit());

    QTest::mouseClick(sign, Qt::LeftButton);
    QVERIFY(choose("Опыт:"));
    QCOMPARE(pages->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget(), o->w->attributes()->Exp_Box);
}

void GameSignTest::remarksAreListedWithoutTheSign()
{
    auto o = open(createdProfile([](inout::ImpBuf& b) { put(b, 304, 90); })); // strength 90
    ui::GameCheckSign* sign = o->w->gameCheck();
    QCOMPARE(sign->findings().size(), 1);
    QVERIFY(!sign->isVisible());
    child<QAction>(o->w.get(), "mGameCheck")->trigger();
    QVERIFY(ui::Prompt::takeShown().isEmpty());
    QTRY_VERIFY(sign->list() && sign->list()->isVisible());
    QCOMPARE(listed(sign).size(), 1);
    QVERIFY2(listed(sign)[0].contains(QString::fromUtf8("Сила:")), qPrintable(listed(sign)[0]));
}

void GameSignTest::theSignFollowsEdits()
{
    // A weapon (item 1) with a count of 2 breaks the game; back to 1 it is fine.
    auto o = open(createdProfile());
    const auto& slot = o->w->inventory()->slots()[2];
    slot.id->setFocus();
    QTest::keyClicks(slot.id->lineEdit(), QStringLiteral("1"));
    QTest::keyClick(slot.id->lineEdit(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    QVERIFY(!o->w->gameCheck()->isVisible());
    slot.count->setFocus();
    QTest::keyClick(slot.count->lineEdit(), Qt::Key_Up);
    QCOMPARE(slot.count->text(), QStringLiteral("2"));
    QTRY_VERIFY(o->w->gameCheck()->isVisible());
    QTest::keyClick(slot.count->lineEdit(), Qt::Key_Down);
    QTRY_VERIFY(!o->w->gameCheck()->isVisible());
}

void GameSignTest::sexByteFollowsTheChoice()
{
    // A woman's body with the sex byte of a man is read and saved unchanged.
    auto o = open(createdProfile([](inout::ImpBuf& b) {
        put(b, 268, 3);
        put(b, 237, 0);
    }));
    QVERIFY(o->w->gameCheck()->isVisible());
    auto save = [&] {
        QTest::keyClick(o->w.get(), Qt::Key_S, Qt::ControlModifier);
        return static_cast<uchar>(readFile(o->path)[237]);
    };
    o->w->identity()->FullName->setFocus();
    QTest::keyClicks(o->w->identity()->FullName, QStringLiteral("x"));
    QCOMPARE(save(), uchar(0));

    QTest::mouseClick(o->w->identity()->SexM, Qt::LeftButton);
    QCOMPARE(save(), uchar(0));
    QCOMPARE(static_cast<uchar>(readFile(o->path)[268]), uchar(0));
    QTest::mouseClick(o->w->identity()->SexF, Qt::LeftButton);
    QCOMPARE(save(), uchar(1));
    QCOMPARE(static_cast<uchar>(readFile(o->path)[268]), uchar(3));
    QCoreApplication::processEvents();
    QVERIFY(!o->w->gameCheck()->isVisible());
    QTest::mouseClick(o->w->identity()->SexM, Qt::LeftButton);
    QCOMPARE(save(), uchar(0));
}

void GameSignTest::newItemIsWhole()
{
    // Slot 3 empty with status 0, slot 4 empty with status 50, slot 5 holding
    // item 12 with status 0 (broken, as read).
    auto o = open(createdProfile([](inout::ImpBuf& b) {
        put(b, 368, 0);
        put(b, 369, 50);
        put(b, 432, 12);
        put(b, 389, 1);
        put(b, 370, 0);
    }));
    const auto& slots = o->w->inventory()->slots();
    for (int index : {2, 3}) {
        slots[index].id->setFocus();
        QTest::keyClicks(slots[index].id->lineEdit(), QStringLiteral("7"));
    }
    QTest::keyClick(o->w.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(ui::Prompt::takeShown().isEmpty());
    const QByteArray file = readFile(o->path);
    QCOMPARE(static_cast<uchar>(file[368]), uchar(100)); // filled by the user
    QCOMPARE(static_cast<uchar>(file[369]), uchar(50));  // in 1..100 already
    QCOMPARE(static_cast<uchar>(file[370]), uchar(0));   // not touched
    QCOMPARE(static_cast<uchar>(file[428]), uchar(7)); // slot 3's number
    QCOMPARE(static_cast<uchar>(file[430]), uchar(7)); // slot 4's
    QCOMPARE(static_cast<uchar>(file[432]), uchar(12));
}

QTEST_MAIN(GameSignTest)
#include "gamesign_test.moc"
