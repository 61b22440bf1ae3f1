// The document commands through the real actions, with answers and file names
// queued instead of a user at the boxes and dialogs.
#include "identitypanel.h"
#include "statuspane.h"
#include "testsupport.h"
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

using namespace testsupport;
using Button = QMessageBox::StandardButton;

namespace {

// Differs from the names inside the prepared files, so finding it in a file shows that the edited
// document was written there.
const char* const EditedName = "Edited Name";

// The files the tests work on, each under a one-letter symbol that the data rows can name. Each
// lies in a folder of its own, so the working folder alone tells which file was used last.
struct Folders {
    AppFolder app;
    QTemporaryDir data;
    QString dir(const QString& name) const { return data.path() + QStringLiteral("/") + name; }
    // An unknown or empty symbol gives an empty path, which the tables use for an untitled
    // document.
    QString path(const QString& symbol) const
    {
        if (symbol == QLatin1String("A"))
            return dir(QStringLiteral("a/IMP.dat"));
        if (symbol == QLatin1String("B"))
            return dir(QStringLiteral("b/Other.dat"));
        if (symbol == QLatin1String("N"))
            return dir(QStringLiteral("n/notes.dat"));
        if (symbol == QLatin1String("C"))
            return dir(QStringLiteral("c/New.dat"));
        if (symbol == QLatin1String("D"))
            return dir(QStringLiteral("d/Exists.dat"));
        return {};
    }
    // The folder the program starts in belongs to no file, so it has a word of its own, "app".
    QString folderOf(const QString& symbol) const
    {
        if (symbol == QLatin1String("app"))
            return app.path();
        return QFileInfo(path(symbol)).absolutePath();
    }
    Folders()
    {
        // A, B and D are valid profiles that differ in the full name, so they can be told apart
        // after a save. N can be opened but is no profile.
        writeFile(path(QStringLiteral("A")), makeProfile([](imp::ImpBuf& b) {
                      b.PutChars("Profile A", 28, imp::ImpFullName, 2);
                  }));
        writeFile(path(QStringLiteral("B")), makeProfile([](imp::ImpBuf& b) {
                      b.PutChars("Profile B", 28, imp::ImpFullName, 2);
                  }));
        writeFile(path(QStringLiteral("N")), "not a profile at all");
        writeFile(path(QStringLiteral("D")), makeProfile([](imp::ImpBuf& b) {
                      b.PutChars("Profile D", 28, imp::ImpFullName, 2);
                  }));
        // No file is written for C, so that saving there meets nothing to overwrite; its folder
        // must still be made or the save would have nowhere to go.
        QDir().mkpath(folderOf(QStringLiteral("C")));
    }
};

QString fullNameIn(const QByteArray& file)
{
    imp::ImpBuf b;
    // std::copy does not check the room at its target, so the file must not be longer than the
    // buffer. stateTable compares the size before it calls this.
    std::copy(file.begin(), file.end(), b.bytes.begin());
    return QString::fromLatin1(b.chars(imp::ImpFullName, imp::FullNameLimit, 2));
}

// Acts out a drop of local files: the drag enters the window first, as it would from a file
// manager, and then the drop follows at the same point.
void drop(TForm1* window, const QStringList& paths)
{
    auto* mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    mime->setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &dropped);
    // The events do not own the data. sendEvent returns once the window has finished with the
    // event, any question included, so it can be deleted here and no sooner.
    delete mime;
}

} // namespace

class CommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test and data row, so that a path or answer that a command did not take
    // cannot be taken by the next one.
    void init() { ui::Prompt::clearQueues(); }
    void stateTable_data();
    void stateTable();
    void saveDisabledAfterStartUp();
    void saveAsDialogStartsInWorkDir();
    void saveMovesWorkDirToTheDocument();
    void typedNameGetsDatWithFirstFilter();
    void filterListShowsNamesOnly();
    void questionTexts_data();
    void questionTexts();
    void droppedNames_data();
    void droppedNames();
    void longDroppedPathIsCut();
    void closingTheDropQuestionKeepsTheEdits();
    void helpWithoutFileShowsNothing();
};

