// Every reader of the core takes only regular files: a FIFO, a device or a
// folder standing where a file is expected takes the road of an unreadable
// file at once. A reader that waits on a FIFO would hang this test: each read
// runs on a thread of its own under a time limit.
#include "failure.h"
#include "inifile.h"
#include "itemcatalog.h"
#include "profilefile.h"
#include "regularfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace imp;

#ifdef Q_OS_UNIX

namespace {

using Reader = std::function<QString(const QString& path)>;

QString readProfile(const QString& path)
{
    ImpBuf image;
    try {
        switch (readProfileFile(path, image)) {
        case ReadOutcome::Ok:
            return QStringLiteral("read");
        case ReadOutcome::OpenFailed:
            return QStringLiteral("open failed");
        case ReadOutcome::NotProfile:
            return QStringLiteral("not a profile");
        }
    } catch (const Failure& failure) {
        return failure.text();
    }
    return {};
}

// What is left of a settings file after the load: a missing file reads as
// empty, whatever was loaded before.
QString readSettings(const QString& path)
{
    IniFile ini;
    ini.parse("[Config]\nWorkDir=/old\n");
    ini.load(path);
    return QString::fromUtf8(ini.serialize());
}

QString readCatalog(const QString& path)
{
    try {
        return QStringLiteral("%1 names").arg(loadItemCatalog(path).size());
    } catch (const Failure& failure) {
        return failure.text();
    }
}

// Runs the read on a thread of its own. One still running after the limit
// is reported as blocked, and the FIFO's write end is opened and closed for
// it, so that its open returns and the test can end.
QString readWithin(const Reader& read, const QString& path, const QString& fifo)
{
    auto result = std::async(std::launch::async, read, path);
    if (result.wait_for(std::chrono::seconds(3)) == std::future_status::ready)
        return result.get();
    while (result.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    return QStringLiteral("(blocked: ") + result.get() + u')';
}

} // namespace

TEST(RegularFilesOnly, EveryReaderRefusesWhatIsNoRegularFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("IMP.dat"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    const QString link = dir.filePath(QStringLiteral("link.dat"));
    ASSERT_TRUE(QFile::link(fifo, link));

    struct Kind {
        const char* what;
        QString path;
    };
    const Kind kinds[] = {
        {"a FIFO", fifo},
        {"a link to a FIFO", link},
        {"a device", QStringLiteral("/dev/null")},
        {"a folder", dir.path()},
    };
    struct Road {
        const char* reader;
        Reader read;
        QString outcome;
    };
    const Road roads[] = {
        {"profile", readProfile, QStringLiteral("open failed")},
        {"settings", readSettings, QString()},
        {"catalog", readCatalog, QString::fromLatin1(texts::FileAccessDenied)},
    };
    for (const Road& road : roads) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(road.reader) + " from " + kind.what);
            EXPECT_EQ(readWithin(road.read, kind.path, fifo).toStdString(),
                      road.outcome.toStdString());
        }
    }
}

TEST(RegularFilesOnly, ALinkIsFollowedToItsFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("target"));
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write("bytes"), 5);
    }
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(target, link));

    QFile file(link);
    QString error;
    ASSERT_TRUE(openRegularFile(file, &error)) << error.toStdString();
    EXPECT_EQ(file.readAll(), QByteArray("bytes"));
    EXPECT_EQ(file.size(), 5);

    // A missing file still says what is wrong, as the platform puts it.
    QFile missing(dir.filePath(QStringLiteral("missing")));
    EXPECT_FALSE(openRegularFile(missing, &error));
    EXPECT_EQ(error, qt_error_string(ENOENT));
}

#endif // Q_OS_UNIX
