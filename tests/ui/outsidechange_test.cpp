// The open document and the file on disk: a file another program changes after
// the editor read it is never written over unseen, and every profile put on
// screen (a restored backup, a recovery record) takes its item names as Open
// does, from the game's library too.
#include "backups.h"
#include "checkcontrols.h"
#include "slffixture.h"
#include "testsupport.h"
#include "utf8.h"
#include <QAction>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>

using namespace testsupport;

namespace {

QByteArray profileWith(int agility, int strength)
{
    return makeProfile([=](imp::ImpBuf& b) {
        b.setByte(imp::ImpAgility, agility);
        b.setByte(imp::ImpStrength, strength);
    });
}

// Another program's write: over the file in place, or a new file renamed over
// it (as vandrel-profile and most editors write).
void writeOutside(const QString& path, const QByteArray& bytes, bool byRename)
{
    if (!byRename) {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        qFatal("cannot replace %s", qPrintable(path));
}

QList<QByteArray> backupsIn(const QString& folder)
{
    QList<QByteArray> result;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.dat")}, QDir::Files))
        result << readFile(folder + QLatin1Char('/') + name);
    return result;
}

struct Editing {
    QTemporaryDir data; // the user's data folder
    AppFolder app;
    QTemporaryDir game;
    QString path = game.filePath(QStringLiteral("IMP.dat"));
    QByteArray original = profileWith(55, 53);
    QByteArray outside = profileWith(77, 53); // another program set the agility
    std::unique_ptr<TForm1> w;
    Editing()
    {
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        // The settings file of an earlier run: backups go beside it.
        writeFile(app.file(QStringLiteral("vandrel.ini")), "[Config]\r\n");
        writeFile(path, original);
        w = startWindow(app.path());
        w->FormDropFiles({path});
        if (w->document().CurFile() != path)
            qFatal("not opened");
        ui::Prompt::takeShown();
    }
    QString backups() const { return app.file(QStringLiteral("backups")); }
    // Strength 90 typed in the window, the edit ended.
    void editStrength()
    {
        typeInto(attributesOf(w)->Sil_Edit->lineEdit(), QStringLiteral("90"));
        QTest::keyClick(attributesOf(w)->Sil_Edit->lineEdit(), Qt::Key_Tab);
    }
    void save() { child<QAction>(w.get(), "mSave")->trigger(); }
};

} // namespace

class OutsideChangeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ui::Prompt::clearQueues(); }
    void saveDoesNotUndoAnotherProgramsChange();
    void theQuestionAppearsWhenTheFileChanges_data();
    void theQuestionAppearsWhenTheFileChanges();
    void eachChoiceDoesWhatItSays_data();
    void eachChoiceDoesWhatItSays();
    void sameBytesWrittenAgainAreNoChange();
    void restoredBackupAndRecoveryTakeTheLibrarysNames();
};

void OutsideChangeTest::saveDoesNotUndoAnotherProgramsChange()
{
    Editing e;
    // Written while the window runs no events: Save itself must see it.
    writeOutside(e.path, e.outside, true);
    e.editStrength();
    ui::Prompt::queueAnswer(QMessageBox::Cancel);
    e.save();
    QVERIFY(!outsideChangeQuestions(false).isEmpty());
    QCOMPARE(int(readFile(e.path).at(413)), 77); // not silently back to 55
    QVERIFY(e.w->document().Changed());
    // The watcher's late news of the same change asks nothing more.
    QTest::qWait(200);
    QVERIFY(outsideChangeQuestions(false).isEmpty());

    // Asked again on the next Save; "Перезаписать" keeps the other's bytes in
    // a backup first, though the file was backed up before.
    e.save(); // answered by default: nothing written
    QCOMPARE(outsideChangeQuestions(false).size(), 1);
    QCOMPARE(readFile(e.path), e.outside);
    ui::Prompt::queueAnswer(QMessageBox::Save);
    e.save();
    QCOMPARE(outsideChangeQuestions(false).size(), 1);
    QCOMPARE(int(readFile(e.path).at(304)), 90);
    QCOMPARE(int(readFile(e.path).at(413)), 55);
    QVERIFY(backupsIn(e.backups()).contains(e.outside));
    QVERIFY(!e.w->document().Changed());
}

void OutsideChangeTest::theQuestionAppearsWhenTheFileChanges_data()
{
    QTest::addColumn<bool>("byRename");
    QTest::newRow("written in place") << false;
    QTest::newRow("replaced by a rename") << true;
}

void OutsideChangeTest::theQuestionAppearsWhenTheFileChanges()
{
    QFETCH(bool, byRename);
    Editing e;
    writeOutside(e.path, e.outside, byRename);
    QList<ui::Prompt::Shown> asked = outsideChangeQuestions(true);
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked[0].text.contains(e.path));
    QCOMPARE(asked[0].buttonTexts, (QStringList{u8("Перечитать"), u8("Перезаписать"),
                                                u8("Сохранить как…"), u8("Отмена")}));
    QCOMPARE(asked[0].escapeButton, QMessageBox::Cancel);
    // Put off: nothing changes, on screen or on disk.
    QCOMPARE(attributesOf(e.w)->Pdv_Edit->text(), QStringLiteral("55"));
    QCOMPARE(readFile(e.path), e.outside);

    // A second change is news again, also after the first was renamed in.
    const QByteArray second = profileWith(88, 53);
    writeOutside(e.path, second, byRename);
    asked = outsideChangeQuestions(true);
    QCOMPARE(asked.size(), 1);
}

