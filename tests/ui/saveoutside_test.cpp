// A save game changed on disk while its character is open: the window asks,
// as for a profile, and each answer does what it says to the save. The real
// save is copied to a temporary folder; the reference reader verifies every
// save written.
#include "savefile.h"
#include "savefixture.h"
#include "spinedit.h"
#include "testsupport.h"
#include "utf8.h"
#include <QAction>
#include <QProcess>
#include <QSaveFile>

using namespace testsupport;

namespace {

const QString Shared = QStringLiteral(VANDREL_SHARED_DIR);

// The load-time checks of the reference reader pass.
bool verifies(const QString& path)
{
    QProcess verify;
    verify.start(QStringLiteral("python3"), {Shared + QStringLiteral("/savegame/savegame.py"),
                                             QStringLiteral("verify"), path});
    return verify.waitForFinished(60000) && verify.exitStatus() == QProcess::NormalExit &&
           verify.exitCode() == 0;
}

// Leo (slot 53) of the real save opened, strength 75 edited to 90; the game
// then saves again: Leo's agility 85 went to 70 in play, and the description
// (another part of the file) changed.
struct SaveEditing {
    QTemporaryDir data;
    AppFolder app;
    QTemporaryDir games;
    QString path = games.filePath(QStringLiteral("SaveGame09.sav"));
    QByteArray original = readFile(Shared + QStringLiteral("/savegame/SaveGame09.sav"));
    QByteArray played;
    std::unique_ptr<TForm1> w;
    SaveEditing()
    {
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        writeFile(app.file(QStringLiteral("vandrel.ini")), "[Config]\r\n");
        writeFile(path, original);
        imp::save::SaveGame game(original);
        imp::ImpBuf leo = game.character(53);
        leo.setByte(imp::ImpAgility, 70);
        game.setCharacter(53, leo);
        played = game.written();
        played[20] = 'Z';
        w = startWindow(app.path());
        ui::Prompt::queuePath(path);
        child<QAction>(w.get(), "mOpen")->trigger();
        if (!w->document().source().isSaveSlot() || w->document().source().slot != 53)
            qFatal("the save did not open");
        typeInto(attributesOf(w)->Sil_Edit->lineEdit(), QStringLiteral("90"));
        QTest::keyClick(attributesOf(w)->Sil_Edit->lineEdit(), Qt::Key_Tab);
        ui::Prompt::takeShown();
    }
    // The game's write: a new file renamed over the save.
    void gameSaves()
    {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(played) != played.size() ||
            !file.commit())
            qFatal("cannot replace the save");
    }
    QStringList backups() const
    {
        return QDir(app.file(QStringLiteral("backups"))).entryList({QStringLiteral("*.sav")});
    }
    void save() { child<QAction>(w.get(), "mSave")->trigger(); }
};

} // namespace

class SaveOutsideTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ui::Prompt::clearQueues(); }
    void saveAsWritesTheWholeSave();
    void theQuestionAppearsAndSaveAsksAgain();
    void eachChoiceDoesWhatItSays_data();
    void eachChoiceDoesWhatItSays();
};

void SaveOutsideTest::theQuestionAppearsAndSaveAsksAgain()
{
    SaveEditing e;
    e.gameSaves();
    QList<ui::Prompt::Shown> asked = outsideChangeQuestions(true);
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked[0].text.contains(e.path));
    QVERIFY(asked[0].text.contains(u8("показать персонажа этого слота")));
    QCOMPARE(asked[0].buttonTexts, (QStringList{u8("Перечитать"), u8("Перезаписать"),
                                                u8("Сохранить как…"), u8("Отмена")}));
    QCOMPARE(asked[0].escapeButton, QMessageBox::Cancel);
    // Put off: nothing changes, on screen or on disk.
    QCOMPARE(attributesOf(e.w)->Sil_Edit->text(), QStringLiteral("90"));
    QVERIFY(e.w->document().Changed());
    QCOMPARE(readFile(e.path), e.played);

    // Save asks again, not the core's refusal; put off again, nothing is written.
    e.save();
    const QList<ui::Prompt::Shown> shown = ui::Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, asked[0].text);
    QCOMPARE(readFile(e.path), e.played);
    QVERIFY(e.backups().isEmpty());
    QVERIFY(e.w->document().Changed());
}

void SaveOutsideTest::eachChoiceDoesWhatItSays_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Перечитать") << int(QMessageBox::Reset);
    QTest::newRow("Перезаписать") << int(QMessageBox::Save);
    QTest::newRow("Сохранить как…") << int(QMessageBox::SaveAll);
}

