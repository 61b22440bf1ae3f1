// A save game's character and IMP.dat in the window: written out as the game
// writes IMP.dat at creation, an IMP.dat put into the open slot as one edit
// that Save writes into the save (the reference reader checks it), the
// commands off for a profile; and the save games "Найти игру" lists and opens.
#include "findgamedialog.h"
#include "savefile.h"
#include "savefixture.h"
#include "savegame.h"
#include "slffixture.h"
#include "spinedit.h"
#include "testsupport.h"
#include "utf8.h"
#include <QAction>
#include <QProcess>
#include <QPushButton>
#include <QTreeWidget>

using namespace testsupport;

namespace {

const QString Shared = QStringLiteral(VANDREL_SHARED_DIR);
const QString Reader = Shared + QStringLiteral("/savegame/savegame.py");

QString runReader(const QStringList& args, int* exitCode = nullptr)
{
    QProcess reader;
    reader.start(QStringLiteral("python3"), QStringList{Reader} + args);
    if (!reader.waitForFinished(60000))
        qFatal("the reference reader did not finish");
    if (exitCode)
        *exitCode = reader.exitCode();
    return QString::fromUtf8(reader.readAllStandardOutput());
}

// The line of `field` in the reader's dump of a profile.
QString dumpLine(const QString& dump, const char* field)
{
    for (const QString& line : dump.split(u'\n'))
        if (line.startsWith(u8("profile %1 ").arg(QLatin1String(field))))
            return line;
    return QString();
}

// A game folder with its Data libraries and a SavedGames folder, in a scratch
// place; the window's data folder and backups its own.
struct Games {
    QTemporaryDir data;
    QTemporaryDir dir;
    AppFolder app;
    std::unique_ptr<TForm1> w;
    QString game = dir.path() + u8("/JA2");
    QString gameData = game + u8("/Data");
    QString saves = game + u8("/SavedGames");
    Games()
    {
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        writeFile(gameData + u8("/BinaryData.slf"),
                  fixtures::makeLibrary("BINARYDATA\\",
                                        {fixtures::SlfFile{"ITEMDESC.EDT", makeCatalog(351)}}));
        writeFile(gameData + u8("/Data.slf"), fixtures::makeLibrary("", {}));
        writeFile(app.file(QStringLiteral("vandrel.ini")), "[Config]\r\n");
        w = startWindow(app.path());
    }
    QString realSave()
    {
        const QString path = saves + u8("/SaveGame09.sav");
        writeFile(path, readFile(Shared + QStringLiteral("/savegame/SaveGame09.sav")));
        return path;
    }
    void open(const QString& path)
    {
        ui::Prompt::queuePath(path);
        child<QAction>(w.get(), "mOpen")->trigger();
    }
    void trigger(const char* action) { child<QAction>(w.get(), action)->trigger(); }
};

// A profile to import: the game's creation's, named "Olga" / "Оля", strength
// 44, portrait 3, voice 52 and slot 1 holding item 7.
QByteArray olga(const std::function<void(imp::ImpBuf&)>& edit = {})
{
    return fixtures::createdProfile([&edit](imp::ImpBuf& b) {
        b.PutChars("Olga", 28, 8, 2);
        b.PutChars("\xCE\xEB\xFF", 9, 68, 2); // "Оля" in Windows-1251
        b.setByte(304, 44);
        b.setByte(4, 3);
        b.setByte(116, 203);
        b.setByte(0, 52);
        b.PutWord(424, 7);
        if (edit)
            edit(b);
    });
}

QByteArray kit(const QByteArray& profile)
{
    return profile.mid(366, 19) + profile.mid(385, 19) + profile.mid(424, 38);
}

} // namespace

class SaveExchangeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ui::Prompt::clearQueues(); }
    void exportsTheCharacterAsTheGameWritesIt();
    void importsIntoTheSlotAsOneEdit();
    void importKeepsACreatedCharactersKitFromTheFile();
    void refusesWhatTheSaveCannotTake();
    void theCommandsAreOffForAProfile();
    void findGameListsAndOpensSaveGames();
};

