/*
 * Builds a made-up home folder with Steam, Wine, Heroic and Lutris layouts and checks which game
 * installs the search reports. The fixture writes folders, links and launcher lists, then
 * GameInstallFinder walks them from the given places and returns installs, skipped items and a
 * count of folders listed. Further tests hold the search to its limits on folders and list size,
 * and to a cancel flag. The last two feed list texts straight to the parsers, with no files
 * involved.
 */
#include "gameinstalls.h"
#include "installlists.h"
#include "utf8.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <set>

using namespace imp;

namespace {

// A made-up machine in a temporary folder: a home and places outside it.
class MadeUpHome : public testing::Test {
protected:
    // The path is put together as text, so it also serves for places that are never created, such
    // as the absent Steam library.
    QString at(const QString& relative) const { return m_dir.path() + u'/' + relative; }
    // Creates the parent folders first. Without data it leaves an empty file, which is enough
    // where only the name matters.
    void put(const QString& relative, const QByteArray& data = {}) const
    {
        const QString path = at(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(data) == data.size());
    }
    void folder(const QString& relative) const { ASSERT_TRUE(QDir().mkpath(at(relative))); }
    // The target is stored as given, not resolved through at(), so a relative target counts from
    // the folder that holds the link.
    void link(const QString& target, const QString& relative) const
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(at(relative)).path()));
        ASSERT_TRUE(QFile::link(target, at(relative))) << relative.toStdString();
    }
    // An install: its Data folder holds the two libraries (names as given).
    void install(const QString& relative, const char* data = "Data",
                 const char* binary = "BinaryData.slf", const char* libs = "Data.slf") const
    {
        const QString d = relative + u'/' + u8(data) + u'/';
        put(d + u8(binary), "slf");
        put(d + u8(libs), "slf");
    }
    // Resolves links, because the expected folders are compared in canonical form and the
    // temporary folder may itself lie behind a link. The path must exist, as canonicalFilePath
    // gives an empty string otherwise.
    QString real(const QString& relative) const
    {
        return QFileInfo(at(relative)).canonicalFilePath();
    }
    // The absolute path as UTF-8, ready to be spliced into the text of a launcher's list.
    QByteArray bytes(const char* relative) const { return at(u8(relative)).toUtf8(); }
    // Only the home is filled in. The other places stay empty, so installs on the machine running
    // the tests do not get into the results.
    InstallPlaces places() const { return {at(u8("home")), {}, {}, {}}; }

    QTemporaryDir m_dir;
};

// Keyed by folder, so a folder reported twice collapses into one entry and the later kind wins.
// Callers have to compare the number of installs separately to notice duplicates.
std::map<QString, InstallKind> byFolder(const InstallSearchResult& result)
{
    std::map<QString, InstallKind> found;
    for (const GameInstall& install : result.installs)
        found[install.folder] = install.kind;
    return found;
}

} // namespace

