// Each fix the check window offers, chosen and applied as the user does it:
// the check run again has nothing left to say about that field, and the saved
// file holds the game's own value.
#include "gamerows.h"
#include "testsupport.h"
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

using namespace testsupport;

namespace {

// The Cyrillic literals are UTF-8 bytes, so they are decoded as such before being compared with
// what the widgets show.
QString utf8(const char* text) { return QString::fromUtf8(text); }

QByteArray bytesOf(const imp::ImpBuf& b) { return b.toByteArray(); }

using fixtures::createdProfile;

// One profile on disk, opened in a window of its own, with the check window up. The order of the
// members matters: path is built from game, and w, declared after both folders, is destroyed
// before them.
struct Opened {
    AppFolder app;
    QTemporaryDir game;
    QString path = game.filePath(QStringLiteral("IMP.dat"));
    std::unique_ptr<TForm1> w;
    // Found inside the window, not owned here; it is of use only while w lives.
    QWidget* list = nullptr;

    // The profile opened from "Файл > Открыть", the check window from "?".
    explicit Opened(const QByteArray& profile)
    {
        // The file has to exist and its path has to be queued before mOpen runs, since the dialog
        // takes the queued name. The check comes last, so that it looks at this profile.
        writeFile(path, profile);
        w = shownWindow(app);
        ui::Prompt::queuePath(path);
        child<QAction>(w.get(), "mOpen")->trigger();
        child<QAction>(w.get(), "mGameCheck")->trigger();
        list = child<QWidget>(w.get(), "GameCheckList");
    }
    QByteArray saved()
    {
        // Save writes to the path the profile was opened from. Had a fix changed nothing, the
        // bytes read back would still be those written at the start, and the caller's comparison
        // would show it.
        child<QAction>(w.get(), "mSave")->trigger();
        return readFile(path);
    }
};

// The lines of the check window: severity, field, text, fix.
QList<QStringList> linesOf(QTreeWidget* lines)
{
    // The texts are copied out of the items, so a list taken before a fix can still be compared
    // after the tree has been filled anew.
    QList<QStringList> all;
    for (int i = 0; i < lines->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* line = lines->topLevelItem(i);
        all.append({line->text(0), line->text(1), line->text(2), line->text(3)});
    }
    return all;
}

} // namespace

class CheckFixesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ui::Prompt::clearQueues(); }
    void fixLeavesNothingOfItsKind_data();
    void fixLeavesNothingOfItsKind();
    void creationFixLeavesNoDeparture_data();
    void creationFixLeavesNoDeparture();
};

void CheckFixesTest::fixLeavesNothingOfItsKind_data()
{
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<QString>("fix");
    QTest::addColumn<int>("offset");       // where the fix writes
    QTest::addColumn<QByteArray>("saved"); // the bytes saved there

    using gamerows::put;
    using gamerows::putName;
    using gamerows::putText;
    // Each row starts from a fresh created profile and spoils it in its own way, so rows do not
    // affect one another.
    const auto profile = [](const std::function<void(imp::ImpBuf&)>& edit) {
        imp::ImpBuf b = gamerows::created();
        edit(b);
        return bytesOf(b);
    };
    // Eight letters of two bytes and a two-byte zero at the end make 18. The length is given
    // because the text holds zero bytes and would otherwise end after the first letter.
    const QByteArray eight("I\0v\0a\0n\0o\0v\0i\0c\0\0\0", 18);
    QTest::newRow("nickname of 9") << profile([](imp::ImpBuf& b) { putName(b, 68, "Ivanovich"); })
                                   << utf8("Исправить: обрезать до 8 знаков") << 68 << eight;
    QTest::newRow("nickname of 10") << profile([](imp::ImpBuf& b) { putName(b, 68, "Ivanovichi"); })
                                    << utf8("Исправить: обрезать до 8 знаков") << 68 << eight;
    // Nine bytes are compared: the eight letters and the zero that ends them.
    QTest::newRow("vest spelt the editor's way")
        << profile([](imp::ImpBuf& b) { putText(b, 147, "GREYVEST"); })
        << utf8("Исправить: «greyVEST»") << 147 << QByteArray("greyVEST\0", 9);
    QTest::newRow("sex byte 2") << profile([](imp::ImpBuf& b) { put(b, 237, 2); })
                                << utf8("Исправить: пол по сложению (мужчина)") << 237
                                << QByteArray(1, '\0');
    // Neither of the two bytes edited here is the one the fix writes: the build is left alone and
    // the sex at 237 is made to agree with it.
    QTest::newRow("male of female build") << profile([](imp::ImpBuf& b) {
        put(b, 4, 8);
        put(b, 268, 3);
    }) << utf8("Исправить: пол по сложению (женщина)")
                                          << 237 << QByteArray(1, '\1');
    QTest::newRow("experience 0") << profile([](imp::ImpBuf& b) { put(b, 360, 0); })
                                  << utf8("Исправить: опыт 1") << 360 << QByteArray(1, '\1');
    QTest::newRow("merc status 5")
        << profile([](imp::ImpBuf& b) { put(b, 660, 5); }) << utf8("Исправить: состояние найма 0")
        << 660 << QByteArray(1, '\0');
    // The letter d is byte 100. A status too low and one too high, 0 and 200, are both set to the
    // same value.
    QTest::newRow("status 0") << profile([](imp::ImpBuf& b) { put(b, 368, 0); })
                              << utf8("Исправить: состояние 100") << 368 << QByteArray(1, 'd');
    QTest::newRow("status 200") << profile([](imp::ImpBuf& b) { put(b, 368, 200); })
                                << utf8("Исправить: состояние 100") << 368 << QByteArray(1, 'd');
    QTest::newRow("three pistols") << profile([](imp::ImpBuf& b) { put(b, 385, 3); })
                                   << utf8("Исправить: количество 2") << 385 << QByteArray(1, '\2');
}

