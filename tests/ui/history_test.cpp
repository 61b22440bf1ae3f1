// Undo, redo and the history of changes: every change of the user's is one
// step, undone and redone through the road a read takes, with the modified
// state following the step last read or saved.
#include "attributespanel.h"
#include "checkcontrols.h"
#include "identitypanel.h"
#include "testsupport.h"
#include <QAction>
#include <QTabWidget>
#include <QUndoStack>
#include <QUndoView>

using namespace testsupport;

namespace {

QString utf8(const char* text) { return QString::fromUtf8(text); }

// The window as snapshot() sees it, in any order (a page shown moves its
// widgets in the list), with the portrait by its colour (a picture loaded
// again is a new one), less the status caption, which a write sets to the file
// written, and less the image, which holds the last profile read, written or
// put back: the bytes are compared through the files saved.
QStringList state(TForm1* w)
{
    QStringList lines = snapshot(w);
    lines.removeIf([](const QString& line) {
        return line.startsWith(QLatin1String("Status ")) ||
               line.startsWith(QLatin1String("ImpBuf ")) ||
               line.contains(QLatin1String(" pixmap="));
    });
    // The names' edited values follow the last read or write too; the fields show them.
    for (QString& line : lines) {
        if (line.startsWith(QLatin1String("Texts ")))
            line = QStringLiteral("Palettes ") + line.section(QLatin1Char('|'), 2);
    }
    lines << QStringLiteral("Status enabled %1").arg(statusOf(w)->isEnabled())
          << QStringLiteral("Face %1").arg(faceColour(identityOf(w)->Face).name());
    lines.sort();
    return lines;
}

QAction* action(TForm1* w, const char* name) { return child<QAction>(w, name); }

// Waits for the step a user's action records once the action is over.
bool stepRecorded(TForm1* w, int steps)
{
    return QTest::qWaitFor([w, steps] { return hasHistory(w) && historyOf(w)->count() == steps; });
}

struct Opened {
    AppFolder app;
    QTemporaryDir game;
    QString path = game.filePath(QStringLiteral("IMP.dat"));
    std::unique_ptr<TForm1> w;
    Opened()
    {
        writeFile(path, makeProfile([](imp::ImpBuf& b) { b.setByte(imp::ImpMercStatus, 0); }));
        w = shownWindow(app);
        w->FormDropFiles({path});
        makeInventoryPage(w.get());
    }
    QByteArray save(const QString& name)
    {
        const QString file = game.filePath(name);
        w->WriteImp(file);
        return readFile(file);
    }
};

using Edit = std::function<void(TForm1*)>;

} // namespace

Q_DECLARE_METATYPE(Edit)

class HistoryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ui::Prompt::clearQueues(); }
    void editsAreUndoneAndRedone_data();
    void editsAreUndoneAndRedone();
    void modifiedFollowsTheSavedStep();
    void historyViewListsAndJumps();
    void newAndOpenStartANewHistory();
    void ctrlZInAFieldUndoesItsTypingFirst();
};

void HistoryTest::editsAreUndoneAndRedone_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QList<int>>("offsets"); // bytes the saved file has changed

    QList<int> fullName;
    for (int i = 0; i < 11; ++i) // "Ivan Petrov" over "Petr" and zeros
        fullName << imp::ImpFullName + 2 * i;
    QTest::newRow("text field, Enter") << Edit([](TForm1* w) {
        typeInto(identityOf(w)->FullName, QStringLiteral("Petr"));
        QTest::keyClick(identityOf(w)->FullName, Qt::Key_Return);
    }) << utf8("Полное имя \"Ivan Petrov\" → \"Petr\"")
                                       << fullName;
    QTest::newRow("number field, leaving it") << Edit([](TForm1* w) {
        typeInto(attributesOf(w)->Sil_Edit->lineEdit(), QStringLiteral("60"));
        attributesOf(w)->Mzg_Edit->lineEdit()->setFocus();
    }) << utf8("Сила 53 → 60") << QList<int>{imp::ImpStrength};
    QTest::newRow("list pick") << Edit([](TForm1* w) {
        QVERIFY(pickFromPopup(attributesOf(w)->SkillBox1, 5));
    }) << utf8("Навык 1 1 \"Взломщик\" → 5 \"Броски\"")
                               << QList<int>{imp::ImpSkill1};
    QTest::newRow("sex") << Edit([](TForm1* w) { clickButton(identityOf(w)->SexF); })
                         << utf8("Сложение обычное → женское")
                         << QList<int>{imp::ImpVoice, imp::ImpPortrait, imp::ImpSex,
                                       imp::ImpBodyType};
    QTest::newRow("check box") << Edit([](TForm1* w) { clickButton(identityOf(w)->BigCheck); })
                               << utf8("Сложение обычное → качок") << QList<int>{imp::ImpBodyType};
    QTest::newRow("inventory slot") << Edit([](TForm1* w) {
        child<QTabWidget>(w, "PageControl")->setCurrentIndex(1);
        auto* id = inventoryOf(w)->slots().value(2).id->lineEdit();
        typeInto(id, QStringLiteral("7"));
        QTest::keyClick(id, Qt::Key_Return);
    }) << utf8("Слот 3: предмет 0 → 7 (и ещё 1)")
                                    << QList<int>{imp::countOffset(3), imp::itemOffset(3)};
    QTest::newRow("byte changed directly") << Edit([](TForm1* w) {
        w->document().applyUserEdit(utf8("Состояние найма 0 → 1"), [w] {
            w->document().doc().ImpBuf.setByte(imp::ImpMercStatus, 1);
        });
    }) << utf8("Состояние найма 0 → 1") << QList<int>{imp::ImpMercStatus};
}

