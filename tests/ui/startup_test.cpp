// Start-up and shutdown: the settings file, the template profile and what the
// window looks like when either of them is missing or broken.
#include "dropdownlist.h"
#include "identitypanel.h"
#include "inventorypanel.h"
#include "spinedit.h"
#include "statuspane.h"
#include "testsupport.h"
#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

using namespace testsupport;

namespace {

// Both markers are negative, so they cannot clash with a real expectation: the rows that save a
// negative coordinate expect the centred position instead. A test swaps the marker for a pixel
// value once the screen and window sizes are known.
constexpr int Centred = -1;
constexpr int ScreenEdge = -2; // the screen's height for the top, its width for the left

// The tests write this file before starting a window and read it back once the window is
// destroyed, so both sides have to agree on this one path.
QString settingsPath(const QString& appDir) { return appDir + QStringLiteral("/vandrel.ini"); }

QRect screenGeometry() { return QGuiApplication::primaryScreen()->geometry(); }

// Where the window stands when no usable position was saved.
QPoint centre(TForm1* w)
{
    const QRect screen = screenGeometry();
    // The size includes the frame as it is known at the moment of the call. Before the window is
    // shown there may be no frame yet, so call this in the same state in which the position is
    // compared. With an 800x600 screen and a 500x400 window the result is (150, 100).
    const QSize outer = w->frameGeometry().size();
    return {(screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2};
}

// Key names match without regard to case, so they are compared in lower case.
QString normalKey(const QString& line)
{
    // Only the part before the first '=' is lowered: "FTop=40" has it at index 4 and becomes
    // "ftop=40", while a path in "WorkDir=/tmp/Ab" keeps its case. A line without '=' comes back
    // unchanged.
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? line : line.left(equals).toLower() + line.mid(equals);
}

// The lines of section `section` (matched without regard to case), without the
// section line itself, keys in lower case.
QStringList sectionLines(const QByteArray& file, const QString& section)
{
    // The result keeps the order of the file, so comparing it with an expected list also checks
    // where keys were inserted. If the section occurs twice, the lines of both are joined.
    QStringList lines;
    bool inside = false;
    for (QString line : QString::fromUtf8(file).split(QLatin1Char('\n'))) {
        // Trimming drops the '\r' left over from splitting at '\n', so files with CRLF and LF line
        // ends give equal lists. It also removes blanks at the ends of a line, so a test that
        // cares about those has to compare the raw bytes.
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Any line that starts with '[' switches the state, so a following section ends the
            // wanted one. The section line itself is never collected.
            inside = line.compare(QLatin1Char('[') + section + QLatin1Char(']'),
                                  Qt::CaseInsensitive) == 0;
            continue;
        }
        if (inside && !line.isEmpty())
            lines << normalKey(line);
    }
    return lines;
}

// The controls of the two pages as the user sees them (the inventory page
// built first, as choosing it does).
QStringList controls(TForm1* w)
{
    // Building the page changes the window that is passed in. Check whether the page exists before
    // calling this, not after.
    makeInventoryPage(w);
    QStringList s;
    for (QWidget* c : child<QWidget>(w, "PageControl")->findChildren<QWidget*>()) {
        // Unnamed children and those with Qt's own "qt_" names are internal parts of composite
        // widgets. They say nothing about the layout and would only add noise to the comparison.
        if (c->objectName().isEmpty() || c->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // isEnabled() is the effective state, so a control inside a disabled parent is listed as
        // disabled too. The casts below form one chain, so a control gets the details of the first
        // type that matches and no others.
        QString line = QStringLiteral("%1 enabled=%2").arg(c->objectName()).arg(c->isEnabled());
        if (auto* spin = qobject_cast<ui::SpinEdit*>(c))
            line += QStringLiteral(" text=") + spin->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(c))
            line += QStringLiteral(" text=") + edit->text();
        else if (auto* list = qobject_cast<ui::DropDownList*>(c))
            line += QStringLiteral(" shown=%1 position=%2 count=%3")
                        .arg(list->shownText())
                        .arg(list->position())
                        .arg(list->count());
        else if (auto* button = qobject_cast<QAbstractButton*>(c))
            line += QStringLiteral(" checked=%1").arg(button->isChecked());
        else if (auto* label = qobject_cast<QLabel*>(c))
            line += QStringLiteral(" picture=%1").arg(!label->pixmap().isNull());
        s << line;
    }
    // The game check's markers are made in the order the findings first
    // needed them: compare the controls, not the order they were made in.
    s.sort();
    return s;
}

// The literals are decoded as UTF-8, so expected lines may hold text beyond ASCII.
QStringList texts(std::initializer_list<const char*> items)
{
    QStringList list;
    for (const char* item : items)
        list << QString::fromUtf8(item);
    return list;
}

// The ways in which brokenTemplateStillOpensWindow() spoils the program folder. The first three
// concern the template profile: removed, cut to 723 bytes, cut to 5 bytes. The last leaves the
// profile alone and removes the item catalog beside it.
enum class Template { Missing, Refused, TooShort, CatalogMissing };

// Sets an environment variable for the life of the object, or removes it when
// `value` is null, and puts back what was there.
class ScopedEnv {
public:
    // The old state is read in the initialiser list, before the body changes anything. The flag is
    // needed beside the value because qgetenv() returns an empty array both for an unset variable
    // and for one set to nothing.
    ScopedEnv(const char* name, const QString& value)
        : m_name(name), m_was(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        // Null and empty differ here: QString() removes the variable, while an empty but non-null
        // string sets it to an empty value.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, QFile::encodeName(value));
    }
    // The destructor also runs when a failed QVERIFY or QCOMPARE returns early from the test, so a
    // changed HOME does not leak into the rows that follow.
    ~ScopedEnv()
    {
        if (m_was)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    // A copy would restore the variable a second time, possibly after another object had changed
    // it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* m_name;
    bool m_was;
    QByteArray m_old;
};

} // namespace

// Needed to use the enum as a column type in addColumn() and QFETCH. The macro specialises a Qt
// template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Template)

class StartupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs each slot that has a partner ending in _data once for each row the partner
    // adds, and fetches the columns by name. Renaming one of a pair, or a column in only one of
    // them, breaks the link at run time, not at compile time.
    void settingsRead_data();
    void settingsRead();
    void dialogsFirstFolder_data();
    void dialogsFirstFolder();
    void centredByOuterSizeOnceShown_data();
    void centredByOuterSizeOnceShown();
    void settingsWrittenAtShutdown_data();
    void settingsWrittenAtShutdown();
    void unusualSettingsFiles_data();
    void unusualSettingsFiles();
    void unwritableSettingsAtShutdown();
    void settingsOfOthersKeptByteForByte();
    void brokenTemplateStillOpensWindow_data();
    void brokenTemplateStillOpensWindow();
    void programFolderWithCyrillicAndSpaces();
    void inventoryPageFollowsTheFirstPicture();
    void inventoryPageChosenBeforeTheFirstPicture();
};

