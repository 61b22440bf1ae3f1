// The page "Как получить в игре" of the check window in the running window:
// a profile whose skills no quiz answers give, then one edit in the main
// window that makes them possible, and the page follows.
#include "attributespanel.h"
#include "creationview.h"
#include "gamechecklist.h"
#include "gamerows.h"
#include "quizview.h"
#include "testsupport.h"
#include "utf8.h"
#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>

using namespace testsupport;

class QuizViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void followsTheSkillsAsTheyAreEdited();
};

namespace {

// The choice on the page's line for `page`; empty when there is none.
QString choiceOn(ui::QuizView* view, const QString& page)
{
    for (int i = 0; i < view->steps()->topLevelItemCount(); ++i)
        if (view->steps()->topLevelItem(i)->text(0) == page)
            return view->steps()->topLevelItem(i)->text(1);
    return {};
}

} // namespace

void QuizViewTest::followsTheSkillsAsTheyAreEdited()
{
    // The game-written knifer (all attributes 59, so lockpicking is removed)
    // with no first skill: the quiz never gives 0 before a skill.
    imp::ImpBuf b = gamerows::created();
    b.setByte(345, 0);
    AppFolder app;
    QTemporaryDir game;
    const QString path = game.filePath(u8("IMP.dat"));
    writeFile(path, b.toByteArray());
    auto w = shownWindow(app);
    w->FormDropFiles({path});
    QCoreApplication::processEvents();

    child<QAction>(w.get(), "mGameCheck")->trigger();
    ui::GameCheckList* list = gameListOf(w);
    QVERIFY(QTest::qWaitFor([list] { return list->isVisible(); }));
    ui::QuizView* page = list->quiz();
    QCOMPARE(list->pages()->tabText(list->pages()->indexOf(page)), u8("Как получить в игре"));
    QCOMPARE(list->pages()->indexOf(page), list->pages()->indexOf(list->creation()) + 1);
    list->pages()->setCurrentWidget(page);

    QCOMPARE(page->summary()->text(),
             u8("Так в игре не получить: навыки 0 и 13 не выходят: первым анкета ставит навык, "
                "если он есть."));
    QVERIFY(!page->steps()->isVisible());

    // One edit: the first skill becomes knifing too.
    QVERIFY(pickFromPopup(attributesOf(w)->SkillBox1, u8("Нож")));
    QCoreApplication::processEvents();

    QCOMPARE(page->summary()->text(),
             u8("Вероятность: 1. Навыки, характер и поведение выйдут как в профиле наверняка."));
    QVERIFY(page->steps()->isVisible());
    QCOMPARE(page->steps()->topLevelItemCount(), 31);
    QCOMPARE(page->steps()->topLevelItem(0)->text(0), u8("Имя и пол"));
    QCOMPARE(page->steps()->topLevelItem(0)->text(1), u8("мужчина"));
    QCOMPARE(choiceOn(page, u8("Анкета, вопрос 7")), u8("кнопка 2")); // knifing
    QCOMPARE(choiceOn(page, u8("Портрет")), u8("1-й"));
    QCOMPARE(choiceOn(page, u8("Голос")), u8("1-й"));
    // The attributes a line each, the page named on the first.
    const int attributes = 18;
    QCOMPARE(page->steps()->topLevelItem(attributes)->text(0), u8("Характеристики"));
    QCOMPARE(page->steps()->topLevelItem(attributes)->text(1), u8("Здоровье 59"));
    QCOMPARE(page->steps()->topLevelItem(attributes + 9)->text(0), QString());
    QCOMPARE(page->steps()->topLevelItem(attributes + 9)->text(1), u8("Медицина 59"));
    QStringList answers;
    for (int q = 1; q <= 16; ++q)
        answers << choiceOn(page, u8("Анкета, вопрос %1").arg(q)).remove(u8("кнопка "));
    QCOMPARE(answers.join(u8(",")), u8("2,4,2,2,2,3,2,2,1,1,1,3,1,1,4,1"));
}

QTEST_MAIN(QuizViewTest)
#include "quizview_test.moc"
