// vandrel-profile's promises where its user meets them: the program copied
// into a program folder of its own (template in files/), run with a private
// home, so its data folder, Steam, Wine and launchers are the test's alone.
#include "fixtures.h"
#include "gamerows.h"
#include "impbuf.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace imp;

namespace {

struct Outcome {
    int status;
    QString out;
    QString err;
};

class CliBehaviour : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_base = QFileInfo(m_root.path()).canonicalFilePath();
        ASSERT_TRUE(QDir().mkpath(home()));
        put(u8("prog/files/IMP_default.dat"), fixtures::makeProfile());
        ASSERT_TRUE(QFile::copy(QStringLiteral(VANDREL_PROFILE_TOOL), tool()));
        ASSERT_TRUE(QFile::setPermissions(tool(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                      QFileDevice::WriteOwner));
    }

    QString path(const QString& name) const { return m_base + u8("/") + name; }
    QString home() const { return path(u8("home")); }
    QString tool() const { return path(u8("prog/vandrel-profile")); }

    QString put(const QString& name, const QByteArray& data)
    {
        const QString at = path(name);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(at).absolutePath()));
        QFile file(at);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(data) == data.size())
            << name.toStdString();
        return at;
    }

    // A folder holding the game's two libraries in Data/.
    void putGame(const QString& folder)
    {
        put(folder + u8("/Data/BinaryData.slf"), "slf");
        put(folder + u8("/Data/Data.slf"), "slf");
    }

    // The copied program with HOME in the scratch folder and no XDG folders
    // or Wine prefix of the caller's; `winePrefix` as given.
    Outcome run(const QStringList& args, const QString& winePrefix = {})
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u8("HOME"), home());
        for (const char* name :
             {"WINEPREFIX", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            env.remove(QString::fromLatin1(name));
        if (!winePrefix.isEmpty())
            env.insert(u8("WINEPREFIX"), winePrefix);
        process.setProcessEnvironment(env);
        process.start(tool(), args);
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QTemporaryDir m_root;
    QString m_base;
};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using fixtures::createdProfile;

} // namespace

// Remarks are information: only a warning makes the status 1.
TEST_F(CliBehaviour, CheckStatusFollowsTheWorstFinding)
{
    // As the game's creation writes a profile, with one thing or two changed.
    const auto written = [](const std::function<void(ImpBuf&)>& edit) {
        ImpBuf b = gamerows::created();
        if (edit)
            edit(b);
        return b.toByteArray();
    };
    struct Case {
        const char* name;
        std::function<void(ImpBuf&)> edit;
        int status;
        bool remark;
        bool warning;
    };
    const Case cases[] = {
        {"clean.dat", {}, 0, false, false},
        // Nine letters: creation gives at most 8.
        {"nickname.dat", [](ImpBuf& b) { gamerows::putName(b, 68, "Ivanovich"); }, 0, true, false},
        // A vest palette the game spells its own way.
        {"vest.dat", [](ImpBuf& b) { gamerows::putText(b, 147, "GREYVEST"); }, 0, true, false},
        // Experience 0: the game divides by it.
        {"level.dat", [](ImpBuf& b) { b.setByte(360, 0); }, 1, false, true},
        {"both.dat",
         [](ImpBuf& b) {
             gamerows::putText(b, 147, "GREYVEST");
             b.setByte(360, 0);
         },
         1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = put(u8(c.name), written(c.edit));
        const Outcome r = run({u8("check"), file});
        EXPECT_EQ(r.status, c.status) << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(file + u8(":\n")));
        EXPECT_EQ(r.out.contains(u8("\n  Замечание: ")), c.remark) << r.out.toStdString();
        EXPECT_EQ(r.out.contains(u8("\n  Опасно: ")), c.warning) << r.out.toStdString();
        EXPECT_EQ(r.out.contains(u8("замечаний нет")), !c.remark && !c.warning);
    }
    // Several files: the worst of them.
    const Outcome some = run({u8("check"), path(u8("nickname.dat")), path(u8("vest.dat"))});
    EXPECT_EQ(some.status, 0);
    EXPECT_EQ(run({u8("check"), path(u8("vest.dat")), path(u8("level.dat"))}).status, 1);
}

// Two texts are each read over the template: the lines are the fields either
// of them sets, and nothing else.
TEST_F(CliBehaviour, DiffOfTwoTextsListsTheFieldsEitherSets)
{
    const QString first = put(u8("a.txt"), "IMP-профиль Vandrel, текст 1\nСила = 80\n");
    const QString second = put(u8("b.txt"), "IMP-профиль Vandrel, текст 1\nЛовкость = 70\n");
    const Outcome r = run({u8("diff"), first, second});
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    // The template's dexterity is 52, its strength 53.
    EXPECT_EQ(r.out, u8("Сила: 80 → 53\nЛовкость: 52 → 70\n"));
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();

    const Outcome back = run({u8("diff"), second, first});
    EXPECT_EQ(back.out, u8("Сила: 53 → 80\nЛовкость: 70 → 52\n"));

    const Outcome same = run({u8("diff"), first, first});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out, u8("Профили совпадают.\n"));
}

