// The check against the game in the window: the status bar's sign, the
// markers at the fields, the list window (where a line leads, its fixes, the
// copied report), the "?" command, and the two bytes the editor now writes for
// the game (the sex byte and a new item's status). Profiles are built at the
// file's own offsets.
#include "attributespanel.h"
#include "checkcontrols.h"
#include "creationview.h"
#include "dropdownlist.h"
#include "fieldmarkers.h"
#include "gamechecklist.h"
#include "gamechecksign.h"
#include "gamerows.h"
#include "hiringview.h"
#include "identitypanel.h"
#include "inventorypanel.h"
#include "spinedit.h"
#include "testsupport.h"
#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUndoStack>

using namespace testsupport;

namespace {

void put(imp::ImpBuf& b, int offset, int value) { b.setByte(offset, value); }

// The test profile made into one the game's creation could have written:
// sex byte, merc status and body flags 0, experience 1, every status 100, and
// slot 1's weapon (item 5) alone.
QByteArray createdProfile(const std::function<void(imp::ImpBuf&)>& edit = {})
{
    return makeProfile([&](imp::ImpBuf& b) {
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

QByteArray bytesOf(const imp::ImpBuf& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.bytes.data()), imp::ImpSize);
}

// The profile as the game's creation writes it, with one byte changed.
QByteArray gameWritten(int offset = -1, int value = 0)
{
    imp::ImpBuf b = gamerows::created();
    if (offset >= 0)
        b.setByte(offset, value);
    return bytesOf(b);
}

// The list window, opened from the "?" menu.
ui::GameCheckList* openList(TForm1* w)
{
    child<QAction>(w, "mGameCheck")->trigger();
    ui::GameCheckList* list = gameListOf(w);
    if (!QTest::qWaitFor([list] { return list->isVisible(); }))
        return nullptr;
    return list;
}

// Makes the line of the field named `caption` current; false if none.
bool chooseLine(ui::GameCheckList* list, const QString& caption)
{
    for (int i = 0; i < list->lines()->topLevelItemCount(); ++i) {
        if (list->lines()->topLevelItem(i)->text(1) == caption) {
            list->lines()->setCurrentItem(list->lines()->topLevelItem(i));
            return true;
        }
    }
    return false;
}

bool markerShown(TForm1* w, QWidget* control)
{
    const QLabel* marker = fieldMarkersOf(w) ? fieldMarkersOf(w)->marker(control) : nullptr;
    return marker && !marker->isHidden();
}

} // namespace

class GameSignTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ui::Prompt::takeShown(); }
    void gameWrittenProfilesShowNothing();
    void everyFindingLeadsToItsControl_data();
    void everyFindingLeadsToItsControl();
    void theSignNamesWhatItShows();
    void fixesChangeExactlyTheirByte_data();
    void fixesChangeExactlyTheirByte();
    void markersFollowTyping();
    void unknownItemFixEmptiesTheSlot();
    void theListCopiesEveryFindingAndFollowsEdits();
    void theSignFollowsEdits();
    void sexByteFollowsTheChoice();
    void newItemIsWhole();
    void theHiringPageShowsWhatTheGameMakesOfTheSlots();
    void vestPaletteFixWritesTheGamesSpelling();
    void creationPageListsDeparturesAndFixesThem();
};

void GameSignTest::gameWrittenProfilesShowNothing()
{
    // As the creation writes it (merc status 0xFC, equal health bytes, skill
    // 13 twice, throwing knives in a pocket), and the shipped template.
    for (const QByteArray& profile :
         {gameWritten(), readFile(QStringLiteral(VANDREL_SOURCE_DIR "/files/IMP_default.dat"))}) {
        auto o = open(profile);
        QVERIFY2(gameSignOf(o->w)->findings().isEmpty(), qPrintable(gameSignOf(o->w)->toolTip()));
        QVERIFY(!gameSignOf(o->w)->isVisible());
        QVERIFY(!fieldMarkersOf(o->w));
        QVERIFY(o->w->findChild<QTabWidget*>()->tabIcon(0).isNull());
        // The list window says so; no box is in the way.
        ui::GameCheckList* list = openList(o->w.get());
        QVERIFY(list);
        QVERIFY(ui::Prompt::takeShown().isEmpty());
        QCOMPARE(list->lines()->topLevelItemCount(), 0);
        QCOMPARE(list->findChild<QLabel*>(QStringLiteral("GameCheckSummary"))->text(),
                 QString::fromUtf8("Замечаний нет: игра примет профиль таким, как он есть."));
    }
}

