/*
 * Opens a profile together with the item names it is shown with, and writes one back through a
 * LockedFile. A read outcome other than Ok is returned with `opened` untouched; other trouble
 * arrives as a thrown Failure.
 */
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
        opened = {image, {}, false, {}, {}, {}};
        return ReadOutcome::Ok;
    }
    // Both texts are worked out before items.names is moved away below.
    const QString note = gameItemNamesNote(items);
    const QString unknown = unknownItemText(image, items.names);
    opened = {image, std::move(items.names), true, items.refused, note, unknown};
    return ReadOutcome::Ok;
}

QString unknownItemText(const ImpBuf& image, const QStringList& catalog)
{
    // Slots count from 1 but items from 0: with 100 names, item 99 passes and item 100 is
    // reported.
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
    // Changed throws just as Failed does, so a returned result means the file was written.
    if (result.outcome != ReplaceOutcome::Replaced)
        throw Failure(result.error);
    return result.backup;
}

} // namespace imp