void CommandsTest::stateTable_data()
{
    QTest::addColumn<QString>("state");   // untitled/titled + clean/modified
    QTest::addColumn<QString>("command"); // new, open, drop, save, saveas
    QTest::addColumn<QString>("target");  // file symbol chosen or dropped ("" cancels)
    QTest::addColumn<int>("answer");      // answer to the question, if one is asked
    QTest::addColumn<QString>("curFile"); // expected CurFile symbol ("" untitled)
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("workDir"); // folder symbol
    QTest::addColumn<QString>("written"); // file symbol written with the edited name

    // The buttons are kept as int to match the column. NoButton marks the rows in which no answer
    // is queued.
    const int none = QMessageBox::NoButton;
    const int yes = QMessageBox::Yes;
    const int no = QMessageBox::No;
    const int cancel = QMessageBox::Cancel;
    // Turns plain literals into the column types. The values must come in the order in which the
    // columns were added.
    auto row = [](const char* name, const char* state, const char* command, const char* target,
                  int answer, const char* cur, bool changed, const char* work,
                  const char* written) {
        QTest::newRow(name) << QString::fromLatin1(state) << QString::fromLatin1(command)
                            << QString::fromLatin1(target) << answer << QString::fromLatin1(cur)
                            << changed << QString::fromLatin1(work) << QString::fromLatin1(written);
    };
    row("new from untitled clean", "untitled", "new", "", none, "", false, "app", "");
    row("new while modified, yes", "untitled modified", "new", "", yes, "", false, "app", "");
    // A cancelled question leaves everything as it was: the name, the edits and the working
    // folder.
    row("new while modified, cancel", "titled modified", "new", "", cancel, "A", true, "A", "");
    // A new document has no name, yet the dialogs stay in the folder of the profile that was open
    // before.
    row("new from titled clean", "titled", "new", "", none, "", false, "A", "");
    row("open from untitled", "untitled", "open", "B", none, "B", false, "B", "");
    // The question comes before the dialog, so after Cancel the queued path B is not used and the
    // folder stays "app".
    row("open while modified, cancel", "untitled modified", "open", "B", cancel, "", true, "app",
        "");
    row("open while modified, yes", "titled modified", "open", "B", yes, "B", false, "B", "");
    row("open, dialog cancelled", "titled", "open", "", none, "A", false, "A", "");
    // The failed open keeps A and its edits, but the working folder has already moved to the file
    // that was tried.
    row("open a non-profile", "titled modified", "open", "N", yes, "A", true, "N", "");
    row("drop on untitled", "untitled", "drop", "B", none, "B", false, "B", "");
    row("drop while modified, cancel", "titled modified", "drop", "B", cancel, "A", true, "A", "");
    row("drop while modified, yes", "titled modified", "drop", "B", yes, "B", false, "B", "");
    // Unlike a failed open, a refused drop leaves the working folder where it was.
    row("drop a non-profile", "titled", "drop", "N", none, "A", false, "A", "");
    row("save titled", "titled modified", "save", "", none, "A", false, "A", "A");
    // Without a name Save works as Save As does: it takes a path from the dialog and makes it the
    // current one.
    row("save untitled asks a name", "untitled modified", "save", "C", none, "C", false, "C", "C");
    // Saving under a new name works on a clean document too; the file then holds "Profile A", as
    // nothing was edited.
    row("save as new file", "titled", "saveas", "C", none, "C", false, "C", "C");
    // Refusing to overwrite stops the whole save: D keeps its bytes, and the document stays
    // modified under its old name.
    row("save as existing, no", "titled modified", "saveas", "D", no, "A", true, "A", "");
    row("save as existing, yes", "titled modified", "saveas", "D", yes, "D", false, "D", "D");
    row("save as cancelled", "untitled modified", "saveas", "", none, "", true, "app", "");
}

