#include "findinstalls.h"

#include "gameinstalls.h"
#include <QDir>

namespace cli {

int findInstalls(QTextStream& out, QTextStream& err)
{
    using namespace imp;
    const InstallSearchResult result = GameInstallFinder(InstallPlaces::fromProcess()).run();
    for (const GameInstall& install : result.installs) {
        out << QDir::toNativeSeparators(install.folder) << u'\t' << installKindName(install.kind)
            << u'\t'
            << (install.profile.isEmpty() ? QString::fromUtf8("нет")
                                          : QDir::toNativeSeparators(install.profile))
            << Qt::endl;
    }
    for (const QString& skipped : result.skipped)
        err << QString::fromUtf8("vandrel-profile: пропущено: ") << skipped << Qt::endl;
    return result.installs.isEmpty() ? 1 : 0;
}

} // namespace cli
