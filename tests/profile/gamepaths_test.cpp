/*
 * Checks the path rules that tie a profile to its surroundings: its folder, the item catalog that
 * goes with it, the executable that switches on the variant lists, and the folder of the program's
 * own files. The first tests compare plain strings and touch no disk. Those on GameTree create
 * small trees, because names are matched there without regard to letter case and files are told
 * apart from folders. The last one covers the order in which candidate program folders are tried.
 */
#include "gamepaths.h"
#include "programfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

using namespace imp;

TEST(GamePaths, FolderOfAPath)
{
    // The two results differ only in the final slash. The root keeps it in both, since without it
    // nothing would be left, and a bare file name gives an empty string in both.
    struct Case {
        const char* path;
        const char* withSeparator;
        const char* part;
    };
    const Case cases[] = {
        {"/games/Data/IMP.dat", "/games/Data/", "/games/Data"},
        {"/IMP.dat", "/", "/"},
        {"IMP.dat", "", ""},
        {"/games/Data/", "/games/Data/", "/games/Data"},
    };
    for (const Case& c : cases) {
        const QString path = QString::fromLatin1(c.path);
        EXPECT_EQ(folderWithSeparator(path), QString::fromLatin1(c.withSeparator)) << c.path;
        EXPECT_EQ(folderPart(path), QString::fromLatin1(c.part)) << c.path;
    }
}

TEST(GamePaths, VariantExeLosesFiveCharactersOfTheFolder)
{
    struct Case {
        const char* profile;
        const char* exe;
    };
    // Five characters come off the folder with its slash, whatever they are. "/games/Data/" has 12
    // and keeps 7, "/games/", which happens to be the parent. "/games/Profiles/" has 16 and keeps
    // 11, "/games/Prof", so the rest of the name runs into the exe's.
    const Case cases[] = {
        {"/games/Data/IMP.dat", "/games/JA2_b2b.exe"},         // a four-letter folder: its parent
        {"/games/Profiles/IMP.dat", "/games/ProfJA2_b2b.exe"}, // cut inside the name
        {"/app/files/IMP_default.dat", "/app/fJA2_b2b.exe"},
        {"/IMP.dat", "/JA2_b2b.exe"},    // shorter than five: kept whole
        {"/abc/IMP.dat", "JA2_b2b.exe"}, // exactly five: nothing left
    };
    for (const Case& c : cases)
        EXPECT_EQ(variantExePath(QString::fromLatin1(c.profile)), QString::fromLatin1(c.exe))
            << c.profile;
}

namespace {

// A scratch tree: folders end with '/', everything else is an empty file.
// Each case of a table gets a fresh tree of its own.
class GameTree : public testing::Test {
protected:
    // Only chooses the path. The folder comes into being with the next make(), so at() must not be
    // used for existing files before that.
    void fresh(int index) { base = root.path() + QStringLiteral("/case%1").arg(index); }
    // May be called repeatedly for one tree: later entries are added to those already there.
    void make(const std::vector<const char*>& entries) const
    {
        ASSERT_TRUE(QDir().mkpath(base));
        for (const char* entry : entries) {
            const QString name = QString::fromLatin1(entry);
            if (name.endsWith(u'/')) {
                ASSERT_TRUE(QDir(base).mkpath(name)) << entry;
            } else {
                // Parents are created on the way, so an entry need not be preceded by its folder.
                ASSERT_TRUE(QDir(base).mkpath(QFileInfo(at(name)).path())) << entry;
                QFile file(at(name));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << entry;
            }
        }
    }
    QString at(const QString& relative) const { return base + u'/' + relative; }
    QString at(const char* relative) const { return at(QString::fromLatin1(relative)); }

    QTemporaryDir root;
    // Relies on root being declared first, as members are initialized in that order. Tests without
    // a table use the root itself as their tree.
    QString base = root.path();
};

} // namespace

