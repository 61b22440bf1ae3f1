#pragma once
// Plays a voice sample in the background. Opening a new sample stops the one
// still playing. Without an audio output nothing plays and nothing fails.
#include <QBuffer>
#include <QObject>
#include <QString>
#include <memory>

class QAudioSink;

namespace ui {

class VoicePlayer : public QObject {
    Q_OBJECT
public:
    explicit VoicePlayer(QObject* parent = nullptr);
    ~VoicePlayer() override;

    // Starts playing the WAV file; returns false with `error` set when the file
    // cannot be opened as a sound.
    bool play(const QString& path, QString* error);
    void stop();
    bool isPlaying() const;

private:
    std::unique_ptr<QAudioSink> m_sink;
    QBuffer m_buffer;
    QByteArray m_pcm;
};

} // namespace ui