void GameSignTest::everyFindingLeadsToItsControl_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(gamerows::Rows)); ++i)
        QTest::newRow(gamerows::Rows[i].caption) << i;
}

void GameSignTest::everyFindingLeadsToItsControl()
{
    QFETCH(int, row);
    const gamerows::Row& r = gamerows::Rows[row];
    if (!r.keptByWindow)
        QSKIP("the window writes this field from its own choices: the value never reaches a save");
    auto o = open(gameWritten(r.offset, r.trips));
    ui::GameCheckList* list = openList(o->w.get());
    QVERIFY(list);
    const QString caption = QString::fromUtf8(r.caption);
    QVERIFY2(chooseLine(list, caption), qPrintable(gameSignOf(o->w)->toolTip()));
    // The list window stands beside the main window, inside the screen.
    const QRect screen = o->w->screen()->availableGeometry();
    QVERIFY(screen.contains(list->frameGeometry().topLeft()));
    QVERIFY(!list->frameGeometry().intersects(o->w->frameGeometry()) ||
            list->frameGeometry().width() > screen.width() - o->w->frameGeometry().width());

    QTest::keyClick(list->lines(), Qt::Key_Return);
    auto* pages = child<QTabWidget>(o->w.get(), "PageControl");
    if (!r.control) {
        QCOMPARE(pages->currentIndex(), 0); // nothing to go to
        return;
    }
    QWidget* control = child<QWidget>(o->w.get(), r.control);
    QCOMPARE(pages->currentIndex(), r.page);
    QWidget* focused = o->w->focusWidget();
    QVERIFY2(focused == control || control->isAncestorOf(focused),
             qPrintable(focused ? focused->objectName() : QStringLiteral("none")));
    // The field carries its marker, and its page's tab a picture.
    QVERIFY(markerShown(o->w.get(), control));
    QVERIFY(fieldMarkersOf(o->w)->marker(control)->toolTip().contains(caption));
    QVERIFY(!pages->tabIcon(r.page).isNull());
}

void GameSignTest::theSignNamesWhatItShows()
{
    auto remarks = open(gameWritten(557, 7)); // attitude 7
    ui::GameCheckSign* sign = gameSignOf(remarks->w);
    QVERIFY(sign->isVisible());
    QCOMPARE(sign->accessibleName(), QString::fromUtf8("Замечания для игры: 1"));
    QVERIFY2(sign->toolTip().startsWith(QString::fromUtf8("Замечание: Характер: 7")),
             qPrintable(sign->toolTip()));

    auto warning = open(gameWritten(360, 0)); // experience 0
    sign = gameSignOf(warning->w);
    QVERIFY(sign->isVisible());
    QCOMPARE(sign->accessibleName(), QString::fromUtf8("Профиль опасен для игры"));
    QVERIFY2(sign->toolTip().startsWith(QString::fromUtf8("Опасно: Опыт: 0")),
             qPrintable(sign->toolTip()));
    // The check changes nothing and says nothing; a click opens the list.
    QVERIFY(!warning->w->document().Changed());
    QVERIFY(ui::Prompt::takeShown().isEmpty());
    QTest::mouseClick(sign, Qt::LeftButton);
    QTRY_VERIFY(gameListOf(warning->w)->isVisible());
    QCOMPARE(gameListOf(warning->w)->lines()->topLevelItemCount(), 1);
}

void GameSignTest::fixesChangeExactlyTheirByte_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("fixed");
    QTest::newRow("status 0") << 366 << 0 << QString::fromUtf8("Слот 1: состояние") << 100;
    QTest::newRow("merc status 1") << 660 << 1 << QString::fromUtf8("Состояние найма:") << 0;
    QTest::newRow("experience 0") << 360 << 0 << QString::fromUtf8("Опыт:") << 1;
    QTest::newRow("three pistols arrive empty")
        << 385 << 3 << QString::fromUtf8("Слот 1: количество") << 2;
    QTest::newRow("sex byte 2") << 237 << 2 << QString::fromUtf8("Пол:") << 0;
}

