// vandrel-profile as a user runs it: the built program on files in a scratch
// folder, its output, messages and exit status.
#include "fixtures.h"
#include "gamecheck.h"
#include "profilecompare.h"
#include "profilefile.h"
#include "profiletext.h"
#include "slffixture.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace imp;

namespace {

// What one run of the tool left behind. The tests below pin the meaning of the status: 0 for
// success, 1 when check has a warning or a departure from creation, diff a difference or find no
// install, and 2 when the command line or a file is refused.
struct Outcome {
    int status;
    QString out;
    QString err;
};

// The tool's backups go to the user's data folder: a scratch one here.
const QTemporaryDir& dataHome()
{
    // Made at the first call and kept until the process ends, so backups of several tests can
    // gather here. Tests that look for a backup must therefore compare listings from before and
    // after their own run.
    static const QTemporaryDir dir;
    return dir;
}

// `program`: the tool itself by default, or a copy of it elsewhere.
Outcome run(const QStringList& args, const QString& program = QStringLiteral(VANDREL_PROFILE_TOOL))
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Replaces only this variable and leaves the rest of the caller's environment, so apply's
    // backups land in the scratch folder and not among the user's own.
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome().path());
    process.setProcessEnvironment(env);
    process.start(program, args);
    // These are EXPECTs because ASSERT cannot be used in a function that returns a value. After a
    // timeout or a crash the outcome is still returned, but the test is already marked as failed.
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Turns a file's bytes into a buffer the library functions can work on. The copy takes its length
// from `bytes`, which must not be longer than ImpBuf's array; with fewer bytes the tail stays as a
// fresh ImpBuf has it.
ImpBuf image(const QByteArray& bytes)
{
    ImpBuf b;
    std::copy(bytes.begin(), bytes.end(), b.bytes.begin());
    return b;
}

// A file that does not open fails the test and gives an empty array, so a comparison after it
// fails as well instead of stopping the run.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Gives each test a folder of its own, removed with the fixture, so names such as IMP.dat can
// repeat between tests. The catalog and library tests rely on this: what lies beside the profile
// decides which item names and numbers the tool knows.
class ProfileTool : public testing::Test {
protected:
    // Writes the file and returns its full path for the command line. An existing file is
    // overwritten, which the loops below use to give one name new content; a folder within `name`
    // must be made beforehand, since QFile creates none.
    QString put(const char* name, const QByteArray& data)
    {
        const QString path = m_dir.filePath(u8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(data) == data.size());
        return path;
    }
    // Only builds the path and creates nothing, so it also serves for files that must be missing
    // and for outputs the tool has yet to write.
    QString path(const char* name) const { return m_dir.filePath(u8(name)); }

    QTemporaryDir m_dir;
};

// A profile the check finds a warning in, whatever the rules say today: the
// first of a few values far outside what the game makes.
QByteArray profileWithWarning()
{
    // Each edit breaks a different rule's field, so the search does not hang on a single rule of
    // the check.
    const std::function<void(ImpBuf&)> edits[] = {
        [](ImpBuf& b) { b.PutWord(itemOffset(1), 65535); },
        [](ImpBuf& b) { b.setByte(ImpSkill1, 255); },
        [](ImpBuf& b) { b.setByte(ImpBodyType, 200); },
        [](ImpBuf& b) { b.setByte(ImpHealth, 255); },
    };
    // Each edit is tried alone on a fresh fixture profile, and the library's own check decides
    // whether it counts.
    for (const auto& edit : edits) {
        const QByteArray bytes = fixtures::makeProfile(edit);
        if (hasWarning(checkForGame(image(bytes))))
            return bytes;
    }
    // Records the failure without leaving the function, so the caller goes on with an empty array.
    ADD_FAILURE() << "no profile with a warning";
    return {};
}

} // namespace

