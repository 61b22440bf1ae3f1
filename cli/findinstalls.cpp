/*
 * Runs the search for game installs, passes their folders to the search for saves, and prints one
 * tab-separated line per find to `out`. Skipped places and the hint for an empty result go to
 * `err`, so a script reading `out` gets finds alone.
 */
#include "findinstalls.h"

#include "gameinstalls.h"
#include "printable.h"
#include "savefinder.h"
#include <QDir>

namespace cli {

int findInstalls(QTextStream& out, QTextStream& err)
{
    using namespace imp;
    const InstallPlaces places = InstallPlaces::fromProcess();
    const InstallSearchResult result = GameInstallFinder(places).run();
    QStringList folders;
    // An install line has three fields; one without a profile keeps its third, filled with a fixed
    // word.
    for (const GameInstall& install : result.installs) {
        folders.append(install.folder);
        // Folder names come from the disk: a tab or a line feed in one is escaped.
        out << printable(QDir::toNativeSeparators(install.folder)) << u'\t'
            << installKindName(install.kind) << u'\t'
            << (install.profile.isEmpty() ? QString::fromUtf8("нет")
                                          : printable(QDir::toNativeSeparators(install.profile)))
            << Qt::endl;
    }
    // So do a save's description and names.
    const QList<save::FoundSave> saves = save::findSaves(folders, places.home);
    // A save line has five fields and starts with a fixed word, which tells it from an install
    // line. An unreadable save is still listed, its reason replacing the names.
    for (const save::FoundSave& found : saves) {
        out << QString::fromUtf8("сохранение") << u'\t'
            << printable(QDir::toNativeSeparators(found.path)) << u'\t'
            << printable(found.description) << u'\t' << QString::fromUtf8("день %1").arg(found.day)
            << u'\t'
            << printable(found.refusal.isEmpty()
                             ? found.imps.join(QStringLiteral(", "))
                             : QString::fromUtf8("не читается: ") + found.refusal)
            << Qt::endl;
    }
    for (const QString& skipped : result.skipped)
        err << QString::fromUtf8("vandrel-profile: пропущено: ") << printable(skipped) << Qt::endl;
    // Saves alone count as success; skipped places don't affect the exit code.
    if (result.installs.isEmpty() && saves.isEmpty()) {
        err << QString::fromUtf8("vandrel-profile: установки игры не найдены; профиль можно "
                                 "открыть и из папки игры: vandrel-profile show ПАПКА/Data/IMP.dat")
            << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace cli
