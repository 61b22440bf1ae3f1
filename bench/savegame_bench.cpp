// Timings of a save game's road: opening and verifying the real ~600 KB save
// (read from disk, walk, decipher every record, every checksum), and writing
// an edit of it back (the in-memory verify, a new file, fsync, read back,
// verify again, rename). Beside each, its yardstick in the same run: reading
// the same bytes from disk, and writing them with fsync and a rename.
#include "savefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <unistd.h>

using namespace imp;
using namespace imp::save;

namespace {

const QString RealSave = QStringLiteral(VANDREL_SHARED_DIR "/savegame/SaveGame09.sav");

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

QString copyOfRealSave()
{
    const QString path = scratch().filePath(QStringLiteral("SaveGame09.sav"));
    QFile::remove(path);
    if (!QFile::copy(RealSave, path))
        qFatal("cannot copy %s", qPrintable(RealSave));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

void ReadBytes(benchmark::State& state)
{
    const QString path = copyOfRealSave();
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
    }
}
BENCHMARK(ReadBytes)->Unit(benchmark::kMillisecond);

void OpenAndVerify(benchmark::State& state)
{
    const QString path = copyOfRealSave();
    for (auto _ : state)
        benchmark::DoNotOptimize(readSaveFile(path).soldierCount());
}
BENCHMARK(OpenAndVerify)->Unit(benchmark::kMillisecond);

void WriteBytes(benchmark::State& state)
{
    const QString path = copyOfRealSave();
    QFile source(path);
    source.open(QIODevice::ReadOnly);
    const QByteArray data = source.readAll();
    const QString temporary = path + QStringLiteral(".new");
    for (auto _ : state) {
        QFile file(temporary);
        file.open(QIODevice::WriteOnly);
        file.write(data);
        file.flush();
        ::fsync(file.handle());
        file.close();
        std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData());
    }
}
BENCHMARK(WriteBytes)->Unit(benchmark::kMillisecond);

void EditAndWriteBack(benchmark::State& state)
{
    const QString path = copyOfRealSave();
    SaveGame save = readSaveFile(path);
    int strength = 40;
    for (auto _ : state) {
        ImpBuf image = save.character(53);
        image.setByte(304, strength = strength == 40 ? 41 : 40);
        save.setCharacter(53, image);
        writeSaveFile(path, save.written());
    }
}
BENCHMARK(EditAndWriteBack)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
