#pragma once
// The one road a profile file takes in and out, for the editor and for
// vandrel-profile alike: a file is opened only when the editor can show all of
// it, and written only after the checks that would refuse the write, its old
// bytes then going to the backup folder first.
#include "backups.h"
#include "impbuf.h"
#include "profilefile.h"
#include "profiletextfields.h"
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace imp {

struct OpenedProfile {
    ImpBuf image;
    QStringList catalog; // the item catalog the profile is shown with
    bool catalogFound = true;
    QString catalogRefused; // a game library beside the profile passed over: why
    QString catalogNote;    // where the names came from, for the status line
    // A slot whose item the catalog does not have: "List index out of bounds
    // (9999)" for the first such slot, shown once the profile is open; empty
    // when the catalog has every slot's item.
    QString unknownItem;
    // Item numbers a text may bring: those the catalog has; without one, the
    // game's own.
    ItemLimit itemLimit() const
    {
        return catalogFound ? ItemLimit(static_cast<int>(catalog.size())) : ItemLimit::gameItems();
    }
};

// The editor needs the item catalog to show a profile; vandrel-profile reads
// one without it where none is found (and then takes any item number).
enum class CatalogNeed { Required, IfFound };

// Reads the profile at `path` with the item catalog the editor takes for it
// (beside the profile, loose or in the game's library, else in `appDir`'s
// files). Throws Failure for an I/O error and a catalog that cannot be read
// (when required); `opened` changes only on Ok. A slot whose item the catalog
// does not have opens all the same, named in `unknownItem`, so that it can be
// mended.
ReadOutcome openProfile(const QString& path, const QString& appDir, OpenedProfile& opened,
                        CatalogNeed need = CatalogNeed::Required);

// The first slot of `image` whose item `catalog` has no entry for, as "List
// index out of bounds (9999)"; empty when the catalog has every slot's item.
QString unknownItemText(const ImpBuf& image, const QStringList& catalog);

// Writes `data` over the file at `path` as it is now, under the lock
// (LockedFile::replace): the bytes there go into the first backup folder that
// takes them unless a backup of them is there already; a backup that fails
// does not stop the write, a write that fails or is refused (Failure thrown)
// leaves no backup of its own.
BackupResult saveProfile(const QString& path, const QByteArray& data, const QStringList& folders,
                         const QDateTime& when);

} // namespace imp
