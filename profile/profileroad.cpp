#include "profileroad.h"

#include "failure.h"
#include "gameitemnames.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace inout {

ReadOutcome openProfile(const QString& path, const QString& appDir, OpenedProfile& opened,
                        CatalogNeed need)
{
    ImpBuf image;
    const ReadOutcome outcome = readProfileFile(path, image);
    if (outcome != ReadOutcome::Ok)
        return outcome;
    GameItemNames items;
    try {
        items = readGameItemNames(path, appDir);
    } catch (const Failure&) {
        if (need == CatalogNeed::Required)
            throw;
        opened = {image, {}, false, {}, {}, {}};
        return ReadOutcome::Ok;
    }
    const QString note = gameItemNamesNote(items);
    const QString unknown = unknownItemText(image, items.names);
    opened = {image, std::move(items.names), true, items.refused, note, unknown};
    return ReadOutcome::Ok;
}

QString unknownItemText(const ImpBuf& image, const QList<QByteArray>& catalog)
{
    for (int slot = 1; slot <= SlotCount; ++slot)
        if (image.slotItem(slot) >= catalog.size())
            return texts::listIndexOutOfBounds(image.slotItem(slot));
    return {};
}

QString userDataFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/vandrel");
}

QStringList backupFolders(const QString& settingsDir)
{
    QStringList folders;
    if (!settingsDir.isEmpty())
        folders << settingsDir + QStringLiteral("/backups");
    if (const QString user = userDataFolder(); !user.isEmpty())
        folders << user + QStringLiteral("/backups");
    return folders;
}

BackupResult saveProfile(const QString& path, const QByteArray& data, const QStringList& folders,
                         const QDateTime& when)
{
    checkReplaceable(path);
    BackupResult backup;
    // Where no file exists yet there are no old bytes to keep, and the default result is returned.
    if (!folders.isEmpty() && QFileInfo(path).isFile())
        backup = backUpFile(path, folders, when);
    writeFileReplacing(path, data);
    return backup;
}

} // namespace inout
