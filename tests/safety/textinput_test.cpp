// Texts read from files: bounded before they are read, and refused when cut.
#include "fixtures.h"
#include "profiletext.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace imp;

namespace {

// This helper returns the path, so it uses EXPECT: an ASSERT would not compile in a function that
// returns a value.
QString put(const QTemporaryDir& dir, const char* name, const QByteArray& data)
{
    const QString path = dir.filePath(u8(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(data), data.size());
    return path;
}

} // namespace

TEST(TextInput, ATextFileOverOneMebibyteIsRefusedUnread)
{
    QTemporaryDir dir;
    QString error;
    const QByteArray header = "IMP-профиль Vandrel, текст 1\n";
    // The header's size counts bytes, and its Cyrillic letters take two each, so the line feeds
    // fill the file to exactly 1048576 bytes, the largest size accepted.
    const QString exact = put(dir, "exact.txt", header + QByteArray(1048576 - header.size(), '\n'));
    const std::optional<QByteArray> read = readTextFile(exact, error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->size(), 1048576);

    for (const qint64 size : {1048577LL, 2LL * 1048576}) {
        const QString big = put(dir, "big.txt", header + QByteArray(size - header.size(), '\n'));
        // Cleared so that the message compared below comes from this size and not from the one
        // before.
        error.clear();
        EXPECT_FALSE(readTextFile(big, error));
        EXPECT_EQ(error, u8("файл больше 1 МиБ (1048576 байт): это не текст профиля"));
    }
    EXPECT_FALSE(readTextFile(dir.path(), error)); // a folder is no text
}

TEST(TextInput, ATextCutInsideItsLastLineIsRefusedNamingTheLine)
{
    ImpBuf image;
    const QByteArray profile = fixtures::makeProfile();
    std::copy(profile.begin(), profile.end(), image.bytes.begin());
    const QByteArray whole = "IMP-профиль Vandrel, текст 1\nСила = 80\nСлот 13 = 201\n";
    ImpBuf read = image;
    // An empty list of errors means the text was taken and the buffer changed.
    EXPECT_TRUE(readProfileTextFile(whole, read).isEmpty());
    EXPECT_EQ(read.byte(ImpStrength), 80);

    struct Case {
        qsizetype cut;
        const char* error;
    };
    // The first cut leaves "= 20" of "= 201", a value that looks whole; the second loses just the
    // final line feed. Both are refused alike, since without the line feed nothing tells whether
    // digits are missing. Ten bytes end inside the header, after the third Cyrillic letter.
    for (const Case c : {Case{whole.size() - 2, "текст обрывается на строке 3"},
                         Case{whole.size() - 1, "текст обрывается на строке 3"},
                         Case{10, "текст обрывается на строке 1"}}) {
        ImpBuf kept = image;
        EXPECT_EQ(readProfileTextFile(whole.left(c.cut), kept), QStringList{u8(c.error)});
        // In the first two cases the line setting strength is complete, yet the buffer stays as it
        // was: a cut text is not applied in part.
        EXPECT_EQ(kept.bytes, image.bytes);
    }
    // A pasted text (not from a file) may still end without a line feed.
    ImpBuf pasted = image;
    // These are the same bytes as in the second cut above, accepted here because they come through
    // the entry for pasted text.
    EXPECT_TRUE(readProfileText(whole.chopped(1), pasted).isEmpty());
}