// Asking for help is a success and prints to standard output. A wrong command line ends with 2,
// writes its message to standard error and leaves standard output empty, so a script reading the
// output gets nothing it could take for a result.
TEST_F(ProfileTool, HelpAndWrongCommandLines)
{
    const Outcome help = run({u8("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith(u8("Использование:")));

    struct Case {
        QStringList args;
        const char* message;
    };
    // No command, an unknown command, then commands with too few files: diff with one file shows
    // that the count is checked per command, as one file is enough for show.
    const Case cases[] = {
        {{}, "vandrel-profile: не указана команда"},
        {{u8("print"), u8("a")}, "vandrel-profile: неизвестная команда «print»"},
        {{u8("show")}, "vandrel-profile: у команды show не то число файлов"},
        {{u8("diff"), u8("a")}, "vandrel-profile: у команды diff не то число файлов"},
        {{u8("check")}, "vandrel-profile: у команды check не то число файлов"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        // Only the start is compared, so what the tool prints after the message may change freely.
        EXPECT_TRUE(r.err.startsWith(u8(c.message))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

// The names come from Binarydata/Itemdesc.edt in the profile's own folder. The expected text is
// made in the test process by the same writer, so the test judges which names the tool loads
// rather than the text format.
TEST_F(ProfileTool, ShowPrintsTheTextWithTheItemNamesBesideTheProfile)
{
    const QString profile = put("IMP.dat", fixtures::makeProfile());
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(u8("Binarydata")));
    put("Binarydata/Itemdesc.edt", fixtures::makeCatalog(20));
    const Outcome r = run({u8("show"), profile});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    ProfileNames names = standardNames();
    // Fits the standard list to the catalog's 20 entries and then renames each one, so a standard
    // name left over in the tool's output would show as a difference.
    names.items.resize(20);
    for (int k = 0; k < 20; ++k)
        names.items[k] = QString::fromLatin1(fixtures::itemName(k));
    EXPECT_EQ(r.out, writeProfileText(image(fixtures::makeProfile()), names));
    // One line is also pinned literally: slot 1 holds item 5 twice, and the catalog's entry 5
    // names it.
    EXPECT_TRUE(r.out.contains(u8("\nСлот 1 (шлем) = 5 \"Item 5\" × 2, ")));
}

// An item file of an edition with Unicode names (literal units, each code
// raised by one) beside the profile: `show` and `hire` print the names and
// each slot's place; without a file beside it, the program's Windows-1251
// names as always.
TEST_F(ProfileTool, ShowAndHirePrintItemNamesOfAnyEditionAndEachSlotsPlace)
{
    const QByteArray bytes = fixtures::makeProfile([](ImpBuf& b) {
        fixtures::emptySlots(b);
        fixtures::putSlot(b, 6, 5, 1, 100);
    });
    // Entry 0 is an empty record, which makes the index in the catalog equal to the item number.
    QByteArray catalog = fixtures::unitRecord({});
    // Entry 5 is the item in slot 6. Less one, 0x624C is U+624B and 0x67AB is U+67AA, while the
    // space is stored as plain 32. The other entries share another name, so reading the wrong
    // entry would be noticed.
    for (int k = 1; k < 351; ++k) // 手枪 and a space; 物品
        catalog += k == 5 ? fixtures::unitRecord({0x624C, 0x67AB, 32})
                          : fixtures::unitRecord({0x726A, 0x54C2});
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(u8("cn/Binarydata")));
    put("cn/Binarydata/Itemdesc.edt", catalog);
    const QString chinese = put("cn/IMP.dat", bytes);
    // The same bytes in two folders: only the first has a catalog beside it, so a difference in
    // the names can come only from there.
    const QString russian = put("IMP.dat", bytes);

    const Outcome shown = run({u8("show"), chinese});
    EXPECT_EQ(shown.status, 0) << shown.err.toStdString();
    const QStringList lines = shown.out.split(u8("\n"));
    // The space at the end of the name must survive inside the quotes.
    EXPECT_TRUE(lines.contains(u8("Слот 6 (рука) = 5 \"手枪 \" × 1, 100%")))
        << shown.out.toStdString();
    // An empty slot is printed with its place but without a quoted name.
    EXPECT_TRUE(lines.contains(u8("Слот 1 (шлем) = 0 × 0, 0%")));
    EXPECT_TRUE(lines.contains(u8("Слот 19 (малый карман 8) = 0 × 0, 0%")));

    const Outcome hired = run({u8("hire"), chinese});
    EXPECT_EQ(hired.status, 0) << hired.err.toStdString();
    const QStringList hiredLines = hired.out.split(u8("\n"), Qt::SkipEmptyParts);
    // An ASSERT, since the lines below are taken by index up to 18 and a shorter list would be
    // read past its end.
    ASSERT_GE(hiredLines.size(), 19) << hired.out.toStdString();
    EXPECT_EQ(hiredLines[0], u8("Слот 1 (шлем) = 0 × 0, 0%"));
    EXPECT_EQ(hiredLines[5], u8("Слот 6 (рука) = 5 \"手枪 \" × 1, 100%"));
    EXPECT_EQ(hiredLines[18], u8("Слот 19 (малый карман 8) = 0 × 0, 0%"));

    const Outcome fallback = run({u8("show"), russian});
    EXPECT_EQ(fallback.status, 0) << fallback.err.toStdString();
    EXPECT_TRUE(fallback.out.split(u8("\n")).contains(
        u8("Слот 6 (рука) = 5 \"Револьвер S&W .38\" × 1, 100%")))
        << fallback.out.toStdString();
}

// Whatever makes a file unreadable, the outcome has one shape: status 2, no output, and a message
// that begins with the program's name and the path. The reason that follows is checked apart, for
// two of the files.
TEST_F(ProfileTool, UnreadableFilesEndWithStatusTwo)
{
    const QString missing = path("missing.dat");
    const QString shortFile = put("short.dat", "\x33\0\0\0\0");
    // Has exactly the length of a profile, so it can be refused only for its content.
    const QString notProfile = put("zero.dat", QByteArray(ImpSize, '\0'));
    for (const QString& file : {missing, shortFile, notProfile}) {
        const Outcome r = run({u8("show"), file});
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.startsWith(u8("vandrel-profile: ") + file + u8(": ")));
    }
    EXPECT_TRUE(
        run({u8("show"), notProfile}).err.contains(u8("файл не соответствует формату IMP.dat")));
    EXPECT_TRUE(run({u8("show"), missing}).err.contains(u8("File not found")));
}

using fixtures::createdProfile;

// With --creation the check prints the points spent and then either a single line of approval or
// the fields that creation could not have given. As with the plain check, the worst file decides
// the status.
TEST_F(ProfileTool, CheckCreationSaysWhetherTheGameCouldHaveMadeTheProfile)
{
    const QString created = put("created.dat", createdProfile());
    const QString edited = put("edited.dat", fixtures::makeProfile());

    const Outcome fair = run({u8("check"), u8("--creation"), created});
    EXPECT_EQ(fair.status, 0) << fair.out.toStdString() << fair.err.toStdString();
    EXPECT_EQ(fair.out, created + u8(":\n  очки создания: -5 из 40\n"
                                     "  такого персонажа могла создать сама игра\n"));

    // The first file's report must come out unchanged as the beginning of the longer one, so files
    // are reported in the order given and do not affect each other. The second file departs from
    // creation, which makes the status 1 for the whole run.
    const Outcome both = run({u8("check"), u8("--creation"), created, edited});
    EXPECT_EQ(both.status, 1);
    EXPECT_TRUE(both.out.startsWith(fair.out + edited + u8(":\n  очки создания: -5 из 40\n")));
    // The points are the same -5 for both profiles, so the departures are found in other fields,
    // such as experience and attitude.
    EXPECT_TRUE(both.out.contains(u8("\n  Опыт 2: при создании 1\n")));
    EXPECT_TRUE(both.out.contains(u8("\n  Поведение = 4: анкета такого не даёт\n")));

    // Points past the pool: said once, on the points' own line.
    const QString spent =
        put("spent.dat", fixtures::makeProfile([](ImpBuf& b) {
                // Eleven bytes for ten attributes, because health is stored at both 305 and 342.
                // The fixture's attributes are 50 to 59, 545 in sum; at 85 each they make 850. The
                // 305 points added take the count from -5 to 300.
                for (const int at : {304, 305, 342, 343, 349, 361, 363, 269, 347, 413, 419})
                    b.setByte(at, 85);
            }));
    const Outcome over = run({u8("check"), u8("--creation"), spent});
    EXPECT_EQ(over.status, 1);
    EXPECT_TRUE(over.out.startsWith(spent + u8(":\n  очки создания: 300 из 40 — больше 40: "
                                               "столько очков создание в игре не даёт\n")))
        << over.out.toStdString();
    // The points' line contains this once, as its later words read "больше 40"; a second line
    // about the pool would make the count 2.
    EXPECT_EQ(over.out.count(u8("из 40")), 1) << over.out.toStdString();

    // A missing file gives 2 although the first profile is fine, and the option alone does not
    // count as a file.
    EXPECT_EQ(run({u8("check"), u8("--creation"), created, path("missing.dat")}).status, 2);
    EXPECT_EQ(run({u8("check"), u8("--creation")}).status, 2);
}

// Compares the tool's report with one built here from checkForGame, so a reworded finding needs no
// change in this test, while the layout around the findings is pinned.
TEST_F(ProfileTool, CheckListsTheFindingsOfEachFile)
{
    const QByteArray plainBytes = fixtures::makeProfile();
    const QByteArray warnedBytes = profileWithWarning();
    const QString plain = put("plain.dat", plainBytes);
    const QString warned = put("warned.dat", warnedBytes);

    // Each file's findings, as the editor's check gives them.
    const auto expected = [](const QString& file, const QByteArray& bytes) {
        // Rebuilds one file's part of the report: the path, then one line per finding with its
        // severity in front and the fix's label in brackets when there is a fix. A file without
        // findings gets a line that says so.
        QString text = file + u8(":\n");
        const QList<GameFinding> findings = checkForGame(image(bytes));
        if (findings.isEmpty())
            text += u8("  замечаний нет\n");
        for (const GameFinding& f : findings)
            text += (f.severity == GameSeverity::Warning ? u8("  Опасно: ") : u8("  Замечание: ")) +
                    f.text + (f.fix.available() ? u8(" (") + f.fix.label + u8(")") : QString()) +
                    u8("\n");
        return text;
    };
    // Whether the fixture profile has a warning is asked of the check instead of being assumed;
    // remarks alone leave the status at 0.
    const bool plainWarns = hasWarning(checkForGame(image(plainBytes)));

    const Outcome one = run({u8("check"), plain});
    EXPECT_EQ(one.status, plainWarns ? 1 : 0);
    EXPECT_EQ(one.out, expected(plain, plainBytes));

    // The status is 1 whatever the plain file gives, because the second was chosen for its
    // warning.
    const Outcome both = run({u8("check"), plain, warned});
    EXPECT_EQ(both.status, 1);
    EXPECT_EQ(both.out, expected(plain, plainBytes) + expected(warned, warnedBytes));

    // A file that cannot be read outweighs a warning; the others are still checked.
    const Outcome withMissing = run({u8("check"), warned, path("missing.dat"), plain});
    EXPECT_EQ(withMissing.status, 2);
    // The missing file stands between the two others and leaves no heading in the output; only
    // standard error names it.
    EXPECT_EQ(withMissing.out, expected(warned, warnedBytes) + expected(plain, plainBytes));
    EXPECT_TRUE(withMissing.err.contains(path("missing.dat")));
}

// diff takes a profile or its text form on either side. It ends with 0 for equal, 1 for different
// and 2 when a side cannot be read, so a difference can be told from an error by the status alone.
TEST_F(ProfileTool, DiffComparesProfilesAndTexts)
{
    const ImpBuf a = image(fixtures::makeProfile());
    const ImpBuf b = image(fixtures::makeProfile([](ImpBuf& p) {
        p.setByte(ImpStrength, 80);
        // A byte that belongs to no named field, so it must turn up in the line that counts the
        // other bytes.
        p.setByte(600, p.byte(600) + 1);
    }));
    const QString first = put("a.dat", a.toByteArray());
    const QString second = put("b.dat", b.toByteArray());
    // The text form has to carry byte 600 as well, because the comparison with it must give the
    // same two lines as the comparison with the binary file.
    const QString secondText = put("b.txt", writeProfileText(b, standardNames()).toUtf8());

    QString expected;
    for (const FieldDifference& d : compareProfiles(a, b, standardNames()))
        expected += differenceLine(d) + u8("\n");
    // Pins the library's lines literally. Without this, an error shared by the library and the
    // tool would make both sides agree and pass unseen.
    EXPECT_EQ(expected, u8("Сила: 53 → 80\nпрочие байты: 1 различие\n"));
    for (const QString& other : {second, secondText}) {
        const Outcome r = run({u8("diff"), first, other});
        EXPECT_EQ(r.status, 1) << r.err.toStdString();
        EXPECT_EQ(r.out, expected);
    }

    const Outcome same = run({u8("diff"), first, first});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out, u8("Профили совпадают.\n"));

    const QString badText = put("bad.txt", "IMP-профиль Vandrel, текст 1\nСила = 300\n");
    const Outcome bad = run({u8("diff"), first, badText});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, u8("vandrel-profile: ") + badText +
                           u8(": строка 2: «Сила = 300»: поле хранит числа от 0 до 255\n"));
    EXPECT_EQ(run({u8("diff"), path("missing.dat"), first}).status, 2);
}

// Follows one successful apply through everything it leaves: the changed profile, the backup with
// its companion file, and the output that names them. The text has CRLF line ends, so these must
// be read as well.
TEST_F(ProfileTool, ApplyWritesTheTextIntoTheProfile)
{
    const QByteArray before = fixtures::makeProfile();
    const QString profile = put("IMP.dat", before);
    const QString text = put("edit.txt", "IMP-профиль Vandrel, текст 1\r\nСила = 80\r\n");
    const QDir backups(dataHome().filePath(u8("vandrel/backups")));
    // The folder is shared with other tests and may not exist yet; in that case the listing is
    // simply empty.
    const QStringList old = backups.entryList(QDir::Files);
    const Outcome r = run({u8("apply"), text, profile});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // The whole file is compared, not just strength, which shows that bytes the text does not
    // mention keep their values.
    QByteArray expected = before;
    expected[ImpStrength] = 80;
    EXPECT_EQ(readAll(profile), expected);

    // The file as it was is kept in the backup folder, with the path it came
    // from beside it, and the output names it.
    QStringList added = backups.entryList(QDir::Files);
    // Takes the earlier names out of the new listing, so what remains is what this run added.
    for (const QString& name : old)
        added.removeOne(name);
    ASSERT_EQ(added.size(), 2);
    // Sorting puts the backup first, because its companion has the same name with ".from" added
    // and a name comes before a longer one that begins with it.
    added.sort();
    const QString backup = backups.filePath(added.first());
    EXPECT_EQ(added.last(), added.first() + u8(".from"));
    EXPECT_EQ(readAll(backup), before);
    EXPECT_EQ(r.out, profile + u8(": записан.\nРезервная копия: ") + backup + u8("\n"));
}

// Goes through the ways apply can fail: wrong lines, a missing text, a missing profile and a
// profile that may not be written. Each ends with 2, and the profile must stay byte for byte as it
// was.
TEST_F(ProfileTool, ApplyLeavesTheProfileAloneOnAnyError)
{
    const QByteArray before = fixtures::makeProfile();
    const QString profile = put("IMP.dat", before);
    const QString bad =
        put("bad.txt", "IMP-профиль Vandrel, текст 1\nСила = 300\nОпыт = 1\nX = 1\n");
    const Outcome r = run({u8("apply"), bad, profile});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, u8("vandrel-profile: ") + bad +
                         u8(": строка 2: «Сила = 300»: поле хранит числа от 0 до 255\n") +
                         u8("vandrel-profile: ") + bad +
                         u8(": строка 4: «X = 1»: нет такого поля\n"));
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(readAll(profile), before);

    const QString good = put("good.txt", "IMP-профиль Vandrel, текст 1\nСила = 80\n");
    EXPECT_EQ(run({u8("apply"), path("missing.txt"), profile}).status, 2);
    EXPECT_EQ(run({u8("apply"), good, path("missing.dat")}).status, 2);
    // apply changes an existing profile and must not create one where there is none.
    EXPECT_FALSE(QFile::exists(path("missing.dat")));

    // A profile the user may not write is refused, as by the editor's Save,
    // and leaves no backup behind.
    const QDir backups(dataHome().filePath(u8("vandrel/backups")));
    const QStringList old = backups.entryList(QDir::Files);
    // Takes the write permission away. This needs a user whom file modes bind; root could write to
    // the file all the same.
    ASSERT_TRUE(QFile::setPermissions(profile, QFileDevice::ReadOwner));
    const Outcome locked = run({u8("apply"), good, profile});
    EXPECT_EQ(locked.status, 2);
    EXPECT_TRUE(locked.err.startsWith(u8("vandrel-profile: ") + profile + u8(": файл не записан")));
    EXPECT_EQ(readAll(profile), before);
    // Equal listings mean that neither a backup nor its ".from" file was left.
    EXPECT_EQ(backups.entryList(QDir::Files), old);
}

// apply writes only what the window's controls would: a value the file could
// hold but the field's control does not take is a wrong line; diff, which
// writes nothing, still reads it.
TEST_F(ProfileTool, ApplyKeepsToTheWindowsLimits)
{
    const QByteArray before = fixtures::makeProfile();
    const QString profile = put("IMP.dat", before);
    // A catalog with entries past 350, which the window's number field stops at.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(u8("Binarydata")));
    put("Binarydata/Itemdesc.edt", fixtures::makeCatalog(400));
    struct Case {
        const char* line;
        const char* error;
    };
    // Most of the values lie just past a limit. 120 is the second number of the health line, so
    // the current value is limited too. Item 351 is in this catalog of 400 entries, so it can only
    // be the window's limit that refuses it.
    const Case cases[] = {
        {"Сила = 150", "в окне это поле принимает числа от 0 до 100"},
        {"Сила = 101", "в окне это поле принимает числа от 0 до 100"},
        {"Опыт = 0", "в окне это поле принимает числа от 1 до 9"},
        {"Опыт = 10", "в окне это поле принимает числа от 1 до 9"},
        {"Здоровье = 80, текущее 120", "в окне это поле принимает числа от 0 до 100"},
        {"Слот 3 = 351", "номер предмета: в окне это поле принимает числа от 0 до 350"},
        {"Слот 3 = 5 × 5", "количество: в окне это поле принимает числа от 0 до 4"},
    };
    for (const Case& c : cases) {
        const QByteArray line(c.line);
        const QString text = put("limits.txt", "IMP-профиль Vandrel, текст 1\n" + line + "\n");
        const Outcome r = run({u8("apply"), text, profile});
        EXPECT_EQ(r.status, 2) << c.line;
        EXPECT_EQ(
            r.err,
            u8("vandrel-profile: %1: строка 2: «%2»: %3\n").arg(text, u8(c.line), u8(c.error)));
        // Since a refused text leaves the profile as it was, the next case can start from the same
        // file.
        EXPECT_EQ(readAll(profile), before) << c.line;
        // Either 0 or 1 will do here: it matters only that diff reads the text, and a refusal
        // would be 2.
        EXPECT_NE(run({u8("diff"), profile, text}).status, 2) << c.line;
    }
    // The largest values the fields take, in one text: 100, 9, and item 350 four times. They show
    // that the limits themselves are still allowed.
    const QString edge = put("edge.txt", "IMP-профиль Vandrel, текст 1\nСила = 100\nОпыт = 9\n"
                                         "Слот 3 = 350 × 4\n");
    EXPECT_EQ(run({u8("apply"), edge, profile}).status, 0);
    EXPECT_EQ(image(readAll(profile)).byte(ImpStrength), 100);
}

// A catalog beside the profile sets which item numbers a text may use. One unknown item refuses
// the whole text, including the valid strength on the line before it, and this is decided before a
// backup is made.
TEST_F(ProfileTool, ApplyRefusesAnItemTheEditorWouldNotOpen)
{
    const QByteArray before = fixtures::makeProfile();
    const QString profile = put("IMP.dat", before);
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(u8("Binarydata")));
    put("Binarydata/Itemdesc.edt", fixtures::makeCatalog(351));
    const QDir backups(dataHome().filePath(u8("vandrel/backups")));
    const QStringList old = backups.entryList(QDir::Files);

    const QString text =
        put("items.txt", "IMP-профиль Vandrel, текст 1\nСила = 80\nСлот 3 = 9999\n");
    const Outcome r = run({u8("apply"), text, profile});
    EXPECT_EQ(r.status, 2);
    // The catalog has 351 entries and numbering starts at 0, so the message gives 350 as the
    // highest number.
    EXPECT_EQ(r.err, u8("vandrel-profile: ") + text +
                         u8(": строка 3: «Слот 3 = 9999»: предмета 9999 нет в каталоге "
                            "предметов: в нём номера от 0 до 350\n"));
    EXPECT_EQ(readAll(profile), before);
    EXPECT_EQ(backups.entryList(QDir::Files), old);
    // diff reads the text as apply does.
    EXPECT_EQ(run({u8("diff"), profile, text}).status, 2);

    // The last item of the catalog is taken.
    const QString last = put("last.txt", "IMP-профиль Vandrel, текст 1\nСлот 3 = 350 × 1\n");
    EXPECT_EQ(run({u8("apply"), last, profile}).status, 0);
    EXPECT_EQ(image(readAll(profile)).slotItem(3), 350);
}

