// A save game's character in the window: opened through File > Open, edited
// in the panels and written back into the save, which the reference reader
// then verifies; a save with several IMPs asks which one.
#include "backupsdialog.h"
#include "comparedialog.h"
#include "creationview.h"
#include "dropdownlist.h"
#include "gamechecklist.h"
#include "gamechecksign.h"
#include "inventorypanel.h"
#include "recovery.h"
#include "savefile.h"
#include "savefixture.h"
#include "spinedit.h"
#include "testsupport.h"
#include "utf8.h"
#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>

using namespace testsupport;

namespace {

const QString Shared = QStringLiteral(VANDREL_SHARED_DIR);

// A window over a data folder of its own, backups kept in the program's folder.
struct SaveEditing {
    QTemporaryDir data;
    AppFolder app;
    QTemporaryDir games;
    std::unique_ptr<TForm1> w;
    SaveEditing()
    {
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        writeFile(app.file(QStringLiteral("vandrel.ini")), "[Config]\r\n");
        w = startWindow(app.path());
    }
    QString put(const QString& name, const QByteArray& bytes)
    {
        const QString path = games.filePath(name);
        writeFile(path, bytes);
        return path;
    }
    void open(const QString& path)
    {
        ui::Prompt::queuePath(path);
        child<QAction>(w.get(), "mOpen")->trigger();
    }
    void editStrength(const QString& value)
    {
        typeInto(attributesOf(w)->Sil_Edit->lineEdit(), value);
        QTest::keyClick(attributesOf(w)->Sil_Edit->lineEdit(), Qt::Key_Tab);
    }
    void save() { child<QAction>(w.get(), "mSave")->trigger(); }
};

} // namespace

class SaveWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void editsAndWritesBackTheRealSave();
    void refusesASaveChangedOnDisk();
    void asksWhichCharacterOfSeveral();
    void checksAHiredCharacterInItsContext();
    void creationPageTakesTheSaveContext();
    void wholeProfilesKeepTheSlotsVoiceAndTheSoldiersKit_data();
    void wholeProfilesKeepTheSlotsVoiceAndTheSoldiersKit();
    void aRestoredBackupOfTheSaveBringsBackItsCharacter();
    void unsavedWorkComesBackUntitled();
};