TEST_F(MadeUpHome, FindsEveryInstallByItsContentAndNothingElse)
{
    // Native Steam: a game with a profile, a second edition one level below a
    // game's folder, folders that only look like games; ~/.steam/steam links
    // to the root.
    install(u8("home/.local/share/Steam/steamapps/common/Game A"));
    // The only profile in the tree. The loop over the results expects its path and time for this
    // install and an empty profile for the others.
    put(u8("home/.local/share/Steam/steamapps/common/Game A/Data/IMP.dat"), QByteArray(724, 'x'));
    install(u8("home/.local/share/Steam/steamapps/common/Bundle/Edition 2"));
    // A promising name with a Data folder, but no library in it: this must not be reported, nor
    // the empty JA2 below.
    put(u8("home/.local/share/Steam/steamapps/common/Jagged Alliance 2/Data/readme.txt"));
    folder(u8("home/.local/share/Steam/steamapps/common/JA2/Data"));
    // One of the two libraries alone does not make an install, so Half is absent from the expected
    // map.
    put(u8("home/.local/share/Steam/steamapps/common/Half/Data/BinaryData.slf"));
    // Counted from home/.steam, the target is home/.local/share/Steam, so the same games can be
    // reached by two paths and must still come out once.
    link(u8("../.local/share/Steam"), u8("home/.steam/steam"));
    // Its libraryfolders.vdf names a second library on a card, and one that
    // is not mounted.
    put(u8("home/.local/share/Steam/steamapps/libraryfolders.vdf"),
        ("\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" +
         bytes("home/.local/share/Steam") +
         "\"\n\t\t\"apps\" { \"1\" \"2\" }\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + bytes("card") +
         "\"\n\t}\n\t\"2\"\n\t{\n\t\t\"path\"\t\t\"" + bytes("absent") + "\"\n\t}\n}\n"));
    // The card's game keeps its item file loose, in lower case.
    put(u8("card/steamapps/common/Game B/data/binarydata/itemdesc.edt"), "items");
    // Flatpak Steam, an upper-case install; its vdf is broken.
    install(u8("home/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/common/GF"),
            "DATA", "BINARYDATA.SLF", "DATA.SLF");
    // The quote never closes, so this list yields a complaint, yet the game GF in the Steam folder
    // beside it must still be found.
    put(u8("home/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/libraryfolders.vdf"),
        "\"libraryfolders\" { \"0\" { \"path\" \"/unterminated");
    // A Wine prefix: a lower-case install, a loop back to drive_c, the drive
    // again through dosdevices, and an install too deep to be looked for.
    install(u8("home/.wine/drive_c/Games/ja2"), "data", "binarydata.slf", "data.slf");
    // Counted from drive_c/Games, the target is drive_c itself, so a walk that followed links
    // without remembering real folders would go round in circles.
    link(u8(".."), u8("home/.wine/drive_c/Games/loop"));
    link(u8("../drive_c"), u8("home/.wine/dosdevices/c:"));
    // Deep lies five levels below drive_c, while Games/ja2 lies two below and is found.
    install(u8("home/.wine/drive_c/Program Files/a/b/c/Deep"));
    // Heroic lists one install; Lutris names one by its exe.
    install(u8("heroic/GH"));
    // heroic/GH lies outside the home, so this list is the only way to reach it.
    put(u8("home/.config/heroic/gog_store/installed.json"),
        ("{\"installed\": [{\"platform\": \"windows\", \"install_path\": \"" + bytes("heroic/GH") +
         "\"}]}"));
    install(u8("lutris/GL"));
    // The install is found from the folder of the exe. The prefix points to a folder that does not
    // exist, which must not spoil the rest of the entry.
    put(u8("home/.local/share/lutris/games/ja2-1.yml"),
        ("game:\n  exe: '" + bytes("lutris/GL/ja2.exe") + "'\n  prefix: " + bytes("nowhere") +
         "\nname: JA2\n"));
    // Snap Steam, and the launchers' default folders, listed nowhere.
    install(u8("home/snap/steam/common/.local/share/Steam/steamapps/common/GS"));
    // No list mentions these two, so their kind can only come from the default folder they lie in:
    // Games/Heroic gives Heroic, Games/gog gives Lutris.
    install(u8("home/Games/Heroic/JA2 Gold"));
    install(u8("home/Games/gog/jagged-alliance-2"));
    // Broken lists of each kind.
    put(u8("home/.var/app/com.heroicgameslauncher.hgl/config/heroic/gog_store/installed.json"),
        "{\"installed\": [");
    // Readable as a file but without a game section, which is the complaint expected for it
    // further down.
    put(u8("home/.config/lutris/games/junk.yml"), QByteArray("\x01\x02\xff\xfe not yaml"));

    const InstallSearchResult result = GameInstallFinder(places()).run();
    const std::map<QString, InstallKind> expected{
        {real(u8("home/.local/share/Steam/steamapps/common/Game A")), InstallKind::Steam},
        {real(u8("home/.local/share/Steam/steamapps/common/Bundle/Edition 2")), InstallKind::Steam},
        {real(u8("card/steamapps/common/Game B")), InstallKind::Steam},
        {real(u8("home/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/common/GF")),
         InstallKind::FlatpakSteam},
        {real(u8("home/snap/steam/common/.local/share/Steam/steamapps/common/GS")),
         InstallKind::SnapSteam},
        {real(u8("home/.wine/drive_c/Games/ja2")), InstallKind::Wine},
        {real(u8("home/Games/Heroic/JA2 Gold")), InstallKind::Heroic},
        {real(u8("home/Games/gog/jagged-alliance-2")), InstallKind::Lutris},
        {real(u8("heroic/GH")), InstallKind::Heroic},
        {real(u8("lutris/GL")), InstallKind::Lutris},
    };
    EXPECT_EQ(byFolder(result), expected);
    // The map above hides repeats, so the plain count shows that links and second routes added
    // none.
    EXPECT_EQ(result.installs.size(), expected.size()); // each once
    EXPECT_FALSE(result.stopped);

    for (const GameInstall& install : result.installs) {
        if (install.folder.endsWith(u8("Game A"))) {
            EXPECT_EQ(install.profile, install.folder + u8("/Data/IMP.dat"));
            EXPECT_TRUE(install.profileTime.isValid());
        } else {
            EXPECT_TRUE(install.profile.isEmpty()) << install.folder.toStdString();
        }
    }
    const GameInstall& wine =
        *std::find_if(result.installs.begin(), result.installs.end(),
                      [](const GameInstall& i) { return i.kind == InstallKind::Wine; });
    // The Data folder is reported in its spelling on disk, here lower case.
    EXPECT_EQ(wine.dataFolder, wine.folder + u8("/data"));

    // Every broken list and the missing library are reported.
    const QString skipped = result.skipped.join(u'\n');
    // The complaints are searched in one joined text, so neither their order nor further
    // complaints matter.
    for (const QString& part :
         {at(u8("absent")) + u8(": библиотеки Steam нет на месте"),
          u8("Steam/steamapps/libraryfolders.vdf: кавычка не закрыта"),
          u8("gog_store/installed.json: не JSON"), u8("lutris/games/junk.yml: нет раздела game")})
        EXPECT_TRUE(skipped.contains(part)) << part.toStdString() << "\n" << skipped.toStdString();
}