// With no catalog beside the profile and no program files (a copy of the tool
// in a folder of its own, outside the build tree), the numbers taken are the
// game's own items: 0..350 less the numbers it leaves undefined.
TEST_F(ProfileTool, ApplyWithoutACatalogTakesOnlyTheGamesItems)
{
    QTemporaryDir bin;
    const QString tool = bin.filePath(u8("vandrel-profile"));
    ASSERT_TRUE(QFile::copy(u8(VANDREL_PROFILE_TOOL), tool));
    // Takes the place of the file's own run, so the calls below start the copy. The :: is needed
    // because the plain name already means the lambda being defined.
    const auto run = [&tool](const QStringList& args) { return ::run(args, tool); };
    const QByteArray before = fixtures::makeProfile();
    const QString profile = put("IMP.dat", before);
    struct Case {
        const char* line;
        const char* error;
    };
    // The first two numbers are past the range, the others are inside it but not in use, and the
    // two kinds have different messages. Item 350 is refused here, although the test above accepts
    // it when a catalog lists it.
    const Case refused[] = {
        {"Слот 3 = 9999", "предмета 9999 в игре нет: её предметы — номера от 0 до 350"},
        {"Слот 3 = 351", "предмета 351 в игре нет: её предметы — номера от 0 до 350"},
        {"Слот 3 = 66", "предмета 66 в игре нет: этот номер у неё не занят"},
        {"Слот 3 = 268", "предмета 268 в игре нет: этот номер у неё не занят"},
        {"Слот 3 = 350", "предмета 350 в игре нет: этот номер у неё не занят"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.line);
        const QString text =
            put("items.txt", QByteArray("IMP-профиль Vandrel, текст 1\n") + c.line + "\n");
        const Outcome r = run({u8("apply"), text, profile});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, u8("vandrel-profile: ") + text + u8(": строка 2: «") + u8(c.line) +
                             u8("»: ") + u8(c.error) + u8("\n"));
        EXPECT_EQ(readAll(profile), before);
    }
    // Item 0 empties the slot and needs no entry. Each run works on the profile the previous one
    // wrote, which does no harm as only slot 3 is looked at.
    for (const int item : {0, 72, 327}) {
        const QString text =
            put("item.txt",
                "IMP-профиль Vandrel, текст 1\nСлот 3 = " + QByteArray::number(item) + "\n");
        const Outcome r = run({u8("apply"), text, profile});
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_EQ(image(readAll(profile)).slotItem(3), item);
    }
}