void GameSignTest::fixesChangeExactlyTheirByte()
{
    QFETCH(int, offset);
    QFETCH(int, value);
    QFETCH(QString, caption);
    QFETCH(int, fixed);
    auto o = open(gameWritten(offset, value));
    // The file as a save writes it without the fix.
    const QString before = o->game.filePath(QStringLiteral("before.dat"));
    o->w->WriteImp(before);
    QVERIFY(!o->w->document().Changed());
    ui::GameCheckList* list = openList(o->w.get());
    QVERIFY(list);
    QVERIFY(chooseLine(list, caption));
    QVERIFY(list->fixButton()->isEnabled());
    QVERIFY2(list->fixButton()->text().startsWith(QString::fromUtf8("Исправить: ")),
             qPrintable(list->fixButton()->text()));
    QTest::mouseClick(list->fixButton(), Qt::LeftButton);
    QVERIFY(o->w->document().Changed());
    QCoreApplication::processEvents();
    QVERIFY2(gameSignOf(o->w)->findings().isEmpty(), qPrintable(gameSignOf(o->w)->toolTip()));
    QCOMPARE(list->lines()->topLevelItemCount(), 0); // the list follows at once

    QTest::keyClick(o->w.get(), Qt::Key_S, Qt::ControlModifier);
    const QByteArray was = readFile(before);
    const QByteArray now = readFile(o->path);
    QCOMPARE(now.size(), was.size());
    for (int i = 0; i < now.size(); ++i)
        if (i != offset)
            QVERIFY2(now[i] == was[i], qPrintable(QStringLiteral("byte %1").arg(i)));
    QCOMPARE(static_cast<uchar>(now[offset]), uchar(fixed));

    // The fix is one step of the history, named after it; undone, the profile
    // is as before it, finding and all.
    QCOMPARE(historyOf(o->w)->count(), 1);
    QVERIFY2(historyOf(o->w)->undoText().startsWith(QString::fromUtf8("Исправление: ")),
             qPrintable(historyOf(o->w)->undoText()));
    o->w->mUndoExecute();
    QVERIFY(o->w->document().Changed());
    QCoreApplication::processEvents();
    QVERIFY(!gameSignOf(o->w)->findings().isEmpty());
    QTest::keyClick(o->w.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(readFile(o->path), was);
}

// An item number past every catalog opens and is listed with a fix that
// empties the slot through its number field.
void GameSignTest::unknownItemFixEmptiesTheSlot()
{
    imp::ImpBuf b = gamerows::created();
    b.setByte(428, 0x0F);
    b.setByte(429, 0x27); // 9999
    auto o = open(bytesOf(b));
    QCOMPARE(ui::Prompt::takeShown().size(), 1);
    const ui::InventoryPanel::Slot s = inventoryOf(o->w)->slots()[2];
    QCOMPARE(s.id->text(), QStringLiteral("9999"));
    QTRY_VERIFY(markerShown(o->w.get(), s.id));
    ui::GameCheckList* list = openList(o->w.get());
    QVERIFY(list);
    QVERIFY(chooseLine(list, QString::fromUtf8("Слот 3: предмет")));
    QCOMPARE(list->fixButton()->text(), QString::fromUtf8("Исправить: пустой слот"));
    QTest::mouseClick(list->fixButton(), Qt::LeftButton);
    QCOMPARE(s.id->text(), QStringLiteral("0"));
    QCOMPARE(s.count->text(), QStringLiteral("0"));
    QTest::keyClick(o->w.get(), Qt::Key_S, Qt::ControlModifier);
    const QByteArray now = readFile(o->path);
    QCOMPARE(now.mid(428, 2), QByteArray(2, '\0'));
    QCOMPARE(now.at(387), '\0');
    QVERIFY(ui::Prompt::takeShown().isEmpty());
}

void GameSignTest::markersFollowTyping()
{
    auto o = open(gameWritten());
    ui::SpinEdit* strength = attributesOf(o->w)->Sil_Edit;
    auto* pages = child<QTabWidget>(o->w.get(), "PageControl");
    typeInto(strength->lineEdit(), QStringLiteral("34"));
    QTRY_VERIFY(markerShown(o->w.get(), strength));
    QVERIFY(
        fieldMarkersOf(o->w)->marker(strength)->toolTip().contains(QString::fromUtf8("Сила: 34")));
    QVERIFY(fieldMarkersOf(o->w)->marker(strength)->accessibleDescription().contains(
        QString::fromUtf8("Сила: 34")));
    QVERIFY(!pages->tabIcon(0).isNull());
    typeInto(strength->lineEdit(), QStringLiteral("35"));
    QTRY_VERIFY(!markerShown(o->w.get(), strength));
    QVERIFY(pages->tabIcon(0).isNull());
    QVERIFY(!gameSignOf(o->w)->isVisible());

    // Health across 15: a warning, then a remark (15..34), then nothing.
    ui::SpinEdit* health = attributesOf(o->w)->Zdr_Edit;
    typeInto(health->lineEdit(), QStringLiteral("14"));
    QTRY_VERIFY(markerShown(o->w.get(), health));
    QCOMPARE(fieldMarkersOf(o->w)->marker(health)->accessibleName(),
             QString::fromUtf8("Опасно для игры"));
    typeInto(health->lineEdit(), QStringLiteral("15"));
    QTRY_COMPARE(fieldMarkersOf(o->w)->marker(health)->accessibleName(),
                 QString::fromUtf8("Замечание для игры"));
    typeInto(health->lineEdit(), QStringLiteral("35"));
    QTRY_VERIFY(!markerShown(o->w.get(), health));
}

void GameSignTest::theListCopiesEveryFindingAndFollowsEdits()
{
    imp::ImpBuf b = gamerows::created();
    b.setByte(360, 0); // experience
    b.setByte(557, 7); // attitude
    b.setByte(344, 3); // claustrophobia
    b.setByte(386, 9); // nine magazines: one lost
    b.setByte(366, 0); // a broken pistol
    auto o = open(bytesOf(b));
    ui::GameCheckList* list = openList(o->w.get());
    QVERIFY(list);
    const QList<imp::GameFinding> findings = gameSignOf(o->w)->findings();
    QCOMPARE(findings.size(), 5);
    QCOMPARE(list->lines()->topLevelItemCount(), 5);
    QTest::mouseClick(list->copyButton(), Qt::LeftButton);
    const QString copied = QApplication::clipboard()->text();
    QCOMPARE(copied.count(QLatin1Char('\n')), 5);
    for (const imp::GameFinding& f : findings) {
        QVERIFY2(copied.contains(f.text), qPrintable(f.text));
        if (f.fix.available())
            QVERIFY2(copied.contains(f.fix.label), qPrintable(f.fix.label));
    }
    QVERIFY(copied.contains(QString::fromUtf8("«клаустрофобия»")));

    // The list stays open while the user edits the main window.
    o->w->activateWindow();
    typeInto(attributesOf(o->w)->Sil_Edit->lineEdit(), QStringLiteral("34"));
    QTRY_COMPARE(list->lines()->topLevelItemCount(), 6);
    QVERIFY(list->isVisible());
}

void GameSignTest::theSignFollowsEdits()
{
    // Three guns (item 1) from one slot arrive empty; two are fine.
    auto o = open(createdProfile());
    const auto& slot = inventoryOf(o->w)->slots()[2];
    slot.id->setFocus();
    QTest::keyClicks(slot.id->lineEdit(), QStringLiteral("1"));
    QTest::keyClick(slot.id->lineEdit(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    QVERIFY(!gameSignOf(o->w)->isVisible());
    slot.count->setFocus();
    QTest::keyClick(slot.count->lineEdit(), Qt::Key_Up);
    QTest::keyClick(slot.count->lineEdit(), Qt::Key_Up);
    QCOMPARE(slot.count->text(), QStringLiteral("3"));
    QTRY_VERIFY(gameSignOf(o->w)->isVisible());
    QTest::keyClick(slot.count->lineEdit(), Qt::Key_Down);
    QTRY_VERIFY(!gameSignOf(o->w)->isVisible());
}

void GameSignTest::sexByteFollowsTheChoice()
{
    // A woman's body with the sex byte of a man is read and saved unchanged.
    auto o = open(createdProfile([](imp::ImpBuf& b) {
        put(b, 268, 3);
        put(b, 237, 0);
    }));
    QVERIFY(gameSignOf(o->w)->isVisible());
    auto save = [&] {
        QTest::keyClick(o->w.get(), Qt::Key_S, Qt::ControlModifier);
        return static_cast<uchar>(readFile(o->path)[237]);
    };
    identityOf(o->w)->FullName->setFocus();
    QTest::keyClicks(identityOf(o->w)->FullName, QStringLiteral("x"));
    QCOMPARE(save(), uchar(0));

    QTest::mouseClick(identityOf(o->w)->SexM, Qt::LeftButton);
    QCOMPARE(save(), uchar(0));
    QCOMPARE(static_cast<uchar>(readFile(o->path)[268]), uchar(0));
    QTest::mouseClick(identityOf(o->w)->SexF, Qt::LeftButton);
    QCOMPARE(save(), uchar(1));
    QCOMPARE(static_cast<uchar>(readFile(o->path)[268]), uchar(3));
    QCoreApplication::processEvents();
    for (const imp::GameFinding& f : gameSignOf(o->w)->findings())
        QVERIFY2(f.field != imp::GameField::Sex, qPrintable(f.text));
    QTest::mouseClick(identityOf(o->w)->SexM, Qt::LeftButton);
    QCOMPARE(save(), uchar(0));
}

void GameSignTest::newItemIsWhole()
{
    // Slot 3 empty with status 0, slot 4 empty with status 50, slot 5 holding
    // item 12 with status 0 (broken, as read).
    auto o = open(createdProfile([](imp::ImpBuf& b) {
        put(b, 368, 0);
        put(b, 369, 50);
        put(b, 432, 12);
        put(b, 389, 1);
        put(b, 370, 0);
    }));
    const auto& slots = inventoryOf(o->w)->slots();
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
    QCOMPARE(static_cast<uchar>(file[428]), uchar(7));   // slot 3's number
    QCOMPARE(static_cast<uchar>(file[430]), uchar(7));   // slot 4's
    QCOMPARE(static_cast<uchar>(file[432]), uchar(12));
}

void GameSignTest::theHiringPageShowsWhatTheGameMakesOfTheSlots()
{
    // The creation's kit (a pistol in slot 1, magazines, first-aid kits,
    // throwing knives), and a rifle (item 22) in each of slots 13..19: the
    // big pockets take four, three are lost.
    imp::ImpBuf b = gamerows::created();
    for (int slot = 13; slot <= 19; ++slot) {
        b.setByte(422 + 2 * slot, 22);
        b.setByte(384 + slot, 1);
    }
    auto o = open(bytesOf(b));
    ui::GameCheckList* list = openList(o->w.get());
    QVERIFY(list);
    QCOMPARE(list->pages()->count(), 4);
    QCOMPARE(list->pages()->tabText(1), QString::fromUtf8("Как игра разложит снаряжение"));
    QCOMPARE(list->pages()->tabText(2), QString::fromUtf8("Как при создании в игре"));
    QCOMPARE(list->pages()->tabText(3), QString::fromUtf8("Как получить в игре"));
    list->pages()->setCurrentIndex(1);
    QTreeWidget* view = list->hiring();
    QVERIFY(view->isVisible());
    QCOMPARE(view->topLevelItemCount(), 19 + 3 + 1);
    const auto cell = [view](int row, int column) { return view->topLevelItem(row)->text(column); };
    // Each slot by its number and place.
    QCOMPARE(cell(0, 0), QString::fromUtf8("1 (шлем)"));
    QCOMPARE(cell(5, 0), QString::fromUtf8("6 (рука)"));
    QCOMPARE(cell(18, 0), QString::fromUtf8("19 (малый карман 8)"));
    // Slot 1 of the profile: item 1, named from the catalog.
    QVERIFY2(cell(0, 1).startsWith(QString::fromUtf8("1 \"")), qPrintable(cell(0, 1)));
    QVERIFY2(cell(0, 1).endsWith(QString::fromUtf8("\" × 1, 100%")), qPrintable(cell(0, 1)));
    QVERIFY2(cell(0, 2) == QString::fromUtf8("—"), qPrintable(cell(0, 2)));
    QVERIFY2(cell(5, 2).startsWith(QString::fromUtf8("1 ")), qPrintable(cell(5, 2))); // the hand
    for (int row = 7; row <= 10; ++row)
        QVERIFY2(cell(row, 2).startsWith(QString::fromUtf8("22 ")), qPrintable(cell(row, 2)));
    QCOMPARE(cell(12, 1).left(3), QString::fromUtf8("22 "));
    for (int row = 19; row <= 21; ++row) {
        QCOMPARE(cell(row, 0), QString::fromUtf8("Потеряно"));
        QVERIFY2(cell(row, 2).contains(QString::fromUtf8("из слота %1").arg(row - 2)),
                 qPrintable(cell(row, 2)));
    }
    QCOMPARE(cell(22, 0), QString::fromUtf8("Письмо"));

    // It follows the edits: slot 19 emptied, one rifle less is lost.
    o->w->activateWindow();
    typeInto(inventoryOf(o->w)->slots()[18].id->lineEdit(), QStringLiteral("0"));
    QTRY_COMPARE(view->topLevelItemCount(), 19 + 2 + 1);
}

void GameSignTest::vestPaletteFixWritesTheGamesSpelling()
{
    imp::ImpBuf b = gamerows::created();
    gamerows::putText(b, 147, "YELLOWSHIRT");
    auto o = open(bytesOf(b));
    ui::GameCheckList* list = openList(o->w.get());
    QVERIFY(list);
    QVERIFY(chooseLine(list, QString::fromUtf8("Майка:")));
    QCOMPARE(list->fixButton()->text(), QString::fromUtf8("Исправить: «GYELLOWSHIRT»"));
    QTest::mouseClick(list->fixButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY2(gameSignOf(o->w)->findings().isEmpty(), qPrintable(gameSignOf(o->w)->toolTip()));
    QCOMPARE(identityOf(o->w)->VestBox->shownText(), QStringLiteral("GYELLOWSHIRT"));
    QTest::keyClick(o->w.get(), Qt::Key_S, Qt::ControlModifier);
    const QByteArray now = readFile(o->path);
    QCOMPARE(now.mid(147, 13), QByteArray("GYELLOWSHIRT\0", 13));
    // The list keeps the editor's own names.
    bool listed = false;
    for (int i = 0; i < identityOf(o->w)->VestBox->count(); ++i)
        listed |= identityOf(o->w)->VestBox->itemText(i) == QStringLiteral("YELLOWSHIRT");
    QVERIFY(listed);
}

// The game-written fixture has a pink skin on portrait 0 and the hiring's own
// kit: nothing for the game check, so the sign stays dark, but the creation
// page lists what the game's creation would have made, and its "Как в игре"
// fixes make it so, one step each.
void GameSignTest::creationPageListsDeparturesAndFixesThem()
{
    auto o = open(gameWritten());
    QVERIFY(!gameSignOf(o->w)->isVisible());
    ui::GameCheckList* list = openList(o->w.get());
    QVERIFY(list);
    ui::CreationView* page = list->creation();
    list->pages()->setCurrentWidget(page);
    const auto departures = [page] {
        QStringList texts;
        for (int i = 0; i < page->departures()->count(); ++i)
            texts << page->departures()->item(i)->text();
        return texts;
    };
    QVERIFY(departures().contains(
        QString::fromUtf8("Кожа PINKSKIN: при создании у этого портрета BLACKSKIN")));
    QVERIFY(departures().contains(QString::fromUtf8("Слот 1: набор при создании другой")));
    using Part = ui::CreationView::Part;
    QVERIFY(!page->fixButton(Part::Body)->isEnabled()); // a regular male of strength 59

    QTest::mouseClick(page->fixButton(Part::Looks), Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(o->w->document().Changed());
    QCOMPARE(identityOf(o->w)->SkinBox->shownText(), QStringLiteral("BLACKSKIN"));
    QCOMPARE(historyOf(o->w)->undoText(), QString::fromUtf8("Как в игре: кожа и волосы"));
    QVERIFY(!page->fixButton(Part::Looks)->isEnabled());

    QTest::mouseClick(page->fixButton(Part::Kit), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(historyOf(o->w)->undoText(), QString::fromUtf8("Как в игре: начальный набор"));
    QVERIFY(departures().isEmpty());
    QVERIFY(!page->fixButton(Part::Kit)->isEnabled());
    QVERIFY(page->summary()->text().startsWith(
        QString::fromUtf8("Такого персонажа могла создать сама игра.")));
    QVERIFY(!gameSignOf(o->w)->isVisible()); // the creation's kit is nothing for the game check

    child<QAction>(o->w.get(), "mSave")->trigger();
    const QByteArray saved = readFile(o->path);
    // Slot: item word, count. The pistol of slot 1 goes: creation gives a
    // helmet there or nothing.
    const int kit[][3] = {{1, 0, 0},    {2, 161, 1},  {6, 4, 1},    {8, 203, 1},  {12, 71, 3},
                          {13, 201, 1}, {14, 137, 1}, {15, 214, 1}, {16, 223, 1}, {17, 37, 1}};
    for (const auto& [slot, item, count] : kit) {
        QCOMPARE(quint8(saved[422 + 2 * slot]), quint8(item));
        QCOMPARE(quint8(saved[384 + slot]), quint8(count));
    }
    QCOMPARE(saved.mid(177, 10), QByteArray("BLACKSKIN\0", 10));

    // Undo takes the kit back, and the page follows.
    child<QAction>(o->w.get(), "mUndo")->trigger();
    QCoreApplication::processEvents();
    QVERIFY(departures().contains(QString::fromUtf8("Слот 1: набор при создании другой")));
}

QTEST_MAIN(GameSignTest)
#include "gamesign_test.moc"