void SaveWindowTest::editsAndWritesBackTheRealSave()
{
    SaveEditing e;
    const QByteArray original = readFile(Shared + QStringLiteral("/savegame/SaveGame09.sav"));
    QCOMPARE(original.size(), 616556);
    const QString path = e.put(QStringLiteral("SaveGame09.sav"), original);
    e.open(path);

    QVERIFY(fileDialogOf(e.w, "OpenIMP")->nameFilters().contains(u8("Сохранённые игры (*.sav)")));
    QVERIFY(e.w->document().source().isSaveSlot());
    QCOMPARE(e.w->document().source().slot, 53);
    QCOMPARE(e.w->document().CurFile(), path);
    QCOMPARE(identityOf(e.w)->FullName->text(), QStringLiteral("Leo"));
    QCOMPARE(attributesOf(e.w)->Sil_Edit->text(), QStringLiteral("75"));
    QVERIFY(statusOf(e.w)->caption().startsWith(path));
    QVERIFY(statusOf(e.w)->caption().contains(u8("персонаж «Leo», слот 53")));
    QVERIFY(!e.w->document().Changed());
    // The voice is the slot's; the hired character carries the soldier's own kit.
    QVERIFY(!identityOf(e.w)->VoiceBox->isEnabled());
    const ui::InventoryPanel::Slot first = inventoryOf(e.w)->slots()[0];
    QVERIFY(!first.id->isEnabled() && !first.item->isEnabled() && !first.count->isEnabled());
    auto* note = child<QLabel>(e.w.get(), "KitNote");
    QVERIFY(!note->isHidden());
    QVERIFY(note->text().contains(u8("снаряжение своего солдата")));

    e.editStrength(QStringLiteral("90"));
    QVERIFY(e.w->document().Changed());
    ui::Prompt::takeShown();
    e.save();
    QCOMPARE(ui::Prompt::takeShown().size(), 0);
    QVERIFY(!e.w->document().Changed());
    QCOMPARE(e.w->document().CurFile(), path); // still the save, not a profile
    QCOMPARE(QFileInfo(path).size(), qint64(616556));

    QProcess verify;
    verify.start(QStringLiteral("python3"), {Shared + QStringLiteral("/savegame/savegame.py"),
                                             QStringLiteral("verify"), path});
    QVERIFY(verify.waitForFinished(60000));
    QCOMPARE(verify.exitCode(), 0);

    const imp::save::SaveGame back = imp::save::readSaveFile(path);
    QCOMPARE(fixture::byteOf(back.profile(53), 296), 90);
    QCOMPARE(back.soldierOf(53), 0);
    QCOMPARE(fixture::byteOf(back.soldier(0), 886), 90);
    // Only the two records changed: the reader's view of everything else is the original's.
    const imp::save::SaveGame before(original);
    QCOMPARE(back.character(53).byte(imp::ImpAgility), before.character(53).byte(imp::ImpAgility));

    // The file as it was is in a backup; the second save makes no other one.
    const QDir backups(e.app.file(QStringLiteral("backups")));
    const QStringList saves{QStringLiteral("SaveGame09-*.sav")};
    QStringList made = backups.entryList(saves, QDir::Files);
    QCOMPARE(made.size(), 1);
    QCOMPARE(readFile(backups.filePath(made.first())), original);
    e.editStrength(QStringLiteral("91"));
    e.save();
    QCOMPARE(backups.entryList(saves, QDir::Files).size(), 1);
    QCOMPARE(fixture::byteOf(imp::save::readSaveFile(path).profile(53), 296), 91);

    // Undo goes back through the document's history; saved again, the save has it.
    child<QAction>(e.w.get(), "mUndo")->trigger();
    QCOMPARE(attributesOf(e.w)->Sil_Edit->text(), QStringLiteral("90"));
    QVERIFY(e.w->document().Changed());
    e.save();
    QCOMPARE(fixture::byteOf(imp::save::readSaveFile(path).soldier(0), 886), 90);
}

// The game saved over the file meanwhile: Save asks what to do (unanswered,
// nothing), and the save is not written.
void SaveWindowTest::refusesASaveChangedOnDisk()
{
    SaveEditing e;
    const QByteArray original = readFile(Shared + QStringLiteral("/savegame/SaveGame09.sav"));
    const QString path = e.put(QStringLiteral("SaveGame09.sav"), original);
    e.open(path);
    QVERIFY(e.w->document().source().isSaveSlot());
    e.editStrength(QStringLiteral("90"));
    // Another description: the header's text is under no checksum.
    QByteArray other = original;
    other[20] = 'Z';
    writeFile(path, other);
    ui::Prompt::takeShown();
    e.save();
    const QList<ui::Prompt::Shown> shown = ui::Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.startsWith(
                 u8("Файл изменён другой программой после того, как был прочитан:\r\n")),
             qPrintable(shown[0].text));
    QCOMPARE(readFile(path), other);
    QVERIFY(e.w->document().Changed());
    QVERIFY(QDir(e.app.file(QStringLiteral("backups"))).entryList(QDir::Files).isEmpty());
}