// Both commands must accept the same loose beginnings of a text; otherwise a text that diff shows
// correctly could be refused by apply.
TEST_F(ProfileTool, DiffAndApplyTakeTheSameTexts)
{
    const QString profile = put("IMP.dat", fixtures::makeProfile());
    // Blank lines and spaces before the first line, and a byte order mark.
    const char* const texts[] = {
        "\nIMP-профиль Vandrel, текст 1\nСила = 80\n",
        "  IMP-профиль Vandrel, текст 1\nСила = 80\n",
        "\r\n\xEF\xBB\xBFIMP-профиль Vandrel, текст 1\r\nСила = 80\r\n",
    };
    for (const char* content : texts) {
        SCOPED_TRACE(content);
        const QString text = put("edit.txt", content);
        const Outcome diff = run({u8("diff"), profile, text});
        EXPECT_EQ(diff.status, 1) << diff.err.toStdString();
        EXPECT_EQ(diff.out, u8("Сила: 53 → 80\n"));
        // The text read over the profile, either side of the comparison.
        EXPECT_EQ(run({u8("diff"), text, profile}).out, u8("Сила: 80 → 53\n"));
    }
    // The file still holds the last text of the loop, with the blank line, the byte order mark and
    // the CRLF ends, so apply is tried on the hardest of the three.
    const Outcome apply = run({u8("apply"), path("edit.txt"), profile});
    EXPECT_EQ(apply.status, 0) << apply.err.toStdString();
    EXPECT_EQ(image(readAll(profile)).byte(ImpStrength), 80);
}

