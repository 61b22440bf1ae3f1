// vandrel-profile as a process on forged, cut, huge and oddly named files, and
// two of it writing one profile at once.
#include "backuporigin.h"
#include "fileops.h"
#include "fixtures.h"
#include "impbuf.h"
#include "nativepath.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

using namespace imp;

namespace {

struct Outcome {
    int status;
    QByteArray out;
    QByteArray err;
};

class ToolSafety : public testing::Test {
protected:
    // The tool gets a home and a data folder inside the temporary directory, so that find and the
    // backups work on what the test put there. The two removed variables could otherwise lead it
    // to folders of the user running the tests.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
        env.remove(QStringLiteral("WINEPREFIX"));
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        return env;
    }
    // Arguments as bytes: QProcess hands a QString over as UTF-8, so a name
    // that is not goes through a shell's printf.
    Outcome run(const QList<QByteArray>& args) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        bool raw = false;
        // An argument that is valid UTF-8 survives decoding and toUtf8() unchanged; one with a
        // byte such as 0xFF does not. A single such argument sends the whole command through the
        // shell.
        for (const QByteArray& arg : args)
            raw = raw || decodePath(arg).toUtf8() != arg;
        if (!raw) {
            QStringList list;
            for (const QByteArray& arg : args)
                list << QString::fromUtf8(arg);
            process.start(QStringLiteral(VANDREL_PROFILE_TOOL), list);
        } else {
            // Each argument's bytes as printf's octal escapes.
            QString script = QStringLiteral("exec \"$0\"");
            // After "sh -c script", the next argument is $0, here the tool. exec puts the tool in
            // the shell's place, so the exit code and output are its own. The double quotes keep
            // an argument with spaces or line feeds in one piece, but $(...) drops line feeds at
            // the end, so an argument sent this way must not end in one.
            for (const QByteArray& arg : args) {
                script += QStringLiteral(" \"$(printf '");
                // Every byte is written as a backslash and three octal digits, 0xFF as \377 and
                // "A" as \101. The fixed width keeps a following digit out of the escape, and the
                // cast keeps bytes above 127 from turning negative.
                for (const char c : arg)
                    script += QStringLiteral("\\%1").arg(static_cast<unsigned char>(c), 3, 8,
                                                         QLatin1Char('0'));
                script += QStringLiteral("')\"");
            }
            process.start(QStringLiteral("/bin/sh"),
                          {QStringLiteral("-c"), script, QStringLiteral(VANDREL_PROFILE_TOOL)});
        }
        EXPECT_TRUE(process.waitForFinished(30000));
        return {process.exitCode(), process.readAllStandardOutput(),
                process.readAllStandardError()};
    }
    // Uses open() so that any bytes can stand in the name, and returns the full path as bytes,
    // ready to be an argument for run().
    QByteArray put(const QByteArray& name, const QByteArray& data) const
    {
        const QByteArray path = encodePath(m_dir.path()) + '/' + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::write(fd, data.constData(), size_t(data.size())), data.size());
        ::close(fd);
        return path;
    }
    // Gives at most 4096 bytes from a single read, enough for the profiles and backups it is used
    // on. A file that cannot be opened or read gives an empty array, which then fails the
    // comparison in the test.
    static QByteArray contents(const QByteArray& path)
    {
        QByteArray data(4096, '\0');
        const int fd = ::open(path.constData(), O_RDONLY);
        const ssize_t got = fd < 0 ? 0 : ::read(fd, data.data(), size_t(data.size()));
        if (fd >= 0)
            ::close(fd);
        data.resize(got < 0 ? 0 : got);
        return data;
    }

    QTemporaryDir m_dir;
};

// What a terminal would act on: a line feed inside a line, an escape.
void expectNoForgery(const QByteArray& output)
{
    // Line feeds are not checked here, because the tool's output has its own; the tests count
    // those where it matters. Nor does this suit the output of find, which separates its fields
    // with tabs.
    EXPECT_FALSE(output.contains('\x1B')) << output.toStdString();
    EXPECT_FALSE(output.contains('\t')) << output.toStdString();
    EXPECT_FALSE(output.contains('\r')) << output.toStdString();
}

} // namespace

