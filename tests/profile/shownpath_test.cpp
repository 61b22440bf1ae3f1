// Names as Qt's dialogs and drops hand them over, taken back to the bytes the
// system holds, and the file stamp of such a name.
#include "nativepath.h"
#include "recoveryrecord.h"
#include "shownpath.h"
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace imp;

namespace {

// Made by the system calls themselves, so no path handling of the program's
// is between the test and the bytes.
void writeRaw(const QByteArray& path, const QByteArray& data)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path.toStdString();
    ASSERT_EQ(::write(fd, data.constData(), size_t(data.size())), data.size());
    ::close(fd);
}

// Empties a folder whose names QDir cannot give back to the system.
void emptyRaw(const QByteArray& folder)
{
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray path = folder + '/' + name;
        if (::unlink(path.constData()) != 0) {
            emptyRaw(path);
            ::rmdir(path.constData());
        }
    }
    ::closedir(dir);
}

struct ShownPath : ::testing::Test {
    QTemporaryDir dir;
    QByteArray root = QFile::encodeName(dir.path());
    ~ShownPath() override { emptyRaw(root); }
    // What a dialog of Qt's shows for these bytes.
    static QString shown(const QByteArray& bytes) { return QFile::decodeName(bytes); }
};

} // namespace

TEST_F(ShownPath, EachNameTakesTheEntryItStandsFor)
{
    ASSERT_EQ(::mkdir(root + "/d\xFF", 0755), 0);
    writeRaw(root + "/d\xFF/x\xFE\x80.dat", "one");
    writeRaw(root + "/plain.dat", "two");

    EXPECT_EQ(encodePath(systemPath(shown(root + "/d\xFF/x\xFE\x80.dat")).path),
              root + "/d\xFF/x\xFE\x80.dat");
    // A name that is UTF-8 is taken as it is, there or not.
    EXPECT_EQ(systemPath(shown(root + "/plain.dat")).path,
              dir.path() + QStringLiteral("/plain.dat"));
    EXPECT_EQ(systemPath(dir.path() + QStringLiteral("/none.dat")).path,
              dir.path() + QStringLiteral("/none.dat"));
    // A new name in such a folder: the folder mapped, the name as typed.
    const SystemPath fresh = systemPath(shown(root + "/d\xFF") + QStringLiteral("/new\uFFFD.dat"));
    EXPECT_EQ(encodePath(fresh.path), root + "/d\xFF/new\xEF\xBF\xBD.dat");
    EXPECT_TRUE(fresh.matching.isEmpty());
}

TEST_F(ShownPath, ANameThatStandsForTwoIsRefused)
{
    writeRaw(root + "/a\xFF.dat", "one");
    writeRaw(root + "/a\xFE.dat", "two");
    writeRaw(root + "/a\xEF\xBF\xBD.dat", "three"); // U+FFFD itself, shown the same
    const SystemPath chosen = systemPath(shown(root + "/a\xFF.dat"));
    EXPECT_TRUE(chosen.path.isEmpty());
    EXPECT_EQ(chosen.folder, dir.path());
    ASSERT_EQ(chosen.matching.size(), 3);
    QList<QByteArray> names;
    for (const QString& name : chosen.matching)
        names << encodePath(name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (QList<QByteArray>{"a\xEF\xBF\xBD.dat", "a\xFE.dat", "a\xFF.dat"}));
}

TEST(UriList, LocalFilesKeepEveryByte)
{
    const struct {
        const char* list;
        QList<QByteArray> paths;
    } cases[] = {
        {"file:///tmp/hero%FF%FE.dat\r\n", {"/tmp/hero\xFF\xFE.dat"}},
        {"file://localhost/a%20b/c.dat", {"/a b/c.dat"}},
        {"FILE:/x.dat\n", {"/x.dat"}},
        {"file://elsewhere/x.dat\r\nhttp://host/y.dat\r\n", {}},
        {"# a comment\r\n\r\nfile:///one.dat\r\nfile:///two%0A.dat\r\n",
         {"/one.dat", "/two\n.dat"}},
        {"file:///q%3F.dat?part#frag", {"/q?.dat"}},
        {"file:relative.dat", {}},
    };
    for (const auto& c : cases) {
        QList<QByteArray> paths;
        for (const QString& path : uriListPaths(c.list))
            paths << encodePath(path);
        EXPECT_EQ(paths, c.paths) << c.list;
    }
}

TEST_F(ShownPath, AStampIsOfTheFileNamedNotOfItsLookalike)
{
    // The name Qt's own file classes would make of the stray bytes.
    writeRaw(root + "/IMP\xEF\xBF\xBD\xEF\xBF\xBD.dat", "lookalike");
    writeRaw(root + "/IMP\xFF\xFE.dat", "the profile");
    const FileStamp stamp = stampFile(decodePath(root + "/IMP\xFF\xFE.dat"));
    EXPECT_TRUE(stamp.exists);
    EXPECT_EQ(stamp.size, 11);
    EXPECT_EQ(stamp.sha256, QCryptographicHash::hash("the profile", QCryptographicHash::Sha256));
}
