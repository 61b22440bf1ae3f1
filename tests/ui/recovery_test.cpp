// Unsaved work kept while the profile is modified and brought back at the next
// start: the same file, modified, the history there for undo; a damaged record
// set aside; a file changed on disk since; two editors at once.
#include "attributespanel.h"
#include "checkcontrols.h"
#include "identitypanel.h"
#include "recovery.h"
#include "recoveryrecord.h"
#include "testsupport.h"
#include <QAction>
#include <QUndoStack>

using namespace testsupport;

namespace {

QString utf8(const char* text) { return QString::fromUtf8(text); }

// A click as a user's, and the events it queues run.
void clickAndSettle(QAbstractButton* button)
{
    clickButton(button);
    QTest::qWait(0);
}

QStringList filesIn(const QString& folder, const QString& pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
}

struct Session {
    AppFolder app;
    QTemporaryDir game;
    QTemporaryDir keep; // the recovery folder
    QString path = game.filePath(QStringLiteral("IMP.dat"));
    QByteArray original = makeProfile();
    Session() { writeFile(path, original); }

    std::unique_ptr<TForm1> start()
    {
        auto w = startWindow(app.path());
        w->startRecovery(keep.path());
        // Shown and active, so focus and keys behave as for a user.
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get()))
            qFatal("the window did not become active");
        return w;
    }
    std::unique_ptr<TForm1> startWithFile()
    {
        auto w = start();
        w->FormDropFiles({path});
        return w;
    }
    QStringList records() const { return filesIn(keep.path(), QStringLiteral("*.rec")); }
};

// Two steps: "Качок" checked, strength typed and the field left.
void editTwice(TForm1* w)
{
    clickAndSettle(w->identity()->BigCheck);
    QTest::qWait(0);
    typeInto(w->attributes()->Sil_Edit->lineEdit(), QStringLiteral("77"));
    QTest::keyClick(w->attributes()->Sil_Edit->lineEdit(), Qt::Key_Tab);
    QTest::qWait(0);
}

bool recordWritten(TForm1* w)
{
    return QTest::qWaitFor([w] {
        return !w->recovery()->pending() && !w->recovery()->recordPath().isEmpty() &&
               QFileInfo::exists(w->recovery()->recordPath());
    });
}

QAction* action(TForm1* w, const char* name) { return child<QAction>(w, name); }

} // namespace

class RecoveryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ui::Prompt::clearQueues(); }
    void closedWithChangesComesBack();
    void typingNotYetAStepComesBackAsOne();
    void untitledProfileComesBack();
    void savedOrRevertedLeavesNothing();
    void damagedRecordIsSetAside();
    void fileChangedOnDiskStaysUnsaved();
    void twoEditorsKeepTheirOwn();
};

