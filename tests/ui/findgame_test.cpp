// "Найти игру": the window answers while its search runs, lists what was
// found, and opens the install chosen; the game's library gives the item names.
#include "findgamedialog.h"
#include "identitypanel.h"
#include "slffixture.h"
#include "testsupport.h"
#include "utf8.h"
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <thread>

using namespace testsupport;

namespace {

// A search that runs until it is cancelled, telling one place; it gives up
// after ten seconds, so a window that waited for it still ends the test.
struct SlowSearch {
    std::shared_ptr<std::atomic_bool> endedByCancel = std::make_shared<std::atomic_bool>(false);
    ui::FindGameDialog::Search search()
    {
        auto ended = endedByCancel;
        return [ended](const std::atomic_bool& cancel,
                       const std::function<void(const QString&)>& progress) {
            progress(u8("/slow/place"));
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!cancel && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            *ended = cancel.load();
            imp::InstallSearchResult result;
            result.stopped = true;
            return result;
        };
    }
};

ui::FindGameDialog::Search returning(const imp::InstallSearchResult& result)
{
    return [result](const std::atomic_bool&, const std::function<void(const QString&)>&) {
        return result;
    };
}

// A game folder in a scratch place: Data with the two libraries, the item
// library holding its own names ("G Item k").
struct GameFolder {
    QTemporaryDir dir;
    QString folder = dir.path() + u8("/JA2");
    QString data = folder + u8("/Data");
    explicit GameFolder(bool withProfile)
    {
        writeFile(data + u8("/BinaryData.slf"),
                  fixtures::makeLibrary(
                      "BINARYDATA\\", {fixtures::SlfFile{"ITEMDESC.EDT", makeCatalog(351, "G ")}}));
        writeFile(data + u8("/Data.slf"), fixtures::makeLibrary("", {}));
        if (withProfile)
            writeFile(data + u8("/IMP.dat"), makeProfile());
    }
    imp::GameInstall install() const
    {
        const QFileInfo profile(data + u8("/IMP.dat"));
        return {folder, data, imp::InstallKind::Steam,
                profile.exists() ? profile.filePath() : QString(), profile.lastModified()};
    }
};

QString slotText(TForm1& w, int slot) { return inventoryOf(w)->slots()[slot].item->shownText(); }

} // namespace

class FindGameTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ui::Prompt::clearQueues(); }
    void theWindowAnswersWhileTheSearchRuns();
    void listsWhatWasFound();
    void opensTheProfileOfTheInstallChosen();
    void offersTheTemplateWhereNoProfileIs();
    void theMenuCommandRunsTheSearchAndOpens();
    void putsTheProfileIntoTheGameChosen();
    void itemNamesComeFromTheGamesLibrary();
};

void FindGameTest::theWindowAnswersWhileTheSearchRuns()
{
    SlowSearch slow;
    ui::FindGameDialog dialog(nullptr, slow.search());
    dialog.show();
    dialog.start();
    // start() has to return while the search is still running; a blocking one would come back only
    // after the ten seconds, with the search over.
    QVERIFY(dialog.searching());
    QVERIFY(dialog.progress()->isVisible());
    QVERIFY(dialog.stopButton()->isEnabled());
    QVERIFY(!dialog.openButton()->isEnabled());

    // Events are handled while the search goes on: a timer fires, and the
    // place being searched reaches the window.
    bool fired = false;
    // A zero timer fires only when the event loop runs, so it shows that the window is not
    // blocked.
    QTimer::singleShot(0, &dialog, [&fired] { fired = true; });
    QTRY_VERIFY(fired);
    QTRY_COMPARE(dialog.state()->text(), u8("Поиск игры: /slow/place"));
    QVERIFY(dialog.searching());

    // "Остановить" ends it; the search saw the cancel rather than giving up.
    QTest::mouseClick(dialog.stopButton(), Qt::LeftButton);
    // The click only asks for the end. The search notices it at its next look at the flag, so the
    // test waits, handling events meanwhile.
    QTRY_VERIFY(!dialog.searching());
    QVERIFY(*slow.endedByCancel);
    QCOMPARE(dialog.state()->text(), u8("Поиск прерван. Найдено установок: 0"));
    QVERIFY(!dialog.progress()->isVisible());
    QVERIFY(dialog.againButton()->isEnabled());

    // Closing the dialog while a search runs ends the search too.
    SlowSearch again;
    // Made on the heap to be deleted by hand at the end, once searching() is false, so that this
    // case covers closing the window and not destroying it during a search.
    auto* closing = new ui::FindGameDialog(nullptr, again.search());
    closing->show();
    closing->start();
    QTRY_COMPARE(closing->state()->text(), u8("Поиск игры: /slow/place"));
    // Escape hides the dialog at once, while its search may take a moment longer to end; hence a
    // plain check and then a waiting one.
    QTest::keyClick(closing, Qt::Key_Escape);
    QVERIFY(!closing->isVisible());
    QTRY_VERIFY(!closing->searching());
    QVERIFY(*again.endedByCancel);
    delete closing;
}