void CommandsTest::stateTable()
{
    QFETCH(QString, state);
    QFETCH(QString, command);
    QFETCH(QString, target);
    QFETCH(int, answer);
    QFETCH(QString, curFile);
    QFETCH(bool, changed);
    QFETCH(QString, workDir);
    QFETCH(QString, written);

    Folders f;
    auto w = startWindow(f.app.path());
    // "untitled" does not start with "titled", so this test picks out just the states that need A
    // opened first.
    if (state.startsWith(QLatin1String("titled"))) {
        ui::Prompt::queuePath(f.path(QStringLiteral("A")));
        child<QAction>(w.get(), "mOpen")->trigger();
        QCOMPARE(w->CurFile(), f.path(QStringLiteral("A")));
    }
    // Setting the text of the field is enough to mark the document as modified.
    if (state.endsWith(QLatin1String("modified")))
        w->identity()->FullName->setText(QString::fromLatin1(EditedName));
    ui::Prompt::takeShown();
    // All five files are remembered, not just the target, so that a write to a wrong place is
    // noticed as well.
    QMap<QString, QByteArray> before;
    for (const char* s : {"A", "B", "C", "D", "N"})
        before[QString::fromLatin1(s)] = readFile(f.path(QString::fromLatin1(s)));

    // Queued before the command, because trigger and drop return only after the question has been
    // dealt with.
    if (answer != QMessageBox::NoButton)
        ui::Prompt::queueAnswer(static_cast<Button>(answer));
    // An empty path stands for a dialog that was cancelled.
    const QString path = target.isEmpty() ? QString() : f.path(target);
    if (command == QLatin1String("new")) {
        child<QAction>(w.get(), "mNew")->trigger();
    } else if (command == QLatin1String("open")) {
        ui::Prompt::queuePath(path);
        child<QAction>(w.get(), "mOpen")->trigger();
    } else if (command == QLatin1String("drop")) {
        drop(w.get(), {path});
    } else if (command == QLatin1String("save")) {
        // A titled document is saved without a dialog; the path is there for the untitled row,
        // which asks for one.
        ui::Prompt::queuePath(path);
        child<QAction>(w.get(), "mSave")->trigger();
    } else {
        ui::Prompt::queuePath(path);
        child<QAction>(w.get(), "mSaveAs")->trigger();
    }

    const QString expectedCur = curFile.isEmpty() ? QString() : f.path(curFile);
    QCOMPARE(w->CurFile(), expectedCur);
    QCOMPARE(w->Changed(), changed);
    // Save can be used exactly while there is something to save.
    QCOMPARE(child<QAction>(w.get(), "mSave")->isEnabled(), changed);
    QCOMPARE(w->WorkDir(), f.folderOf(workDir));
    QCOMPARE(w->status()->caption(), expectedCur); // no write failed in these rows
    // The file named by the row must be a whole profile with the expected name; the others must be
    // the same to the last byte.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const QByteArray now = readFile(f.path(it.key()));
        if (it.key() == written) {
            QCOMPARE(now.size(), imp::ImpSize);
            // In the clean states the one row that writes is a titled one, so the name still comes
            // from A.
            const QString expectedName = state.endsWith(QLatin1String("modified"))
                                             ? QString::fromLatin1(EditedName)
                                             : QStringLiteral("Profile A");
            QCOMPARE(fullNameIn(now), expectedName);
        } else {
            QVERIFY2(now == it.value(), qPrintable(it.key() + QStringLiteral(" changed")));
        }
    }
}

void CommandsTest::saveDisabledAfterStartUp()
{
    Folders f;
    auto w = shownWindow(f.app);
    // The new document is read from this template. It must not become the target of a save, so its
    // bytes are compared after both keystrokes.
    const QString templatePath = f.app.file(QStringLiteral("files/IMP_default.dat"));
    const QByteArray templateBefore = readFile(templatePath);
    const QString target = f.dir(QStringLiteral("c/Saved.dat"));
    QVERIFY(!child<QAction>(w.get(), "mSave")->isEnabled());

    // A Save As run by the keystroke would take this name and write the file.
    ui::Prompt::queuePath(target);
    // The shortcut belongs to a disabled action, so nothing may happen: no dialog, no box, no
    // file.
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(ui::Prompt::takeDialogs().isEmpty());
    QVERIFY(ui::Prompt::takeShown().isEmpty());
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(readFile(templatePath), templateBefore);

    // The same keystroke once the document is modified asks for a name and saves.
    QTest::keyClick(w->identity()->FullName, Qt::Key_A);
    QVERIFY(w->Changed());
    // No new path is queued. The first keystroke must have left the one above untouched, and this
    // one takes it.
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(ui::Prompt::takeDialogs().size(), 1);
    QVERIFY(QFileInfo::exists(target));
    QCOMPARE(readFile(templatePath), templateBefore);
}

