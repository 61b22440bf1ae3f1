#pragma once
// Asset generator: writes the template profile, the two item-description
// files, the editor's table of item kinds, the portraits and the tool-bar
// icons. Every output is a pure function of this program's source and its item
// table items.tsv (and, for the icons, of the installed Tango theme), so
// running it twice gives identical files.
#include <QByteArray>
#include <QList>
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

// The game's item table (items.tsv): one row for each item number 0..350.
struct ItemRow {
    int number = 0;
    int kind = 0;       // index into the table's kinds: none, weapon, magazine, ..., undefined
    QString identifier; // the game's own name for the item
    int perPocket = 0;  // how many fit a big pocket (slots 8-11); 0: none
    QString notes;
};
constexpr int CatalogEntries = 351;
QList<ItemRow> readItemTable(const QString& path);
bool isUndefined(const ItemRow& row);
// Number of the item the game calls `identifier`; throws when it is missing.
int itemNumber(const QList<ItemRow>& rows, const QString& identifier);
// The row's kind as the editor's ItemKind names it, and whether it is a gun.
QByteArray kindName(const ItemRow& row);
bool isGun(const ItemRow& row);
// The editor's own item table, profile/game/gameitems.inc: the rows of items.tsv
// with the game's item flags (itemflags.tsv) for each number.
QByteArray itemTableSource(const QList<ItemRow>& rows, const QString& flagsPath);

// Item catalogs: one name per row of the table, position = item number. Both
// files, Itemdesc.edt and Itmdsc25.edt, hold the same names.
constexpr int RecordSize = 800;
// The name of every number that holds no item in the game.
constexpr const char* UndefinedName = "Нет такого предмета";
QStringList catalogNames(const QList<ItemRow>& rows);
QByteArray encodeCatalog(const QStringList& names);

// The 724-byte template profile.
QByteArray templateProfile(const QList<ItemRow>& items);

// Portraits m1..m8 / f1..f8 as baseline JPEG files, 106 x 122.
void writePortraits(const QString& filesDir);

// The 20 list images and the window icon, each also at twice the size,
// icons.qrc, and the 16 x 16 launcher icon.
void writeIcons(const QString& resourcesDir, const QString& tangoDir);

} // namespace assetgen