void FindGameTest::listsWhatWasFound()
{
    imp::InstallSearchResult result;
    const QDateTime when(QDate(2026, 12, 17), QTime(10, 30));
    result.installs = {
        {u8("/games/JA2"), u8("/games/JA2/Data"), imp::InstallKind::Steam,
         u8("/games/JA2/Data/IMP.dat"), when},
        {u8("/home/u/.wine/drive_c/Games/ja2"),
         u8("/home/u/.wine/drive_c/Games/ja2/data"),
         imp::InstallKind::Wine,
         {},
         {}},
    };
    result.skipped = {u8("/x/libraryfolders.vdf: файл оборван")};
    ui::FindGameDialog dialog(nullptr, returning(result));
    QSignalSpy ended(&dialog, &ui::FindGameDialog::searchEnded);
    dialog.show();
    dialog.start();
    QTRY_COMPARE(ended.size(), 1);

    QTreeWidget* list = dialog.list();
    QCOMPARE(list->topLevelItemCount(), 2);
    const QStringList first{list->topLevelItem(0)->text(0), list->topLevelItem(0)->text(1),
                            list->topLevelItem(0)->text(2)};
    QCOMPARE(first, (QStringList{u8("/games/JA2"), u8("Steam"), u8("17.12.2026 10:30")}));
    QCOMPARE(list->topLevelItem(1)->text(1), u8("префикс Wine"));
    QCOMPARE(list->topLevelItem(1)->text(2), u8("нет"));
    QCOMPARE(dialog.state()->text(), u8("Найдено установок: 2"));
    QCOMPARE(list->textElideMode(), Qt::ElideLeft); // the install's name stays in sight
    auto* skipped = dialog.findChild<QPlainTextEdit*>(u8("FindGameSkipped"));
    QVERIFY(skipped->isVisible());
    QVERIFY(skipped->toPlainText().contains(u8("/x/libraryfolders.vdf: файл оборван")));

    list->setCurrentItem(list->topLevelItem(1));
    QVERIFY(dialog.openButton()->isEnabled());
    QTest::mouseClick(dialog.openButton(), Qt::LeftButton);
    QCOMPARE(dialog.QDialog::result(), int(QDialog::Accepted));
    QCOMPARE(dialog.chosen()->folder, u8("/home/u/.wine/drive_c/Games/ja2"));

    ui::FindGameDialog empty(nullptr, returning({}));
    empty.start();
    QTRY_VERIFY(!empty.searching());
    QCOMPARE(empty.state()->text(), u8("Игра не найдена."));
    QVERIFY(!empty.openButton()->isEnabled());

    // The way on: the user names the game's folder (or its Data folder);
    // a folder without the game is refused with a reason, the dialog stays.
    QVERIFY(empty.chooseButton()->isEnabled());
    QTemporaryDir nothing;
    ui::Prompt::setAutomatic(true);
    ui::Prompt::takeShown();
    ui::Prompt::queuePath(nothing.path());
    QTest::mouseClick(empty.chooseButton(), Qt::LeftButton);
    const auto shown = ui::Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.startsWith(u8("В папке %1 нет игры").arg(nothing.path())),
             qPrintable(shown[0].text));
    QCOMPARE(empty.QDialog::result(), int(QDialog::Rejected));
    GameFolder game(true);
    for (const QString& named : {game.folder, game.data}) {
        ui::FindGameDialog chooser(nullptr, returning({}));
        chooser.start();
        QTRY_VERIFY(!chooser.searching());
        ui::Prompt::queuePath(named);
        QTest::mouseClick(chooser.chooseButton(), Qt::LeftButton);
        QCOMPARE(chooser.QDialog::result(), int(QDialog::Accepted));
        QVERIFY(chooser.chosen());
        QCOMPARE(chooser.chosen()->folder, QFileInfo(game.folder).canonicalFilePath());
        QCOMPARE(chooser.chosen()->profile,
                 QFileInfo(game.data + u8("/IMP.dat")).canonicalFilePath());
        QCOMPARE(chooser.list()->currentItem()->text(1), u8("указана вручную"));
    }
}

