#pragma once
// The sound half of the voice player. It lives in a module of its own
// (vandrel_voice, beside the executable) so that the sound libraries are
// mapped only when a sample is first played, not at every start.
#include <QByteArray>
#include <QString>

namespace ui {

class VoiceOutput {
public:
    virtual ~VoiceOutput() = default;
    // Starts playing the WAV file, stopping the sample still playing; returns
    // false with `error` set when the file cannot be opened as a sound.
    virtual bool play(const QString& path, QString* error) = 0;
    // The same for a WAV file's bytes already in memory (an entry of the
    // game's speech library); its own header says how it is coded.
    virtual bool playData(const QByteArray& wav, QString* error) = 0;
    // False when the last sample opened found no audio output to play on.
    virtual bool hasOutput() const = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
};

} // namespace ui

// The one function the module exports; the caller owns the result.
#define VANDREL_VOICE_FACTORY "vandrelCreateVoiceOutput"
using VandrelCreateVoiceOutput = ui::VoiceOutput* (*)();
