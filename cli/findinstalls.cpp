#include "findinstalls.h"

#include "gameinstalls.h"
#include <QDir>

namespace cli {

int findInstalls(QTextStream& out, QTextStream& err)
{
    using namespace inout;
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
    if (result.installs.isEmpty()) {
        err << QString::fromUtf8("vandrel-profile: установки игры не найдены; профиль можно "
                                 "открыть и из папки игры: vandrel-profile show ПАПКА/Data/IMP.dat")
            << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace cli