void RecoveryTest::closedWithChangesComesBack()
{
    Session s;
    auto w = s.startWithFile();
    QVERIFY(s.records().isEmpty()); // nothing kept while unmodified
    editTwice(w.get());
    // A third change undone: it stays for redo.
    clickAndSettle(w->identity()->SexF);
    QTest::qWait(0);
    QTRY_COMPARE(w->history()->count(), 3);
    action(w.get(), "mUndo")->trigger();
    QVERIFY(recordWritten(w.get()));
    const QString first = w->recovery()->recordPath();
    w.reset(); // closed: nothing asked

    QCOMPARE(ui::Prompt::takeShown().size(), 0);
    QCOMPARE(s.records(), QStringList{QFileInfo(first).fileName()});
    w = s.start();
    QCOMPARE(w->CurFile(), s.path);
    QVERIFY(w->Changed());
    QVERIFY(child<QAction>(w.get(), "mSave")->isEnabled());
    QCOMPARE(w->status()->caption(), s.path + utf8("  (восстановлены несохранённые изменения)"));
    QVERIFY(w->identity()->BigCheck->isChecked());
    QVERIFY(w->identity()->SexM->isChecked());
    QCOMPARE(w->attributes()->Sil_Edit->text(), QStringLiteral("77"));
    QCOMPARE(w->history()->count(), 3);
    QCOMPARE(w->history()->index(), 2);
    // The old record is gone, this editor's own holds the same.
    QVERIFY(!QFileInfo::exists(first));
    QCOMPARE(s.records().size(), 1);

    // Redo and undo walk the same steps as before the close.
    action(w.get(), "mRedo")->trigger();
    QVERIFY(w->identity()->SexF->isChecked());
    for (int i = 0; i < 3; ++i)
        action(w.get(), "mUndo")->trigger();
    QVERIFY(!w->identity()->BigCheck->isChecked());
    QVERIFY(w->attributes()->Sil_Edit->text() != QStringLiteral("77"));
    // Back at the file as read: unmodified, and nothing kept.
    QVERIFY(!w->Changed());
    QVERIFY(s.records().isEmpty());
    // Saving the restored profile writes the file it belongs to.
    action(w.get(), "mRedo")->trigger();
    action(w.get(), "mSave")->trigger();
    QVERIFY(readFile(s.path) != s.original);
    QCOMPARE(readFile(s.path).at(imp::ImpBodyType) != s.original.at(imp::ImpBodyType), true);
}

void RecoveryTest::typingNotYetAStepComesBackAsOne()
{
    Session s;
    auto w = s.startWithFile();
    typeInto(w->identity()->FullName, QStringLiteral("Ivan"));
    QVERIFY(recordWritten(w.get()));
    QVERIFY(!w->hasHistory() || w->history()->count() == 0); // still typing
    w.reset();

    w = s.start();
    QCOMPARE(w->identity()->FullName->text(), QStringLiteral("Ivan"));
    QCOMPARE(w->history()->count(), 1);
    action(w.get(), "mUndo")->trigger();
    QVERIFY(w->identity()->FullName->text() != QStringLiteral("Ivan"));
    QVERIFY(!w->Changed());
}

void RecoveryTest::untitledProfileComesBack()
{
    Session s;
    auto w = s.start();
    clickAndSettle(w->identity()->BigCheck);
    QVERIFY(recordWritten(w.get()));
    w.reset();
    w = s.start();
    QVERIFY(w->CurFile().isEmpty());
    QVERIFY(w->Changed());
    QVERIFY(w->identity()->BigCheck->isChecked());
    QCOMPARE(w->status()->caption(), utf8("(восстановлен несохранённый профиль)"));
    // Save asks for a name: it is no file's yet.
    ui::Prompt::queuePath(QString());
    action(w.get(), "mSave")->trigger();
    QCOMPARE(ui::Prompt::takeDialogs().value(0).title, utf8("Сохранить IMP-файл"));
}

void RecoveryTest::savedOrRevertedLeavesNothing()
{
    Session s;
    auto w = s.startWithFile();
    editTwice(w.get());
    QVERIFY(recordWritten(w.get()));
    action(w.get(), "mSave")->trigger();
    QVERIFY(s.records().isEmpty());
    w.reset();
    w = s.start();
    QVERIFY(w->CurFile().isEmpty());
    QVERIFY(!w->Changed());

    // Replaced by New: nothing kept either.
    clickAndSettle(w->identity()->BigCheck);
    QVERIFY(recordWritten(w.get()));
    ui::Prompt::queueAnswer(QMessageBox::Yes);
    action(w.get(), "mNew")->trigger();
    QVERIFY(s.records().isEmpty());
    // A change made while the write is still due, then taken back by hand:
    // nothing is written afterwards.
    clickAndSettle(w->identity()->BigCheck);
    QTest::qWait(0);
    QVERIFY(w->recovery()->pending());
    action(w.get(), "mUndo")->trigger();
    QVERIFY(!w->recovery()->pending());
    QTest::qWait(700);
    QVERIFY(s.records().isEmpty());
}

