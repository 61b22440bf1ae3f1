#include "findinstalls.h"

#include "gameinstalls.h"
#include "printable.h"
#include <QDir>

namespace cli {

int findInstalls(QTextStream& out, QTextStream& err)
{
    using namespace imp;
    const InstallSearchResult result = GameInstallFinder(InstallPlaces::fromProcess()).run();
    for (const GameInstall& install : result.installs) {
        // Folder names come from the disk: a tab or a line feed in one is escaped.
        out << printable(QDir::toNativeSeparators(install.folder)) << u'\t'
            << installKindName(install.kind) << u'\t'
            << (install.profile.isEmpty() ? QString::fromUtf8("нет")
                                          : printable(QDir::toNativeSeparators(install.profile)))
            << Qt::endl;
    }
    for (const QString& skipped : result.skipped)
        err << QString::fromUtf8("vandrel-profile: пропущено: ") << printable(skipped) << Qt::endl;
    return result.installs.isEmpty() ? 1 : 0;
}

} // namespace cli
