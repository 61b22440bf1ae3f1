#pragma once
// The game's own files as the game finds them: a loose file under its Data
// folder first, every part of the path matched without regard to case, then
// the entry of that name in one of its libraries (.slf) in Data. Libraries
// are opened on the first file asked of them and kept open (their tables
// read once) until they change on disk or the Data folder changes.
#include "slflibrary.h"
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <map>
#include <memory>

namespace imp {

// A file asked for: where it was found, and its bytes, unless what was found
// (the loose file, the library or its entry) cannot be read: then `refused`
// says why and there are no bytes.
struct GameFile {
    enum class From { Nowhere, Loose, Library };
    From from = From::Nowhere;
    QByteArray bytes;
    QString path; // the loose file, or the library
    QString refused;
    bool libraryRefused = false; // the library as a whole, not the one entry
};

// The folder in which to look for the game's faces and speech for the profile
// at `profilePath`: the profile's own folder when it holds them (the game's
// Data folder, where the game keeps IMP.dat: "Faces.slf", "Speech.slf", or
// loose "Faces" or "Speech" folders, any case), else the Data folder of the
// install `gameFolder` (may be empty). Empty when there is neither.
QString gameDataFolder(const QString& profilePath, const QString& gameFolder);

class GameFiles {
public:
    // The game's Data folder; empty for none (then nothing is ever found).
    void setDataFolder(const QString& folder);
    QString dataFolder() const { return m_data; }

    // `name` is the game's full name of the file ("FACES\BIGFACES\200.STI",
    // "\" or "/" between the parts); `library` the library file that holds
    // such files ("Faces.slf").
    GameFile read(const QString& library, const QString& name);

    // Files bigger than this are refused rather than read.
    static constexpr qint64 SizeLimit = 64 * 1024 * 1024;

private:
    struct Library {
        QDateTime modified;
        qint64 size = -1;
        std::unique_ptr<SlfLibrary> slf; // null when refused
        QString error;
    };
    Library& library(const QString& path);

    QString m_data;                         // ends with a separator
    std::map<QString, Library> m_libraries; // by path on disk
};

} // namespace imp