void StartupTest::settingsRead_data()
{
    // In the texts: %A the program folder, %H / %W the screen's height / width,
    // %h / %w one more.
    QTest::addColumn<QByteArray>("ini");  // null: no settings file
    QTest::addColumn<QString>("folder");  // created inside the program folder first
    QTest::addColumn<QString>("workDir"); // relative to the program folder
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");

    // A null array means that no file is written at all. The next row's QByteArray("") is empty
    // but not null, so there a file of zero bytes is created.
    QTest::newRow("no settings file") << QByteArray() << ""
                                      << "" << Centred << Centred;
    QTest::newRow("empty file") << QByteArray("") << ""
                                << "" << Centred << Centred;
    QTest::newRow("both coordinates") << QByteArray("[Config]\r\nFTop=40\r\nFLeft=30\r\n") << ""
                                      << "" << 40 << 30;
    QTest::newRow("lower-case section and keys")
        << QByteArray("[config]\nftop=40\nfleft=30\n") << ""
        << "" << 40 << 30;
    // Both prefix cases are covered: 0x20 is 32 and 0X10 is 16. The row after this one expects the
    // same 32 from $20.
    QTest::newRow("0x hexadecimal") << QByteArray("[Config]\nFTop=0x20\nFLeft=0X10\n") << ""
                                    << "" << 32 << 16;
    QTest::newRow("$ hexadecimal") << QByteArray("[Config]\nFTop=$20\nFLeft=30\n") << ""
                                   << "" << 32 << 30;
    // Each coordinate falls back by itself: the unusable top is replaced by the centred one while
    // the saved left of 30 still counts. The negative rows below check the same from both sides.
    QTest::newRow("top not a number") << QByteArray("[Config]\nFTop=abc\nFLeft=30\n") << ""
                                      << "" << Centred << 30;
    QTest::newRow("top negative") << QByteArray("[Config]\nFTop=-5\nFLeft=30\n") << ""
                                  << "" << Centred << 30;
    QTest::newRow("left negative") << QByteArray("[Config]\nFTop=40\nFLeft=-1\n") << ""
                                   << "" << 40 << Centred;
    // This row and the next pin the upper limit. On a screen 600 high a saved top of 600 is still
    // used as it is, and 601 counts as unusable.
    QTest::newRow("at the screen's size") << QByteArray("[Config]\nFTop=%H\nFLeft=%W\n") << ""
                                          << "" << ScreenEdge << ScreenEdge;
    QTest::newRow("beyond the screen's size") << QByteArray("[Config]\nFTop=%h\nFLeft=%w\n") << ""
                                              << "" << Centred << Centred;
    QTest::newRow("keys of another section") << QByteArray("[Other]\nFTop=40\nFLeft=30\n") << ""
                                             << "" << Centred << Centred;
    QTest::newRow("existing work folder")
        << QByteArray("[Config]\nWorkDir=%A/Profiles\n") << "Profiles"
        << "Profiles" << Centred << Centred;
    // The folder column is empty, so nothing creates "Gone" and the program folder is expected as
    // the work folder.
    QTest::newRow("deleted work folder") << QByteArray("[Config]\nWorkDir=%A/Gone\n") << ""
                                         << "" << Centred << Centred;
    // The path exists but is a file, so a mere check for existence would accept it. The program
    // folder is expected here too.
    QTest::newRow("work folder naming a file")
        << QByteArray("[Config]\nWorkDir=%A/files/IMP_default.dat\n") << ""
        << "" << Centred << Centred;
    QTest::newRow("Cyrillic work folder")
        << QString::fromUtf8("[Config]\nWorkDir=%A/Профили\n").toUtf8()
        << QString::fromUtf8("Профили") << QString::fromUtf8("Профили") << Centred << Centred;
}

