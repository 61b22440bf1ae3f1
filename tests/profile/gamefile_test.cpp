/*
 * Checks how a game file is looked up in a Data folder: as a loose file first, then inside the
 * named SLF library. A GameFiles object learns its folder through setDataFolder, and read then
 * answers with the bytes, the path they came from and the kind of source. The tests work on real
 * files in a temporary folder, including a library that is cut short and later restored under the
 * same GameFiles object.
 */
#include "gamefile.h"
#include "slffixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace imp;
using fixtures::makeLibrary;
using fixtures::SlfFile;

namespace {

// A failed ASSERT returns from this helper only, so the calling test runs on with the file
// missing. The QFile closes at the end of the scope, which flushes the data before a reader opens
// the path.
void write(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// A Data folder with FACES.SLF holding two pictures.
struct DataFolder {
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    DataFolder()
    {
        write(path("FACES.SLF"), makeLibrary("FACES\\",
                                             {SlfFile{"BIGFACES\\200.STI", "lib 200"},
                                              SlfFile{"BIGFACES\\201.STI", "lib 201"}},
                                             "Faces.slf"));
    }
};

} // namespace

TEST(GameFiles, LooseFileFirstThenLibraryInAnyCase)
{
    DataFolder data;
    // The folders here differ in case and separator from the request below, and the path reported
    // back must be the spelling on disk.
    write(data.path("faces/BigFaces/200.sti"), "loose 200");
    GameFiles files;
    files.setDataFolder(data.dir.path());

    const GameFile loose =
        files.read(QStringLiteral("Faces.slf"), QStringLiteral("FACES\\BIGFACES\\200.STI"));
    EXPECT_EQ(loose.from, GameFile::From::Loose);
    EXPECT_EQ(loose.bytes, "loose 200");
    EXPECT_EQ(loose.path, data.path("faces/BigFaces/200.sti"));

    const GameFile packed =
        files.read(QStringLiteral("Faces.slf"), QStringLiteral("Faces/BigFaces/201.sti"));
    EXPECT_EQ(packed.from, GameFile::From::Library);
    EXPECT_EQ(packed.bytes, "lib 201");
    EXPECT_EQ(packed.path, data.path("FACES.SLF"));

    const GameFile none =
        files.read(QStringLiteral("Faces.slf"), QStringLiteral("FACES\\BIGFACES\\202.STI"));
    EXPECT_EQ(none.from, GameFile::From::Nowhere);
    EXPECT_TRUE(none.refused.isEmpty());
    EXPECT_EQ(files.read(QStringLiteral("Speech.slf"), QStringLiteral("SPEECH\\051_001.WAV")).from,
              GameFile::From::Nowhere);
}

TEST(GameFiles, DamagedLibrarySaysWhyAndIsReadAgainOnceMended)
{
    DataFolder data;
    const QByteArray whole = [&] {
        QFile f(data.path("FACES.SLF"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    write(data.path("FACES.SLF"), whole.left(600)); // the table is gone
    GameFiles files;
    // The trailing slash must not be doubled in the path reported below.
    files.setDataFolder(data.dir.path() + QStringLiteral("/"));
    const GameFile damaged =
        files.read(QStringLiteral("faces.slf"), QStringLiteral("FACES\\BIGFACES\\200.STI"));
    // A damaged library still counts as the source: the answer is Library with no bytes and a
    // reason, not Nowhere.
    EXPECT_EQ(damaged.from, GameFile::From::Library);
    EXPECT_TRUE(damaged.bytes.isEmpty());
    EXPECT_TRUE(damaged.libraryRefused);
    EXPECT_FALSE(damaged.refused.isEmpty());
    EXPECT_EQ(damaged.path, data.path("FACES.SLF"));

    write(data.path("FACES.SLF"), whole + QByteArray()); // size differs from the damaged one
    // The same GameFiles object is asked again, so a refusal remembered from the first read has to
    // give way once the file has changed.
    const GameFile mended =
        files.read(QStringLiteral("faces.slf"), QStringLiteral("FACES\\BIGFACES\\200.STI"));
    EXPECT_EQ(mended.from, GameFile::From::Library);
    EXPECT_EQ(mended.bytes, "lib 200");
}

TEST(GameFiles, NoDataFolderFindsNothing)
{
    GameFiles files;
    EXPECT_EQ(
        files.read(QStringLiteral("Faces.slf"), QStringLiteral("FACES\\BIGFACES\\200.STI")).from,
        GameFile::From::Nowhere);
}