void FindGameTest::opensTheProfileOfTheInstallChosen()
{
    AppFolder app;
    GameFolder game(true);
    {
        auto w = startWindow(app.path());
        w->openGameInstall(game.install());
        QCOMPARE(w->document().CurFile(), game.data + u8("/IMP.dat"));
        QVERIFY(!w->document().Changed());
        // The names are the game's, from its library, and the status says so.
        QCOMPARE(slotText(*w, 0), u8("5. G Item 5"));
        QCOMPARE(statusOf(w)->caption(),
                 game.data + u8("/IMP.dat  (названия предметов из BinaryData.slf)"));
        // The install is offered by the file dialogs from now on.
        ui::Prompt::queuePath(QString()); // cancel
        child<QAction>(w.get(), "mOpen")->trigger();
        QVERIFY(fileDialogOf(w, "OpenIMP")->sidebarUrls().contains(QUrl::fromLocalFile(game.data)));
    }
    // Remembered in the settings file, and offered by both file dialogs.
    QVERIFY(readFile(app.file(u8("vandrel.ini"))).contains("GameDir=" + game.folder.toUtf8()));
    auto w = startWindow(app.path());
    ui::Prompt::queuePath(QString()); // cancel
    child<QAction>(w.get(), "mOpen")->trigger();
    QVERIFY(fileDialogOf(w, "OpenIMP")->sidebarUrls().contains(QUrl::fromLocalFile(game.data)));
    ui::Prompt::queuePath(QString());
    child<QAction>(w.get(), "mSaveAs")->trigger();
    QVERIFY(fileDialogOf(w, "SaveDialog")->sidebarUrls().contains(QUrl::fromLocalFile(game.data)));
}

void FindGameTest::offersTheTemplateWhereNoProfileIs()
{
    AppFolder app;
    GameFolder game(false);
    auto w = startWindow(app.path());
    // No: nothing changes, nothing is written.
    ui::Prompt::queueAnswer(QMessageBox::No);
    w->openGameInstall(game.install());
    QList<ui::Prompt::Shown> shown = ui::Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, u8("В папке игры нет профиля IMP.dat:\r\n") + game.data +
                                u8("\r\nНачать с шаблона и сохранить профиль в эту папку?"));
    QVERIFY(ui::Prompt::takeDialogs().isEmpty());

    // Yes: the template, saved through the save dialog opened in Data.
    ui::Prompt::queueAnswer(QMessageBox::Yes);
    ui::Prompt::queuePath(u8("IMP.dat"));
    w->openGameInstall(game.install());
    const QList<ui::Prompt::DialogShown> dialogs = ui::Prompt::takeDialogs();
    QCOMPARE(dialogs.size(), 1);
    QVERIFY(dialogs[0].save);
    QCOMPARE(dialogs[0].directory, game.data);
    QCOMPARE(w->document().CurFile(), game.data + u8("/IMP.dat"));
    QCOMPARE(readFile(game.data + u8("/IMP.dat")), makeProfile());
}