// Without a settings file beside the program its backups go to the user's
// data folder, ~/.local/share/vandrel/backups; with one, beside it.
TEST_F(CliBehaviour, ApplyKeepsItsBackupWhereTheSettingsSay)
{
    const QByteArray before = fixtures::makeProfile();
    const QString profile = put(u8("game/Data/IMP.dat"), before);
    const QString text = put(u8("edit.txt"), "IMP-профиль Vandrel, текст 1\nСила = 80\n");

    const QString userBackups = home() + u8("/.local/share/vandrel/backups");
    const Outcome r = run({u8("apply"), text, profile});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    QStringList kept = QDir(userBackups).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(kept.size(), 2) << kept.join(u8(" ")).toStdString();
    EXPECT_EQ(kept[1], kept[0] + u8(".from"));
    EXPECT_EQ(readAll(userBackups + u8("/") + kept[0]), before);
    EXPECT_EQ(r.out, profile + u8(": записан.\nРезервная копия: ") + userBackups + u8("/") +
                         kept[0] + u8("\n"));
    EXPECT_FALSE(QFileInfo::exists(path(u8("prog/backups"))));

    // A settings file beside the program: the backups go beside it.
    put(u8("prog/vandrel.ini"), "[Settings]\n");
    const QByteArray applied = readAll(profile);
    const QString again = put(u8("again.txt"), "IMP-профиль Vandrel, текст 1\nСила = 81\n");
    const Outcome r2 = run({u8("apply"), again, profile});
    EXPECT_EQ(r2.status, 0) << r2.err.toStdString();
    const QStringList beside = QDir(path(u8("prog/backups"))).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(beside.size(), 2);
    EXPECT_EQ(readAll(path(u8("prog/backups/")) + beside[0]), applied);
    EXPECT_EQ(QDir(userBackups).entryList(QDir::Files).size(), 2);
}

// The items' names come from the game's item file beside the profile; a
// magazine's line shows its status as a full one has it, the shots apart.
TEST_F(CliBehaviour, HireNamesTheItemsFromTheGamesFile)
{
    // An MP5K in slot 6, two 30-round 9 mm magazines (72) at status 40 in slot 12.
    const QByteArray bytes = fixtures::makeProfile([](ImpBuf& b) {
        for (int slot = 1; slot <= 19; ++slot) {
            b.PutWord(itemOffset(slot), 0);
            b.setByte(countOffset(slot), 0);
        }
        b.PutWord(itemOffset(6), 9);
        b.setByte(statusOffset(6), 100);
        b.setByte(countOffset(6), 1);
        b.PutWord(itemOffset(12), 72);
        b.setByte(statusOffset(12), 40);
        b.setByte(countOffset(12), 2);
    });
    const QString profile = put(u8("game/Data/IMP.dat"), bytes);
    put(u8("game/Data/Binarydata/Itemdesc.edt"), fixtures::makeCatalog(351));
    const Outcome r = run({u8("hire"), profile});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(u8("\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 20) << r.out.toStdString();
    EXPECT_EQ(lines[5], u8("Слот 6 (рука) = 9 \"Item 9\" × 1, 100%"));
    EXPECT_EQ(lines[11], u8("Слот 12 (малый карман 1) = 72 \"Item 72\" × 2, 100% (30 патронов)"));
    EXPECT_EQ(lines[12], u8("Слот 13 (малый карман 2) = 0 × 0, 0%"));
    EXPECT_EQ(lines[19], u8("Письмо первому нанятому в новой игре: слот 13"));
}

// A male's build is "качок" when his portrait is 0, 6 or 7 and his strength
// at least 75; any other male is "обычное".
TEST_F(CliBehaviour, CreationBodyTypeByPortraitAndStrength)
{
    struct Case {
        int portrait;
        int strength;
        bool big;
    };
    const Case cases[] = {{0, 74, false}, {0, 75, true}, {6, 74, false}, {6, 75, true},
                          {7, 74, false}, {7, 75, true}, {1, 75, false}, {5, 85, false},
                          {0, 85, true},  {7, 35, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "portrait " << c.portrait << " strength " << c.strength);
        for (const int body : {0, 1}) {
            // Only the build's line is judged: the looks may depart by portrait.
            const QByteArray bytes = createdProfile([&c, body](ImpBuf& b) {
                b.setByte(ImpPortrait, c.portrait);
                b.setByte(ImpStrength, c.strength);
                b.setByte(ImpBodyType, body);
            });
            const QString file = put(u8("body.dat"), bytes);
            const Outcome r = run({u8("check"), u8("--creation"), file});
            const bool departs = body != (c.big ? 1 : 0);
            const QString line = body == 0 ? u8("\n  Сложение = обычное: при создании качок — ")
                                           : u8("\n  Сложение = качок: при создании обычное — ");
            EXPECT_EQ(r.out.contains(line), departs) << body << r.out.toStdString();
            EXPECT_EQ(r.out.contains(u8("Сложение")), departs) << body << r.out.toStdString();
        }
    }
}

// The installs find looks for: both of Flatpak Steam's roots, and a game
// folder straight on a Wine prefix's drive C.
TEST_F(CliBehaviour, FindLooksInFlatpakSteamAndOnWineDriveC)
{
    const QString flatpak = u8("home/.var/app/com.valvesoftware.Steam");
    const QString local = flatpak + u8("/.local/share/Steam/steamapps/common/JA2");
    const QString data = flatpak + u8("/data/Steam/steamapps/common/JA2 Gold");
    const QString wine = u8("pfx/drive_c/JA2");
    for (const QString& game : {local, data, wine})
        putGame(game);
    put(data + u8("/Data/IMP.dat"), fixtures::makeProfile());

    const Outcome r = run({u8("find")}, path(u8("pfx")));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, path(local) + u8("\tSteam (Flatpak)\tнет\n") + path(data) +
                         u8("\tSteam (Flatpak)\t") + path(data) + u8("/Data/IMP.dat\n") +
                         path(wine) + u8("\tпрефикс Wine\tнет\n"));

    // The same prefix as ~/.wine.
    ASSERT_TRUE(QDir().rename(path(u8("pfx")), path(u8("home/.wine"))));
    const Outcome own = run({u8("find")});
    EXPECT_TRUE(own.out.endsWith(path(u8("home/.wine/drive_c/JA2")) + u8("\tпрефикс Wine\tнет\n")))
        << own.out.toStdString();
}