// A slot whose item the catalog lacks: every reading command works on the
// file, says once that the item is unknown, and the check names it with a fix.
TEST_F(ProfileTool, AnItemPastTheCatalogIsReadAndNamed)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(u8("Binarydata")));
    put("Binarydata/Itemdesc.edt", fixtures::makeCatalog(351));
    const QString profile =
        put("IMP.dat", fixtures::makeProfile([](ImpBuf& b) { b.PutWord(itemOffset(3), 9999); }));
    // The full text expected on standard error. Comparing it whole, rather than searching for it,
    // is what proves that it appears once and that nothing else is reported.
    const QString note = u8("vandrel-profile: %1: List index out of bounds (9999)\n").arg(profile);

    const Outcome shown = run({u8("show"), profile});
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.err, note);
    EXPECT_TRUE(shown.out.contains(u8("Слот 3 (ноги) = 9999"))) << shown.out.toStdString();

    const Outcome checked = run({u8("check"), profile});
    // The unknown item is a warning to check, hence 1, while show and hire only print what they
    // read and still end with 0.
    EXPECT_EQ(checked.status, 1);
    EXPECT_EQ(checked.err, note);
    EXPECT_TRUE(checked.out.contains(u8("  Опасно: Слот 3: предмет 9999 — у игры нет такого "
                                        "предмета")))
        << checked.out.toStdString();
    EXPECT_TRUE(checked.out.contains(u8("(Исправить: пустой слот)\n")));

    const Outcome hired = run({u8("hire"), profile});
    EXPECT_EQ(hired.status, 0);
    EXPECT_EQ(hired.err, note);
    EXPECT_FALSE(hired.out.isEmpty());
}