void CheckFixesTest::fixLeavesNothingOfItsKind()
{
    QFETCH(QByteArray, profile);
    QFETCH(QString, fix);
    QFETCH(int, offset);
    QFETCH(QByteArray, saved);

    Opened o(profile);
    QWidget* list = o.list;
    // The window may take a moment to appear, so the check is repeated until it holds or times
    // out.
    QTRY_VERIFY(list->isVisible());
    auto* lines = child<QTreeWidget>(list, "GameCheckLines");
    auto* button = child<QPushButton>(list, "GameCheckFix");

    // The line offering the fix, clicked.
    const QList<QStringList> before = linesOf(lines);
    QTreeWidgetItem* line = nullptr;
    // The search stops at the first line whose fix column has exactly this text.
    for (int i = 0; i < lines->topLevelItemCount() && !line; ++i)
        if (lines->topLevelItem(i)->text(3) == fix)
            line = lines->topLevelItem(i);
    // A failed check leaves the test here, so line is not null further down.
    QVERIFY2(line, qPrintable(fix + QStringLiteral(" not offered")));
    // Copied now, because the check run again may replace the items, and line is not used after
    // the button is pressed.
    const QString field = line->text(1);
    // A line outside the visible part cannot be hit by a click, so it is brought into view before
    // its rectangle is asked for.
    lines->scrollToItem(line);
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->visualItemRect(line).center());
    QCOMPARE(lines->currentItem(), line);
    QVERIFY(button->isEnabled());
    // The button takes its caption from the chosen line, which shows that it will apply this fix
    // and not another.
    QCOMPARE(button->text(), fix);
    QTest::mouseClick(button, Qt::LeftButton);

    // Checked again (a fix that changed nothing shows below): nothing of that
    // field, and no warning that was not there.
    (void)QTest::qWaitFor([&] { return linesOf(lines) != before; }, 2000);
    for (const QStringList& after : linesOf(lines)) {
        QVERIFY2(after[1] != field, qPrintable(after.join(QStringLiteral(" | "))));
        if (after[0] == utf8("Опасно"))
            QVERIFY2(before.contains(after), qPrintable(after.join(QStringLiteral(" | "))));
    }

    // Just the bytes at the offset are compared, as hex, so that a failure prints zero bytes
    // readably.
    QCOMPARE(o.saved().mid(offset, saved.size()).toHex(), saved.toHex());
}

void CheckFixesTest::creationFixLeavesNoDeparture_data()
{
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("saved");

    // The spoilt name has eight letters and the right one nine; with its closing zero it fills the
    // ten bytes compared.
    QTest::newRow("skin") << createdProfile([](imp::ImpBuf& b) {
        b.PutChars("PINKSKIN", 10, 177, 1);
    }) << QStringLiteral("CreationLooks")
                          << 177 << QByteArray("BLACKSKIN\0", 10);
    // The edit is at 304 but the fix writes at 268: it fits the build to the changed value and
    // does not undo the edit.
    QTest::newRow("build") << createdProfile([](imp::ImpBuf& b) { b.setByte(304, 75); })
                           << QStringLiteral("CreationBody") << 268 << QByteArray(1, '\1');
    // Two places are emptied, and the comparison is made on the two bytes at 448.
    QTest::newRow("kit") << createdProfile([](imp::ImpBuf& b) {
        b.PutWord(448, 0);
        b.setByte(397, 0);
    }) << QStringLiteral("CreationKit")
                         << 448 << QByteArray("\xC9\0", 2);
}

// The "Как в игре" buttons of the creation page: pressed, the page has no
// departure left.
void CheckFixesTest::creationFixLeavesNoDeparture()
{
    QFETCH(QByteArray, profile);
    QFETCH(QString, button);
    QFETCH(int, offset);
    QFETCH(QByteArray, saved);

    Opened o(profile);
    QTRY_VERIFY(o.list->isVisible());
    auto* pages = child<QTabWidget>(o.list, "GameCheckPages");
    // The page is reached by clicking its tab, the third, which has index 2.
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(2).center());
    QCOMPARE(pages->currentIndex(), 2);
    auto* departures = child<QListWidget>(o.list, "CreationDepartures");
    auto* summary = child<QLabel>(o.list, "CreationSummary");
    // Exactly one departure, the one the row put in, so a count of 0 later can be credited to the
    // button.
    QTRY_COMPARE(departures->count(), 1);
    auto* fix = child<QPushButton>(o.list, qPrintable(button));
    QVERIFY(fix->isEnabled());
    QTest::mouseClick(fix, Qt::LeftButton);

    QTRY_COMPARE(departures->count(), 0);
    // The start of the sentence is enough; more text may follow it.
    QVERIFY2(summary->text().startsWith(utf8("Такого персонажа могла создать сама игра.")),
             qPrintable(summary->text()));
    // With nothing left to put right, the button is disabled again.
    QVERIFY(!fix->isEnabled());
    QCOMPARE(o.saved().mid(offset, saved.size()).toHex(), saved.toHex());
}

QTEST_MAIN(CheckFixesTest)
#include "checkfixes_test.moc"
