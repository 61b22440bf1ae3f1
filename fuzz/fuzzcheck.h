#pragma once
// What the fuzz targets share: a check that stops the run with a message (so
// libFuzzer keeps the input as a crash), and a scratch folder for files.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace fuzzcheck {

[[noreturn]] inline void fail(const char* file, int line, const char* what)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

// One folder per process, removed at exit. In memory where the system has such
// a place: a file replaced on a disk costs ten times the rest of a run.
inline QString scratchBase()
{
    const QString shm = QStringLiteral("/dev/shm");
    const QFileInfo info(shm);
    return info.isDir() && info.isWritable() ? shm : QDir::tempPath();
}

inline const QTemporaryDir& scratch()
{
    static const QTemporaryDir dir(scratchBase() + QStringLiteral("/vandrel-fuzz-XXXXXX"));
    if (!dir.isValid())
        fail(__FILE__, __LINE__, "cannot create a scratch folder");
    return dir;
}

inline QString scratchFile(const char* name)
{
    return scratch().filePath(QString::fromLatin1(name));
}

inline void writeWhole(const QString& path, const char* data, qsizetype size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data, size) != size)
        fail(__FILE__, __LINE__, "cannot write a scratch file");
}

} // namespace fuzzcheck

#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond))                                                                               \
            ::fuzzcheck::fail(__FILE__, __LINE__, #cond);                                          \
    } while (false)