void StartupTest::settingsRead()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, folder);
    QFETCH(QString, workDir);
    QFETCH(int, top);
    QFETCH(int, left);
    AppFolder app;
    const QRect screen = screenGeometry();
    // The folder has to exist before the window starts, because a saved work folder that cannot be
    // found is replaced by the program folder.
    if (!folder.isEmpty())
        QVERIFY(QDir().mkpath(app.file(folder)));
    if (!ini.isNull()) {
        // The replacement is case-sensitive, which keeps %H apart from %h and %W from %w. The
        // sizes are filled in here because they depend on the screen the test runs on.
        ini.replace("%A", app.path().toUtf8())
            .replace("%H", QByteArray::number(screen.height()))
            .replace("%W", QByteArray::number(screen.width()))
            .replace("%h", QByteArray::number(screen.height() + 1))
            .replace("%w", QByteArray::number(screen.width() + 1));
        writeFile(settingsPath(app.path()), ini);
    }

    auto w = startWindow(app.path());
    // A bad or absent setting must not raise a message; in all rows the start is expected to be
    // silent.
    QVERIFY(ui::Prompt::takeShown().isEmpty());
    QCOMPARE(w->document().WorkDir(), workDir.isEmpty() ? app.path() : app.file(workDir));
    const QPoint centred = centre(w.get());
    // The top is compared with y and the left with x. The centre is taken from the window itself,
    // after the start, so that its actual size enters the calculation.
    QCOMPARE(w->pos().y(), top == Centred      ? centred.y()
                           : top == ScreenEdge ? screen.height()
                                               : top);
    QCOMPARE(w->pos().x(), left == Centred      ? centred.x()
                           : left == ScreenEdge ? screen.width()
                                                : left);
}

// The installed program runs in "vandrel" in the per-user data folder; there
// the dialogs start in the home folder until the user has chosen one. Run
// anywhere else, they start in the program folder.
void StartupTest::dialogsFirstFolder_data()
{
    QTest::addColumn<QString>("layout");  // portable, per-user, per-user default
    QTest::addColumn<QString>("workDir"); // in the settings: "", chosen, gone, program
    QTest::addColumn<QString>("first");   // app, home, chosen

    QTest::newRow("portable, no settings") << "portable"
                                           << ""
                                           << "app";
    QTest::newRow("portable, chosen folder") << "portable"
                                             << "chosen"
                                             << "chosen";
    QTest::newRow("portable, program folder") << "portable"
                                              << "program"
                                              << "app";
    QTest::newRow("per-user, no settings") << "per-user"
                                           << ""
                                           << "home";
    QTest::newRow("per-user, chosen folder") << "per-user"
                                             << "chosen"
                                             << "chosen";
    // The saved folder is never created in this row, so the choice falls back to the home folder
    // just as if nothing had been saved.
    QTest::newRow("per-user, deleted folder") << "per-user"
                                              << "gone"
                                              << "home";
    // A saved work folder that is the program folder itself does not count as the user's choice in
    // the per-user layout, so home is expected. The portable row with the same setting expects the
    // program folder.
    QTest::newRow("per-user, program folder") << "per-user"
                                              << "program"
                                              << "home";
    QTest::newRow("per-user without XDG_DATA_HOME") << "per-user default"
                                                    << ""
                                                    << "home";
}

