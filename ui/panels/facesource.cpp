/*
 * Finds the picture or voice sample for a sex and number, trying the game's files before the
 * editor's own. Both lookups build the name of the game entry and read it through m_files, which
 * depends on the data folder set beforehand. A refused file yields a note, a missing one yields
 * none, and either way the editor's file is looked for next. Notes pass through one shared set of
 * texts already given, so a repeated lookup stays quiet.
 */
#include "facesource.h"

#include "gameimage.h"
#include "gamepaths.h"
#include "jpegimage.h"
#include "stiimage.h"
#include "utf8.h"
#include <QFileInfo>

namespace ui {

namespace {

// Where a game file came from: the entry in its library, or the loose file.
QString origin(const imp::GameFile& file, const QString& name)
{
    return file.from == imp::GameFile::From::Library
               ? QStringLiteral("%1 (%2)").arg(name, file.path)
               : file.path;
}

// Why a game file that is there cannot be read, with what is used instead.
QString refusal(const imp::GameFile& file, const QString& name, const char* instead)
{
    // When the library itself was refused, its path is named; otherwise the single entry or loose
    // file is named through origin.
    const QString why =
        file.libraryRefused
            ? u8("Библиотека игры %1 повреждена: %2.").arg(file.path, file.refused)
            : u8("Файл игры %1 не прочитан: %2.").arg(origin(file, name), file.refused);
    return why + u8(" ") + u8(instead);
}

} // namespace

QString FaceSource::once(const QString& text)
{
    // The texts are kept as long as this object lives, so a change of data folder does not bring
    // an old note back.
    if (text.isEmpty() || m_said.contains(text))
        return {};
    m_said.insert(text);
    return text;
}

QString FaceSource::ownFile(bool female, int number, const char* extension) const
{
    // Female, 3 and ".jpg" ask for f3.jpg.
    return imp::ownFile(m_appDir, (female ? QStringLiteral("f") : QStringLiteral("m")) +
                                      QString::number(number) + QLatin1String(extension));
}

FaceSource::Picture FaceSource::portrait(bool female, int number)
{
    Picture result;
    // The game's portrait code: picture 0..7, the female ones after the male.
    const int code = 200 + number - 1 + (female ? 8 : 0);
    // Male 1 gives 200.STI and female 8 gives 200 + 7 + 8 = 215.STI.
    const QString name = QStringLiteral("FACES\\BIGFACES\\%1.STI").arg(code);
    // A number outside 1..8 would name another sex's picture or none, so it skips the game's
    // files.
    if (number >= 1 && number <= 8) {
        const imp::GameFile file = m_files.read(QStringLiteral("Faces.slf"), name);
        if (!file.refused.isEmpty()) {
            result.note = once(refusal(file, name, "Показан портрет программы."));
        } else if (file.from != imp::GameFile::From::Nowhere) {
            const imp::StiDecoded decoded = imp::decodeSti(file.bytes);
            if (decoded.image) {
                result.image = toImage(*decoded.image);
                result.fromGame = true;
                return result;
            }
            result.note = once(u8("Портрет игры %1 не прочитан: %2. Показан портрет программы.")
                                   .arg(origin(file, name), decoded.error));
        }
    }
    const QString own = ownFile(female, number, ".jpg");
    // A missing file leaves both image and error empty, which lets the caller tell it from a file
    // that cannot be decoded.
    if (QFileInfo(own).isFile())
        result.image = decodeJpeg(own, &result.error);
    return result;
}

FaceSource::Sample FaceSource::voice(bool female, int number)
{
    Sample result;
    // The profile slot whose quote 001 the game plays for this voice.
    const int slot = 50 + number + (female ? 3 : 0);
    // Padded to three digits: male 1 gives 051_001.WAV, female 3 gives 056_001.WAV.
    const QString name = QStringLiteral("SPEECH\\%1_001.WAV").arg(slot, 3, 10, QLatin1Char('0'));
    if (number >= 1 && number <= 3) {
        const imp::GameFile file = m_files.read(QStringLiteral("Speech.slf"), name);
        if (!file.refused.isEmpty()) {
            result.note = once(refusal(file, name, "Звучит голос программы."));
        } else if (file.from != imp::GameFile::From::Nowhere) {
            result.fromGame = true;
            result.gameBytes = file.bytes;
            result.gameName = origin(file, name);
        }
    }
    // Looked up even when the game has the sample, so the caller can fall back on it if the game's
    // bytes do not play.
    const QString own = ownFile(female, number, ".wav");
    if (QFileInfo(own).isFile())
        result.ownPath = own;
    return result;
}

QString FaceSource::sampleRefused(const Sample& sample, const QString& why)
{
    return once(
        u8("Голос игры %1 не прочитан: %2. Звучит голос программы.").arg(sample.gameName, why));
}

} // namespace ui