TEST_F(MadeUpHome, TheSearchStaysWithinItsBounds)
{
    // A wide tree: 30 folders in the Wine drive, each with 5 below.
    for (int i = 0; i < 30; ++i)
        for (int j = 0; j < 5; ++j)
            folder(u8("home/.wine/drive_c/Games/f%1/g%2").arg(i).arg(j));
    install(u8("home/.wine/drive_c/Games/f29/g4"));

    InstallSearchLimits limits;
    // Fewer than the 30 folders directly under Games, so the search must run out before it has
    // seen the tree.
    limits.folders = 20;
    const InstallSearchResult bounded = GameInstallFinder(places(), limits).run();
    EXPECT_TRUE(bounded.stopped);
    EXPECT_LE(bounded.foldersListed, 20);
    // The whole entry has to match here, and the number in it is the limit set above.
    EXPECT_TRUE(bounded.skipped.contains(u8("поиск остановлен: просмотрено 20 папок")))
        << bounded.skipped.join(u'\n').toStdString();

    // Unbounded it is found, each real folder listed once for all the ways
    // to reach it: drive_c and dosdevices/c:, and ten links back up.
    link(u8("../drive_c"), u8("home/.wine/dosdevices/c:"));
    // Counted from Games, the target "." is Games itself, so each link offers the same tree once
    // more.
    for (int i = 0; i < 10; ++i)
        link(u8("."), u8("home/.wine/drive_c/Games/loop%1").arg(i));
    const InstallSearchResult whole = GameInstallFinder(places()).run();
    EXPECT_FALSE(whole.stopped);
    ASSERT_EQ(whole.installs.size(), 1u);
    // The tree has 30 + 150 = 180 folders, and the rest leaves room for the fixed places and the
    // install's own folders. Listing the tree a second time would take at least 360, so one repeat
    // is enough to fail.
    EXPECT_LT(whole.foldersListed, 250);

    // A cancel ends it before anything is listed; the progress is told.
    std::atomic_bool cancel{true};
    QStringList told;
    const InstallSearchResult cancelled =
        GameInstallFinder(places()).run(&cancel, [&told](const QString& p) { told << p; });
    EXPECT_TRUE(cancelled.stopped);
    EXPECT_EQ(cancelled.foldersListed, 0);
    EXPECT_TRUE(cancelled.installs.isEmpty());
    EXPECT_TRUE(cancelled.skipped.contains(u8("поиск прерван")));
    // The place is announced even though the cancel keeps it from being listed, so progress
    // messages do not prove that a folder was read.
    EXPECT_TRUE(told.contains(at(u8("home/.wine"))));
}