void HistoryTest::editsAreUndoneAndRedone()
{
    QFETCH(Edit, edit);
    QFETCH(QString, label);
    QFETCH(QList<int>, offsets);
    Opened o;
    TForm1* w = o.w.get();
    const QByteArray saved = o.save(QStringLiteral("before.dat"));
    const QStringList before = state(w);
    QVERIFY(!w->document().Changed());

    edit(w);
    QVERIFY(stepRecorded(w, 1));
    QCOMPARE(action(w, "mUndo")->text(), utf8("Отменить: ") + label);
    QVERIFY(action(w, "mUndo")->isEnabled());
    QVERIFY(w->document().Changed());
    const QStringList after = state(w);
    QVERIFY(after != before);

    action(w, "mUndo")->trigger();
    QCOMPARE(state(w), before); // unmodified too: Save and the status pane disabled
    QCOMPARE(action(w, "mRedo")->text(), utf8("Повторить: ") + label);
    QCOMPARE(action(w, "mUndo")->text(), utf8("Отменить"));
    QVERIFY(!action(w, "mUndo")->isEnabled());

    action(w, "mRedo")->trigger();
    QCOMPARE(state(w), after);
    const QByteArray edited = o.save(QStringLiteral("after.dat"));
    for (int i = 0; i < imp::ImpSize; ++i)
        QVERIFY2((edited[i] != saved[i]) == offsets.contains(i), qPrintable(QString::number(i)));

    action(w, "mUndo")->trigger();
    QVERIFY(w->document().Changed()); // away from the step last saved
    QCOMPARE(o.save(QStringLiteral("undone.dat")), saved);
}

void HistoryTest::modifiedFollowsTheSavedStep()
{
    Opened o;
    TForm1* w = o.w.get();
    auto* strength = attributesOf(w)->Sil_Edit;
    auto commitStrength = [&](const char* text) {
        typeInto(strength->lineEdit(), QString::fromLatin1(text));
        QTest::keyClick(strength->lineEdit(), Qt::Key_Return);
    };
    commitStrength("60");
    QVERIFY(stepRecorded(w, 1));
    action(w, "mSave")->trigger();
    QVERIFY(!w->document().Changed());
    commitStrength("70");
    QVERIFY(stepRecorded(w, 2));
    QVERIFY(action(w, "mSave")->isEnabled());
    action(w, "mUndo")->trigger(); // back at the saved step
    QCOMPARE(strength->text(), QStringLiteral("60"));
    QVERIFY(!w->document().Changed());
    QVERIFY(!action(w, "mSave")->isEnabled());
    QVERIFY(!statusOf(w)->isEnabled());
    action(w, "mUndo")->trigger(); // before it
    QCOMPARE(strength->text(), QStringLiteral("53"));
    QVERIFY(w->document().Changed());
    QVERIFY(action(w, "mSave")->isEnabled());

    // The saved value typed again by hand is a change of its own.
    commitStrength("60");
    QVERIFY(stepRecorded(w, 1));
    QVERIFY(w->document().Changed());
    QCOMPARE(action(w, "mUndo")->text(), utf8("Отменить: Сила 53 → 60"));
}