void StartupTest::dialogsFirstFolder()
{
    QFETCH(QString, layout);
    QFETCH(QString, workDir);
    QFETCH(QString, first);
    AppFolder app;
    QTemporaryDir root;
    const QString home = root.filePath(QStringLiteral("home"));
    const QString chosen = root.filePath(QStringLiteral("profiles"));
    QVERIFY(QDir().mkpath(home) && QDir().mkpath(chosen));
    // In this layout XDG_DATA_HOME is removed, and the XDG rule then puts the data folder at
    // .local/share below HOME. The test builds exactly that path in its temporary home.
    const bool defaultData = layout == QLatin1String("per-user default");
    const QString data = defaultData ? home + QStringLiteral("/.local/share")
                                     : root.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(data));
    // Both variables must be set before the window starts. They are declared before the window, so
    // they are also restored after it is destroyed, and its shutdown still sees the temporary
    // folders.
    const ScopedEnv homeEnv("HOME", home);
    const ScopedEnv dataEnv("XDG_DATA_HOME", defaultData ? QString() : data);

    // The per-user folder is a link to the program folder made for the test.
    // The program gets its folder as the system reports the current folder,
    // links resolved, so it must know the per-user folder through links.
    const QString perUser = data + QStringLiteral("/vandrel");
    if (layout != QLatin1String("portable"))
        QVERIFY(QFile::link(app.path(), perUser));
    const QString appDir = app.path();
    // An empty workDir ends in the null string and no settings file is written. For "program" in a
    // per-user layout the path goes through the link, so it differs as text from the folder the
    // window is started with.
    const QString settings = workDir == QLatin1String("chosen") ? chosen
                             : workDir == QLatin1String("gone")
                                 ? root.filePath(QStringLiteral("gone"))
                             : workDir != QLatin1String("program") ? QString()
                             : layout == QLatin1String("portable") ? appDir
                                                                   : perUser;
    if (!settings.isEmpty())
        writeFile(settingsPath(appDir), "[Config]\nWorkDir=" + settings.toUtf8() + "\n");

    auto w = startWindow(appDir);
    // Two null answers are queued because two actions follow, Open and Save As, and each takes
    // one.
    ui::Prompt::queuePath(QString()); // both dialogs cancelled
    ui::Prompt::queuePath(QString());
    child<QAction>(w.get(), "mOpen")->trigger();
    child<QAction>(w.get(), "mSaveAs")->trigger();
    const auto dialogs = ui::Prompt::takeDialogs();
    QCOMPARE(dialogs.size(), 2);
    const QString expected = first == QLatin1String("home")     ? home
                             : first == QLatin1String("chosen") ? chosen
                                                                : appDir;
    // The canonical form resolves links, so the link and its target compare equal. It is empty for
    // a path that does not exist, so a dialog pointed at the deleted folder would not match.
    for (const auto& dialog : dialogs)
        QCOMPARE(QFileInfo(dialog.directory).canonicalFilePath(),
                 QFileInfo(expected).canonicalFilePath());
    // Kept as the start folder at shutdown.
    w.reset();
    // The eight characters cut off are "workdir=", lower case because sectionLines() lowers the
    // keys. Without such a line value(0) yields an empty string and the comparison fails instead
    // of reading past the list.
    QCOMPARE(QFileInfo(sectionLines(readFile(settingsPath(appDir)), QStringLiteral("Config"))
                           .filter(QStringLiteral("workdir="))
                           .value(0)
                           .mid(8))
                 .canonicalFilePath(),
             QFileInfo(expected).canonicalFilePath());
}

void StartupTest::centredByOuterSizeOnceShown_data()
{
    QTest::addColumn<QByteArray>("ini"); // null: no settings file
    // QPoint() is (0, 0) and counts as null, so a row cannot ask for a move to the screen's
    // origin.
    QTest::addColumn<QPoint>("movedTo"); // by the program before showing; null: not moved
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");

    QTest::newRow("no settings file") << QByteArray() << QPoint() << Centred << Centred;
    QTest::newRow("saved top only")
        << QByteArray("[Config]\nFTop=40\n") << QPoint() << 40 << Centred;
    QTest::newRow("saved left only")
        << QByteArray("[Config]\nFLeft=30\n") << QPoint() << Centred << 30;
    QTest::newRow("both saved") << QByteArray("[Config]\nFTop=40\nFLeft=30\n") << QPoint() << 40
                                << 30;
    // The point is (x, y) while the columns are top, then left, hence 45 before 37. A position set
    // before showing must survive; centring applies only while nothing else has placed the window.
    QTest::newRow("moved before shown") << QByteArray() << QPoint(37, 45) << 45 << 37;
}

