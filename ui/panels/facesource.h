#pragma once
// Where the character's portraits and voice samples come from: the game's own
// files when the profile shown belongs to a game (its big face for the
// portrait code, its quote 001 for the voice slot; loose under Data first,
// then Faces.slf / Speech.slf), else the editor's own drawings and samples in
// its files folder. A game file that is there but damaged is passed over for
// the editor's own, with a note saying why; each such note is given once.
// Every view that shows a portrait takes it from here.
#include "gamefile.h"
#include <QImage>
#include <QSet>
#include <QString>

namespace ui {

class FaceSource {
public:
    // `appDir` is the program's folder, whose files folder holds the editor's own.
    void setAppDir(const QString& appDir) { m_appDir = appDir; }
    // The game's Data folder for the profile shown; empty when there is no game.
    void setDataFolder(const QString& folder) { m_files.setDataFolder(folder); }
    QString dataFolder() const { return m_files.dataFolder(); }

    struct Picture {
        QImage image;          // null when neither the game nor the editor has it
        bool fromGame = false; // the game's picture, not the editor's drawing
        QString error;         // the editor's own picture cannot be decoded: the decoder's words
        QString note;          // a damaged game file passed over: why (once), else empty
    };
    // Portrait `number` 1..8 of a sex.
    Picture portrait(bool female, int number);

    struct Sample {
        bool fromGame = false; // the game has the sample: its WAV file's bytes
        QByteArray gameBytes;
        QString gameName; // where it came from, for a note
        QString ownPath;  // the editor's sample; empty when it has none either
        QString note;     // a damaged game library passed over: why (once)
    };
    // Voice `number` 1..3 of a sex.
    Sample voice(bool female, int number);

    // The note for a game sample that could not be played, once.
    QString sampleRefused(const Sample& sample, const QString& why);

    // `text` the first time it is asked for, then empty.
    QString once(const QString& text);

private:
    QString ownFile(bool female, int number, const char* extension) const;

    QString m_appDir;
    imp::GameFiles m_files;
    QSet<QString> m_said;
};

} // namespace ui
