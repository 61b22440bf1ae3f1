#pragma once
// Plays a voice sample in the background. Opening a new sample stops the one
// still playing. Without an audio output nothing plays and nothing fails.
// The decoding and the sound output are loaded on the first play.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

namespace ui {

class VoiceOutput;

class VoicePlayer : public QObject {
    Q_OBJECT
public:
    explicit VoicePlayer(QObject* parent = nullptr);
    ~VoicePlayer() override;

    // Starts playing the WAV file; returns false with `error` set when the file
    // cannot be opened as a sound, or the sound module cannot be loaded.
    bool play(const QString& path, QString* error);
    // The same for a WAV file's bytes.
    bool playData(const QByteArray& wav, QString* error);
    // False when the last sample played found no audio output (nothing heard).
    bool hasOutput() const;
    void stop();
    bool isPlaying() const;

    // The sound module's base name, found in the executable's folder.
    static QString moduleName();

private:
    bool load(QString* error);

    std::unique_ptr<VoiceOutput> m_output;
};

} // namespace ui
