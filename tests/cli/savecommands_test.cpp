// vandrel-profile on save games, run as a user runs it: the built program on
// copies in a scratch folder; what it writes is checked by the reference
// reader of ../shared as well.
#include "savefixture.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct Outcome {
    int status;
    QString out;
    QString err;
};

Outcome runProgram(const QString& program, const QStringList& args, const QString& dataHome,
                   const QString& home = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    if (!home.isEmpty()) {
        env.insert(QStringLiteral("HOME"), home);
        for (const char* name : {"WINEPREFIX", "XDG_CONFIG_HOME"})
            env.remove(QString::fromLatin1(name));
    }
    process.setProcessEnvironment(env);
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return file.readAll();
}

const QString RealSave = QStringLiteral(VANDREL_SHARED_DIR "/savegame/SaveGame09.sav");
const QString Reference = QStringLiteral(VANDREL_SHARED_DIR "/savegame/savegame.py");

class SaveCommands : public testing::Test {
protected:
    Outcome tool(const QStringList& args)
    {
        return runProgram(QStringLiteral(VANDREL_PROFILE_TOOL), args, m_dir.filePath(u8("data")));
    }
    Outcome reference(const QStringList& args)
    {
        return runProgram(u8("python3"), QStringList{Reference} + args, m_dir.filePath(u8("data")));
    }
    QString put(const char* name, const QByteArray& data)
    {
        const QString path = m_dir.filePath(u8(name));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(data) == data.size());
        return path;
    }
    QTemporaryDir m_dir;
};

const QByteArray TextHead = QByteArray("IMP-профиль Vandrel, текст 1\n");

TEST_F(SaveCommands, ListsTheSlots)
{
    const Outcome listed = tool({u8("saves"), put("two.sav", fixture::save(fixture::Two))});
    EXPECT_EQ(listed.status, 0) << qPrintable(listed.err);
    EXPECT_TRUE(listed.out.contains(u8("53\tнанят\tЛео Иванов\tЛео\t2\tсолдат 0\n")))
        << qPrintable(listed.out);
    EXPECT_TRUE(listed.out.contains(u8("54\tсоздан\tAnna Berg\tAnna\t1\tнет\n")));
    EXPECT_TRUE(listed.out.contains(u8("51\tне занят\t")));

    QByteArray cut = fixture::save(fixture::Four);
    cut.truncate(cut.size() - 20000);
    const Outcome refused = tool({u8("saves"), put("cut.sav", cut)});
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.err.contains(u8("раздел «профили наёмников», профиль")))
        << qPrintable(refused.err);
}

// An attribute edited through a text reaches the profile and the soldier,
// the reference reader verifies the result, and the old file is backed up.
TEST_F(SaveCommands, AppliesATextToTheRealSave)
{
    const QByteArray original = readAll(RealSave);
    const QString save = put("SaveGame09.sav", original);
    const QString text = put("edit.txt", TextHead + QByteArray("Сила = 90\n"));
    const Outcome applied = tool({u8("apply"), text, save});
    ASSERT_EQ(applied.status, 0) << qPrintable(applied.err);
    EXPECT_TRUE(applied.out.contains(u8("записан (слот 53)")));
    EXPECT_EQ(reference({u8("verify"), save}).status, 0);
    const QString dump = reference({u8("dump"), save, u8("53")}).out;
    EXPECT_TRUE(dump.contains(u8("profile bStrength            @ 296 (716-layout  296) = 90")))
        << qPrintable(dump);
    EXPECT_TRUE(dump.contains(u8("soldier bStrength            @ 886 = 90")));
    const QStringList backups =
        QDir(m_dir.filePath(u8("data/vandrel/backups"))).entryList({u8("SaveGame09-*.sav")});
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(readAll(m_dir.filePath(u8("data/vandrel/backups/")) + backups[0]), original);
}

TEST_F(SaveCommands, NeedsASlotWhereTheSaveHoldsTwo)
{
    const QString save = put("two.sav", fixture::save(fixture::Two));
    const Outcome ambiguous = tool({u8("show"), save});
    EXPECT_EQ(ambiguous.status, 2);
    EXPECT_TRUE(ambiguous.err.contains(u8("несколько персонажей (53, 54): укажите --slot")));
    const Outcome shown = tool({u8("show"), u8("--slot"), u8("54"), save});
    EXPECT_EQ(shown.status, 0) << qPrintable(shown.err);
    EXPECT_TRUE(shown.out.contains(u8("Полное имя = \"Anna Berg\"")));
    const Outcome unused = tool({u8("show"), u8("--slot"), u8("51"), save});
    EXPECT_EQ(unused.status, 2);
    EXPECT_TRUE(unused.err.contains(u8("слот 51 не занят")));
}