TEST_F(GameTree, ItemCatalogBesideTheProfileOrInTheProgramFiles)
{
    struct Case {
        const char* what;
        std::vector<const char*> entries;
        const char* expected;
    };
    // A Campaigns folder changes the file asked for from Itemdesc.edt to Itmdsc25.edt, and a plain
    // Itemdesc.edt is then no substitute. Entries of the wrong kind, a file for a folder or the
    // reverse, count as absent.
    const Case cases[] = {
        {"nothing beside the profile", {}, "app/files/Itemdesc.edt"},
        {"the game's own file", {"Data/Binarydata/Itemdesc.edt"}, "Data/Binarydata/Itemdesc.edt"},
        {"names in another case", {"Data/BinaryData/ITEMDESC.EDT"}, "Data/BinaryData/ITEMDESC.EDT"},
        {"campaigns without their file never take Itemdesc.edt",
         {"Data/Campaigns/", "Data/Binarydata/Itemdesc.edt"},
         "app/files/Itmdsc25.edt"},
        {"campaigns in lower case",
         {"Data/campaigns/", "Data/binarydata/itmdsc25.edt"},
         "Data/binarydata/itmdsc25.edt"},
        {"a file named Campaigns is no folder",
         {"Data/Campaigns", "Data/Binarydata/Itemdesc.edt"},
         "Data/Binarydata/Itemdesc.edt"},
        {"a folder named like the file is no file",
         {"Data/Binarydata/Itemdesc.edt/"},
         "app/files/Itemdesc.edt"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh(index++);
        make(c.entries);
        // Ensures a Data folder for the case without entries. Where it already exists, mkpath
        // simply succeeds.
        make({"Data/"});
        // The app folder is never created, so the fallback path is returned without a check that
        // the file is there.
        EXPECT_EQ(itemCatalogPath(at("Data/IMP.dat"), at("app")), at(c.expected));
    }
}

TEST_F(GameTree, AnExactNameWinsOverOtherCases)
{
    // Three files only where the file system tells letter case apart. Elsewhere the names would
    // fall together into one.
    make({"Data/ITEMDESC.EDT", "Data/Itemdesc.edt", "Data/itemdesc.edt"});
    EXPECT_EQ(findNoCase(at("Data/"), QStringLiteral("Itemdesc.edt")), at("Data/Itemdesc.edt"));
    EXPECT_TRUE(fileExistsNoCase(at("Data/"), QStringLiteral("iTeMdEsC.eDt")));
    // Nothing found: the name as asked for.
    EXPECT_EQ(findNoCase(at("Data/"), QStringLiteral("Missing.edt")), at("Data/Missing.edt"));
    // The name exists in three spellings, but as files, and a folder is asked for.
    EXPECT_FALSE(folderExistsNoCase(at("Data/"), QStringLiteral("itemdesc.edt")));
}

TEST_F(GameTree, VariantListsFollowTheExecutable)
{
    struct Case {
        const char* what;
        const char* profile;
        std::vector<const char*> entries;
        bool variant;
    };
    // Same five-character cut as above. For "app/files/IMP_default.dat" it leaves "app/f", so
    // app/fJA2_b2b.exe decides and app/JA2_b2b.exe is not considered.
    const Case cases[] = {
        {"a Data folder looks in its parent", "Games/Data/IMP.dat", {"Games/JA2_b2b.exe"}, true},
        {"not in the profile's own folder",
         "Games/Data/IMP.dat",
         {"Games/Data/JA2_b2b.exe"},
         false},
        {"any letter case", "Games/Data/IMP.dat", {"Games/ja2_B2B.EXE"}, true},
        {"a folder of that name is no file", "Games/Data/IMP.dat", {"Games/JA2_b2b.exe/"}, false},
        {"a longer folder name is cut inside",
         "Games/Profiles/IMP.dat",
         {"Games/ProfJA2_b2b.exe"},
         true},
        {"and the parent is not looked at", "Games/Profiles/IMP.dat", {"Games/JA2_b2b.exe"}, false},
        {"the cut name in another case", "Games/Profiles/IMP.dat", {"Games/profja2_b2b.exe"}, true},
        {"the template tests fJA2_b2b.exe",
         "app/files/IMP_default.dat",
         {"app/JA2_b2b.exe"},
         false},
        {"the template's own candidate", "app/files/IMP_default.dat", {"app/fJA2_b2b.exe"}, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh(index++);
        make(c.entries);
        // The profile itself is not created, as only its path enters the decision.
        EXPECT_EQ(useVariantLists(at(c.profile)), c.variant);
    }
}

TEST(GamePaths, OwnFilesLieInTheFilesFolder)
{
    EXPECT_EQ(ownFile(QStringLiteral("/opt/vandrel"), QStringLiteral("IMP_default.dat")),
              QStringLiteral("/opt/vandrel/files/IMP_default.dat"));
    // The root already ends in a slash, and the joined path must not begin with two.
    EXPECT_EQ(ownFile(QStringLiteral("/"), QStringLiteral("Itemdesc.edt")),
              QStringLiteral("/files/Itemdesc.edt"));
}

// The program's own files: the start folder first, then beside the
// executable, then where an install puts them; the first holding files/ wins.
TEST(ProgramFolder, TheFirstFolderHoldingFilesIsTheProgramsFolder)
{
    const QStringList candidates =
        programFolderCandidates(QStringLiteral("/start"), QStringLiteral("/opt/x/bin"));
    // Guards the comparison of the first four. Further candidates may follow them and are not
    // checked.
    ASSERT_GE(candidates.size(), 4);
    EXPECT_EQ(candidates.mid(0, 4),
              (QStringList{QStringLiteral("/start"), QStringLiteral("/opt/x/bin"),
                           QStringLiteral("/opt/x/share/vandrel"),
                           QStringLiteral("/opt/x/lib/vandrel")}));
    // An empty start folder is left out, so the executable's folder moves up to first place.
    EXPECT_EQ(programFolderCandidates(QString(), QStringLiteral("/opt/x/bin")).first(),
              QStringLiteral("/opt/x/bin"));

    QTemporaryDir root;
    const QString a = root.filePath(QStringLiteral("a"));
    const QString b = root.filePath(QStringLiteral("b"));
    const QString c = root.filePath(QStringLiteral("c"));
    // The folder a exists but holds no files folder, which must not be enough to be chosen.
    ASSERT_TRUE(QDir().mkpath(a) && QDir().mkpath(b + QStringLiteral("/files")) &&
                QDir().mkpath(c + QStringLiteral("/files")));
    // Both b and c qualify, so this also shows that the order of the list decides.
    EXPECT_EQ(findProgramFolder({a, b, c}), b);
    // Without a match the result is an empty string, not the first candidate.
    EXPECT_EQ(findProgramFolder({a}), QString());
}