void SaveWindowTest::asksWhichCharacterOfSeveral()
{
    SaveEditing e;
    // The content decides, not the name.
    const QString path = e.put(QStringLiteral("campaign.dat"), fixture::save(fixture::Two));

    // Cancelled: nothing opens.
    ui::Prompt::queueAnswer(QMessageBox::Cancel);
    e.open(path);
    QList<ui::Prompt::Shown> shown = ui::Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].text.contains(u8("несколько персонажей IMP")));
    QCOMPARE(shown[0].buttonTexts,
             QStringList({u8("Лео (слот 53, нанят)"), u8("Anna (слот 54, создан)"), u8("Отмена")}));
    QVERIFY(!e.w->document().source().isSaveSlot());
    QVERIFY(e.w->document().CurFile().isEmpty());

    // The second one.
    ui::Prompt::queueAnswer(QMessageBox::YesToAll);
    e.open(path);
    QCOMPARE(ui::Prompt::takeShown().size(), 1);
    QVERIFY(e.w->document().source().isSaveSlot());
    QCOMPARE(e.w->document().source().slot, 54);
    QCOMPARE(identityOf(e.w)->FullName->text(), QStringLiteral("Anna Berg"));
    QVERIFY(statusOf(e.w)->caption().contains(u8("персонаж «Anna», слот 54")));
    // Created, not hired: the kit is the profile's own and editable; the voice is not.
    QVERIFY(!identityOf(e.w)->VoiceBox->isEnabled());
    QVERIFY(inventoryOf(e.w)->slots()[0].item->isEnabled());

    // A profile again: everything editable.
    const QString profile = e.put(QStringLiteral("IMP.dat"), makeProfile());
    e.open(profile);
    QCOMPARE(e.w->document().CurFile(), profile);
    QVERIFY(!e.w->document().source().isSaveSlot());
    QVERIFY(identityOf(e.w)->VoiceBox->isEnabled());
    QVERIFY(inventoryOf(e.w)->slots()[0].item->isEnabled());

    // Dropped, the same: the chooser, then the character.
    ui::Prompt::queueAnswer(QMessageBox::Yes);
    e.w->FormDropFiles({e.put(QStringLiteral("other.sav"), fixture::save(fixture::Four))});
    QCOMPARE(ui::Prompt::takeShown().size(), 1);
    QCOMPARE(e.w->document().source().slot, 53);
    QCOMPARE(e.w->document().CurFile(), e.games.filePath(QStringLiteral("other.sav")));
}

// The merc status the game sets for a hired character draws no finding, and
// the hiring simulation of the profile's kit is not applied to it; the same
// bytes as an IMP.dat draw the status finding.
void SaveWindowTest::checksAHiredCharacterInItsContext()
{
    SaveEditing e;
    const QByteArray original = readFile(Shared + QStringLiteral("/savegame/SaveGame09.sav"));
    const imp::save::SaveGame game(original);
    auto statusFindings = [&e] {
        QCoreApplication::processEvents(); // the check runs after the change
        int count = 0;
        for (const imp::GameFinding& finding : gameSignOf(e.w)->findings())
            count += finding.field == imp::GameField::MercStatus ? 1 : 0;
        return count;
    };
    e.open(e.put(QStringLiteral("Leo.dat"), game.character(53).toByteArray()));
    QVERIFY(!e.w->document().source().isSaveSlot());
    QCOMPARE(statusFindings(), 1);

    e.open(e.put(QStringLiteral("SaveGame09.sav"), original));
    QVERIFY(e.w->document().source().isSaveSlot());
    QCOMPARE(statusFindings(), 0);
    for (const imp::GameFinding& finding : gameSignOf(e.w)->findings())
        QCOMPARE(finding.slot, 0);
}

// The check window's creation page: the merc status the game set for the
// hired Leo is no departure there, while the same bytes as an IMP.dat are.
void SaveWindowTest::creationPageTakesTheSaveContext()
{
    SaveEditing e;
    const QByteArray original = readFile(Shared + QStringLiteral("/savegame/SaveGame09.sav"));
    const imp::save::SaveGame game(original);
    auto statusDepartures = [&e] {
        child<QAction>(e.w.get(), "mGameCheck")->trigger();
        QCoreApplication::processEvents();
        QListWidget* list = gameListOf(e.w)->creation()->departures();
        int count = 0;
        for (int i = 0; i < list->count(); ++i)
            count += list->item(i)->text().endsWith(u8(": при создании 252 или 0")) ? 1 : 0;
        return count;
    };
    e.open(e.put(QStringLiteral("Leo.dat"), game.character(53).toByteArray()));
    QVERIFY(!e.w->document().source().isSaveSlot());
    QCOMPARE(statusDepartures(), 1);

    e.open(e.put(QStringLiteral("SaveGame09.sav"), original));
    QVERIFY(e.w->document().source().isSaveSlot());
    QCOMPARE(statusDepartures(), 0);
}

void SaveWindowTest::wholeProfilesKeepTheSlotsVoiceAndTheSoldiersKit_data()
{
    QTest::addColumn<QString>("road");
    for (const char* road : {"paste", "import", "take"})
        QTest::newRow(road) << QString::fromLatin1(road);
}