TEST_F(ToolSafety, TextFromAForgedProfileIsPrintedEscaped)
{
    // A palette name holding a line feed, a made-up heading and an escape
    // sequence; another with a Windows-1251 letter.
    const QByteArray forged = fixtures::makeProfile([](ImpBuf& b) {
        const char skin[] = "X\nB.dat:\x1B[2J";
        // Eleven of the twelve characters are copied, so the final "J" is left out and the text
        // expected below ends at "[2".
        for (int i = 0; i < 11; ++i)
            b.setByte(ImpSkin + i, static_cast<std::uint8_t>(skin[i]));
        b.setByte(ImpHead, 0xC0); // "А"
        // The zero ends the name after one letter, so the output must show that letter alone,
        // followed by the colon.
        b.setByte(ImpHead + 1, 0);
    });
    const QByteArray path = put("A.dat", forged);
    for (const QList<QByteArray>& args :
         {QList<QByteArray>{"check", path}, QList<QByteArray>{"check", "--creation", path}}) {
        const Outcome r = run(args);
        SCOPED_TRACE(args.join(' ').toStdString());
        expectNoForgery(r.out);
        // One heading: the file's own.
        EXPECT_EQ(r.out.count(".dat:\n"), 1) << r.out.toStdString();
        // The heading is the path exactly as given, which holds nothing to escape.
        EXPECT_TRUE(r.out.startsWith(path + ":\n"));
    }
    const Outcome creation = run({"check", "--creation", path});
    EXPECT_TRUE(creation.out.contains("X\\x0AB.dat:\\x1B[2")) << creation.out.toStdString();
    // The byte 0xC0 from the file must come out as the UTF-8 letter, so escaping does not touch
    // readable Cyrillic.
    EXPECT_TRUE(creation.out.contains(u8(" А: ").toUtf8())) << creation.out.toStdString();
}

TEST_F(ToolSafety, ABadLineAndAForgedNameReachStderrEscaped)
{
    const QByteArray profile = put("IMP.dat", fixtures::makeProfile());
    // The escape sequence follows a valid number, which makes the line bad and brings its text
    // into the error message.
    const QByteArray text =
        put("edit.txt", u8("IMP-профиль Vandrel, текст 1\nСила = 80\x1B]0;owned\x07\n").toUtf8());
    const Outcome r = run({"apply", text, profile});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains("\\x1B]0;owned\\x07")) << r.err.toStdString();
    expectNoForgery(r.err);
    EXPECT_FALSE(r.err.contains('\x07'));

    const QByteArray odd = put("new\nline\x1B.dat", "not a profile");
    const Outcome shown = run({"show", odd});
    EXPECT_EQ(shown.status, 2);
    EXPECT_TRUE(shown.err.contains("new\\x0Aline\\x1B.dat")) << shown.err.toStdString();
    // The message is one line. The line feed in the file's name is shown as \x0A and adds no
    // second one.
    EXPECT_EQ(shown.err.count('\n'), 1);
}

