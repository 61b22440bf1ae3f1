// Reading one of the game's portraits out of a faces library of 6 MB (the
// size of the game's Faces.slf): the library opened and its table read, the
// entry read and the image decoded, as the picture box does for the first
// portrait of a game; then the same with the library already open, as for
// every portrait after. The yardstick, in the same run, is decoding the
// editor's own JPEG drawing, which the picture box has always done. A frame
// at 60 Hz is 16.7 ms. Figures are printed, never judged:
//   faces_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include "facesource.h"
#include "gamefile.h"
#include "jpegimage.h"
#include "slffixture.h"
#include "stifixture.h"
#include "stiimage.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A Data folder whose Faces.slf holds the sixteen big faces, each 106 x 122
// with transparent edges, and small faces and other pictures up to 6 MB.
struct GameData {
    QTemporaryDir dir;
    QString data = dir.filePath(QStringLiteral("Data"));
    GameData()
    {
        using fixtures::SlfFile;
        QList<SlfFile> files;
        for (int code = 200; code < 216; ++code)
            files.append(SlfFile{
                QByteArray("BIGFACES\\") + QByteArray::number(code) + ".STI",
                fixtures::makeSti(fixtures::rampPalette(), {fixtures::facePicture(code - 190)})});
        qsizetype size = 0;
        for (const SlfFile& f : files)
            size += f.data.size();
        const QByteArray filler =
            fixtures::makeSti(fixtures::rampPalette(), {fixtures::facePicture(3, 120, 120),
                                                        fixtures::facePicture(4, 120, 120)});
        for (int n = 0; size < 6 * 1000 * 1000; ++n) {
            files.append(SlfFile{QByteArray("F") + QByteArray::number(n) + ".STI", filler});
            size += filler.size();
        }
        writeFile(data + QStringLiteral("/Faces.slf"),
                  fixtures::makeLibrary("FACES\\", files, "Faces.slf"));
    }
};

GameData& game()
{
    static GameData data;
    return data;
}

void BM_PortraitFirstFromLibrary(benchmark::State& state)
{
    const QString data = game().data;
    for (auto _ : state) {
        imp::GameFiles files; // a new game: the library is opened and its table read
        files.setDataFolder(data);
        const imp::GameFile file =
            files.read(QStringLiteral("Faces.slf"), QStringLiteral("FACES\\BIGFACES\\209.STI"));
        const imp::StiDecoded decoded = imp::decodeSti(file.bytes);
        if (!decoded.image)
            state.SkipWithError("no picture");
        benchmark::DoNotOptimize(decoded.image->pixels.constData());
    }
}
BENCHMARK(BM_PortraitFirstFromLibrary)->Unit(benchmark::kMicrosecond);

void BM_PortraitNextAsShown(benchmark::State& state)
{
    // Through the picture box's own source, to the Qt image it shows.
    ui::FaceSource faces;
    faces.setDataFolder(game().data);
    int number = 0;
    for (auto _ : state) {
        const ui::FaceSource::Picture picture = faces.portrait(true, number % 8 + 1);
        ++number;
        benchmark::DoNotOptimize(picture.image.constBits());
    }
}
BENCHMARK(BM_PortraitNextAsShown)->Unit(benchmark::kMicrosecond);

// The speech library holds every line of every character: its table, not
// its size, is what opening costs. 20 000 short entries under SPEECH\.
struct SpeechData {
    QTemporaryDir dir;
    QString data = dir.filePath(QStringLiteral("Data"));
    SpeechData()
    {
        QList<fixtures::SlfFile> files;
        for (int slot = 0; slot < 200; ++slot) {
            for (int quote = 0; quote < 100; ++quote)
                files.append(fixtures::SlfFile{QStringLiteral("%1_%2.WAV")
                                                   .arg(slot, 3, 10, QLatin1Char('0'))
                                                   .arg(quote, 3, 10, QLatin1Char('0'))
                                                   .toLatin1(),
                                               QByteArray(64, 'w')});
        }
        writeFile(data + QStringLiteral("/Speech.slf"),
                  fixtures::makeLibrary("SPEECH\\", files, "Speech.slf"));
    }
};

void BM_VoiceFirstFromSpeechLibrary(benchmark::State& state)
{
    static SpeechData speech;
    for (auto _ : state) {
        imp::GameFiles files;
        files.setDataFolder(speech.data);
        const imp::GameFile file =
            files.read(QStringLiteral("Speech.slf"), QStringLiteral("SPEECH\\056_001.WAV"));
        if (file.bytes.isEmpty())
            state.SkipWithError("no sample");
        benchmark::DoNotOptimize(file.bytes.constData());
    }
}
BENCHMARK(BM_VoiceFirstFromSpeechLibrary)->Unit(benchmark::kMillisecond);

void BM_OwnJpegDrawing(benchmark::State& state)
{
    const QString path = QStringLiteral(VANDREL_SOURCE_DIR "/files/m1.jpg");
    for (auto _ : state) {
        QString error;
        const QImage image = ui::decodeJpeg(path, &error);
        if (image.isNull())
            state.SkipWithError("no drawing");
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_OwnJpegDrawing)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    game();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
