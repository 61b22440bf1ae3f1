/*
 * Picks the source of the item names for a profile and reads them. readGameItemNames tries a loose
 * catalog, then the entry in BinaryData.slf beside the profile, then the program's own file, and
 * records which one was used. A library that fails leaves its reason in `refused` while the names
 * still come from the program's file; gameItemNamesNote turns that record into a short remark.
 */
#include "gameitemnames.h"

#include "failure.h"
#include "gamepaths.h"
#include "itemcatalog.h"
#include "slflibrary.h"
#include "utf8.h"

#include <QFileInfo>

namespace imp {

namespace {

// The library's entry for `name` as a catalog; nullopt when the library holds
// none. A library that cannot be read, or an entry that cannot, sets `refused`.
std::optional<QStringList> fromLibrary(const QString& library, const QString& name,
                                       QString& refused)
{
    // Opened for this one read and closed on return. Nullopt with `refused` left empty means the
    // entry is simply absent, and the caller tells the two cases apart by that.
    SlfLibrary slf;
    if (!slf.open(library)) {
        refused = slf.error();
        return std::nullopt;
    }
    const std::optional<SlfEntry> entry = slf.find(QStringLiteral("BINARYDATA\\") + name);
    if (!entry)
        return std::nullopt;
    const std::optional<QByteArray> data = slf.read(*entry);
    if (!data) {
        refused = slf.error();
        return std::nullopt;
    }
    return decodeItemCatalog(*data);
}

} // namespace

GameItemNames readGameItemNames(const QString& profilePath, const QString& appDir)
{
    const QString folder = folderWithSeparator(profilePath);
    // A "Campaigns" folder beside the profile selects the other catalog name, used below for both
    // the program's file and the library entry.
    const QString name = folderExistsNoCase(folder, QStringLiteral("Campaigns"))
                             ? QStringLiteral("Itmdsc25.edt")
                             : QStringLiteral("Itemdesc.edt");
    const QString program = ownFile(appDir, name);
    GameItemNames result;
    const QString chosen = itemCatalogPath(profilePath, appDir);
    // A path other than the program's own means a loose catalog was chosen, and it wins over the
    // library.
    if (chosen != program) {
        result.source = GameItemNames::Source::Loose;
        result.path = chosen;
        result.names = loadItemCatalog(chosen);
        return result;
    }
    const QString library = findNoCase(folder, QStringLiteral("BinaryData.slf"));
    if (QFileInfo(library).isFile()) {
        if (auto names = fromLibrary(library, name, result.refused)) {
            result.source = GameItemNames::Source::Library;
            result.path = library;
            result.names = std::move(*names);
            return result;
        }
        // Only a failure is worded for the user; an absent entry falls through to the program's
        // file without a message.
        if (!result.refused.isEmpty())
            result.refused = u8("Библиотека игры %1 повреждена: %2.\r\nНазвания предметов взяты "
                                "из файла программы.")
                                 .arg(library, result.refused);
    }
    result.path = program;
    result.names = loadItemCatalog(program);
    return result;
}

QStringList gameItemNames(const QString& profilePath, const QString& appDir)
{
    return readGameItemNames(profilePath, appDir).names;
}

QString gameItemNamesNote(const GameItemNames& names)
{
    // A loose catalog, or the program's file used without any library failure, gets an empty note.
    if (names.source == GameItemNames::Source::Library)
        return u8("(названия предметов из %1)").arg(QFileInfo(names.path).fileName());
    if (!names.refused.isEmpty())
        return u8("(названия предметов из файла программы: библиотека игры повреждена)");
    return {};
}

} // namespace imp