void CommandsTest::saveAsDialogStartsInWorkDir()
{
    Folders f;
    auto w = startWindow(f.app.path());
    ui::Prompt::queuePath(QString()); // cancel
    child<QAction>(w.get(), "mSaveAs")->trigger();
    QFileDialog* dialog = w->saveDialog();
    // Both sides go through QDir, so that a different spelling of the same folder does not count
    // as a difference.
    QCOMPARE(QDir(dialog->directory()).absolutePath(), QDir(f.app.path()).absolutePath());
    QCOMPARE(dialog->windowTitle(), QString::fromUtf8("Сохранить IMP-файл"));
    QCOMPARE(dialog->nameFilters().size(), 2);
    // Just the beginning is compared, since the file patterns follow the name in the filter text.
    QVERIFY(dialog->nameFilters().at(0).startsWith(QString::fromUtf8("IMP-файлы")));
    QVERIFY(dialog->nameFilters().at(1).startsWith(QString::fromUtf8("Все файлы")));
    QVERIFY(dialog->filter() & QDir::Hidden);
    // The program asks about overwriting in its own words; with the dialog's own question on, the
    // user would be asked twice.
    QVERIFY(dialog->testOption(QFileDialog::DontConfirmOverwrite));

    ui::Prompt::queuePath(QString());
    child<QAction>(w.get(), "mOpen")->trigger();
    QCOMPARE(w->openDialog()->windowTitle(), QString::fromUtf8("Открыть IMP-файл"));
    QCOMPARE(w->WorkDir(), f.app.path()); // a cancelled dialog moves nothing
}

// A failed Open leaves the dialogs in the folder of the file it tried; Save
// brings them back to the document's folder.
void CommandsTest::saveMovesWorkDirToTheDocument()
{
    Folders f;
    auto w = startWindow(f.app.path());
    ui::Prompt::queuePath(f.path(QStringLiteral("A")));
    child<QAction>(w.get(), "mOpen")->trigger();
    w->identity()->FullName->setText(QString::fromLatin1(EditedName));
    // The edits make Open ask first. Yes lets it go on to the dialog, which then returns N.
    ui::Prompt::queueAnswer(Button::Yes);
    ui::Prompt::queuePath(f.path(QStringLiteral("N")));
    child<QAction>(w.get(), "mOpen")->trigger();
    // The folder and the document now disagree: the dialogs would start beside N while A is still
    // the one being edited.
    QCOMPARE(w->WorkDir(), f.folderOf(QStringLiteral("N")));
    QCOMPARE(w->CurFile(), f.path(QStringLiteral("A")));

    // A has a name, so no dialog is needed and no path is queued.
    child<QAction>(w.get(), "mSave")->trigger();
    QCOMPARE(fullNameIn(readFile(f.path(QStringLiteral("A")))), QString::fromLatin1(EditedName));
    QCOMPARE(w->WorkDir(), f.folderOf(QStringLiteral("A")));
}

void CommandsTest::typedNameGetsDatWithFirstFilter()
{
    Folders f;
    auto w = startWindow(f.app.path());
    // Open a profile so Save As starts in its folder.
    ui::Prompt::queuePath(f.path(QStringLiteral("A")));
    child<QAction>(w.get(), "mOpen")->trigger();
    // A bare name, with neither folder nor extension. The dialog's folder completes the first and
    // the chosen filter the second.
    ui::Prompt::queuePath(QStringLiteral("merc"));
    child<QAction>(w.get(), "mSaveAs")->trigger();
    const QString expected = f.folderOf(QStringLiteral("A")) + QStringLiteral("/merc.dat");
    QCOMPARE(w->CurFile(), expected);
    // A full-sized file under that name shows that the profile was written there and not just
    // named.
    QCOMPARE(QFileInfo(expected).size(), qint64(imp::ImpSize));
}