// Run from the build tree, with no files/ beside it, the tool takes the
// program's files from the source tree it was built from: a text is read over
// the template there.
TEST_F(ProfileTool, FromTheBuildTreeTheToolFindsTheProgramsFiles)
{
    // A condition of the test: with a files folder beside the built tool, the run below would not
    // show that the source tree is used.
    ASSERT_FALSE(
        QFileInfo::exists(QFileInfo(u8(VANDREL_PROFILE_TOOL)).dir().filePath(u8("files"))));
    const QString text = put("one.txt", "IMP-профиль Vandrel, текст 1\nСила = 80\n");
    // Both sides are texts, so no profile is given to read them over and the template is needed.
    // If it were not found, the run could not end with 0 and an empty error output.
    const Outcome r = run({u8("diff"), text, text});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QString());
}

// The older 804-byte profile: show refuses it and names the way on; convert
// writes the 724-byte profile, or refuses a name it cannot carry over.
TEST_F(ProfileTool, ConvertTurnsTheOlderProfileIntoTheUsualOne)
{
    // 80 bytes more than the usual 724. The names have room for 30 and 10 characters, and each
    // character takes 4 bytes instead of 2: 40 times 2 is 80.
    QByteArray older(804, '\0');
    older[0] = 51;
    // Only the lowest byte of each 4-byte unit is set, since the array is already zero. The short
    // name begins at 128, after 30 units of 4 bytes from offset 8.
    for (int i = 0; i < 4; ++i) { // "Ivan" as UTF-32, short name "Iv"
        older[8 + 4 * i] = "Ivan"[i];
        if (i < 2)
            older[128 + 4 * i] = "Iv"[i];
    }
    // The names end at 88 in the usual profile and at 168 in the older one, so strength moves from
    // 304 to 384.
    older[168 + 304 - 88] = 77; // strength, 80 bytes further on
    const QString oldPath = put("old.dat", older);
    const Outcome refused = run({u8("show"), oldPath});
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.err.contains(u8("профиль старого образца")));
    EXPECT_TRUE(refused.err.contains(u8("vandrel-profile convert СТАРЫЙ НОВЫЙ")));

    const Outcome done = run({u8("convert"), oldPath, path("new.dat")});
    EXPECT_EQ(done.status, 0) << done.err.toStdString();
    const QByteArray converted = readAll(path("new.dat"));
    ASSERT_EQ(converted.size(), 724);
    // The length is given because the name contains zero bytes, at which a plain C string would
    // end. Each character now takes 2 bytes.
    EXPECT_EQ(converted.mid(8, 8), QByteArray("I\0v\0a\0n\0", 8));
    EXPECT_EQ(converted.mid(68, 4), QByteArray("I\0v\0", 4));
    EXPECT_EQ(converted.at(304), 77);
    EXPECT_EQ(run({u8("show"), path("new.dat")}).status, 0);

    // Replaces the first letter of the full name. The low byte comes first, so 4E 67 is read as
    // 0x674E.
    older[8] = char(0x4E);
    older[9] = char(0x67); // U+674E, no Windows-1251 byte
    const Outcome cjk = run({u8("convert"), put("cjk.dat", older), path("cjk-new.dat")});
    EXPECT_EQ(cjk.status, 2);
    EXPECT_TRUE(cjk.err.contains(u8("нет в кодировке Windows-1251"))) << cjk.err.toStdString();
    // A refused conversion must not leave a new file behind.
    EXPECT_FALSE(QFile::exists(path("cjk-new.dat")));
    // A profile already in the usual form is refused too, as is a command without the name of the
    // new file.
    EXPECT_EQ(run({u8("convert"), path("new.dat"), path("x.dat")}).status, 2);
    EXPECT_EQ(run({u8("convert"), oldPath}).status, 2);
}

