#pragma once
// Finds save games: the `SavedGames` folder (any case) of each install of the
// game, and those of today's engine, a `SavedGames` folder directly inside a
// dot-folder of the home. A file is taken by its header, never by its name.
// The search is bounded in the folders and files it looks at.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace imp::save {

struct FoundSave {
    QString path;
    QDateTime modified;
    QString description;
    quint32 day = 0;
    QStringList imps; // names of the created and hired IMPs
    QString refusal;  // why the whole file does not read, when it does not
};

struct SaveSearchLimits {
    int folders = 2000; // dot-folders of the home looked into
    int files = 2000;   // files looked at in all
};

// The saves in `installs`' SavedGames folders and under `home`, newest first.
QList<FoundSave> findSaves(const QStringList& installs, const QString& home,
                           SaveSearchLimits limits = {});

} // namespace imp::save
