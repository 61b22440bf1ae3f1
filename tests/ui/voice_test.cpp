// The voice button plays through the machine's sound server. With
// VANDREL_EXPECT_SINK set (the audio test script starts a PulseAudio null sink
// first) a click must open a playback stream on it; without a sound server the
// click must neither crash nor hang, and never mark the document modified.
#include "identitypanel.h"
#include "testsupport.h"
#include <QProcess>
#include <QPushButton>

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

} // namespace

class VoiceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clickPlaysWithoutMarkingModified();
    void secondClickRestarts();
};

void VoiceTest::clickPlaysWithoutMarkingModified()
{
    AppFolder app;
    if (!QFile::exists(app.file(QStringLiteral("files/m1.wav"))))
        QSKIP("no shipped voice samples");
    auto w = shownWindow(app);
    QPushButton* play = identityOf(w)->PlayVoice;
    QTest::mouseClick(play, Qt::LeftButton);
    QVERIFY(!w->document().Changed());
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
    QPushButton* play = identityOf(w)->PlayVoice;
    QTest::mouseClick(play, Qt::LeftButton);
    QTest::mouseClick(play, Qt::LeftButton);
    QVERIFY(ui::Prompt::takeShown().isEmpty());
    if (qEnvironmentVariableIsSet("VANDREL_EXPECT_SINK")) {
        // The first sample was stopped: one stream plays, not two.
        QTRY_VERIFY_WITH_TIMEOUT(countSinkInputs() == 1, 5000);
    }
}

QTEST_MAIN(VoiceTest)
#include "voice_test.moc"