// Traces a kit through hiring: attachments leave their pockets for the weapon, stacks are spread
// over the free places, and what finds no place is listed as lost together with the reason.
TEST_F(ProfileTool, HireListsThePlacesAfterHiringAndWhatIsLost)
{
    // An MP5K in slot 6, silencers (status 90, then 80) in slots 12 and 13,
    // nine rifles (item 22) in slot 14, whose copies arrive empty; nothing else.
    const QByteArray bytes = fixtures::makeProfile([](ImpBuf& b) {
        // Empties the slots first, because the fixture has items in slots 1 and 2 that would take
        // part in the result.
        for (int slot = 1; slot <= 19; ++slot) {
            b.PutWord(itemOffset(slot), 0);
            b.setByte(countOffset(slot), 0);
        }
        // The columns are slot, item, status and count.
        const int slots[][4] = {
            {6, 9, 100, 1}, {12, 207, 90, 1}, {13, 207, 80, 1}, {14, 22, 100, 9}};
        for (const auto& s : slots) {
            b.PutWord(itemOffset(s[0]), s[1]);
            b.setByte(statusOffset(s[0]), s[2]);
            b.setByte(countOffset(s[0]), s[3]);
        }
    });
    // Item names from a catalog beside the profile.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(u8("Binarydata")));
    put("Binarydata/Itemdesc.edt", fixtures::makeCatalog(351));
    const Outcome hired = run({u8("hire"), put("kit.dat", bytes)});
    EXPECT_EQ(hired.status, 0);
    const QStringList lines = hired.out.split(u8("\n"), Qt::SkipEmptyParts);
    // Nineteen places, three losses and the line about the letter, in that order; the indexes
    // below depend on it.
    ASSERT_EQ(lines.size(), 19 + 3 + 1) << hired.out.toStdString();
    EXPECT_EQ(lines[0], u8("Слот 1 (шлем) = 0 × 0, 0%"));
    // The silencer is shown as part of the weapon in slot 6 instead of in a pocket. Two were
    // brought but one fits, and the one from slot 13 stays.
    EXPECT_EQ(lines[5], u8("Слот 6 (рука) = 9 \"Item 9\" × 1, 100% + 207 \"Item 207\""));
    // The nine rifles are accounted for as 9 = 4 + 1 + 4: four arrive in the large pockets, places
    // 8 to 11, one is over the limit of 8 made from a slot, and four find no room. The last two
    // groups are the loss lines below.
    for (int place : {8, 9, 10, 11})
        EXPECT_EQ(lines[place - 1],
                  u8("Слот %1 (большой карман %2) = 22 \"Item 22\" × 1, 100% (без патронов)")
                      .arg(place)
                      .arg(place - 7));
    EXPECT_EQ(lines[11], u8("Слот 12 (малый карман 1) = 0 × 0, 0%"));
    EXPECT_EQ(lines[19], u8("Потеряно: 207 \"Item 207\" × 1 из слота 12 — его место на "
                            "предмете займёт такой же из слота 13"));
    EXPECT_EQ(lines[20],
              u8("Потеряно: 22 \"Item 22\" × 1 из слота 14 — из слота создаётся не больше 8"));
    EXPECT_EQ(lines[21], u8("Потеряно: 22 \"Item 22\" × 4 из слота 14 — места не останется, "
                            "руки и карманы займут предметы из слотов раньше"));
    // Slot 12 is empty after its silencer went to the weapon, so the letter can go there.
    EXPECT_EQ(lines[22], u8("Письмо первому нанятому в новой игре: слот 12"));

    EXPECT_EQ(run({u8("hire")}).status, 2);
    EXPECT_EQ(run({u8("hire"), path("missing.dat")}).status, 2);
    EXPECT_TRUE(run({u8("--help")}).out.contains(u8("vandrel-profile hire ФАЙЛ")));
}