void CommandsTest::filterListShowsNamesOnly()
{
    Folders f;
    auto w = startWindow(f.app.path());
    // The dialog is run once and cancelled; it can still be looked at afterwards through
    // saveDialog.
    ui::Prompt::queuePath(QString()); // cancel
    child<QAction>(w.get(), "mSaveAs")->trigger();
    QFileDialog* dialog = w->saveDialog();
    // This is the name Qt gives the list inside its own file dialog. A dialog of the operating
    // system would have no such child.
    auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(combo);
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    QCOMPARE(shown, QStringList({QString::fromUtf8("IMP-файлы"), QString::fromUtf8("Все файлы")}));

    // Chosen as a user does, with the arrow keys: ".dat" is added only while the
    // first filter is chosen, and the choice outlives the dialog.
    dialog->show(); // a hidden list takes no keys
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), QString::fromUtf8("Все файлы"));
    // With all files allowed a typed name is left as it is, so the suffix is empty.
    QCOMPARE(dialog->defaultSuffix(), QString());
    // The second run uses the same dialog, so the list found above is still the one to look at.
    ui::Prompt::queuePath(QString());
    child<QAction>(w.get(), "mSaveAs")->trigger();
    QCOMPARE(combo->currentText(), QString::fromUtf8("Все файлы"));
    QCOMPARE(dialog->defaultSuffix(), QString());
    QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(dialog->defaultSuffix(), QStringLiteral("dat"));
    dialog->hide();
}

void CommandsTest::questionTexts_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("buttons");
    // Questions about losing edits offer Yes and Cancel, the one about overwriting Yes and No. The
    // body of the test works out the refusing button from this set.
    const int yesCancel = QMessageBox::Yes | QMessageBox::Cancel;
    const int yesNo = QMessageBox::Yes | QMessageBox::No;
    const QString open = QString::fromUtf8("Текущие данные не сохранены.\r\n"
                                           "Вы уверены, что хотите открыть\r\n"
                                           "новый IMP-профиль?");
    QTest::newRow("new") << "new"
                         << QString::fromUtf8("Текущие данные не сохранены.\r\n"
                                              "Вы уверены, что хотите начать\r\n"
                                              "редактирование нового файла?")
                         << yesCancel;
    QTest::newRow("open") << "open" << open << yesCancel;
    // One question for every replacement of a modified profile: a drop asks
    // as Open does.
    QTest::newRow("drop") << "drop" << open << yesCancel;
    QTest::newRow("save as") << "saveas"
                             << QString::fromUtf8(
                                    "Файл с таким именем уже существует.\r\nЖелаете перезаписать?")
                             << yesNo;
}

void CommandsTest::questionTexts()
{
    QFETCH(QString, command);
    QFETCH(QString, text);
    QFETCH(int, buttons);
    Folders f;
    auto w = startWindow(f.app.path());
    // Without an edit the commands new, open and drop would ask nothing.
    w->identity()->FullName->setText(QStringLiteral("x"));
    ui::Prompt::takeShown();
    // The button that refuses: Cancel where the question has one, otherwise No. It is the queued
    // answer and also the one Escape must give.
    const int last = (buttons & QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No;
    ui::Prompt::queueAnswer(static_cast<Button>(last));
    // Refused at the question, Open does not reach its dialog, so no path is queued for it.
    if (command == QLatin1String("new"))
        child<QAction>(w.get(), "mNew")->trigger();
    else if (command == QLatin1String("open"))
        child<QAction>(w.get(), "mOpen")->trigger();
    else if (command == QLatin1String("drop"))
        drop(w.get(), {f.path(QStringLiteral("B"))});
    else {
        // D exists already, which is what brings up the question about overwriting.
        ui::Prompt::queuePath(f.path(QStringLiteral("D")));
        child<QAction>(w.get(), "mSaveAs")->trigger();
    }
    const QList<ui::Prompt::Shown> shown = ui::Prompt::takeShown();
    // Exactly one box: a command must not ask twice.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QStringLiteral("Confirm"));
    QCOMPARE(shown[0].text, text);
    QCOMPARE(int(shown[0].buttons), buttons);
    QCOMPARE(shown[0].icon, ui::Prompt::Icon::Question);
    QCOMPARE(shown[0].defaultButton, QMessageBox::Yes);
    QCOMPARE(int(shown[0].escapeButton), last);
    QVERIFY(w->Changed()); // the last button stopped the command
}

void CommandsTest::droppedNames_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("read");
    // The extension is compared without regard to case.
    QTest::newRow("upper-case extension") << QStringList{QStringLiteral("PROFILE.DAT")} << true;
    // What counts is how the name ends; a ".dat" in the middle does not make it a profile.
    QTest::newRow("backup copy") << QStringList{QStringLiteral("x.dat.bak")} << false;
    QTest::newRow("picture") << QStringList{QStringLiteral("face.jpg")} << false;
    // The first name decides. A good one after it is not tried, and nothing is opened.
    QTest::newRow("first is no profile name")
        << QStringList{QStringLiteral("face.jpg"), QStringLiteral("PROFILE.DAT")} << false;
}

