#pragma once
// Asset generator: writes the template profile, the two item-description
// files, the portraits and the tool-bar icons. Every output is a pure function
// of this program's source (and, for the icons, of the installed Tango theme),
// so running it twice gives identical files.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace assetgen {

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// UTF-8 source text to Windows-1251 bytes. Throws on a character that the code
// page does not have, so a typo in a name cannot slip through as '?'.
QByteArray to1251(const QString& text);

// Writes `data` to `path`, replacing the file. Throws on failure.
void writeFile(const QString& path, const QByteArray& data);

// Item catalogs. `catalogNames(false)` is the standard list (Itemdesc.edt),
// `catalogNames(true)` the extended one (Itmdsc25.edt); both hold exactly
// CatalogEntries names, position = item number.
constexpr int CatalogEntries = 351;
constexpr int RecordSize = 800;
QStringList catalogNames(bool extended);
QByteArray encodeCatalog(const QStringList& names);
// Item number of `name` in the standard catalog; throws when it is missing.
int itemNumber(const QString& name);

// The 724-byte template profile.
QByteArray templateProfile();

// Portraits m1..m8 / f1..f8 as baseline JPEG files, 106 x 122.
void writePortraits(const QString& filesDir);

// The 20 list images and the window icon, each also at twice the size,
// icons.qrc, and the 16 x 16 launcher icon.
void writeIcons(const QString& resourcesDir, const QString& tangoDir);

} // namespace assetgen