void SaveExchangeTest::exportsTheCharacterAsTheGameWritesIt()
{
    Games g;
    const QString save = g.realSave();
    g.open(save);
    QCOMPARE(g.w->document().source().slot, 53);
    QVERIFY(child<QAction>(g.w.get(), "mExportImp")->isEnabled());
    const QString target = g.gameData + u8("/IMP.dat");
    writeFile(target, makeProfile());

    // Offered as IMP.dat in the game's Data folder; the file there is kept
    // unless the question is answered Yes.
    ui::Prompt::takeDialogs();
    ui::Prompt::queuePath(QStringLiteral("IMP.dat"));
    ui::Prompt::queueAnswer(QMessageBox::No);
    g.trigger("mExportImp");
    const QList<ui::Prompt::DialogShown> dialogs = ui::Prompt::takeDialogs();
    QCOMPARE(dialogs.size(), 1);
    QCOMPARE(dialogs[0].title, u8("Экспорт в IMP.dat"));
    QCOMPARE(dialogs[0].directory, g.gameData);
    QVERIFY(dialogs[0].save);
    QList<ui::Prompt::Shown> shown = ui::Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].text.startsWith(u8("Файл с таким именем уже существует.")));
    QCOMPARE(readFile(target), makeProfile());

    ui::Prompt::queuePath(QStringLiteral("IMP.dat"));
    ui::Prompt::queueAnswer(QMessageBox::Yes);
    g.trigger("mExportImp");
    const QByteArray written = readFile(target);
    QCOMPARE(written.size(), 724);
    QCOMPARE(written.left(8), QByteArray("\x35\0\0\0\x06\0\0\0", 8));
    QCOMPARE(written.mid(8, 8), QByteArray("L\0e\0o\0\0\0", 8));
    QCOMPARE(written.mid(704, 4), QByteArray(4, '\0'));
    QCOMPARE(static_cast<quint8>(written[660]), quint8(0xFC));
    QCOMPARE(static_cast<quint8>(written[304]), quint8(75));
    // Everything else as the reference reader extracts the slot.
    QTemporaryDir scratch;
    const QString extracted = scratch.filePath(QStringLiteral("leo.dat"));
    int status = -1;
    runReader({QStringLiteral("extract"), save, QStringLiteral("53"), extracted}, &status);
    QCOMPARE(status, 0);
    QByteArray expected = readFile(extracted);
    expected.replace(704, 4, QByteArray(4, '\0'));
    expected[660] = char(0xFC);
    QCOMPARE(written, expected);
    shown = ui::Prompt::takeShown();
    QCOMPARE(shown.size(), 2);
    const qsizetype at = shown[1].text.indexOf(u8("Прежний файл сохранён: "));
    QVERIFY2(at > 0, qPrintable(shown[1].text));
    QCOMPARE(readFile(shown[1].text.mid(at + 23).trimmed()), makeProfile());

    // What is on screen is exported, not the save as last written; the save
    // itself stays as it was.
    typeInto(attributesOf(g.w)->Sil_Edit->lineEdit(), QStringLiteral("90"));
    QTest::keyClick(attributesOf(g.w)->Sil_Edit->lineEdit(), Qt::Key_Tab);
    ui::Prompt::queuePath(QStringLiteral("IMP.dat"));
    ui::Prompt::queueAnswer(QMessageBox::Yes);
    g.trigger("mExportImp");
    QCOMPARE(static_cast<quint8>(readFile(target)[304]), quint8(90));
    QCOMPARE(readFile(save), readFile(Shared + QStringLiteral("/savegame/SaveGame09.sav")));
    QVERIFY(g.w->document().Changed());
}

void SaveExchangeTest::importsIntoTheSlotAsOneEdit()
{
    Games g;
    const QString save = g.realSave();
    g.open(save);
    const QByteArray before = g.w->document().bytes().toByteArray();
    const QString incoming = g.dir.filePath(QStringLiteral("olga.dat"));
    writeFile(incoming, olga());

    ui::Prompt::queuePath(incoming);
    g.trigger("mImportImp");
    QCOMPARE(ui::Prompt::takeShown().size(), 0);
    QCOMPARE(identityOf(g.w)->FullName->text(), QStringLiteral("Olga"));
    QCOMPARE(identityOf(g.w)->ShortName->text(), u8("Оля"));
    QCOMPARE(attributesOf(g.w)->Sil_Edit->text(), QStringLiteral("44"));
    QVERIFY(g.w->document().Changed());
    const QByteArray after = g.w->document().bytes().toByteArray();
    // The slot's voice, the portrait of the new face, the hired character's
    // kit and the game's state in the slot (merc status -1) stay.
    QCOMPARE(after.left(8), QByteArray("\x35\0\0\0\x03\0\0\0", 8));
    QCOMPARE(static_cast<quint8>(after[116]), quint8(203));
    QCOMPARE(kit(after), kit(before));
    QCOMPARE(static_cast<quint8>(after[660]), quint8(0xFF));
    QVERIFY(!inventoryOf(g.w)->slots()[0].item->isEnabled());
    QVERIFY(!identityOf(g.w)->VoiceBox->isEnabled());
    // The file's voice (slot 52) and kit were not taken, and the status line
    // says so.
    const QString caption = statusOf(g.w)->caption();
    QVERIFY2(caption.contains(
                 u8("(оставлено как в сохранённой игре: голос слота 53, снаряжение солдата)")),
             qPrintable(caption));

    // One step: undone, the save's character is back whole.
    g.trigger("mUndo");
    QCOMPARE(identityOf(g.w)->FullName->text(), QStringLiteral("Leo"));
    QCOMPARE(g.w->document().bytes().toByteArray(), before);
    g.trigger("mRedo");
    QCOMPARE(identityOf(g.w)->FullName->text(), QStringLiteral("Olga"));

    g.trigger("mSave");
    QVERIFY(!g.w->document().Changed());
    QCOMPARE(g.w->document().CurFile(), save);
    int status = -1;
    runReader({QStringLiteral("verify"), save}, &status);
    QCOMPARE(status, 0);
    const QString dump = runReader({QStringLiteral("dump"), save, QStringLiteral("53")}, &status);
    QCOMPARE(status, 0);
    QVERIFY2(dumpLine(dump, "zName").endsWith(u8("= 'Olga'")), qPrintable(dump));
    QVERIFY2(dumpLine(dump, "zNickname").endsWith(u8("= 'Оля'")), qPrintable(dump));
    QVERIFY2(dumpLine(dump, "bStrength").endsWith(u8("= 44")), qPrintable(dump));
    QVERIFY2(dumpLine(dump, "ubFaceIndex").endsWith(u8("= -53")), qPrintable(dump));
    QCOMPARE(imp::save::readSaveFile(save).impSlot(53).state, imp::save::ImpState::Hired);
}