void StartupTest::centredByOuterSizeOnceShown()
{
    QFETCH(QByteArray, ini);
    QFETCH(QPoint, movedTo);
    QFETCH(int, top);
    QFETCH(int, left);
    AppFolder app;
    if (!ini.isNull())
        writeFile(settingsPath(app.path()), ini);

    auto w = startWindow(app.path());
    // The move comes after the start and before show(), the interval in which it has to cancel the
    // pending centring.
    if (!movedTo.isNull())
        w->move(movedTo);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Only a framed window tells the outer size from the inner one.
    const QSize outer = w->frameGeometry().size();
    // If the environment draws no frame, both sizes are equal and the test fails here, since it
    // could not tell centring by the outer size from centring by the inner one.
    QVERIFY(outer.width() > w->width() && outer.height() > w->height());
    const QRect screen = screenGeometry();
    const QPoint expected(left == Centred ? (screen.width() - outer.width()) / 2 : left,
                          top == Centred ? (screen.height() - outer.height()) / 2 : top);
    // The position is polled because the window system may apply a move some time after the window
    // is exposed.
    QTRY_COMPARE(w->pos(), expected);
}

void StartupTest::settingsWrittenAtShutdown_data()
{
    QTest::addColumn<QByteArray>("ini");     // null: none; %A the program folder
    QTest::addColumn<QString>("folder");     // the work folder, relative; empty: the program folder
    QTest::addColumn<QStringList>("config"); // the section's lines afterwards; %1 the work folder
    QTest::addColumn<QStringList>("other");  // section Other's lines afterwards

    QTest::newRow("created") << QByteArray() << "" << texts({"WorkDir=%1", "FTop=45", "FLeft=37"})
                             << QStringList();
    // Keys already present stay in their place with a new value, and absent ones are added at the
    // end of the section: Extra, ftop, then WorkDir and FLeft. The section is found although it is
    // written in lower case.
    QTest::newRow("other sections and keys kept")
        << QByteArray("; settings\n[Other]\nKey=1\n[config]\nExtra=abc\nftop=0x20\n[Last]\nZ=2\n")
        << "" << texts({"Extra=abc", "ftop=45", "WorkDir=%1", "FLeft=37"}) << texts({"Key=1"});
    QTest::newRow("Cyrillic work folder")
        << QString::fromUtf8("[Config]\nWorkDir=%A/Мои профили\nFTop=5\nFLeft=6\n").toUtf8()
        << QString::fromUtf8("Мои профили") << texts({"WorkDir=%1", "FTop=45", "FLeft=37"})
        << QStringList();
}

void StartupTest::settingsWrittenAtShutdown()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, folder);
    QFETCH(QStringList, config);
    QFETCH(QStringList, other);
    AppFolder app;
    const QString workDir = folder.isEmpty() ? app.path() : app.file(folder);
    // mkpath() also succeeds when the folder already exists, as it does when the row names none.
    QVERIFY(QDir().mkpath(workDir));
    if (!ini.isNull())
        writeFile(settingsPath(app.path()), ini.replace("%A", app.path().toUtf8()));

    auto w = startWindow(app.path());
    QCOMPARE(w->document().WorkDir(), workDir);
    // x is 37 and y is 45, so FLeft=37 and FTop=45 are expected in the file. Destroying the window
    // on the next line is what writes them.
    w->move(37, 45);
    w.reset();
    QVERIFY(ui::Prompt::takeShown().isEmpty());

    const QByteArray written = readFile(settingsPath(app.path()));
    // arg() is called only where %1 occurs. The key is lowered after the path is filled in, and as
    // only the part before '=' changes, the path keeps its case.
    for (QString& line : config)
        line = normalKey(line.contains(QLatin1String("%1")) ? line.arg(workDir) : line);
    QCOMPARE(sectionLines(written, QStringLiteral("Config")), config);
    // The expected key is lowered in the same way as sectionLines() does it, so the spelling in
    // the file is not checked here; settingsOfOthersKeptByteForByte() does that.
    QCOMPARE(sectionLines(written, QStringLiteral("Other")),
             other.replaceInStrings(QStringLiteral("Key="), QStringLiteral("key=")));
    if (ini.contains("[Last]"))
        QCOMPARE(sectionLines(written, QStringLiteral("Last")), texts({"z=2"}));
    // A newly created file must begin with the section line itself, with no byte order mark or
    // blank line before it.
    if (ini.isNull())
        QVERIFY(written.startsWith("[Config]"));

    // The next start reads back what was written.
    w = startWindow(app.path());
    QCOMPARE(w->document().WorkDir(), workDir);
    QCOMPARE(w->pos(), QPoint(37, 45));
}

