#pragma once
// Finds the game's installs on this machine: in every Steam library of every
// Steam root (native, Flatpak, Snap), in Wine prefixes, and in what Heroic
// and Lutris list. An install is known by its content, never by its name: a
// folder whose "Data" folder (any case) holds the game's libraries
// "BinaryData.slf" and "Data.slf", or a loose "BinaryData/ITEMDESC.EDT".
//
// Everything looked at is outside input: lists may be broken or huge, links
// may loop, folders may be unreadable or slow. The search is bounded in the
// folders it lists, the bytes it reads and its time, follows each real folder
// once, and reports what it skipped.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>

namespace imp {

enum class InstallKind { Steam, FlatpakSteam, SnapSteam, Wine, Heroic, Lutris, Chosen };
// "Steam", "Steam (Flatpak)", "Steam (Snap)", "префикс Wine", "Heroic", "Lutris",
// "указана вручную" (a folder the user named).
QString installKindName(InstallKind kind);

struct GameInstall {
    QString folder;     // the install, as its real path
    QString dataFolder; // its Data folder as spelled on disk
    InstallKind kind = InstallKind::Steam;
    QString profile; // Data/IMP.dat, empty when there is none
    QDateTime profileTime;
};

// Where to look: the home folder and the environment the search reads, so a
// made-up home can stand in for the user's.
struct InstallPlaces {
    QString home;
    QString winePrefix; // $WINEPREFIX, empty when unset
    QString dataHome;   // $XDG_DATA_HOME, empty for home/.local/share
    QString configHome; // $XDG_CONFIG_HOME, empty for home/.config
    static InstallPlaces fromProcess();
};

struct InstallSearchLimits {
    int folders = 20000;                // folders listed, in all
    qint64 listBytes = 4 * 1024 * 1024; // bytes read of any one list file
    int listFiles = 500;                // Lutris game files read
    int seconds = 30;
};

struct InstallSearchResult {
    QList<GameInstall> installs;
    QStringList skipped; // what was not looked at or not read, and why (Russian)
    int foldersListed = 0;
    bool stopped = false; // a bound or a cancel ended the search early
};

class GameInstallFinder {
public:
    explicit GameInstallFinder(InstallPlaces places, InstallSearchLimits limits = {});
    // Runs the search. `cancel`, when given, is read between folders; `progress`
    // is told each place the search starts on (from the searching thread).
    InstallSearchResult run(const std::atomic_bool* cancel = nullptr,
                            const std::function<void(const QString&)>& progress = {});

private:
    InstallPlaces m_places;
    InstallSearchLimits m_limits;
};

// The install at `folder` (or whose Data folder `folder` is), judged as the
// search judges a folder it finds; nullopt when it holds no game.
std::optional<GameInstall> installAt(const QString& folder);

} // namespace imp
