#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace ui {

namespace {

// The first of the editor's fonts that is installed, alone; all of them when
// none is. Handing Qt only a family that exists spares it a search of the
// system's substitutes for each missing one, which it would repeat for every
// size, weight and script; it would settle on the same font.
QStringList installedFamily()
{
    static const QStringList chosen = [] {
        const QStringList wanted{QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                                 QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")};
        const QStringList installed = QFontDatabase::families();
        for (const QString& family : wanted) {
            if (installed.contains(family, Qt::CaseInsensitive))
                return QStringList{family};
        }
        return wanted;
    }();
    return chosen;
}

} // namespace

QFont uiFont(int pixelSize, bool bold)
{
    QFont font;
    font.setFamilies(installedFamily());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace ui