TEST_F(MadeUpHome, HugeListsAreSkippedUnread)
{
    InstallSearchLimits limits;
    // Small enough for the padded list below to exceed it, so no really large file is needed.
    limits.listBytes = 1000;
    install(u8("heroic/GH"));
    QByteArray json = "{\"installed\": [{\"install_path\": \"" + bytes("heroic/GH") + "\"}";
    // The spaces keep the JSON well formed, so its size is the only ground for refusing it. GH is
    // named nowhere else, and the empty result therefore shows that the list was not used.
    json += QByteArray(2000, ' ') + "]}";
    put(u8("home/.config/heroic/gog_store/installed.json"), json);
    // A FIFO in place of a list is not waited on.
    folder(u8("home/.local/share/lutris/games"));
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
    // plain open would hang the test. The .yml ending makes it look like a Lutris game file.
    ASSERT_EQ(mkfifo(qPrintable(at(u8("home/.local/share/lutris/games/pipe.yml"))), 0600), 0);
    const InstallSearchResult result = GameInstallFinder(places(), limits).run();
    EXPECT_TRUE(result.installs.isEmpty());
    const QString skipped = result.skipped.join(u'\n');
    EXPECT_TRUE(skipped.contains(u8("installed.json: файл слишком велик")))
        << skipped.toStdString();
    EXPECT_TRUE(skipped.contains(u8("pipe.yml: файл не прочитать"))) << skipped.toStdString();
}