void HistoryTest::historyViewListsAndJumps()
{
    Opened o;
    TForm1* w = o.w.get();
    // Made on first need, not at start-up nor by a read.
    QVERIFY(!hasHistory(w));
    QVERIFY(!w->findChild<QUndoView*>());
    const QStringList opened = state(w);

    clickButton(identityOf(w)->SexF);
    QVERIFY(stepRecorded(w, 1));
    typeInto(identityOf(w)->ShortName, QStringLiteral("Vanya"));
    QTest::keyClick(identityOf(w)->ShortName, Qt::Key_Return);
    QVERIFY(stepRecorded(w, 2));
    typeInto(attributesOf(w)->Zdr_Edit->lineEdit(), QStringLiteral("80"));
    QTest::keyClick(attributesOf(w)->Zdr_Edit->lineEdit(), Qt::Key_Return);
    QVERIFY(stepRecorded(w, 3));
    const QStringList edited = state(w);

    action(w, "mHistory")->trigger();
    QUndoView* view = w->document().history()->view();
    QVERIFY(view);
    QVERIFY(view->isVisible());
    QVERIFY(view->isWindow());
    QCOMPARE(view->windowType(), Qt::Tool);
    QCOMPARE(view->windowTitle(), utf8("История изменений"));
    QStringList rows;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        rows << view->model()->index(row, 0).data().toString();
    QCOMPARE(rows,
             (QStringList{utf8("Как в файле"), utf8("Сложение обычное → женское"),
                          utf8("Короткое имя \"Ivan\" → \"Vanya\""), utf8("Здоровье 50 → 80")}));

    // Choosing the first entry goes back three steps at once; the last comes back.
    view->setCurrentIndex(view->model()->index(0, 0));
    QCOMPARE(historyOf(w)->index(), 0);
    QCOMPARE(state(w), opened);
    view->setCurrentIndex(view->model()->index(3, 0));
    QCOMPARE(state(w), edited);
    QVERIFY(w->document().Changed());
}

void HistoryTest::newAndOpenStartANewHistory()
{
    Opened o;
    TForm1* w = o.w.get();
    clickButton(identityOf(w)->BigCheck);
    QVERIFY(stepRecorded(w, 1));
    ui::Prompt::queueAnswer(QMessageBox::Yes);
    action(w, "mNew")->trigger();
    QCOMPARE(historyOf(w)->count(), 0);
    QVERIFY(!action(w, "mUndo")->isEnabled());
    QVERIFY(!w->document().Changed());

    clickButton(identityOf(w)->BigCheck);
    QVERIFY(stepRecorded(w, 1));
    ui::Prompt::queueAnswer(QMessageBox::Yes);
    w->FormDropFiles({o.path});
    QCOMPARE(w->document().CurFile(), o.path);
    QCOMPARE(historyOf(w)->count(), 0);
    QVERIFY(!action(w, "mUndo")->isEnabled());

    // A profile that is not read leaves the history as it was.
    clickButton(identityOf(w)->BigCheck);
    QVERIFY(stepRecorded(w, 1));
    const QString notProfile = o.game.filePath(QStringLiteral("notes.dat"));
    writeFile(notProfile, "not a profile");
    ui::Prompt::queueAnswer(QMessageBox::Yes);
    w->FormDropFiles({notProfile});
    QCOMPARE(historyOf(w)->count(), 1);
}

void HistoryTest::ctrlZInAFieldUndoesItsTypingFirst()
{
    Opened o;
    TForm1* w = o.w.get();
    typeInto(attributesOf(w)->Sil_Edit->lineEdit(), QStringLiteral("60"));
    QTest::keyClick(attributesOf(w)->Sil_Edit->lineEdit(), Qt::Key_Tab);
    QVERIFY(stepRecorded(w, 1));

    QLineEdit* name = identityOf(w)->FullName;
    name->setFocus();
    name->end(false);
    QTest::keyClicks(name, QStringLiteral("X"));
    QCOMPARE(name->text(), QStringLiteral("Ivan PetrovX"));
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier); // the typing
    QCOMPARE(name->text(), QStringLiteral("Ivan Petrov"));
    QCOMPARE(attributesOf(w)->Sil_Edit->text(), QStringLiteral("60"));
    QCOMPARE(historyOf(w)->count(), 1);
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier); // then the document
    QCOMPARE(attributesOf(w)->Sil_Edit->text(), QStringLiteral("53"));
    QCOMPARE(historyOf(w)->index(), 0);
    QVERIFY(!w->document().Changed());
    QTest::keyClick(name, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(attributesOf(w)->Sil_Edit->text(), QStringLiteral("60"));
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); // nothing to redo
    QCOMPARE(historyOf(w)->index(), 1);

    // Typing is one step, made when the field is left, however long it took;
    // the document's undo takes it back.
    QTest::keyClicks(name, QStringLiteral("Y"));
    QCoreApplication::processEvents();
    QTest::keyClicks(name, QStringLiteral("Z"));
    QCoreApplication::processEvents();
    QCOMPARE(historyOf(w)->count(), 1);
    QTest::keyClick(name, Qt::Key_Tab);
    QVERIFY(stepRecorded(w, 2));
    QCOMPARE(historyOf(w)->undoText(), utf8("Полное имя \"Ivan Petrov\" → \"Ivan PetrovYZ\""));
    QTest::keyClick(w->focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(name->text(), QStringLiteral("Ivan Petrov"));
    QCOMPARE(historyOf(w)->index(), 1);
}

QTEST_MAIN(HistoryTest)
#include "history_test.moc"
