// The voice module: decodes a WAV file with libsndfile and plays it on the
// default audio output with Qt Multimedia. Without an audio output nothing
// plays and nothing fails.
#include "regularfile.h"
#include "voiceoutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QFile>
#include <QMediaDevices>
#include <memory>
#include <sndfile.h>

namespace {

class PcmOutput final : public ui::VoiceOutput {
public:
    ~PcmOutput() override { stop(); }

    bool play(const QString& path, QString* error) override;
    void stop() override;
    bool isPlaying() const override { return m_sink && m_sink->state() == QAudio::ActiveState; }

private:
    std::unique_ptr<QAudioSink> m_sink;
    QBuffer m_buffer;
    QByteArray m_pcm;
};

void PcmOutput::stop()
{
    if (m_sink) {
        // Drop what is still queued first, so stopping does not wait for it
        // to drain.
        m_sink->reset();
        m_sink->stop();
        m_sink.reset();
    }
    m_buffer.close();
}

bool PcmOutput::play(const QString& path, QString* error)
{
    stop();

    // libsndfile opens by file descriptor so that any path the platform accepts works.
    QFile file(path);
    if (!imp::openRegularFile(file, error))
        return false;
    SF_INFO info{};
    SNDFILE* sound = sf_open_fd(file.handle(), SFM_READ, &info, 0);
    if (!sound) {
        *error = QString::fromLocal8Bit(sf_strerror(nullptr));
        return false;
    }
    m_pcm.resize(static_cast<qsizetype>(info.frames * info.channels) *
                 static_cast<qsizetype>(sizeof(short)));
    const sf_count_t read =
        sf_readf_short(sound, reinterpret_cast<short*>(m_pcm.data()), info.frames);
    sf_close(sound);
    m_pcm.resize(static_cast<qsizetype>(read * info.channels) *
                 static_cast<qsizetype>(sizeof(short)));

    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return true; // no audio output on this machine: nothing to hear

    QAudioFormat format;
    format.setSampleRate(info.samplerate);
    format.setChannelCount(info.channels);
    format.setSampleFormat(QAudioFormat::Int16);
    m_sink = std::make_unique<QAudioSink>(device, format);
    m_buffer.setData(m_pcm);
    m_buffer.open(QIODevice::ReadOnly);
    m_sink->start(&m_buffer);
    return true;
}

} // namespace

extern "C" Q_DECL_EXPORT ui::VoiceOutput* vandrelCreateVoiceOutput() { return new PcmOutput; }
