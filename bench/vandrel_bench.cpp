// Timings of the editor's start-up, profile read and profile write, with an
// empty main window as the yardstick for start-up and memory. Everything runs
// offscreen and no box is ever shown. The figures are printed, never judged.
//
//   vandrel_bench [benchmark options]   the Google Benchmark table
//   vandrel_bench --once=WHAT           one cold start in this process: prints
//                                       the time from before QApplication to the
//                                       window shown, and the peak resident set.
//                                       WHAT: empty (an empty main window),
//                                       label (one with a line of text, which
//                                       loads the font database), editor
//                 [--smaps]             and what is resident then, by mapping
#include "failure.h"
#include "fixtures.h"
#include "gamecheck.h"
#include "impbuf.h"
#include "inventorypanel.h"
#include "mainwindow.h"
#include "profilefile.h"
#include "prompt.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Peak resident set of this process so far, in MiB.
double maxRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
}

void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using fixtures::makeCatalog;
using fixtures::makeProfile;

// The program folder: a copy of the shipped files/ folder, with a template and
// catalogs generated where the shipped data is missing; and game folders, each
// a profile beside a Binarydata/Itemdesc.edt of a given number of records.
class Fixture {
public:
    static Fixture& get()
    {
        static Fixture fixture;
        return fixture;
    }

    QString appDir() const { return m_root.filePath(QStringLiteral("app")); }
    // A game folder made on first use: the profile beside a catalog of
    // `records` records.
    QString profile(int records)
    {
        const QString game = m_root.filePath(QStringLiteral("game%1/").arg(records));
        if (!QFileInfo::exists(game + QStringLiteral("IMP.dat"))) {
            QByteArray image = readFile(appDir() + QStringLiteral("/files/IMP_default.dat"));
            if (image.size() != imp::ImpSize)
                image = makeProfile();
            writeFile(game + QStringLiteral("Binarydata/Itemdesc.edt"), makeCatalog(records));
            writeFile(game + QStringLiteral("IMP.dat"), image);
        }
        return game + QStringLiteral("IMP.dat");
    }
    // Where a written profile goes: on the disk of the temporary folder, or in
    // memory (/dev/shm), which leaves out the cost of the file system.
    QString writeTarget(bool inMemory) const
    {
        return inMemory && m_shm.isValid() ? m_shm.filePath(QStringLiteral("IMP.dat"))
                                           : m_root.filePath(QStringLiteral("out/IMP.dat"));
    }
    bool hasMemoryFolder() const { return m_shm.isValid(); }

private:
    Fixture() : m_shm(QStringLiteral("/dev/shm/vandrel-bench-XXXXXX"))
    {
        if (!m_root.isValid())
            qFatal("cannot create a temporary folder");
        const QString files = appDir() + QStringLiteral("/files/");
        QDir().mkpath(files);
        QDirIterator shipped(QStringLiteral(VANDREL_SOURCE_DIR "/files"), QDir::Files);
        while (shipped.hasNext()) {
            const QFileInfo info(shipped.next());
            QFile::copy(info.filePath(), files + info.fileName());
        }
        if (!QFileInfo::exists(files + QStringLiteral("IMP_default.dat")))
            writeFile(files + QStringLiteral("IMP_default.dat"), makeProfile());
        for (const char* name : {"Itemdesc.edt", "Itmdsc25.edt"}) {
            if (!QFileInfo::exists(files + QLatin1String(name)))
                writeFile(files + QLatin1String(name), makeCatalog(351));
        }
        QDir().mkpath(m_root.filePath(QStringLiteral("out")));
    }

    QTemporaryDir m_root;
    QTemporaryDir m_shm;
};

void addRssCounter(benchmark::State& state) { state.counters["maxrss_MiB"] = maxRssMiB(); }