// A whole profile put into the hired Leo (slot 53) by a paste, an import
// or values taken from a comparison: its voice (51) and kit (items 5 and 12)
// are not taken, the status line says so, and Save writes the rest.
void SaveWindowTest::wholeProfilesKeepTheSlotsVoiceAndTheSoldiersKit()
{
    QFETCH(QString, road);
    SaveEditing e;
    const QByteArray original = readFile(Shared + QStringLiteral("/savegame/SaveGame09.sav"));
    // Names in whole 16-bit units, as a save holds them.
    const QByteArray other =
        fixtures::createdProfile([](imp::ImpBuf& b) { b.setByte(imp::ImpStrength, 88); });
    const QString otherPath = e.put(QStringLiteral("other.dat"), other);
    e.open(otherPath);
    child<QAction>(e.w.get(), "mCopyText")->trigger();
    const QString text = QGuiApplication::clipboard()->text();
    QVERIFY(text.contains(u8("Голос")));
    const QString textPath = e.put(QStringLiteral("other.txt"), text.toUtf8());

    const QString path = e.put(QStringLiteral("SaveGame09.sav"), original);
    e.open(path);
    QVERIFY(e.w->document().source().isSaveSlot());
    const imp::ImpBuf before = e.w->document().bytes();
    QCOMPARE(before.byte(0), 53);
    QVERIFY(before.slotItem(1) != 5);

    if (road == QStringLiteral("paste")) {
        child<QAction>(e.w.get(), "mPasteText")->trigger();
    } else if (road == QStringLiteral("import")) {
        ui::Prompt::queuePath(textPath);
        child<QAction>(e.w.get(), "mImportText")->trigger();
    } else {
        ui::Prompt::queuePath(otherPath);
        child<QAction>(e.w.get(), "mCompare")->trigger();
        QTableWidget* table = compareDialogOf(e.w)->table();
        // Each value taken is a step of its own, which says what it kept.
        const std::pair<QString, QString> takes[] = {{u8("Голос"), u8("голос слота 53")},
                                                     {u8("Слот 1"), u8("снаряжение солдата")},
                                                     {u8("Сила"), QString()}};
        for (const auto& [key, kept] : takes) {
            int row = 0;
            while (row < table->rowCount() && table->item(row, 0)->text() != key)
                ++row;
            QVERIFY2(row < table->rowCount(), qPrintable(key));
            statusOf(e.w)->setCaption(QString());
            QTest::mouseClick(qobject_cast<QPushButton*>(table->cellWidget(row, 3)),
                              Qt::LeftButton);
            const QString note = u8("(оставлено как в сохранённой игре: %1)").arg(kept);
            QCOMPARE(statusOf(e.w)->caption().contains(note), !kept.isEmpty());
        }
    }
    QVERIFY(e.w->document().Changed());
    QCOMPARE(attributesOf(e.w)->Sil_Edit->text(), QStringLiteral("88"));
    const imp::ImpBuf after = e.w->document().bytes();
    for (int o = 0; o < 4; ++o)
        QCOMPARE(after.byte(o), before.byte(o));
    for (int o = 366; o < 404; ++o)
        QCOMPARE(after.byte(o), before.byte(o));
    for (int o = 424; o < 462; ++o)
        QCOMPARE(after.byte(o), before.byte(o));
    const QString caption = statusOf(e.w)->caption();
    if (road != QStringLiteral("take"))
        QVERIFY2(caption.contains(u8("(оставлено как в сохранённой игре: голос слота 53, "
                                     "снаряжение солдата)")),
                 qPrintable(caption));

    ui::Prompt::takeShown();
    e.save();
    const QList<ui::Prompt::Shown> shown = ui::Prompt::takeShown();
    QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
    QVERIFY(!e.w->document().Changed());
    const imp::save::SaveGame back = imp::save::readSaveFile(path);
    QCOMPARE(fixture::byteOf(back.profile(53), 296), 88);
    QCOMPARE(fixture::byteOf(back.soldier(0), 886), 88);
    const imp::save::SaveGame was(original);
    // The profile's status and counts (358..395) and items (416..453).
    for (int p = 358; p < 454; p = p == 395 ? 416 : p + 1)
        QCOMPARE(back.profile(53)[static_cast<std::size_t>(p)],
                 was.profile(53)[static_cast<std::size_t>(p)]);
}

