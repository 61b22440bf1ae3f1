// The voice button plays through the machine's sound server. With
// VANDREL_EXPECT_SINK set (the audio test script starts a PulseAudio null sink
// first) a click must open a playback stream on it; without a sound server the
// click must neither crash nor hang, and never mark the document modified.
#include "identitypanel.h"
#include "slffixture.h"
#include "testsupport.h"
#include "voiceplayer.h"
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <cmath>
#include <sndfile.h>

using namespace testsupport;

namespace {

int countSinkInputs()
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"),
                {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
    if (!pactl.waitForFinished(5000) || pactl.exitCode() != 0)
        return -1;
    int lines = 0;
    for (const QByteArray& line : pactl.readAllStandardOutput().split('\n'))
        lines += line.trimmed().isEmpty() ? 0 : 1;
    return lines;
}

// A WAV file of `seconds` of a tone, coded as `format` says, made by libsndfile.
QByteArray toneWav(int format, int rate, int channels, double seconds)
{
    QTemporaryDir dir;
    const QByteArray path = dir.filePath(QStringLiteral("tone.wav")).toLocal8Bit();
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | format;
    SNDFILE* file = sf_open(path.constData(), SFM_WRITE, &info);
    if (!file)
        qFatal("cannot write a WAV file: %s", sf_strerror(nullptr));
    const auto frames = static_cast<sf_count_t>(seconds * rate);
    QList<short> samples;
    for (sf_count_t i = 0; i < frames * channels; ++i)
        samples.append(static_cast<short>(8000 * std::sin(static_cast<double>(i) * 0.05)));
    sf_writef_short(file, samples.data(), frames);
    sf_close(file);
    return readFile(QString::fromLocal8Bit(path));
}

} // namespace

class VoiceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clickPlaysWithoutMarkingModified();
    void secondClickRestarts();
    void gameSamplePlaysForItsOwnLength_data();
    void gameSamplePlaysForItsOwnLength();
    void damagedGameSampleFallsBackWithANote();
};

void VoiceTest::clickPlaysWithoutMarkingModified()
{
    AppFolder app;
    if (!QFile::exists(app.file(QStringLiteral("files/m1.wav"))))
        QSKIP("no shipped voice samples");
    auto w = shownWindow(app);
    QPushButton* play = w->identity()->PlayVoice;
    QTest::mouseClick(play, Qt::LeftButton);
    QVERIFY(!w->Changed());
    QVERIFY(ui::Prompt::takeShown().isEmpty());

    if (qEnvironmentVariableIsSet("VANDREL_EXPECT_SINK")) {
        // The stream shows on the sink while the sample plays.
        QTRY_VERIFY_WITH_TIMEOUT(countSinkInputs() >= 1, 5000);
    }
}

void VoiceTest::secondClickRestarts()
{
    AppFolder app;
    if (!QFile::exists(app.file(QStringLiteral("files/m1.wav"))))
        QSKIP("no shipped voice samples");
    auto w = shownWindow(app);
    QPushButton* play = w->identity()->PlayVoice;
    QTest::mouseClick(play, Qt::LeftButton);
    QTest::mouseClick(play, Qt::LeftButton);
    QVERIFY(ui::Prompt::takeShown().isEmpty());
    if (qEnvironmentVariableIsSet("VANDREL_EXPECT_SINK")) {
        // The first sample was stopped: one stream plays, not two.
        QTRY_VERIFY_WITH_TIMEOUT(countSinkInputs() == 1, 5000);
    }
}

void VoiceTest::gameSamplePlaysForItsOwnLength_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::newRow("PCM 16-bit, 8000 Hz") << int(SF_FORMAT_PCM_16) << 8000 << 1;
    QTest::newRow("IMA ADPCM, 11025 Hz") << int(SF_FORMAT_IMA_ADPCM) << 11025 << 1;
    QTest::newRow("MS ADPCM, 22050 Hz stereo") << int(SF_FORMAT_MS_ADPCM) << 22050 << 2;
}