void SaveOutsideTest::eachChoiceDoesWhatItSays()
{
    QFETCH(int, answer);
    SaveEditing e;
    const QString elsewhere = e.games.filePath(QStringLiteral("Copy.sav"));
    ui::Prompt::queueAnswer(QMessageBox::StandardButton(answer));
    if (answer == QMessageBox::SaveAll)
        ui::Prompt::queuePath(elsewhere);
    e.gameSaves();
    QCOMPARE(outsideChangeQuestions(true).size(), 1);
    QVERIFY(!e.w->document().Changed());
    QCOMPARE(e.w->document().source().slot, 53);

    switch (answer) {
    case QMessageBox::Reset:
        // The slot's character as the game saved it; the file untouched.
        QCOMPARE(e.w->document().CurFile(), e.path);
        QCOMPARE(attributesOf(e.w)->Sil_Edit->text(), QStringLiteral("75"));
        QCOMPARE(attributesOf(e.w)->Pdv_Edit->text(), QStringLiteral("70"));
        QCOMPARE(readFile(e.path), e.played);
        QVERIFY(e.backups().isEmpty());
        break;
    case QMessageBox::Save: {
        // The edit goes into the save as the game left it: the game's own
        // change to Leo and to the rest of the file stay; what was on disk
        // is in a backup.
        QCOMPARE(e.w->document().CurFile(), e.path);
        QVERIFY(verifies(e.path));
        const imp::save::SaveGame back = imp::save::readSaveFile(e.path);
        QCOMPARE(fixture::byteOf(back.profile(53), 296), 90);
        QCOMPARE(fixture::byteOf(back.soldier(0), 886), 90);
        QCOMPARE(fixture::byteOf(back.profile(53), 405), 70);
        QCOMPARE(fixture::byteOf(back.soldier(0), 880), 70);
        QCOMPARE(back.fileBytes().at(20), 'Z');
        QCOMPARE(e.backups().size(), 1);
        QCOMPARE(readFile(e.app.file(QStringLiteral("backups/")) + e.backups().first()), e.played);
        QCOMPARE(attributesOf(e.w)->Sil_Edit->text(), QStringLiteral("90"));
        QCOMPARE(attributesOf(e.w)->Pdv_Edit->text(), QStringLiteral("70"));
        // The watcher's news of this write asks nothing.
        QTest::qWait(200);
        QVERIFY(outsideChangeQuestions(false).isEmpty());
        break;
    }
    case QMessageBox::SaveAll: {
        // The whole save as read, with the edit, under the new name; the
        // changed file untouched. The new save is the document's from now on.
        QCOMPARE(readFile(e.path), e.played);
        QVERIFY(verifies(elsewhere));
        const imp::save::SaveGame copy = imp::save::readSaveFile(elsewhere);
        QCOMPARE(fixture::byteOf(copy.profile(53), 296), 90);
        QCOMPARE(fixture::byteOf(copy.profile(53), 405), 85);
        QCOMPARE(copy.fileBytes().at(20), '9');
        QCOMPARE(copy.fileBytes().size(), 616556);
        QCOMPARE(e.w->document().CurFile(), elsewhere);
        QVERIFY(e.w->document().source().isSaveSlot());
        QVERIFY(e.backups().isEmpty());
        break;
    }
    default:
        QFAIL("no such answer");
    }
}

// "Сохранить как…" of a save's character writes the whole edited save under
// the new name (the character alone goes out through the export), and the
// new save is the document from then on.
void SaveOutsideTest::saveAsWritesTheWholeSave()
{
    SaveEditing e;
    const QString copy = e.games.filePath(QStringLiteral("Campaign2.sav"));
    ui::Prompt::queuePath(copy);
    child<QAction>(e.w.get(), "mSaveAs")->trigger();
    QCOMPARE(readFile(e.path), e.original);
    QVERIFY(verifies(copy));
    const imp::save::SaveGame written = imp::save::readSaveFile(copy);
    QCOMPARE(written.fileBytes().size(), 616556);
    QCOMPARE(fixture::byteOf(written.profile(53), 296), 90);
    QCOMPARE(fixture::byteOf(written.soldier(0), 886), 90);
    QCOMPARE(e.w->document().CurFile(), copy);
    QVERIFY(e.w->document().source().isSaveSlot());
    QVERIFY(!e.w->document().Changed());
}

QTEST_MAIN(SaveOutsideTest)
#include "saveoutside_test.moc"
