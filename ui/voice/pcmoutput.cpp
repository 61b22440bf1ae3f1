// The voice module: decodes a WAV file with libsndfile and plays it on the
// default audio output with Qt Multimedia. Without an audio output nothing
// plays and nothing fails. Bytes in memory are read through libsndfile's
// virtual I/O, so a sample from a library needs no file of its own; the
// file's own header decides the coding (PCM, IMA or MS ADPCM), rate and
// channels.
#include "regularfile.h"
#include "voiceoutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QFile>
#include <QMediaDevices>
#include <cstring>
#include <memory>
#include <sndfile.h>

namespace {

class PcmOutput final : public ui::VoiceOutput {
public:
    ~PcmOutput() override { stop(); }

    bool play(const QString& path, QString* error) override;
    bool playData(const QByteArray& wav, QString* error) override;
    bool hasOutput() const override { return m_hasOutput; }
    void stop() override;
    bool isPlaying() const override { return m_sink && m_sink->state() == QAudio::ActiveState; }

private:
    // Decodes the open sound to 16-bit samples and starts them playing.
    bool start(SNDFILE* sound, const SF_INFO& info);

    std::unique_ptr<QAudioSink> m_sink;
    bool m_hasOutput = true;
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
    return start(sound, info);
}

// A WAV file's bytes as libsndfile's virtual file.
struct MemoryFile {
    const QByteArray* data;
    sf_count_t at = 0;
};

sf_count_t memoryLength(void* file) { return static_cast<MemoryFile*>(file)->data->size(); }

sf_count_t memorySeek(sf_count_t offset, int whence, void* file)
{
    auto* f = static_cast<MemoryFile*>(file);
    const sf_count_t size = f->data->size();
    sf_count_t to = offset;
    if (whence == SEEK_CUR)
        to = f->at + offset;
    else if (whence == SEEK_END)
        to = size + offset;
    if (to < 0 || to > size)
        return -1;
    f->at = to;
    return to;
}

sf_count_t memoryRead(void* into, sf_count_t count, void* file)
{
    auto* f = static_cast<MemoryFile*>(file);
    const sf_count_t left = f->data->size() - f->at;
    const sf_count_t n = count < left ? count : left;
    if (n > 0)
        std::memcpy(into, f->data->constData() + f->at, static_cast<std::size_t>(n));
    f->at += n > 0 ? n : 0;
    return n > 0 ? n : 0;
}

sf_count_t memoryWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t memoryTell(void* file) { return static_cast<MemoryFile*>(file)->at; }

bool PcmOutput::playData(const QByteArray& wav, QString* error)
{
    stop();
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    MemoryFile file{&wav};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sound) {
        *error = QString::fromLocal8Bit(sf_strerror(nullptr));
        return false;
    }
    // Everything is decoded here, before `file` goes.
    return start(sound, info);
}

bool PcmOutput::start(SNDFILE* sound, const SF_INFO& info)
{
    // Read in pieces: the frame count in a header from outside may be anything,
    // what the data really holds is what is kept.
    constexpr sf_count_t Piece = 65536;
    const qsizetype frameBytes = static_cast<qsizetype>(info.channels) * qsizetype(sizeof(short));
    m_pcm.clear();
    for (;;) {
        const qsizetype at = m_pcm.size();
        m_pcm.resize(at + Piece * frameBytes);
        const sf_count_t read =
            sf_readf_short(sound, reinterpret_cast<short*>(m_pcm.data() + at), Piece);
        m_pcm.resize(at + static_cast<qsizetype>(read > 0 ? read : 0) * frameBytes);
        if (read < Piece)
            break;
    }
    sf_close(sound);

    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    m_hasOutput = !device.isNull();
    if (!m_hasOutput)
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