void StartupTest::unusualSettingsFiles_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("top");

    QByteArray garbage;
    // The fixed seed gives the same bytes on every run, so a failure can be repeated. The unsigned
    // arithmetic wraps by definition, and shifting by 23 before the cast takes each byte from bits
    // 23 to 30, which vary better than the low ones.
    quint32 seed = 12345;
    for (int i = 0; i < 64 * 1024; ++i) {
        seed = seed * 1103515245u + 12345u;
        garbage += static_cast<char>(seed >> 23);
    }
    QTest::newRow("binary garbage") << garbage << Centred;

    QByteArray large;
    large.reserve(10 * 1024 * 1024 + 64);
    const QByteArray line("[Section]\nkey=" + QByteArray(100, 'v') + "\n");
    while (large.size() < 10 * 1024 * 1024)
        large += line;
    // The wanted section stands at the very end, so the value 12 is found only if the whole file
    // is read.
    large += "[Config]\nFTop=12\n";
    QTest::newRow("10 MB") << large << 12;
}

void StartupTest::unusualSettingsFiles()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, top);
    AppFolder app;
    writeFile(settingsPath(app.path()), ini);

    auto w = startWindow(app.path());
    QVERIFY(ui::Prompt::takeShown().isEmpty());
    QCOMPARE(w->document().WorkDir(), app.path());
    QCOMPARE(w->pos().y(), top == Centred ? centre(w.get()).y() : top);
    // The name comes from the template profile, which shows that an odd settings file does not
    // stop the template from loading.
    QCOMPARE(identityOf(w)->FullName->text(), QStringLiteral("Ivan Petrov"));
    w->move(37, 45);
    w.reset();
    QVERIFY(ui::Prompt::takeShown().isEmpty());

    // The second start proves that the position was saved even into such a file and can be found
    // there again.
    w = startWindow(app.path());
    QCOMPARE(w->pos(), QPoint(37, 45));
}

void StartupTest::unwritableSettingsAtShutdown()
{
    AppFolder app;
    // A folder in the settings file's place cannot be written, not even by root.
    QVERIFY(QDir().mkpath(settingsPath(app.path())));
    auto w = startWindow(app.path());
    // Reading from the folder is silent and the window is centred. Taking the messages here also
    // empties the list, so the single one counted after the shutdown belongs to the failed write.
    QVERIFY(ui::Prompt::takeShown().isEmpty());
    QCOMPARE(w->pos(), centre(w.get()));
    w.reset();

    const auto shown = ui::Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].icon, ui::Prompt::Icon::Error);
    QCOMPARE(shown[0].caption, QStringLiteral("Vandrel"));
    QCOMPARE(shown[0].text, QStringLiteral("Unable to write to %1.").arg(settingsPath(app.path())));
    // The failed write must leave the folder standing, not remove or replace it.
    QVERIFY(QFileInfo(settingsPath(app.path())).isDir());
}

void StartupTest::settingsOfOthersKeptByteForByte()
{
    // A hand-edited file: a comment and another section in Windows-1251, and
    // a work folder whose name begins and ends with a blank, quoted.
    AppFolder app;
    const QString folder = app.file(QStringLiteral(" spaced "));
    QVERIFY(QDir().mkpath(folder));
    // These bytes are not valid UTF-8, so decoding and encoding the whole file again would alter
    // them. The blank before one of the line ends, the CRLF ends and the quotes around the folder
    // are there for the same check.
    const QByteArray before = "; \xCD\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8\r\n"
                              "[\xC4\xF0\xF3\xE3\xEE\xE5]\r\n"
                              "\xC8\xEC\xFF=\xC8\xE2\xE0\xED \r\n"
                              "[Config]\r\n"
                              "WorkDir=\"" +
                              folder.toUtf8() +
                              "\"\r\n"
                              "FTop=5\r\n"
                              "FLeft=6\r\n";
    writeFile(settingsPath(app.path()), before);

    auto w = startWindow(app.path());
    QCOMPARE(w->document().WorkDir(), folder);
    w->move(37, 45);
    w.reset();
    QVERIFY(ui::Prompt::takeShown().isEmpty());
    QByteArray after = before;
    // Only the two numbers may differ from the original file. The comparison below is on raw
    // bytes, since sectionLines() would hide changed blanks, line ends and key spelling.
    after.replace("FTop=5", "FTop=45").replace("FLeft=6", "FLeft=37");
    QCOMPARE(readFile(settingsPath(app.path())), after);

    // And the folder reads back as it was written.
    w = startWindow(app.path());
    QCOMPARE(w->document().WorkDir(), folder);
}