// The hired character's merc status (255 after arrival) is the game's own:
// the check of the save draws no finding from it, the check of the same
// bytes as a plain profile does.
TEST_F(SaveCommands, ChecksAHiredCharacterInItsContext)
{
    const QString save = put("SaveGame09.sav", readAll(RealSave));
    const Outcome inSave = tool({u8("check"), save});
    EXPECT_EQ(inSave.status, 0) << qPrintable(inSave.out);
    EXPECT_TRUE(inSave.out.contains(u8("замечаний нет")));
    const QString text = put("status.txt", TextHead + QByteArray("Состояние найма = 255\n"));
    const QString exported = m_dir.filePath(u8("leo.dat"));
    ASSERT_EQ(tool({u8("export"), save, exported}).status, 0);
    ASSERT_EQ(tool({u8("apply"), text, exported}).status, 0);
    EXPECT_EQ(tool({u8("check"), exported}).status, 1);
}

// quiz takes a save's character as it takes the same character exported.
TEST_F(SaveCommands, QuizAnswersForASavesCharacter)
{
    const QString save = put("SaveGame09.sav", readAll(RealSave));
    const QString exported = m_dir.filePath(u8("leo.dat"));
    ASSERT_EQ(tool({u8("export"), u8("--slot"), u8("53"), save, exported}).status, 0);
    const Outcome inSave = tool({u8("quiz"), u8("--slot"), u8("53"), save});
    const Outcome asFile = tool({u8("quiz"), exported});
    EXPECT_EQ(inSave.status, asFile.status) << qPrintable(inSave.err);
    EXPECT_NE(inSave.status, 2) << qPrintable(inSave.err);
    EXPECT_TRUE(inSave.out.startsWith(save + u8(" (слот 53):\n"))) << qPrintable(inSave.out);
    EXPECT_TRUE(inSave.out.contains(u8("\n  пол = ")));
    EXPECT_EQ(inSave.out.section(u8("\n"), 1), asFile.out.section(u8("\n"), 1));
}

TEST_F(SaveCommands, ExportsAndImportsACharacter)
{
    const QString real = put("SaveGame09.sav", readAll(RealSave));
    const QString exported = m_dir.filePath(u8("leo.dat"));
    const Outcome written = tool({u8("export"), u8("--slot"), u8("53"), real, exported});
    ASSERT_EQ(written.status, 0) << qPrintable(written.err);
    const QByteArray dat = readAll(exported);
    ASSERT_EQ(dat.size(), 724);
    EXPECT_EQ(dat.left(8), QByteArray("\x35\0\0\0\x06\0\0\0", 8));
    EXPECT_EQ(dat.mid(704, 4), QByteArray(4, '\0'));
    EXPECT_EQ(static_cast<std::uint8_t>(dat[660]), 0xFC);

    // The save's character against its export: merc status and checksum bytes.
    const Outcome compared = tool({u8("diff"), real, exported});
    EXPECT_EQ(compared.status, 1) << qPrintable(compared.err);
    EXPECT_TRUE(compared.out.contains(u8("Состояние найма: 255 → 252")))
        << qPrintable(compared.out);

    const QString two = put("two.sav", fixture::save(fixture::Two));
    const Outcome imported = tool({u8("import"), exported, two, u8("--slot"), u8("54")});
    ASSERT_EQ(imported.status, 0) << qPrintable(imported.err);
    EXPECT_TRUE(imported.out.contains(u8("Голос остаётся у слота 54")));
    EXPECT_EQ(reference({u8("verify"), two}).status, 0);
    EXPECT_TRUE(tool({u8("saves"), two}).out.contains(u8("54\tсоздан\tLeo\tLeo\t2\tнет\n")));
    // An unused slot takes no import.
    EXPECT_EQ(tool({u8("import"), exported, two, u8("--slot"), u8("55")}).status, 2);
}

// find lists an install's saves and those of today's engine under the home,
// newest first, after the installs.
TEST_F(SaveCommands, FindListsSaveGames)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(u8("home")));
    const QString home = QFileInfo(m_dir.filePath(u8("home"))).canonicalFilePath();
    const QString game = home + u8("/.local/share/Steam/steamapps/common/JA2");
    put("home/.local/share/Steam/steamapps/common/JA2/Data/BinaryData.slf", "slf");
    put("home/.local/share/Steam/steamapps/common/JA2/Data/Data.slf", "slf");
    const QString installed =
        put("home/.local/share/Steam/steamapps/common/JA2/SAVEDGAMES/SaveGame01.sav",
            fixture::save(fixture::Two));
    const QString engine = put("home/.ja2/SavedGames/SaveGame02.sav", fixture::save(fixture::Four));
    {
        QFile file(installed);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                     QFileDevice::FileModificationTime));
    }
    const Outcome found = runProgram(QStringLiteral(VANDREL_PROFILE_TOOL), {u8("find")},
                                     m_dir.filePath(u8("data")), home);
    EXPECT_EQ(found.status, 0) << qPrintable(found.err);
    const QString line = u8("\tТестовая игра\tдень 2\tЛео Иванов, Anna Berg\n");
    EXPECT_EQ(found.out, game + u8("\tSteam\tнет\n") + u8("сохранение\t") +
                             QFileInfo(engine).canonicalFilePath() + line + u8("сохранение\t") +
                             QFileInfo(installed).canonicalFilePath() + line);
}

} // namespace