void CommandsTest::droppedNames()
{
    QFETCH(QStringList, names);
    QFETCH(bool, read);
    Folders f;
    auto w = startWindow(f.app.path());
    QStringList paths;
    for (const QString& name : names) {
        paths << f.dir(QStringLiteral("drop/") + name);
        // Every file is a valid profile whatever its name, so a refusal can only come from the
        // name.
        writeFile(paths.last(), makeProfile());
    }
    drop(w.get(), paths);
    QCOMPARE(w->CurFile(), read ? paths.first() : QString());
    // A name that is refused is passed over in silence.
    QVERIFY(ui::Prompt::takeShown().isEmpty());
}

void CommandsTest::longDroppedPathIsCut()
{
    Folders f;
    auto w = startWindow(f.app.path());
    // A path of 300 characters that would end in ".dat" only after the cut.
    QString folder = f.dir(QStringLiteral("deep"));
    QString path = folder + QLatin1Char('/');
    // Filled up to exactly 256 characters, ".dat" included. With 40 characters so far that takes
    // 256 - 40 - 4 = 212 letters.
    path += QString(256 - path.size() - 4, QLatin1Char('p')) + QStringLiteral(".dat");
    const QString cut = path;
    // ".long" and 39 more letters bring the 256 up to 300, and the whole path no longer ends in
    // ".dat".
    path += QStringLiteral(".long") + QString(300 - path.size() - 5, QLatin1Char('x'));
    QCOMPARE(path.size(), 300);
    // Only the shortened path exists on disk. The document can get its name from there only if the
    // drop cuts the path at 256 characters.
    writeFile(cut, makeProfile());
    drop(w.get(), {path});
    QCOMPARE(w->CurFile(), cut);
}

void CommandsTest::closingTheDropQuestionKeepsTheEdits()
{
    Folders f;
    auto w = startWindow(f.app.path());
    ui::Prompt::queuePath(f.path(QStringLiteral("A")));
    child<QAction>(w.get(), "mOpen")->trigger();
    w->identity()->FullName->setText(QString::fromLatin1(EditedName));

    // The real question box, closed with its own close button, not answered.
    QString asked;
    // The timers are bound to this object, so none can fire after the test has returned and its
    // locals are gone.
    QObject watch; // ends the watch with the test
    // Looks for the box every 10 ms and arms itself again until the attempts run out, about five
    // seconds for 500. It is a std::function because a lambda cannot call itself by name.
    std::function<void(int)> closeBox = [&](int attempts) {
        QTimer::singleShot(10, &watch, [&, attempts] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box) {
                asked = box->text();
                // Closing the box counts as its escape button, which for this question is Cancel.
                box->close();
            } else if (attempts > 0) {
                closeBox(attempts - 1);
            }
        });
    };
    // Armed before the drop, since the drop does not return while the box is open. The timers fire
    // in the box's own event loop.
    closeBox(500);
    ui::Prompt::setAutomatic(false);
    drop(w.get(), {f.path(QStringLiteral("B"))});
    // Switched back before the first check: a failed check leaves the test at once, and init here
    // does not restore the mode, so later tests would wait at real boxes.
    ui::Prompt::setAutomatic(true);

    // Had no box come up, the text would be empty and this would fail first.
    QVERIFY(asked.startsWith(QString::fromUtf8("Текущие данные не сохранены.")));
    QCOMPARE(w->CurFile(), f.path(QStringLiteral("A")));
    QCOMPARE(w->identity()->FullName->text(), QString::fromLatin1(EditedName));
    QVERIFY(w->Changed());
    QCOMPARE(w->WorkDir(), f.folderOf(QStringLiteral("A")));
}

void CommandsTest::helpWithoutFileShowsNothing()
{
    Folders f;
    auto w = startWindow(f.app.path());
    // The command may find no help to open; it must then end without a message box.
    child<QAction>(w.get(), "mHelp")->trigger();
    QVERIFY(ui::Prompt::takeShown().isEmpty());
}

// Supplies main and a QApplication, which the widgets need. The moc output has to be included
// after the class it describes.
QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
