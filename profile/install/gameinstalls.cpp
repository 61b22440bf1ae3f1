/*
 * Walks the places where launchers and Wine keep games and collects the folders that hold the
 * game's data. Search::run takes Steam roots, Wine prefixes, Heroic and Lutris in turn; their
 * helpers turn lists into folders and pass these to scan, which hands a "Data" folder to checkData
 * for the verdict. Folders are listed through list and list files are read through readList, and
 * both ask over first, so after a stop nothing more is listed. Sets of real paths shared by the
 * steps keep an install reached by several routes from being reported twice.
 */
#include "gameinstalls.h"

#include "installlists.h"
#include "regularfile.h"
#include "utf8.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <optional>

namespace imp {

namespace {

// The entry of `entries` named `name` in any case; an exact match wins.
const QFileInfo* named(const QFileInfoList& entries, const QString& name)
{
    // The result points into `entries`, so the list has to outlive it. Among names that differ
    // only by case, the first in list order is taken.
    const QFileInfo* anyCase = nullptr;
    for (const QFileInfo& entry : entries) {
        if (entry.fileName() == name)
            return &entry;
        if (!anyCase && entry.fileName().compare(name, Qt::CaseInsensitive) == 0)
            anyCase = &entry;
    }
    return anyCase;
}

// The state of one search: its clock starts at construction, and the counters and sets only grow.
// A new search needs a new object, as run moves the result out.
class Search {
public:
    Search(const InstallPlaces& places, const InstallSearchLimits& limits,
           const std::atomic_bool* cancel, const std::function<void(const QString&)>& progress)
        : m_places(places), m_limits(limits), m_cancel(cancel), m_progress(progress)
    {
        m_clock.start();
    }

    // The one folder the user named: the install itself, or its Data folder.
    InstallSearchResult at(const QString& folder)
    {
        scan(folder, 0, InstallKind::Chosen);
        const QFileInfo info(folder);
        // Reached when the folder itself holds no install. For "/g/Data" the first scan looks for
        // a "Data" inside it, finds none, and the parent "/g" is scanned instead.
        if (m_result.installs.isEmpty() &&
            info.fileName().compare(u8("Data"), Qt::CaseInsensitive) == 0)
            scan(info.absolutePath(), 0, InstallKind::Chosen);
        return m_result;
    }

    InstallSearchResult run()
    {
        const QString home = m_places.home;
        const QString data =
            m_places.dataHome.isEmpty() ? home + u8("/.local/share") : m_places.dataHome;
        const QString config =
            m_places.configHome.isEmpty() ? home + u8("/.config") : m_places.configHome;

        // Several of these paths often lead to one real folder; steamLibrary drops the repeats.
        // The order of the steps in run matters, because an install keeps the kind under which it
        // was found first.
        for (const QString& root : {data + u8("/Steam"), home + u8("/.local/share/Steam"),
                                    home + u8("/.steam/steam"), home + u8("/.steam/root")})
            steamRoot(root, InstallKind::Steam);
        steamRoot(home + u8("/.var/app/com.valvesoftware.Steam/.local/share/Steam"),
                  InstallKind::FlatpakSteam);
        steamRoot(home + u8("/.var/app/com.valvesoftware.Steam/data/Steam"),
                  InstallKind::FlatpakSteam);
        steamRoot(home + u8("/snap/steam/common/.local/share/Steam"), InstallKind::SnapSteam);

        // The prefix from the environment comes in addition to the default one, not instead of it.
        if (!m_places.winePrefix.isEmpty())
            winePrefix(m_places.winePrefix, InstallKind::Wine);
        winePrefix(home + u8("/.wine"), InstallKind::Wine);

        for (const QString& list :
             {config + u8("/heroic/gog_store/installed.json"),
              home + u8("/.var/app/com.heroicgameslauncher.hgl/config/heroic/gog_store/"
                        "installed.json")})
            heroicList(list);
        scan(home + u8("/Games/Heroic"), 2, InstallKind::Heroic);

        for (const QString& games : {data + u8("/lutris/games"), config + u8("/lutris/games"),
                                     home + u8("/.var/app/net.lutris.Lutris/data/lutris/games"),
                                     home + u8("/.var/app/net.lutris.Lutris/config/lutris/games")})
            lutrisGames(games);
        scan(home + u8("/Games/gog"), 2, InstallKind::Lutris);

        m_result.foldersListed = m_listed;
        return std::move(m_result);
    }

private:
    // True when a bound or a cancel ends the search; says so once.
    bool over()
    {
        // Once set, `stopped` stays set, so the reason is added a single time and later calls
        // return at once.
        if (m_result.stopped)
            return true;
        QString why;
        if (m_cancel && m_cancel->load())
            why = u8("поиск прерван");
        else if (m_listed >= m_limits.folders)
            why = u8("поиск остановлен: просмотрено %1 папок").arg(m_listed);
        else if (m_clock.elapsed() > qint64(m_limits.seconds) * 1000)
            why = u8("поиск остановлен: прошло %1 с").arg(m_limits.seconds);
        if (why.isEmpty())
            return false;
        m_result.stopped = true;
        m_result.skipped.append(why);
        return true;
    }