namespace {

// The tool run with a made-up home, and with WINEPREFIX as given.
Outcome runIn(const QString& home, const QString& winePrefix, const QStringList& args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    // Without these variables the tool falls back on folders under the made-up home, so the
    // caller's real installs and settings cannot affect the result.
    for (const char* name : {"WINEPREFIX", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        env.remove(QString::fromLatin1(name));
    // An empty argument leaves the variable unset, which is not the same as setting it to an empty
    // value.
    if (!winePrefix.isEmpty())
        env.insert(QStringLiteral("WINEPREFIX"), winePrefix);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VANDREL_PROFILE_TOOL), args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

// Begins with a home that has no game and then adds one install under Steam and one in a Wine
// prefix. Finding nothing ends with 1, unlike a wrong command line, which ends with 2.
TEST_F(ProfileTool, FindListsTheInstallsOfTheGame)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(u8("home")));
    // Whole paths are compared with the output, so links in the temporary folder's path are
    // resolved first.
    const QString home = QFileInfo(path("home")).canonicalFilePath();
    const Outcome none = runIn(home, {}, {u8("find")});
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.out.isEmpty());
    EXPECT_TRUE(none.err.startsWith(u8("vandrel-profile: установки игры не найдены")))
        << none.err.toStdString();

    const QString steam = home + u8("/.local/share/Steam/steamapps/common/JA2");
    const QString wine = QFileInfo(path("")).canonicalFilePath() + u8("/pfx/drive_c/GOG Games/ja2");
    for (const QString& game : {steam, wine}) {
        ASSERT_TRUE(QDir().mkpath(game + u8("/Data")));
        for (const char* name : {"/Data/BinaryData.slf", "/Data/Data.slf"})
            put(qPrintable(game.mid(m_dir.path().size() + 1) + u8(name)), "slf");
    }
    put(qPrintable(steam.mid(m_dir.path().size() + 1) + u8("/Data/IMP.dat")),
        fixtures::makeProfile());
    // The list of libraries breaks off after its opening brace. The tool must skip it with a note
    // on standard error and still find the game in Steam's own folder.
    put("home/.local/share/Steam/steamapps/libraryfolders.vdf", "\"libraryfolders\" {");

    const Outcome found = runIn(home, path("pfx"), {u8("find")});
    EXPECT_EQ(found.status, 0) << found.err.toStdString();
    // One line per install, with tabs between the folder, the source and the profile; "нет" stands
    // where the install has no IMP.dat.
    EXPECT_EQ(found.out, steam + u8("\tSteam\t") + steam + u8("/Data/IMP.dat\n") + wine +
                             u8("\tпрефикс Wine\tнет\n"));
    EXPECT_TRUE(found.err.startsWith(u8("vandrel-profile: пропущено: ") + home +
                                     u8("/.local/share/Steam/steamapps/libraryfolders.vdf: ")))
        << found.err.toStdString();

    const Outcome wrong = runIn(home, {}, {u8("find"), u8("x")});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_TRUE(wrong.err.startsWith(u8("vandrel-profile: команда find не принимает аргументов")));
    EXPECT_TRUE(run({u8("--help")}).out.contains(u8("vandrel-profile find ")));
}

// No separate Itemdesc.edt lies beside the profile, so the names can come only from the library's
// entry. The "L " before each name tells them from the standard names.
TEST_F(ProfileTool, ShowTakesTheItemNamesFromTheGamesLibrary)
{
    const QString profile = put("IMP.dat", fixtures::makeProfile());
    put("BinaryData.slf",
        fixtures::makeLibrary(
            "BINARYDATA\\", {fixtures::SlfFile{"ITEMDESC.EDT", fixtures::makeCatalog(20, "L ")}}));
    const Outcome r = run({u8("show"), profile});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(u8("Слот 1 (шлем) = 5 \"L Item 5\" × 2, "))) << r.out.toStdString();
}
