// assetgen FILES_DIR RESOURCES_DIR TANGO_DIR ITEMS_TSV FLAGS_TSV ITEM_TABLE
//
// Reads the game's item table ITEMS_TSV and its item flags FLAGS_TSV and
// writes them as C++ rows into ITEM_TABLE (the core's gameitems.inc). Writes into FILES_DIR the
// template profile IMP_default.dat, the item catalogs Itemdesc.edt and Itmdsc25.edt, both numbered
// as the game numbers its items, and the portraits m1..m8.jpg and f1..f8.jpg; into RESOURCES_DIR
// the image list list/00..19.png, the window icon vandrel32.png (also as raw pixels,
// vandrel32.rgba), each with its @2x variant, icons.qrc and the launcher's vandrel16.png. TANGO_DIR
// is the Tango theme's folder (with 16x16/, 24x24/ and 32x32/ inside). The voice samples are made
// by make_assets.sh.
#include "assetgen.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7) {
        std::fprintf(
            stderr,
            "usage: assetgen FILES_DIR RESOURCES_DIR TANGO_DIR ITEMS_TSV FLAGS_TSV ITEM_TABLE\n");
        return 2;
    }
    const QString files = args[1], resources = args[2], tango = args[3], tsv = args[4],
                  flags = args[5], table = args[6];
    try {
        if (!QDir().mkpath(files) || !QDir().mkpath(resources))
            throw assetgen::Error("cannot create the output folders");

        const QList<assetgen::ItemRow> items = assetgen::readItemTable(tsv);
        assetgen::writeFile(table, assetgen::itemTableSource(items, flags));
        assetgen::writeFile(files + QStringLiteral("/IMP_default.dat"),
                            assetgen::templateProfile(items));
        const QByteArray catalog = assetgen::encodeCatalog(assetgen::catalogNames(items));
        assetgen::writeFile(files + QStringLiteral("/Itemdesc.edt"), catalog);
        assetgen::writeFile(files + QStringLiteral("/Itmdsc25.edt"), catalog);
        assetgen::writePortraits(files);
        assetgen::writeIcons(resources, tango);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
