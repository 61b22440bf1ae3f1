#include "profileroad.h"

#include "failure.h"
#include "gameitemnames.h"
#include "safereplace.h"

#include <QFileInfo>

namespace imp {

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
        opened = {image, {}, false, {}, {}};
        return ReadOutcome::Ok;
    }
    if (const QString refusal = openRefusal(image, items.names); !refusal.isEmpty())
        throw Failure(refusal);
    const QString note = gameItemNamesNote(items);
    opened = {image, std::move(items.names), true, items.refused, note};
    return ReadOutcome::Ok;
}

QString openRefusal(const ImpBuf& image, const QList<QByteArray>& catalog)
{
    // Every slot's box shows its catalog entry; there is none past the end.
    for (int slot = 1; slot <= SlotCount; ++slot)
        if (image.slotItem(slot) >= catalog.size())
            return texts::listIndexOutOfBounds(image.slotItem(slot));
    return {};
}

BackupResult saveProfile(const QString& path, const QByteArray& data, const QStringList& folders,
                         const QDateTime& when)
{
    LockedFile file(path);
    const ReplaceResult result = file.replace(data, folders, when);
    if (result.outcome != ReplaceOutcome::Replaced)
        throw Failure(result.error);
    return result.backup;
}

} // namespace imp