TEST(InstallLists, SteamLibraryFoldersInBothSpellings)
{
    // The field broken says whether a problem is expected. It is independent of folders, since a
    // list can yield folders and a problem together.
    struct Case {
        const char* what;
        const char* vdf;
        QStringList folders;
        bool broken;
    };
    // The new form keeps each folder under "path" inside a numbered block, the old form directly
    // as the value of the number. Other keys, such as the statistics ones, must not be taken for
    // folders. Folders read before a fault are kept, so the cut-off list still gives /one, while
    // the stray brace comes first and nothing after it is used.
    const Case cases[] = {
        {"new form with apps and comments",
         "// written by Steam\n\"libraryfolders\"\n{\n \"contentstatsid\" \"-1\"\n \"0\"\n {\n"
         "  \"path\" \"/home/deck/.local/share/Steam\"\n  \"apps\"\n  {\n   \"228980\" \"1\"\n  }\n"
         " }\n \"1\" { \"PATH\" \"/run/media/mmcblk0p1\" \"label\" \"\" }\n}\n",
         {u8("/home/deck/.local/share/Steam"), u8("/run/media/mmcblk0p1")},
         false},
        {"old form",
         "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\"1234\"\n\t\"ContentStatsID\"\t\"-"
         "5\"\n"
         "\t\"1\"\t\"/mnt/games/Steam\"\n\t\"2\"\t\"/media/x\"\n}\n",
         {u8("/mnt/games/Steam"), u8("/media/x")},
         false},
        {"escaped characters",
         "\"libraryfolders\" { \"0\" { \"path\" \"/a \\\"b\\\"\\\\c\" } }",
         {u8("/a \"b\"\\c")},
         false},
        {"another top key", "\"other\" { \"0\" { \"path\" \"/x\" } \"1\" \"/y\" }", {}, false},
        {"a path too deep",
         "\"libraryfolders\" { \"0\" { \"x\" { \"path\" \"/deep\" } } }",
         {},
         false},
        {"cut off after one library",
         "\"libraryfolders\" { \"0\" { \"path\" \"/one\" } \"1\" { \"path\" ",
         {u8("/one")},
         true},
        {"an unclosed quote", "\"libraryfolders\" { \"0\" { \"path\" \"/one", {}, true},
        {"a stray brace", "} \"libraryfolders\" { \"1\" \"/x\" }", {}, true},
        {"a block without a key", "{ { { }", {}, true},
        {"binary junk", "\x01\x02\x03{", {}, true},
        {"empty", "", {}, false},
    };
    for (const Case& c : cases) {
        const ListedFolders listed = steamLibraryFolders(QByteArray(c.vdf));
        EXPECT_EQ(listed.folders, c.folders) << c.what;
        EXPECT_EQ(!listed.problem.isEmpty(), c.broken) << c.what << listed.problem.toStdString();
    }
    // Nesting without end stops at a bound, not at the stack's end.
    const ListedFolders deep = steamLibraryFolders("\"libraryfolders\"" + QByteArray(100000, '{'));
    EXPECT_FALSE(deep.problem.isEmpty());
}

TEST(InstallLists, HeroicAndLutrisLists)
{
    EXPECT_EQ(
        heroicInstallFolders(R"({"installed":[{"install_path":"/g/A"},{"install_path":"/g/B"}]})")
            .folders,
        (QStringList{u8("/g/A"), u8("/g/B")}));
    // The same entries may also stand in a bare array at the top, without the "installed" object
    // around it.
    EXPECT_EQ(
        heroicInstallFolders(R"([{"appName":"1","install_path":"/g/C","x":{"y":1}}])").folders,
        QStringList{u8("/g/C")});
    // A path that is not a string is passed over instead of being converted to text.
    EXPECT_EQ(heroicInstallFolders(R"({"installed":[{"install_path":5}]})").folders, QStringList{});
    EXPECT_FALSE(heroicInstallFolders("{\"installed\": [").problem.isEmpty());

    // Mixes a comment, CRLF line ends and both kinds of quotes. The exe under system must be
    // ignored, as only the game section counts.
    const LutrisGame game = lutrisGameFolders("# a game\r\ngame:\r\n  exe: \"/g/L/ja2.exe\"\r\n"
                                              "  prefix: /home/u/Games/pfx\r\n"
                                              "  working_dir: '/g/L/run'\r\nsystem:\r\n"
                                              "  exe: /not/this.exe\r\n");
    EXPECT_TRUE(game.problem.isEmpty());
    // The working folder comes first, although the exe stands before it in the text.
    EXPECT_EQ(game.folders, (QStringList{u8("/g/L/run"), u8("/g/L")}));
    EXPECT_EQ(game.prefix, u8("/home/u/Games/pfx"));
    // A relative exe is found from the working folder; alone it names nothing.
    EXPECT_EQ(lutrisGameFolders("game:\n  exe: bin/ja2.exe\n  working_dir: /w\n").folders,
              (QStringList{u8("/w"), u8("/w/bin")}));
    EXPECT_TRUE(lutrisGameFolders("game:\n  exe: ja2.exe\n").folders.isEmpty());
    // An exe in another section does not make up for a missing game section, which is a problem
    // and not just an empty answer.
    EXPECT_FALSE(lutrisGameFolders("name: x\nsystem:\n  exe: /a\n").problem.isEmpty());
}