void RecoveryTest::damagedRecordIsSetAside()
{
    Session s;
    const QByteArray damaged = "VandrelRecovery\nnot a record";
    writeFile(s.keep.filePath(QStringLiteral("4242-1-1.rec")), damaged);
    auto w = s.start();
    // The start goes on as usual.
    QVERIFY(w->CurFile().isEmpty());
    QVERIFY(!w->Changed());
    QList<ui::Prompt::Shown> shown;
    QVERIFY(QTest::qWaitFor([&] {
        shown += ui::Prompt::takeShown();
        return !shown.isEmpty();
    }));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].icon, ui::Prompt::Icon::Error);
    QVERIFY(shown[0].text.startsWith(
        utf8("Файл восстановления повреждён и не может быть прочитан. Он не удалён, а "
             "переименован:\r\n")));
    QVERIFY(s.records().isEmpty());
    const QStringList aside = filesIn(s.keep.path(), QStringLiteral("4242-1-1.damaged-*"));
    QCOMPARE(aside.size(), 1);
    QCOMPARE(readFile(s.keep.filePath(aside[0])), damaged); // never deleted
}

void RecoveryTest::fileChangedOnDiskStaysUnsaved()
{
    Session s;
    auto w = s.startWithFile();
    editTwice(w.get());
    QVERIFY(recordWritten(w.get()));
    w.reset();
    writeFile(s.path, makeProfile([](imp::ImpBuf& b) { b.setByte(imp::ImpStrength, 33); }));

    w = s.start();
    QCOMPARE(w->CurFile(), s.path);
    QVERIFY(w->Changed());
    QCOMPARE(w->status()->caption(),
             s.path + utf8("  (восстановлены несохранённые изменения; файл на диске с тех пор "
                           "изменился)"));
    QCOMPARE(w->attributes()->Sil_Edit->text(), QStringLiteral("77"));
    // Undone to what was read then: still no match for the file now.
    action(w.get(), "mUndo")->trigger();
    action(w.get(), "mUndo")->trigger();
    QVERIFY(!w->history()->canUndo());
    QVERIFY(w->Changed());
    QVERIFY(child<QAction>(w.get(), "mSave")->isEnabled());
    QCOMPARE(s.records().size(), 1);

    // Closed again: the next start still knows the file changed.
    w.reset();
    w = s.start();
    QVERIFY(w->Changed());
    QVERIFY(w->status()->caption().endsWith(utf8("изменился)")));
}

void RecoveryTest::twoEditorsKeepTheirOwn()
{
    Session s;
    auto one = s.startWithFile();
    editTwice(one.get());
    QVERIFY(recordWritten(one.get()));

    // A second editor while the first runs: it takes nothing of the first's.
    auto two = s.start();
    QVERIFY(two->CurFile().isEmpty());
    QVERIFY(!two->Changed());
    clickAndSettle(two->identity()->SexF);
    QVERIFY(recordWritten(two.get()));
    QVERIFY(two->recovery()->recordPath() != one->recovery()->recordPath());
    QCOMPARE(s.records().size(), 2);
    // Each writes its own record.
    clickAndSettle(one->identity()->SexF);
    QVERIFY(recordWritten(one.get()));
    const auto recordOf = [](TForm1* w) {
        return imp::readRecoveryRecord(readFile(w->recovery()->recordPath()));
    };
    QCOMPARE(recordOf(one.get())->file, s.path);
    QVERIFY(recordOf(two.get())->file.isEmpty());

    // The second ends; a third start takes its record, not the running first's.
    two.reset();
    auto three = s.start();
    QVERIFY(three->CurFile().isEmpty());
    QVERIFY(three->Changed());
    QVERIFY(three->identity()->SexF->isChecked());
    QCOMPARE(recordOf(one.get())->file, s.path);
    QCOMPARE(s.records().size(), 2);
}

QTEST_MAIN(RecoveryTest)
#include "recovery_test.moc"
