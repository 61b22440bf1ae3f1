// The editor's item table, profile/game/gameitems.inc: for every item number
// 0..350 its kind and gun flag from items.tsv, and from the game's item flags
// (itemflags.tsv) its class, armour slot, per-pocket number, two-handed and
// attachment flags, what its creation holds (a gun's shots, ammunition type
// and magazine; a magazine's shots) and its partners (the items an attachment
// goes onto, the face items that go together).
#include "assetgen.h"

#include <QFile>
#include <QHash>

namespace assetgen {

namespace {

const char* const Classes[] = {
    "IC_NONE",     "IC_PUNCH",     "IC_GUN",    "IC_BLADE", "IC_THROWING_KNIFE",
    "IC_LAUNCHER", "IC_TENTACLES", "IC_THROWN", "IC_BOMB",  "IC_GRENADE",
    "IC_ARMOUR",   "IC_AMMO",      "IC_FACE",   "IC_KEY",   "IC_MONEY",
    "IC_MISC",     "IC_KIT",       "IC_MEDKIT"};
const char* const ClassNames[] = {"None",     "Punch",     "Gun",    "Blade", "ThrowingKnife",
                                  "Launcher", "Tentacles", "Thrown", "Bomb",  "Grenade",
                                  "Armour",   "Ammo",      "Face",   "Key",   "Money",
                                  "Misc",     "Kit",       "Medkit"};
const char* const Armours[] = {"", "helmet", "vest", "leggings", "plate", "monster"};
const char* const ArmourNames[] = {"None", "Helmet", "Vest", "Leggings", "Plate", "Monster"};
// The game's ammunition types, in the order of its own list.
const char* const AmmoTypes[] = {
    "AMMO_REGULAR",   "AMMO_HP",         "AMMO_AP",      "AMMO_SUPER_AP", "AMMO_BUCKSHOT",
    "AMMO_FLECHETTE", "AMMO_GRENADE",    "AMMO_MONSTER", "AMMO_KNIFE",    "AMMO_HE",
    "AMMO_HEAT",      "AMMO_SLEEP_DART", "AMMO_FLAME"};

template <std::size_t N> int indexOf(const char* const (&names)[N], const QString& name)
{
    for (std::size_t i = 0; i < N; ++i)
        if (name == QLatin1String(names[i]))
            return int(i);
    return -1;
}

QByteArray numberList(const QString& cell)
{
    QByteArray out;
    for (const QString& n : cell.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out += (out.isEmpty() ? "" : ", ") + n.trimmed().toLatin1();
    return out;
}

} // namespace

QByteArray itemTableSource(const QList<ItemRow>& items, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error("cannot read " + path.toStdString());
    QStringList header;
    QByteArray rows, attachments, faces;
    int number = 0;
    while (!file.atEnd()) {
        QByteArray raw = file.readLine();
        if (raw.endsWith('\n'))
            raw.chop(1);
        if (raw.isEmpty() || raw.startsWith('#'))
            continue;
        const QStringList cells = QString::fromUtf8(raw).split(QLatin1Char('\t'));
        if (header.isEmpty()) {
            header = cells;
            continue;
        }
        const std::string where = path.toStdString() + ": item " + std::to_string(number);
        if (cells.size() != header.size())
            throw Error(where + ": wrong number of cells");
        QHash<QString, QString> d;
        for (int i = 0; i < header.size(); ++i)
            d.insert(header[i], cells[i]);
        if (d.value(QStringLiteral("number")).toInt() != number)
            throw Error(where + ": item numbers must run 0, 1, 2, ...");
        const int cls = indexOf(Classes, d.value(QStringLiteral("class")));
        const int armour = indexOf(Armours, d.value(QStringLiteral("armour_class")));
        if (cls < 0 || armour < 0)
            throw Error(where + ": unknown class or armour class");
        QHash<QString, QString> state;
        for (const QString& kv : d.value(QStringLiteral("created_state")).split(QLatin1Char(' ')))
            if (const qsizetype eq = kv.indexOf(QLatin1Char('=')); eq > 0)
                state.insert(kv.left(eq), kv.mid(eq + 1));
        int ammoType = indexOf(AmmoTypes, state.value(QStringLiteral("type")));
        if (ammoType < 0)
            ammoType = 0;
        const int flags = d.value(QStringLiteral("flags_hex")).toInt(nullptr, 16);
        const bool undroppable = flags & 0x1000;
        const ItemRow& item = items.at(number);
        if (d.value(QStringLiteral("per_pocket")).toInt() != item.perPocket)
            throw Error(where + ": per pocket differs from items.tsv");
        QByteArray line =
            "{ItemKind::" + kindName(item) + ", " + (isGun(item) ? "true" : "false") +
            ", ItemClass::" + QByteArray(ClassNames[cls]) +
            ", ArmourClass::" + ArmourNames[armour] + ", " +
            d.value(QStringLiteral("per_pocket")).toLatin1() + ", " +
            (d.value(QStringLiteral("two_handed")) == QLatin1String("1") ? "true" : "false") +
            ", " +
            (d.value(QStringLiteral("auto_attach")) == QLatin1String("1") ? "true" : "false") +
            ", " + (undroppable ? "true" : "false") + ", " +
            QByteArray::number(state.value(QStringLiteral("shots")).toInt()) + ", " +
            QByteArray::number(ammoType) + ", " +
            QByteArray::number(state.value(QStringLiteral("ammoitem")).toInt()) + "},";
        rows += line.leftJustified(100, ' ') + "// " + QByteArray::number(number) + ' ' +
                d.value(QStringLiteral("name")).toLatin1() + '\n';
        if (d.value(QStringLiteral("auto_attach")) == QLatin1String("1"))
            attachments += "{" + QByteArray::number(number) + ", {" +
                           numberList(d.value(QStringLiteral("attaches_to"))) + "}},\n";
        if (cls == indexOf(Classes, QStringLiteral("IC_FACE")))
            faces += "{" + QByteArray::number(number) + ", {" +
                     numberList(d.value(QStringLiteral("face_ok_with"))) + "}},\n";
        ++number;
    }
    if (number != CatalogEntries)
        throw Error(path.toStdString() + ": the table must hold items 0.." +
                    std::to_string(CatalogEntries - 1));
    return "// Generated by tools/make_assets.sh from tools/assetgen/items.tsv and\n"
           "// itemflags.tsv: do not edit. Included by gameitems.cpp, which defines\n"
           "// GAME_ITEMS, GAME_ATTACHMENTS and GAME_FACES to pick a part.\n"
           "#ifdef GAME_ITEMS\n"
           "// One row per item number 0..350: kind, gun, class, armour slot, per pocket,\n"
           "// two-handed, attaches at hiring, undroppable, created shots, ammunition\n"
           "// type, magazine.\n" +
           rows +
           "#endif\n#ifdef GAME_ATTACHMENTS\n"
           "// The items that attach at hiring and the items they go onto.\n" +
           attachments +
           "#endif\n#ifdef GAME_FACES\n"
           "// The face items and the head-slot items each goes with (0: an empty slot).\n" +
           faces + "#endif\n";
}

} // namespace assetgen
