// The game's item table, tools/assetgen/items.tsv: one row for every item
// number 0..350 with its kind, the game's identifier and how many fit a big
// pocket (slots 8-11; a small pocket, 12-19, holds half of that when it is
// above 1). Both item catalogs and, with the item flags, the editor's own
// item table (profile/game/gameitems.inc) are written from it.
#include "assetgen.h"

#include <QFile>

namespace assetgen {

namespace {

const char* const Kinds[] = {"none",   "weapon", "magazine", "explosive",
                             "armour", "item",   "undefined"};

// The names of the editor's ItemKind values, in the order of Kinds.
const char* const KindNames[] = {"None",   "Weapon", "Magazine", "Explosive",
                                 "Armour", "Item",   "Undefined"};

int kindIndex(const QString& kind)
{
    for (std::size_t i = 0; i < std::size(Kinds); ++i)
        if (kind == QLatin1String(Kinds[i]))
            return int(i);
    return -1;
}

} // namespace

// The weapon types the game keeps one to a slot: a gun's extra items would
// write their status bytes over its ammunition.
bool isGun(const ItemRow& row)
{
    static const char* const GunTypes[] = {"PISTOL",   "M_PISTOL", "SMG",     "RIFLE",
                                           "SN_RIFLE", "ASRIFLE",  "SHOTGUN", "LMG"};
    if (row.kind != kindIndex(QStringLiteral("weapon")))
        return false;
    for (const QString& note : row.notes.split(QLatin1Char(' ')))
        for (const char* type : GunTypes)
            if (note == QLatin1String("type=") + QLatin1String(type))
                return true;
    return false;
}

QByteArray kindName(const ItemRow& row) { return KindNames[row.kind]; }

QList<ItemRow> readItemTable(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error("cannot read " + path.toStdString());
    QList<ItemRow> rows;
    int lineNo = 0;
    while (!file.atEnd()) {
        QByteArray raw = file.readLine();
        if (raw.endsWith('\n'))
            raw.chop(1);
        const QString line = QString::fromUtf8(raw);
        ++lineNo;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        const std::string where = path.toStdString() + ":" + std::to_string(lineNo);
        if (cells.size() != 5)
            throw Error(where + ": not five tab-separated cells");
        ItemRow row;
        bool ok = false;
        row.number = cells[0].toInt(&ok);
        if (!ok || row.number != int(rows.size()))
            throw Error(where + ": item numbers must run 0, 1, 2, ...");
        row.kind = kindIndex(cells[1]);
        if (row.kind < 0)
            throw Error(where + ": unknown kind " + cells[1].toStdString());
        row.identifier = cells[2];
        row.perPocket = cells[3].isEmpty() ? 0 : cells[3].toInt(&ok);
        if (!ok || row.perPocket < 0 || row.perPocket > 255)
            throw Error(where + ": bad per-pocket figure");
        row.notes = cells[4];
        rows.append(row);
    }
    if (rows.size() != CatalogEntries)
        throw Error(path.toStdString() + ": the table must hold items 0.." +
                    std::to_string(CatalogEntries - 1));
    if (rows[0].kind != 0)
        throw Error("item 0 must be the empty slot");
    return rows;
}

bool isUndefined(const ItemRow& row) { return row.kind == int(std::size(Kinds)) - 1; }

int itemNumber(const QList<ItemRow>& rows, const QString& identifier)
{
    for (const ItemRow& row : rows)
        if (row.number > 0 && row.identifier == identifier)
            return row.number;
    throw Error("no such item: " + identifier.toStdString());
}

} // namespace assetgen