void VoiceTest::gameSamplePlaysForItsOwnLength()
{
    QFETCH(int, format);
    QFETCH(int, rate);
    QFETCH(int, channels);
    AppFolder app;
    if (!QFile::exists(app.file(QStringLiteral("files/m1.wav"))))
        QSKIP("no shipped voice samples");
    // A game whose speech library holds male voice 1 (slot 51), 2.5 s long:
    // longer than the editor's own sample, so its length tells them apart.
    QTemporaryDir game;
    const QString profile = game.filePath(QStringLiteral("Data/IMP.dat"));
    writeFile(profile, makeProfile());
    writeFile(game.filePath(QStringLiteral("Data/Speech.slf")),
              fixtures::makeLibrary(
                  "SPEECH\\",
                  {fixtures::SlfFile{"051_001.WAV", toneWav(format, rate, channels, 2.5)}},
                  "Speech.slf"));
    auto w = shownWindow(app);
    w->FormDropFiles({profile});
    QCOMPARE(w->CurFile(), profile);

    ui::VoicePlayer* player = w->identity()->Player;
    QTest::mouseClick(w->identity()->PlayVoice, Qt::LeftButton);
    QVERIFY(ui::Prompt::takeShown().isEmpty());
    const QString caption = w->status()->caption();
    QVERIFY2(!caption.contains(QString::fromUtf8("не прочитан")), qPrintable(caption));
    QVERIFY(!w->Changed());

    if (qEnvironmentVariableIsSet("VANDREL_EXPECT_SINK")) {
        // The sound server adds its own delay before a stream ends: the time
        // is compared with a 0.5 s sample's played the same way in this run.
        const auto playTime = [player] {
            QElapsedTimer clock;
            clock.start();
            if (!QTest::qWaitFor([player] { return !player->isPlaying(); }, 10000))
                return qint64(-1);
            return clock.elapsed();
        };
        QVERIFY(player->isPlaying());
        const qint64 sample = playTime();
        QString error;
        QVERIFY(player->playData(toneWav(SF_FORMAT_PCM_16, 22050, 1, 0.5), &error));
        const qint64 reference = playTime();
        QVERIFY2(sample > 0 && reference > 0 && qAbs(sample - reference - 2000) <= 400,
                 qPrintable(QStringLiteral("%1 ms against %2 ms").arg(sample).arg(reference)));
    } else if (!player->hasOutput()) {
        // Said once, however often the button is pressed.
        QTest::mouseClick(w->identity()->PlayVoice, Qt::LeftButton);
        QCOMPARE(w->status()->caption().count(QString::fromUtf8("нет устройства вывода звука")), 1);
    }
}

void VoiceTest::damagedGameSampleFallsBackWithANote()
{
    AppFolder app;
    if (!QFile::exists(app.file(QStringLiteral("files/m1.wav"))))
        QSKIP("no shipped voice samples");
    QTemporaryDir game;
    const QString profile = game.filePath(QStringLiteral("Data/IMP.dat"));
    writeFile(profile, makeProfile());
    writeFile(game.filePath(QStringLiteral("Data/speech/051_001.wav")), QByteArray(300, 'x'));
    auto w = shownWindow(app);
    w->FormDropFiles({profile});
    QTest::mouseClick(w->identity()->PlayVoice, Qt::LeftButton);
    QVERIFY(ui::Prompt::takeShown().isEmpty());
    const QString caption = w->status()->caption();
    QVERIFY2(caption.contains(QString::fromUtf8("Голос игры ") +
                              game.filePath(QStringLiteral("Data/speech/051_001.wav"))) &&
                 caption.contains(QString::fromUtf8("Звучит голос программы.")),
             qPrintable(caption));
    if (qEnvironmentVariableIsSet("VANDREL_EXPECT_SINK"))
        QTRY_VERIFY_WITH_TIMEOUT(w->identity()->Player->isPlaying(), 5000);
}

QTEST_MAIN(VoiceTest)
#include "voice_test.moc"