TEST_F(ToolSafety, FindPrintsFolderNamesEscaped)
{
    // This lies under the HOME that environment() sets, where the tool looks for games. The
    // folder's name holds both characters that shape the output of find: the tab between fields
    // and the line feed between rows.
    const QString game = m_dir.filePath(u8("home/.steam/steam/steamapps/common/Game\tFake\nrow"));
    ASSERT_TRUE(QDir().mkpath(game + QStringLiteral("/Data")));
    // Two empty files with these names are enough for the folder to be found.
    for (const char* name : {"/Data/BinaryData.slf", "/Data/Data.slf"}) {
        QFile file(game + u8(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const Outcome r = run({"find"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.count('\n'), 1) << r.out.toStdString();
    // Two tabs separate three fields. If the tab in the folder's name were printed raw there would
    // be three, and its line feed would make a second row.
    EXPECT_EQ(r.out.count('\t'), 2) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Game\\x09Fake\\x0Arow\t")) << r.out.toStdString();
}

TEST_F(ToolSafety, HugeAndCutTextsAreRefused)
{
    const QByteArray before = fixtures::makeProfile();
    const QByteArray profile = put("IMP.dat", before);
    const QByteArray header = u8("IMP-профиль Vandrel, текст 1\nСила = 80\n").toUtf8();
    // The header and the first setting are valid, so the size alone is the reason for refusal.
    const QByteArray huge = put("huge.txt", header + QByteArray(2 * 1048576, '#'));
    Outcome r = run({"apply", huge, profile});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(u8("файл больше 1 МиБ").toUtf8())) << r.err.toStdString();
    r = run({"diff", huge, profile});
    EXPECT_EQ(r.status, 2);

    // The last line could be the start of "Слот 13 = 201"; with no line feed after it, the tool
    // cannot tell and must refuse.
    const QByteArray cut =
        put("cut.txt", u8("IMP-профиль Vandrel, текст 1\nСила = 80\nСлот 13 = 2").toUtf8());
    r = run({"apply", cut, profile});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(u8("текст обрывается на строке 3").toUtf8())) << r.err.toStdString();
    // Checked after all three runs: neither the huge text nor the cut one changed a byte, although
    // the strength line in both was valid.
    EXPECT_EQ(contents(profile), before);
}

TEST_F(ToolSafety, AFileNameThatIsNotUtf8OpensSavesAndBacksUp)
{
    const QByteArray before = fixtures::makeProfile();
    // 0xFF and 0xFE occur nowhere in UTF-8, so run() passes this name through the shell.
    const QByteArray profile = put("IMP\xFF\xFE.dat", before);
    const Outcome shown = run({"show", profile});
    EXPECT_EQ(shown.status, 0) << shown.err.toStdString();

    const QByteArray text =
        put("edit.txt", u8("IMP-профиль Vandrel, текст 1\nСила = 80\n").toUtf8());
    const Outcome r = run({"apply", text, profile});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QByteArray expected = before;
    // Expected is the old profile with this one byte changed, so the comparison also shows that
    // the rest was left alone.
    expected[ImpStrength] = 80;
    EXPECT_EQ(contents(profile), expected);
    EXPECT_TRUE(r.out.contains("IMP\\xFF\\xFE.dat")) << r.out.toStdString();

    // The backup has the name's bytes, and its origin the whole path.
    const QString backups = m_dir.filePath(QStringLiteral("data/vandrel/backups"));
    QStringList names = folderNames(backups);
    // The folder holds the backup and the origin file beside it. The origin's name is the backup's
    // with an ending added, so after sorting the backup is first.
    names.sort();
    ASSERT_EQ(names.size(), 2);
    const QByteArray backup = encodePath(names[0]);
    // The "2" is the first digit of the year in the time stamp, which stands between the name and
    // its ending.
    EXPECT_TRUE(backup.startsWith("IMP\xFF\xFE-2") && backup.endsWith(".dat"))
        << backup.toStdString();
    const QString full = backups + QStringLiteral("/") + names[0];
    EXPECT_EQ(contents(encodePath(full)), before);
    // The origin is compared with the path given to the tool, byte for byte, so the two bytes that
    // are not UTF-8 must have survived being written and read back.
    EXPECT_EQ(encodePath(readBackupOrigin(full)), profile);
    EXPECT_TRUE(r.out.contains(u8("Резервная копия: ").toUtf8() + "/")) << r.out.toStdString();
}

TEST_F(ToolSafety, TwoApplyAtOnceLoseNoChange)
{
    const QByteArray profile = put("IMP.dat", fixtures::makeProfile());
    const QByteArray dexterity =
        put("dexterity.txt", u8("IMP-профиль Vandrel, текст 1\nЛовкость = 77\n").toUtf8());
    const QByteArray marks =
        put("marks.txt", u8("IMP-профиль Vandrel, текст 1\nМеткость = 88\n").toUtf8());
    // Whether the two processes overlap depends on timing, so the race is run ten times, each from
    // a fresh profile.
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        put("IMP.dat", fixtures::makeProfile());
        QProcess first;
        QProcess second;
        for (QProcess* p : {&first, &second})
            p->setProcessEnvironment(environment());
        // Both are started before either is waited for. Each reads the profile, changes one value
        // and writes the whole file back. If both read before either wrote, the later write would
        // undo the earlier change.
        first.start(QStringLiteral(VANDREL_PROFILE_TOOL),
                    {u8("apply"), QString::fromUtf8(dexterity), QString::fromUtf8(profile)});
        second.start(QStringLiteral(VANDREL_PROFILE_TOOL),
                     {u8("apply"), QString::fromUtf8(marks), QString::fromUtf8(profile)});
        ASSERT_TRUE(first.waitForFinished(30000) && second.waitForFinished(30000));
        EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
        EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
        const QByteArray now = contents(profile);
        // The size is asserted first, because the lines below index into the bytes.
        ASSERT_EQ(now.size(), ImpSize);
        // Both values can be present only if the second writer read the file after the first had
        // written it, whichever came first.
        EXPECT_EQ(static_cast<unsigned char>(now[ImpDexterity]), 77);
        EXPECT_EQ(static_cast<unsigned char>(now[ImpMarksmanship]), 88);
    }
}