void OutsideChangeTest::eachChoiceDoesWhatItSays_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Перечитать") << int(QMessageBox::Reset);
    QTest::newRow("Перезаписать") << int(QMessageBox::Save);
    QTest::newRow("Сохранить как…") << int(QMessageBox::SaveAll);
}

void OutsideChangeTest::eachChoiceDoesWhatItSays()
{
    QFETCH(int, answer);
    Editing e;
    // Saved once: the original bytes are in a backup already.
    e.editStrength();
    e.save();
    QCOMPARE(backupsIn(e.backups()), QList<QByteArray>{e.original});
    QCOMPARE(int(readFile(e.path).at(304)), 90);
    typeInto(attributesOf(e.w)->Sil_Edit->lineEdit(), QStringLiteral("91"));
    QTest::keyClick(attributesOf(e.w)->Sil_Edit->lineEdit(), Qt::Key_Tab);
    QVERIFY(e.w->document().Changed());

    const QString elsewhere = e.game.filePath(QStringLiteral("Elsewhere.dat"));
    ui::Prompt::queueAnswer(QMessageBox::StandardButton(answer));
    if (answer == QMessageBox::SaveAll)
        ui::Prompt::queuePath(elsewhere);
    writeOutside(e.path, e.outside, true);
    QCOMPARE(outsideChangeQuestions(true).size(), 1);

    switch (answer) {
    case QMessageBox::Reset:
        // The disk's bytes on screen, unmodified; the file untouched.
        QCOMPARE(e.w->document().bytes().toByteArray(), e.outside);
        QCOMPARE(attributesOf(e.w)->Pdv_Edit->text(), QStringLiteral("77"));
        QCOMPARE(attributesOf(e.w)->Sil_Edit->text(), QStringLiteral("53"));
        QVERIFY(!e.w->document().Changed());
        QCOMPARE(readFile(e.path), e.outside);
        break;
    case QMessageBox::Save: {
        // Ours written; the other's bytes in a backup of their own.
        const QByteArray file = readFile(e.path);
        QCOMPARE(int(file.at(304)), 91);
        QCOMPARE(int(file.at(413)), 55);
        QCOMPARE(backupsIn(e.backups()).size(), 2);
        QVERIFY(backupsIn(e.backups()).contains(e.outside));
        QVERIFY(!e.w->document().Changed());
        break;
    }
    case QMessageBox::SaveAll:
        // A new file holds ours; the changed one is left alone.
        QCOMPARE(int(readFile(elsewhere).at(304)), 91);
        QCOMPARE(readFile(e.path), e.outside);
        QCOMPARE(e.w->document().CurFile(), elsewhere);
        QVERIFY(!e.w->document().Changed());
        break;
    }
    // Nothing more is asked: what is on disk is what the editor knows now.
    QTest::qWait(200);
    QVERIFY(outsideChangeQuestions(false).isEmpty());
}

void OutsideChangeTest::sameBytesWrittenAgainAreNoChange()
{
    Editing e;
    e.editStrength();
    writeOutside(e.path, e.original, true); // a copy of the same bytes renamed in
    QTest::qWait(300);
    e.save();
    QVERIFY(outsideChangeQuestions(false).isEmpty());
    QCOMPARE(int(readFile(e.path).at(304)), 90);
}

void OutsideChangeTest::restoredBackupAndRecoveryTakeTheLibrarysNames()
{
    // A game's Data folder whose item names are only in its library.
    QTemporaryDir userData;
    qputenv("XDG_DATA_HOME", userData.path().toLocal8Bit());
    AppFolder app;
    QTemporaryDir game;
    QTemporaryDir keep;
    const QString path = game.filePath(QStringLiteral("IMP.dat"));
    writeFile(game.filePath(QStringLiteral("BinaryData.slf")),
              fixtures::makeLibrary("BINARYDATA\\",
                                    {fixtures::SlfFile{"ITEMDESC.EDT", makeCatalog(351, "G ")}}));
    writeFile(path, makeProfile());
    auto slotText = [](TForm1& w) { return inventoryOf(w)->slots()[0].item->shownText(); };
    {
        auto w = startWindow(app.path());
        w->FormDropFiles({path});
        QCOMPARE(slotText(*w), u8("5. G Item 5")); // as Open shows it
        identityOf(w)->BigCheck->click();
        QTest::qWait(0);
        child<QAction>(w.get(), "mSave")->trigger(); // the original kept
    }

    // A backup restored while its file is gone.
    QVERIFY(QFile::remove(path));
    {
        auto w = startWindow(app.path());
        child<QAction>(w.get(), "mBackups")->trigger();
        QTest::mouseClick(backupsDialogOf(w)->restoreButton(), Qt::LeftButton);
        QCOMPARE(w->document().CurFile(), path);
        QCOMPARE(slotText(*w), u8("5. G Item 5"));
        // Saved back, then a change left unsaved when the editor goes.
        child<QAction>(w.get(), "mSave")->trigger();
    }
    {
        auto w = startWindow(app.path());
        w->startRecovery(keep.path());
        w->FormDropFiles({path});
        identityOf(w)->SexF->click();
        QVERIFY(QTest::qWaitFor([&w] {
            return !w->document().recovery()->pending() &&
                   !w->document().recovery()->recordPath().isEmpty();
        }));
    }
    // The recovery record brought back at the next start.
    auto w = startWindow(app.path());
    w->startRecovery(keep.path());
    QCOMPARE(w->document().CurFile(), path);
    QVERIFY(identityOf(w)->SexF->isChecked());
    QCOMPARE(slotText(*w), u8("5. G Item 5"));
}

QTEST_MAIN(OutsideChangeTest)
#include "outsidechange_test.moc"