// A backup of the save restored: the save as the game left it since is
// opened, and the backup's Leo goes into it as one edit; Save keeps the rest
// of the game's later save.
void SaveWindowTest::aRestoredBackupOfTheSaveBringsBackItsCharacter()
{
    SaveEditing e;
    const QByteArray original = readFile(Shared + QStringLiteral("/savegame/SaveGame09.sav"));
    const QString path = e.put(QStringLiteral("SaveGame09.sav"), original);
    e.open(path);
    e.editStrength(QStringLiteral("90"));
    e.save(); // the original in a backup
    e.w.reset();
    // The game plays on: Leo's agility 85 goes to 70, the description changes.
    imp::save::SaveGame game = imp::save::readSaveFile(path);
    imp::ImpBuf leo = game.character(53);
    leo.setByte(imp::ImpAgility, 70);
    game.setCharacter(53, leo);
    QByteArray played = game.written();
    played[20] = 'Z';
    writeFile(path, played);

    e.w = startWindow(e.app.path());
    child<QAction>(e.w.get(), "mBackups")->trigger();
    ui::BackupsDialog* list = backupsDialogOf(e.w);
    QCOMPARE(list->table()->rowCount(), 1);
    QCOMPARE(list->table()->item(0, 1)->text(), path);
    ui::Prompt::takeShown();
    QTest::mouseClick(list->restoreButton(), Qt::LeftButton);
    const QList<ui::Prompt::Shown> shown = ui::Prompt::takeShown();
    QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
    QVERIFY(e.w->document().source().isSaveSlot());
    QCOMPARE(e.w->document().CurFile(), path);
    QVERIFY(e.w->document().Changed());
    QCOMPARE(attributesOf(e.w)->Sil_Edit->text(), QStringLiteral("75"));
    QCOMPARE(attributesOf(e.w)->Pdv_Edit->text(), QStringLiteral("85"));
    QVERIFY(statusOf(e.w)->caption().contains(u8("(восстановлена резервная копия от ")));
    // Undo goes back to the save as it is.
    child<QAction>(e.w.get(), "mUndo")->trigger();
    QCOMPARE(attributesOf(e.w)->Pdv_Edit->text(), QStringLiteral("70"));
    child<QAction>(e.w.get(), "mRedo")->trigger();

    e.save();
    QCOMPARE(ui::Prompt::takeShown().size(), 0);
    QVERIFY(!e.w->document().Changed());
    const imp::save::SaveGame back = imp::save::readSaveFile(path);
    QCOMPARE(fixture::byteOf(back.profile(53), 296), 75);
    QCOMPARE(fixture::byteOf(back.soldier(0), 886), 75);
    QCOMPARE(fixture::byteOf(back.profile(53), 405), 85);
    QCOMPARE(back.fileBytes().at(20), 'Z');
}

// The recovery record of a save's character brings the work back as an
// untitled profile: a plain Save then never writes a profile over the save.
void SaveWindowTest::unsavedWorkComesBackUntitled()
{
    QTemporaryDir keep;
    SaveEditing e;
    e.w->startRecovery(keep.path());
    const QByteArray original = readFile(Shared + QStringLiteral("/savegame/SaveGame09.sav"));
    const QString path = e.put(QStringLiteral("SaveGame09.sav"), original);
    e.open(path);
    e.editStrength(QStringLiteral("90"));
    ui::Recovery* recovery = e.w->document().recovery();
    QVERIFY(QTest::qWaitFor(
        [recovery] { return !recovery->pending() && QFileInfo::exists(recovery->recordPath()); }));
    e.w.reset();

    e.w = startWindow(e.app.path());
    e.w->startRecovery(keep.path());
    QVERIFY(e.w->document().Changed());
    QCOMPARE(attributesOf(e.w)->Sil_Edit->text(), QStringLiteral("90"));
    QVERIFY(e.w->document().CurFile().isEmpty());
    QVERIFY(!e.w->document().source().isSaveSlot());
    ui::Prompt::queuePath(QString()); // Save asks for a file: cancelled
    e.save();
    QCOMPARE(readFile(path), original);
}

QTEST_MAIN(SaveWindowTest)
#include "savewindow_test.moc"