void StartupTest::brokenTemplateStillOpensWindow_data()
{
    QTest::addColumn<Template>("broken");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");  // %1: the template's path
    QTest::addColumn<bool>("pageMade"); // the inventory page exists before the template read

    // Each kind of damage gives two rows, one with the inventory page built before the template is
    // read and one without, because the read then has different controls to deal with.
    auto row = [](const char* name, Template broken, const char* caption, const QString& text) {
        for (const bool made : {false, true}) {
            QTest::addRow("%s, page %s", name, made ? "made" : "not made")
                << broken << QString::fromLatin1(caption) << text << made;
        }
    };
    row("template missing", Template::Missing, "Error",
        QString::fromUtf8("Проблема чтения файла %1"));
    row("template refused", Template::Refused, "Error",
        QString::fromUtf8("Выбранный файл не соответствует формату IMP.dat"));
    row("template of 5 bytes", Template::TooShort, "Vandrel",
        QStringLiteral("Read beyond end of file."));
    row("catalog missing", Template::CatalogMissing, "Vandrel", QStringLiteral("File not found."));
}

void StartupTest::brokenTemplateStillOpensWindow()
{
    QFETCH(Template, broken);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(bool, pageMade);
    AppFolder app;
    const QString templatePath = app.file(QStringLiteral("files/IMP_default.dat"));
    // The two cuts reach different errors: 723 bytes are turned down as the wrong format, while 5
    // bytes end in a read past the end of the file.
    switch (broken) {
    case Template::Missing:
        QVERIFY(QFile::remove(templatePath));
        break;
    case Template::Refused:
        writeFile(templatePath, makeProfile().left(723));
        break;
    case Template::TooShort:
        writeFile(templatePath, makeProfile().left(5));
        break;
    case Template::CatalogMissing:
        QVERIFY(QFile::remove(app.file(QStringLiteral("files/Itemdesc.edt"))));
        break;
    }

    // The window is built by hand here because the page may have to be made between the
    // constructor and FormCreate(). The prompts must be made automatic and their queues emptied
    // first, since FormCreate() raises a message.
    ui::Prompt::setAutomatic(true);
    ui::Prompt::clearQueues();
    auto w = std::make_unique<TForm1>();
    if (pageMade)
        makeInventoryPage(w.get());
    w->FormCreate(app.path());
    // A failed read must not build the page by itself. This has to be checked before controls() is
    // called, because that builds it.
    QCOMPARE(inventoryPageMade(w.get()), pageMade);
    const auto shown = ui::Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].icon, ui::Prompt::Icon::Error);
    QCOMPARE(shown[0].caption, caption);
    QCOMPARE(shown[0].text, text.contains(QLatin1String("%1")) ? text.arg(templatePath) : text);

    // After the failure no file is open: there is no name, no modified state and nothing to save,
    // and the status pane is disabled and blank.
    QCOMPARE(w->document().CurFile(), QString());
    QVERIFY(!w->document().Changed());
    QVERIFY(!child<QAction>(w.get(), "mSave")->isEnabled());
    QVERIFY(!statusOf(w)->isEnabled());
    QCOMPARE(statusOf(w)->caption(), QString());
    QVERIFY(w->acceptDrops());
    QVERIFY(w->acceptDrops());

    // The pages still show the controls as laid out, and the image is empty.
    TForm1 designed;
    // The second window never runs FormCreate(), so it shows the controls as laid out. Any value
    // left behind by a read that stopped halfway would appear as a difference.
    QCOMPARE(controls(w.get()), controls(&designed));
    QCOMPARE(w->document().bytes().bytes, imp::ImpBuf().bytes);

    // A profile dropped now opens normally.
    QTemporaryDir game;
    const QString path = game.filePath(QStringLiteral("IMP.dat"));
    writeFile(path, makeProfile([](imp::ImpBuf& b) { b.PutWord(imp::itemOffset(2), 0); }));
    // The dropped profile brings its own catalog in Binarydata beside it. The one in the program
    // folder is gone in the catalog row, so this row shows that opening a profile does not depend
    // on it.
    writeFile(game.filePath(QStringLiteral("Binarydata/Itemdesc.edt")), makeCatalog(351));
    w->FormDropFiles({path});
    QVERIFY(ui::Prompt::takeShown().isEmpty());
    QCOMPARE(w->document().CurFile(), path);
    QCOMPARE(identityOf(w)->FullName->text(), QStringLiteral("Ivan Petrov"));
}