    void skip(const QString& path, const QString& why)
    {
        m_result.skipped.append(path + u8(": ") + why);
    }

    void tell(const QString& place)
    {
        if (m_progress)
            m_progress(place);
    }

    // The entries of a folder (hidden ones too), counted against the bound.
    // nullopt for a folder that is missing, unreadable or past the bound.
    std::optional<QFileInfoList> list(const QString& folder, QDir::Filters kinds)
    {
        const QFileInfo info(folder);
        // A missing folder is left before the bounds are asked, so it neither counts nor gets
        // reported; most of the usual places do not exist on a given machine.
        if (!info.isDir() || over())
            return std::nullopt;
        // Read permission gives the names in a folder, execute permission the access to its
        // entries; the search needs both.
        if (!info.isReadable() || !info.isExecutable()) {
            skip(folder, u8("папка не читается"));
            return std::nullopt;
        }
        ++m_listed;
        return QDir(folder).entryInfoList(
            kinds | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Looks at `folder` and the folders below it, `depth` levels down. Each
    // real folder is listed once for the deepest look asked of it, so a link
    // back up ends there.
    void scan(const QString& folder, int depth, InstallKind kind)
    {
        // Empty for a path that does not exist or a link that leads nowhere.
        const QString real = QFileInfo(folder).canonicalFilePath();
        if (real.isEmpty())
            return;
        const auto done = m_depthDone.constFind(real);
        // A folder seen at depth 0 and asked for again at depth 2 is listed again, as its
        // subfolders have not been looked at; the reverse order returns here. A link from a folder
        // back to itself arrives with a smaller depth than the one recorded, which ends the loop.
        if (done != m_depthDone.cend() && *done >= depth)
            return;
        // Recorded before going down, since the recursion below must already see this folder as
        // done.
        m_depthDone.insert(real, depth);
        const std::optional<QFileInfoList> entries = list(real, QDir::Dirs);
        if (!entries)
            return;
        if (const QFileInfo* data = named(*entries, u8("Data")))
            checkData(real, data->absoluteFilePath(), kind);
        // Depth 2 looks at the folder, its children and their children, each of them checked for a
        // "Data" folder; depth 0 looks at the folder alone.
        if (depth > 0) {
            for (const QFileInfo& entry : *entries)
                scan(entry.absoluteFilePath(), depth - 1, kind);
        }
    }

    void checkData(const QString& install, const QString& dataFolder, InstallKind kind)
    {
        // `install` is a real path from scan, so two links to one install meet here. The mark is
        // set below only after the content has been confirmed.
        if (m_found.contains(install))
            return;
        const std::optional<QFileInfoList> entries = list(dataFolder, QDir::AllEntries);
        if (!entries)
            return;
        const QFileInfo* binary = named(*entries, u8("BinaryData.slf"));
        const QFileInfo* data = named(*entries, u8("Data.slf"));
        bool game = binary && data && binary->isFile() && data->isFile();
        // Without both libraries, a loose "BinaryData" folder with ITEMDESC.EDT in it is enough.
        // Looking inside costs one more listing against the bound.
        if (!game) {
            const QFileInfo* loose = named(*entries, u8("BinaryData"));
            if (loose && loose->isDir()) {
                if (const auto inside = list(loose->absoluteFilePath(), QDir::Files))
                    game = named(*inside, u8("ITEMDESC.EDT")) != nullptr;
            }
        }
        if (!game)
            return;
        m_found.insert(install);
        GameInstall found{install, dataFolder, kind, {}, {}};
        // A missing profile does not disqualify the install; `profile` and its time just stay
        // empty.
        const QFileInfo* profile = named(*entries, u8("IMP.dat"));
        if (profile && profile->isFile()) {
            found.profile = profile->absoluteFilePath();
            found.profileTime = profile->lastModified();
        }
        m_result.installs.append(found);
    }

    // A list file's bytes, at most the bound; nullopt (reported) past it.
    std::optional<QByteArray> readList(const QString& path)
    {
        // A list that does not exist is normal and is not reported, unlike one that exists but
        // cannot be read.
        if (!QFileInfo::exists(path) || over())
            return std::nullopt;
        QFile file(path);
        QString why;
        if (!openRegularFile(file, &why)) {
            skip(path, u8("файл не прочитать (%1)").arg(why));
            return std::nullopt;
        }
        if (file.size() > m_limits.listBytes) {
            skip(path, u8("файл слишком велик (%1 байт)").arg(file.size()));
            return std::nullopt;
        }
        // Reads no more than the bound even if the file has grown since its size was checked.
        return file.read(m_limits.listBytes);
    }

    void steamRoot(const QString& root, InstallKind kind)
    {
        if (!QFileInfo(root).isDir())
            return;
        tell(root);
        // The root is a library in its own right and is searched first, so its games are found
        // even when libraryfolders.vdf is missing or broken.
        steamLibrary(root, kind);
        const QString apps = steamApps(root);
        if (apps.isEmpty())
            return;
        const QString vdf = apps + u8("/libraryfolders.vdf");
        if (const std::optional<QByteArray> text = readList(vdf)) {
            const ListedFolders listed = steamLibraryFolders(*text);
            // A problem is reported, but the folders that were still read from the list are used.
            if (!listed.problem.isEmpty())
                skip(vdf, listed.problem);
            for (const QString& library : listed.folders) {
                // A listed library may be on a drive that is not mounted now, so its absence is
                // noted and the others go on.
                if (!QFileInfo(library).isDir()) {
                    skip(library, u8("библиотеки Steam нет на месте"));
                    continue;
                }
                tell(library);
                steamLibrary(library, kind);
            }
        }
    }

    QString steamApps(const QString& library)
    {
        const std::optional<QFileInfoList> entries = list(library, QDir::Dirs);
        const QFileInfo* apps = entries ? named(*entries, u8("steamapps")) : nullptr;
        return apps ? apps->absoluteFilePath() : QString();
    }

    void steamLibrary(const QString& library, InstallKind kind)
    {
        const QString real = QFileInfo(library).canonicalFilePath();
        // Keyed by real path: a root that is a link to another, or that is named again in its own
        // list, is searched once.
        if (real.isEmpty() || m_libraries.contains(real))
            return;
        m_libraries.insert(real);
        const QString apps = steamApps(real);
        if (apps.isEmpty())
            return;
        const std::optional<QFileInfoList> entries = list(apps, QDir::Dirs);
        if (const QFileInfo* common = entries ? named(*entries, u8("common")) : nullptr)
            scan(common->absoluteFilePath(), 2, kind); // each game, and one level below
    }

    void winePrefix(const QString& prefix, InstallKind kind)
    {
        if (!QFileInfo(prefix).isDir())
            return;
        tell(prefix);
        // Both names usually lead to the same drive. The second scan then returns at once, because
        // the depth is recorded by real path.
        for (const QString& drive : {prefix + u8("/drive_c"), prefix + u8("/dosdevices/c:")}) {
            // The drive's own folders, and the usual program folders two
            // levels down (a publisher's folder, then the game's).
            scan(drive, 1, kind);
            const std::optional<QFileInfoList> entries = list(drive, QDir::Dirs);
            if (!entries)
                continue;
            for (const char* usual :
                 {"Program Files", "Program Files (x86)", "GOG Games", "Games"}) {
                // The scan of the drive has already seen these folders at depth 0; depth 2 is
                // greater, so scan goes into them again.
                if (const QFileInfo* folder = named(*entries, u8(usual)))
                    scan(folder->absoluteFilePath(), 2, kind);
            }
        }
    }

    void heroicList(const QString& path)
    {
        const std::optional<QByteArray> text = readList(path);
        if (!text)
            return;
        tell(path);
        const ListedFolders listed = heroicInstallFolders(*text);
        if (!listed.problem.isEmpty())
            skip(path, listed.problem);
        // Depth 1 covers both a listed folder that is the install and one that holds it a level
        // down.
        for (const QString& folder : listed.folders)
            scan(folder, 1, InstallKind::Heroic);
    }

    void lutrisGames(const QString& folder)
    {
        if (!QFileInfo(folder).isDir())
            return;
        tell(folder);
        const std::optional<QFileInfoList> files = list(folder, QDir::Files);
        if (!files)
            return;
        int read = 0;
        for (const QFileInfo& file : *files) {
            const QString suffix = file.suffix().toLower();
            if (suffix != u8("yml") && suffix != u8("yaml"))
                continue;
            // Only .yml and .yaml files count. With a bound of 500, the 501st is reported and ends
            // the loop, and the first 500 have been read.
            if (++read > m_limits.listFiles) {
                skip(folder,
                     u8("файлов игр больше %1, остальные не прочитаны").arg(m_limits.listFiles));
                break;
            }
            const std::optional<QByteArray> text = readList(file.absoluteFilePath());
            if (!text)
                continue;
            const LutrisGame game = lutrisGameFolders(*text);
            if (!game.problem.isEmpty())
                skip(file.absoluteFilePath(), game.problem);
            for (const QString& place : game.folders)
                scan(place, 1, InstallKind::Lutris);
            // A game may name a Wine prefix as well as folders; the prefix gets the full drive
            // search, with its finds marked as Lutris.
            if (!game.prefix.isEmpty())
                winePrefix(game.prefix, InstallKind::Lutris);
        }
    }

    InstallPlaces m_places;
    InstallSearchLimits m_limits;
    // Null when the caller gives no way to cancel. Atomic, so another thread may set it during the
    // search.
    const std::atomic_bool* m_cancel;
    // A reference, not a copy: the callable has to outlive the Search. Both callers build and use
    // the Search within one expression, which keeps even a temporary alive long enough.
    const std::function<void(const QString&)>& m_progress;
    QElapsedTimer m_clock;
    InstallSearchResult m_result;
    int m_listed = 0;
    // Real path to the greatest depth asked of it so far.
    QHash<QString, int> m_depthDone;
    // Real paths of confirmed installs.
    QSet<QString> m_found;
    // Real paths of Steam libraries already taken up.
    QSet<QString> m_libraries;
};

} // namespace

QString installKindName(InstallKind kind)
{
    // There is no default label, so compilers that check enum switches can point out a kind added
    // without a name.
    switch (kind) {
    case InstallKind::Steam:
        return u8("Steam");
    case InstallKind::FlatpakSteam:
        return u8("Steam (Flatpak)");
    case InstallKind::SnapSteam:
        return u8("Steam (Snap)");
    case InstallKind::Wine:
        return u8("префикс Wine");
    case InstallKind::Heroic:
        return u8("Heroic");
    case InstallKind::Lutris:
        return u8("Lutris");
    case InstallKind::Chosen:
        return u8("указана вручную");
    }
    return {};
}

InstallPlaces InstallPlaces::fromProcess()
{
    // The values follow the order of the struct's fields. An unset variable reads as empty, which
    // makes Search::run use its fallbacks.
    return {QDir::homePath(), qEnvironmentVariable("WINEPREFIX"),
            qEnvironmentVariable("XDG_DATA_HOME"), qEnvironmentVariable("XDG_CONFIG_HOME")};
}

GameInstallFinder::GameInstallFinder(InstallPlaces places, InstallSearchLimits limits)
    : m_places(std::move(places)), m_limits(limits)
{
}

std::optional<GameInstall> installAt(const QString& folder)
{
    // Search::at does not use the places, only the default limits. It yields one install at most,
    // since the parent is scanned only when the folder gave none.
    const InstallSearchResult result =
        Search(InstallPlaces::fromProcess(), InstallSearchLimits{}, nullptr, {}).at(folder);
    if (result.installs.isEmpty())
        return std::nullopt;
    return result.installs.first();
}

InstallSearchResult GameInstallFinder::run(const std::atomic_bool* cancel,
                                           const std::function<void(const QString&)>& progress)
{
    // Each run gets its own Search, so the time and folder bounds start afresh.
    return Search(m_places, m_limits, cancel, progress).run();
}

} // namespace imp