void SaveExchangeTest::importKeepsACreatedCharactersKitFromTheFile()
{
    Games g;
    // Slot 54 of the made-up save: created, not hired.
    const QString save = g.saves + u8("/campaign.sav");
    writeFile(save, fixture::save(fixture::Two));
    ui::Prompt::queueAnswer(QMessageBox::YesToAll);
    g.open(save);
    QCOMPARE(g.w->document().source().slot, 54);
    const QString incoming = g.dir.filePath(QStringLiteral("olga.dat"));
    writeFile(incoming, olga());
    ui::Prompt::takeShown();
    ui::Prompt::queuePath(incoming);
    g.trigger("mImportImp");
    QCOMPARE(ui::Prompt::takeShown().size(), 0);
    const QByteArray after = g.w->document().bytes().toByteArray();
    QCOMPARE(kit(after), kit(olga()));
    QCOMPARE(after.left(8), QByteArray("\x36\0\0\0\x03\0\0\0", 8));
    g.trigger("mSave");
    int status = -1;
    runReader({QStringLiteral("verify"), save}, &status);
    QCOMPARE(status, 0);
    const imp::save::SaveGame back = imp::save::readSaveFile(save);
    QCOMPARE(back.character(54).word(424), 7);
    QCOMPARE(back.impSlot(54).name, QStringLiteral("Olga"));
}

void SaveExchangeTest::refusesWhatTheSaveCannotTake()
{
    struct Case {
        const char* name;
        QByteArray file;
        const char* message; // the start of the error shown
    };
    const QList<Case> cases = {
        {"not a profile", QByteArray(100, 'x'),
         "Профиль не импортирован: файл %1 не соответствует формату IMP.dat"},
        {"a profile's voice 0", olga([](imp::ImpBuf& b) { b.setByte(0, 0); }),
         "Профиль не импортирован: файл %1 не соответствует формату IMP.dat"},
        // U+014F ("O" with a high byte) is no Windows-1251 byte, as IMP.dat names are.
        {"a name unit above 0xFF", olga([](imp::ImpBuf& b) { b.setByte(9, 0x01); }),
         "Профиль не импортирован: Полное имя не записать в сохранение: в нём знак с кодом 335"},
    };
    Games g;
    const QString save = g.realSave();
    g.open(save);
    const QByteArray before = g.w->document().bytes().toByteArray();
    for (const Case& c : cases) {
        const QString incoming = g.dir.filePath(QStringLiteral("refused.dat"));
        writeFile(incoming, c.file);
        ui::Prompt::takeShown();
        ui::Prompt::queuePath(incoming);
        g.trigger("mImportImp");
        const QList<ui::Prompt::Shown> shown = ui::Prompt::takeShown();
        QVERIFY2(shown.size() == 1, c.name);
        QCOMPARE(shown[0].icon, ui::Prompt::Icon::Error);
        QVERIFY2(shown[0].text.startsWith(u8(c.message).replace(u8("%1"), incoming)),
                 qPrintable(QLatin1String(c.name) + u8(": ") + shown[0].text));
        QVERIFY2(g.w->document().bytes().toByteArray() == before, c.name);
        QVERIFY2(!g.w->document().Changed(), c.name);
        QVERIFY2(!hasHistory(g.w), c.name);
    }
}