void FindGameTest::theMenuCommandRunsTheSearchAndOpens()
{
    AppFolder app;
    GameFolder game(true);
    imp::InstallSearchResult result;
    result.installs = {game.install()};
    ui::FindGameDialog::setDefaultSearch(returning(result));
    auto w = startWindow(app.path());
    w->show();
    child<QAction>(w.get(), "mFindGame")->trigger();
    auto* dialog = w->findChild<ui::FindGameDialog*>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->openButton()->isEnabled());
    QTest::mouseClick(dialog->openButton(), Qt::LeftButton);
    QCOMPARE(w->document().CurFile(), game.data + u8("/IMP.dat"));
    ui::FindGameDialog::setDefaultSearch({});
}

// "Поставить в игру…": the profile on screen becomes the game's Data/IMP.dat,
// the file there first kept as a backup, and one box says what to do in the
// game. Save As then offers that file's name in that folder.
void FindGameTest::putsTheProfileIntoTheGameChosen()
{
    AppFolder app;
    GameFolder game(true);
    const QByteArray before = readFile(game.data + u8("/IMP.dat"));
    imp::InstallSearchResult result;
    result.installs = {game.install()};
    ui::FindGameDialog::setDefaultSearch(returning(result));
    auto w = startWindow(app.path());
    w->show();
    identityOf(w)->FullName->setText(u8("Ivan Put"));
    const QByteArray bytes = w->document().bytes().toByteArray();
    QVERIFY(bytes != before);
    ui::Prompt::takeShown();
    child<QAction>(w.get(), "mPutInGame")->trigger();
    auto* dialog = w->findChild<ui::FindGameDialog*>();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), u8("Поставить в игру"));
    QTRY_VERIFY(dialog->openButton()->isEnabled());
    QTest::mouseClick(dialog->openButton(), Qt::LeftButton);
    ui::FindGameDialog::setDefaultSearch({});

    QCOMPARE(readFile(game.data + u8("/IMP.dat")), bytes);
    const auto shown = ui::Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].icon, ui::Prompt::Icon::Information);
    QVERIFY2(shown[0].text.startsWith(u8("Профиль записан в %1: в игре начните создание "
                                         "персонажа на сайте I.M.P.")
                                          .arg(game.data + u8("/IMP.dat"))),
             qPrintable(shown[0].text));
    const qsizetype at = shown[0].text.indexOf(u8("Прежний файл сохранён: "));
    QVERIFY2(at > 0, qPrintable(shown[0].text));
    const QString backup = shown[0].text.mid(at + 23).trimmed();
    QCOMPARE(readFile(backup), before);
    QVERIFY(w->document().Changed()); // the document's own file is not the game's

    // Save As, from a profile in the game's Data folder, offers IMP.dat there.
    auto opened = startWindow(app.path());
    opened->FormDropFiles({game.data + u8("/IMP.dat")});
    ui::Prompt::queuePath(QString()); // cancel
    child<QAction>(opened.get(), "mSaveAs")->trigger();
    QCOMPARE(fileDialogOf(opened, "SaveDialog")->selectedFiles().value(0),
             game.data + u8("/IMP.dat"));
}

void FindGameTest::itemNamesComeFromTheGamesLibrary()
{
    AppFolder app;
    GameFolder game(true);
    auto w = startWindow(app.path());
    // A library whose table runs past its end: refused, the program's names.
    QByteArray damaged = readFile(game.data + u8("/BinaryData.slf"));
    fixtures::putWord32(damaged, 512, 5000);
    writeFile(game.data + u8("/BinaryData.slf"), damaged);
    w->FormDropFiles({game.data + u8("/IMP.dat")});
    QCOMPARE(w->document().CurFile(), game.data + u8("/IMP.dat"));
    const QList<ui::Prompt::Shown> shown = ui::Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].icon, ui::Prompt::Icon::Error);
    QVERIFY2(shown[0].text.startsWith(u8("Библиотека игры ") + game.data +
                                      u8("/BinaryData.slf повреждена: число записей (5000)")),
             qPrintable(shown[0].text));
    QCOMPARE(slotText(*w, 0), u8("5. Item 5"));
    QVERIFY(statusOf(w)->caption().endsWith(
        u8("(названия предметов из файла программы: библиотека игры повреждена)")));
}

QTEST_MAIN(FindGameTest)
#include "findgame_test.moc"