void StartupTest::programFolderWithCyrillicAndSpaces()
{
    AppFolder app;
    const QString appDir = app.file(QString::fromUtf8("Мои программы/Vandrel Editor"));
    QVERIFY(QDir().mkpath(appDir));
    // The program's data is moved, not copied, so nothing is left at the old place for the program
    // to find by mistake.
    QVERIFY(QDir().rename(app.file(QStringLiteral("files")), appDir + QStringLiteral("/files")));

    auto w = startWindow(appDir);
    QVERIFY(ui::Prompt::takeShown().isEmpty());
    QCOMPARE(w->document().AppDir(), appDir);
    QCOMPARE(w->document().WorkDir(), appDir);
    QCOMPARE(identityOf(w)->FullName->text(), QStringLiteral("Ivan Petrov"));
    // A name in this list shows that the catalog was read through the unusual path too, and the
    // portrait colour below shows the same for the pictures.
    QCOMPARE(inventoryOf(w)->slots()[0].item->shownText(), QStringLiteral("5. Item 5"));
    QVERIFY(sameColour(faceColour(identityOf(w)->Face), portraitColour(false, 1)));
    QVERIFY(!w->document().Changed());
    w->move(20, 10);
    w.reset();
    QVERIFY(ui::Prompt::takeShown().isEmpty());

    // In a new file the order is work folder, top, left, the same as in the "created" row of
    // settingsWrittenAtShutdown_data(). The move to x 20, y 10 therefore reads as ftop=10 and
    // fleft=20.
    QCOMPARE(sectionLines(readFile(settingsPath(appDir)), QStringLiteral("Config")),
             (QStringList{QStringLiteral("workdir=") + appDir, QStringLiteral("ftop=10"),
                          QStringLiteral("fleft=20")}));
    w = startWindow(appDir);
    QCOMPARE(w->document().WorkDir(), appDir);
    QCOMPARE(w->pos(), QPoint(20, 10));
}

void StartupTest::inventoryPageFollowsTheFirstPicture()
{
    AppFolder app;
    auto w = startWindow(app.path());
    auto* page = child<QWidget>(w.get(), "Tab2");
    // The hidden page is not part of the first picture: nothing of it is made
    // before the window is painted, and it is there right after, unasked.
    QVERIFY(page->findChildren<QWidget*>().isEmpty());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // The page is made from the event loop, so its first number field is polled for instead of
    // being expected at once.
    QTRY_VERIFY(page->findChild<ui::SpinEdit*>(QStringLiteral("id1_Edit")));

    // It shows what a page made before the template was read shows, and the
    // template is still unmodified.
    TForm1 before;
    inventoryOf(before)->slots();
    before.FormCreate(app.path());
    QCoreApplication::processEvents(); // the game check runs after the read
    // Both ways of making the page, before the read and after the first paint, must end with the
    // same controls. controls() builds a missing page itself, so the check above that it appeared
    // unasked has to come first.
    QCOMPARE(controls(w.get()), controls(&before));
    QVERIFY(!w->document().Changed());
    QVERIFY(!child<QAction>(w.get(), "mSave")->isEnabled());
    QVERIFY(!statusOf(w)->isEnabled());
    QVERIFY(ui::Prompt::takeShown().isEmpty());
}

void StartupTest::inventoryPageChosenBeforeTheFirstPicture()
{
    AppFolder app;
    auto w = startWindow(app.path());
    w->show(); // not painted yet: the page is still to be made
    // The modified state is set on purpose, so that the checks at the end can tell whether filling
    // the new page resets it.
    w->SetChanged();
    QVERIFY(child<QWidget>(w.get(), "Tab2")->findChildren<QWidget*>().isEmpty());
    // No events are processed between show() and this call, so the page cannot come from the
    // deferred path and has to be built within the page change.
    child<QTabWidget>(w.get(), "PageControl")->setCurrentIndex(1);

    // Made on the spot, on screen, with the template's slots; the modified
    // state is the one from before.
    auto* number = w->findChild<ui::SpinEdit*>(QStringLiteral("id1_Edit"));
    // The pointer is checked before use, because a page that was not built would give null here.
    QVERIFY(number);
    QVERIFY(number->isVisible());
    QVERIFY(w->findChild<ui::DropDownList*>(QStringLiteral("Item19_Box"))->isVisible());
    QCOMPARE(number->text(), QStringLiteral("5"));
    QCOMPARE(inventoryOf(w)->slots()[0].count->text(), QStringLiteral("2"));
    // A label without a buddy gives a null cast and is skipped. On failure the label's text is
    // printed to tell which one was visible.
    for (QLabel* label : w->findChildren<QLabel*>()) {
        if (qobject_cast<ui::DropDownList*>(label->buddy()))
            QVERIFY2(!label->isVisible(), qPrintable(label->text())); // names for screen readers
    }
    QVERIFY(w->document().Changed());
    QVERIFY(child<QAction>(w.get(), "mSave")->isEnabled());
}

// Supplies main() with the application object that widgets need. The moc output is included below
// it because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