// Start-up, yardstick: an empty main window, shown.
void BM_StartupEmptyWindow(benchmark::State& state)
{
    for (auto _ : state) {
        auto window = std::make_unique<QMainWindow>();
        window->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    addRssCounter(state);
}
BENCHMARK(BM_StartupEmptyWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// Start-up of the editor: the window built, FormCreate (settings, template,
// catalog, portrait), shown.
void BM_StartupEditor(benchmark::State& state)
{
    const QString appDir = Fixture::get().appDir();
    for (auto _ : state) {
        auto window = std::make_unique<TForm1>();
        window->FormCreate(appDir);
        window->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    addRssCounter(state);
}
BENCHMARK(BM_StartupEditor)->Unit(benchmark::kMillisecond)->UseRealTime();

// A shown window with its inventory page made, as a user's Open finds it.
std::unique_ptr<TForm1> shownEditor()
{
    auto window = std::make_unique<TForm1>();
    window->FormCreate(Fixture::get().appDir());
    window->show();
    window->findChild<ui::InventoryPanel*>(QStringLiteral("InventoryPanel"))->slots();
    QCoreApplication::processEvents();
    return window;
}

// A read that fails (refused, or its catalog missing) ends the benchmark with
// the reason instead of a figure.
bool readOrSkip(benchmark::State& state, TForm1& window, const QString& path)
{
    try {
        if (window.ReadImp(path))
            return true;
        state.SkipWithError("ReadImp refused the profile");
    } catch (const imp::Failure& failure) {
        state.SkipWithError(failure.what());
    }
    return false;
}

// ReadImp of a profile whose Binarydata/Itemdesc.edt has range(0) records.
// range(1) = 1 also times the events that follow (layout and painting).
void BM_ReadImp(benchmark::State& state)
{
    const QString path = Fixture::get().profile(static_cast<int>(state.range(0)));
    const bool withEvents = state.range(1) != 0;
    auto window = shownEditor();
    for (auto _ : state) {
        if (!readOrSkip(state, *window, path))
            break;
        if (withEvents) {
            QCoreApplication::processEvents();
        } else {
            state.PauseTiming();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    }
    addRssCounter(state);
}
BENCHMARK(BM_ReadImp)
    ->ArgNames({"records", "events"})
    ->Args({351, 0})
    ->Args({10000, 0})
    ->Args({351, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// WriteImp after a read of the 351-record profile; range(0) = 1 writes into
// /dev/shm, 0 onto the disk of the temporary folder (flush included).
void BM_WriteImp(benchmark::State& state)
{
    const bool inMemory = state.range(0) != 0;
    if (inMemory && !Fixture::get().hasMemoryFolder()) {
        state.SkipWithError("no /dev/shm");
        return;
    }
    auto window = shownEditor();
    if (!readOrSkip(state, *window, Fixture::get().profile(351)))
        return;
    const QString target = Fixture::get().writeTarget(inMemory);
    try {
        for (auto _ : state)
            window->WriteImp(target);
    } catch (const imp::Failure& failure) {
        state.SkipWithError(failure.what());
    }
    addRssCounter(state);
}
BENCHMARK(BM_WriteImp)
    ->ArgName("shm")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The file replacement alone, the part of WriteImp that the file system sets.
void BM_WriteFileReplacing(benchmark::State& state)
{
    const bool inMemory = state.range(0) != 0;
    if (inMemory && !Fixture::get().hasMemoryFolder()) {
        state.SkipWithError("no /dev/shm");
        return;
    }
    const QByteArray data = readFile(Fixture::get().profile(351));
    const QString target = Fixture::get().writeTarget(inMemory);
    try {
        for (auto _ : state)
            imp::writeFileReplacing(target, data);
    } catch (const imp::Failure& failure) {
        state.SkipWithError(failure.what());
    }
}
BENCHMARK(BM_WriteFileReplacing)
    ->ArgName("shm")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The check against the game, which the window runs after every edit:
// range(0) = 0 on the shipped template (nothing to report), 1 on a profile
// where every slot and most fields are flagged.
void BM_CheckForGame(benchmark::State& state)
{
    imp::ImpBuf image;
    const QByteArray shipped =
        readFile(QStringLiteral(VANDREL_SOURCE_DIR "/files/IMP_default.dat"));
    if (shipped.size() != imp::ImpSize) {
        state.SkipWithError("no shipped template");
        return;
    }
    std::memcpy(image.bytes.data(), shipped.constData(), imp::ImpSize);
    if (state.range(0) != 0) {
        for (int offset = 237; offset < imp::ImpSize; ++offset)
            image.setByte(offset, 0xEE);
    }
    qsizetype findings = 0;
    for (auto _ : state) {
        const QList<imp::GameFinding> list = imp::checkForGame(image);
        findings = list.size();
        benchmark::DoNotOptimize(list.constData());
    }
    // A label, not a counter: the CSV output takes only the counters of its
    // first row.
    state.SetLabel(std::to_string(findings) + " findings");
}
BENCHMARK(BM_CheckForGame)->ArgName("flagged")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The resident set by mapping (library, heap, ...), largest first, from
// /proc/self/smaps: where the memory of a start goes.
void printResidentByMapping(int top)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // A /proc file has no size, so it is read to its end rather than tested.
    const QByteArray text = smaps.readAll();
    QMap<QByteArray, qint64> kib;
    QByteArray current;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 5 && fields[0].contains('-') && !fields[0].endsWith(':')) {
            current = fields.size() >= 6 ? fields[5] : QByteArrayLiteral("[anonymous]");
        } else if (fields.size() >= 2 && fields[0] == "Rss:") {
            kib[current] += fields[1].toLongLong();
        }
    }
    QList<std::pair<qint64, QByteArray>> sorted;
    for (auto it = kib.cbegin(); it != kib.cend(); ++it)
        sorted.append({it.value(), it.key()});
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    for (qsizetype i = 0; i < sorted.size() && i < top; ++i)
        std::printf("  %8.1f MiB  %s\n", double(sorted[i].first) / 1024.0,
                    sorted[i].second.constData());
}

// One cold start in a fresh process: from before QApplication exists to the
// window shown with its events processed. The program folder is prepared
// before the clock starts; its making is not the program's time.
int onceMode(int argc, char** argv, const char* what)
{
    const bool editor = std::strcmp(what, "editor") == 0;
    const bool label = std::strcmp(what, "label") == 0;
    if (!editor && !label && std::strcmp(what, "empty") != 0) {
        std::fprintf(stderr, "--once takes empty, label or editor\n");
        return 2;
    }
    const QString appDir = editor ? Fixture::get().appDir() : QString();

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    QApplication app(argc, argv);
    ui::Prompt::setAutomatic(true);
    const Clock::time_point appMade = Clock::now();
    std::unique_ptr<QMainWindow> window;
    Clock::time_point built = appMade;
    if (editor) {
        auto form = std::make_unique<TForm1>();
        built = Clock::now();
        form->FormCreate(appDir);
        window = std::move(form);
    } else {
        window = std::make_unique<QMainWindow>();
        if (label)
            window->setCentralWidget(new QLabel(QStringLiteral("Vandrel"), window.get()));
        built = Clock::now();
    }
    const Clock::time_point created = Clock::now();
    window->show();
    QCoreApplication::processEvents();
    const Clock::time_point shown = Clock::now();

    using Ms = std::chrono::duration<double, std::milli>;
    const auto ms = [](Clock::time_point from, Clock::time_point to) {
        return Ms(to - from).count();
    };
    std::printf("%-6s start %6.1f ms = QApplication %5.1f + window built %5.1f + FormCreate %5.1f"
                " + shown %5.1f; maxrss %.1f MiB\n",
                what, ms(start, shown), ms(start, appMade), ms(appMade, built), ms(built, created),
                ms(created, shown), maxRssMiB());
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smaps") == 0)
            printResidentByMapping(25);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--once=", 7) == 0)
            return onceMode(argc, argv, argv[i] + 7);
    }

    QApplication app(argc, argv);
    ui::Prompt::setAutomatic(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