void SaveExchangeTest::theCommandsAreOffForAProfile()
{
    Games g;
    auto* exporting = child<QAction>(g.w.get(), "mExportImp");
    auto* importing = child<QAction>(g.w.get(), "mImportImp");
    QVERIFY(!exporting->isEnabled() && !importing->isEnabled()); // the template, untitled
    const QString profile = g.dir.filePath(QStringLiteral("IMP.dat"));
    writeFile(profile, makeProfile());
    g.open(profile);
    QCOMPARE(g.w->document().CurFile(), profile);
    QVERIFY(!exporting->isEnabled() && !importing->isEnabled());
    g.open(g.realSave());
    QVERIFY(exporting->isEnabled() && importing->isEnabled());
    g.open(profile);
    QVERIFY(!exporting->isEnabled() && !importing->isEnabled());
    g.trigger("mNew");
    QVERIFY(!exporting->isEnabled() && !importing->isEnabled());
}

void SaveExchangeTest::findGameListsAndOpensSaveGames()
{
    Games g;
    QTemporaryDir home;
    // The home and the search stand in for the real ones until the test ends.
    struct Restore {
        QByteArray home = qgetenv("HOME");
        ~Restore()
        {
            qputenv("HOME", home);
            ui::FindGameDialog::setDefaultSearch({});
        }
    } restore;
    qputenv("HOME", home.path().toLocal8Bit());
    // The install's save holds "Olga" in slot 52 (created); today's engine's,
    // under the home, is newer and holds "Leo".
    const QString made = g.dir.filePath(QStringLiteral("olga.dat"));
    writeFile(made, olga([](imp::ImpBuf& b) { b.PutChars("Olya", 9, 68, 2); }));
    const QString older = g.saves + u8("/SaveGame01.sav");
    QDir().mkpath(g.saves);
    int status = -1;
    runReader({QStringLiteral("make"), older, QStringLiteral("--imp"), made,
               QStringLiteral("--slot"), QStringLiteral("52"), QStringLiteral("--not-hired")},
              &status);
    QCOMPARE(status, 0);
    const QString newer = home.path() + u8("/.ja2/SavedGames/Quick.sav");
    writeFile(newer, readFile(Shared + QStringLiteral("/savegame/SaveGame09.sav")));
    QFile oldFile(older);
    QVERIFY(oldFile.open(QIODevice::ReadWrite));
    QVERIFY(oldFile.setFileTime(QDateTime::currentDateTime().addDays(-3),
                                QFileDevice::FileModificationTime));
    oldFile.close();

    imp::InstallSearchResult result;
    result.installs = {{g.game, g.gameData, imp::InstallKind::Steam, {}, {}}};
    ui::FindGameDialog::setDefaultSearch(
        [result](const std::atomic_bool&, const std::function<void(const QString&)>&) {
            return result;
        });
    g.w->show();
    g.trigger("mFindGame");
    auto* dialog = g.w->findChild<ui::FindGameDialog*>();
    QVERIFY(dialog);
    QTRY_VERIFY(!dialog->searching());

    QTreeWidget* saves = dialog->savesList();
    QVERIFY(saves->isVisible());
    QCOMPARE(saves->topLevelItemCount(), 2);
    QCOMPARE(saves->topLevelItem(0)->text(4), newer);
    QCOMPARE(saves->topLevelItem(0)->text(0), u8("9"));
    QCOMPARE(saves->topLevelItem(0)->text(1), u8("2"));
    QCOMPARE(saves->topLevelItem(0)->text(2), u8("Leo"));
    QCOMPARE(saves->topLevelItem(1)->text(4), older);
    QCOMPARE(saves->topLevelItem(1)->text(0), u8("made-up save"));
    QCOMPARE(saves->topLevelItem(1)->text(1), u8("2"));
    QCOMPARE(saves->topLevelItem(1)->text(2), u8("Olga"));
    QCOMPARE(dialog->state()->text(), u8("Найдено установок: 1. Сохранённых игр: 2"));
    // The install is the first choice; a save chosen leaves it.
    QVERIFY(dialog->chosen());
    saves->setCurrentItem(saves->topLevelItem(1));
    QVERIFY(!dialog->chosen());
    QCOMPARE(dialog->chosenSave()->path, older);
    QVERIFY(dialog->openButton()->isEnabled());

    QTest::mouseClick(dialog->openButton(), Qt::LeftButton);
    QVERIFY(g.w->document().source().isSaveSlot());
    QCOMPARE(g.w->document().CurFile(), older);
    QCOMPARE(g.w->document().source().slot, 52);
    QCOMPARE(identityOf(g.w)->FullName->text(), QStringLiteral("Olga"));
    // The save's install is the game from now on (its faces, its folders).
    QCOMPARE(g.w->gameFolder(), g.game);
}

QTEST_MAIN(SaveExchangeTest)
#include "saveexchange_test.moc"
