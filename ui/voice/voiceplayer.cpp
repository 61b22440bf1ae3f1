#include "voiceplayer.h"

#include "voiceoutput.h"
#include <QCoreApplication>
#include <QLibrary>

namespace ui {

VoicePlayer::VoicePlayer(QObject* parent) : QObject(parent) {}

VoicePlayer::~VoicePlayer() { stop(); }

QString VoicePlayer::moduleName() { return QStringLiteral("vandrel_voice"); }

void VoicePlayer::stop()
{
    if (m_output)
        m_output->stop();
}

bool VoicePlayer::isPlaying() const { return m_output && m_output->isPlaying(); }

bool VoicePlayer::hasOutput() const { return !m_output || m_output->hasOutput(); }

bool VoicePlayer::play(const QString& path, QString* error)
{
    return load(error) && m_output->play(path, error);
}

bool VoicePlayer::playData(const QByteArray& wav, QString* error)
{
    return load(error) && m_output->playData(wav, error);
}

bool VoicePlayer::load(QString* error)
{
    if (!m_output) {
        // The module stays loaded when `module` goes out of scope, as the
        // sound libraries' own objects live until the end of the run.
        QLibrary module(QCoreApplication::applicationDirPath() + QLatin1Char('/') + moduleName());
        const auto create =
            reinterpret_cast<VandrelCreateVoiceOutput>(module.resolve(VANDREL_VOICE_FACTORY));
        if (!create) {
            *error = module.errorString();
            return false;
        }
        m_output.reset(create());
    }
    return true;
}

} // namespace ui
