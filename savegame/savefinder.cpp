/*
 * Gathers candidate folders first, then opens the files in them. findSaves skips a folder that
 * resolves to one already searched, and tests a file by a short header read before readSaveFile
 * parses it in full. A file that passes the header test but fails the full read stays in the
 * result, with its refusal text and no IMP names.
 */
#include "savefinder.h"

#include "failure.h"
#include "regularfile.h"
#include "savefile.h"
#include "utf8.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace imp::save {

namespace {

// The child folders of `parent` named SavedGames in any case.
QStringList savedGamesIn(const QString& parent)
{
    // On a case-sensitive file system several folders can match, and all are returned.
    QStringList found;
    const QFileInfoList entries = QDir(parent).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries)
        if (entry.fileName().compare(u8("SavedGames"), Qt::CaseInsensitive) == 0)
            found.append(entry.absoluteFilePath());
    return found;
}

// The header of a file that starts as a save does.
bool saveHeaderOf(const QString& path, SaveLayout& layout, SaveHeader& header)
{
    QFile file(path);
    if (!openRegularFile(file))
        return false;
    // 688 bytes, the larger of the two headers, are enough to try both layouts.
    const QByteArray start = file.read(FourByteLayout.header);
    return looksLikeSave(start, file.size()) && detectLayout(start, layout, header);
}

} // namespace

QList<FoundSave> findSaves(const QStringList& installs, const QString& home,
                           SaveSearchLimits limits)
{
    QStringList folders;
    for (const QString& install : installs)
        folders += savedGamesIn(install);
    if (!home.isEmpty()) {
        const QFileInfoList dots =
            QDir(home).entryInfoList({u8(".*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        int looked = 0;
        for (const QFileInfo& dot : dots) {
            if (++looked > limits.folders)
                break;
            folders += savedGamesIn(dot.absoluteFilePath());
        }
    }
    QList<FoundSave> saves;
    QSet<QString> seen;
    int files = 0;
    for (const QString& folder : folders) {
        // Resolving links makes a folder reached by two routes count once; the path is empty for a
        // folder that no longer exists.
        const QString real = QFileInfo(folder).canonicalFilePath();
        if (real.isEmpty() || seen.contains(real))
            continue;
        seen.insert(real);
        const QFileInfoList entries = QDir(real).entryInfoList(QDir::Files | QDir::Hidden);
        for (const QFileInfo& entry : entries) {
            // This leaves only the inner loop, but the count stays past the limit, so later
            // folders stop at their first file.
            if (++files > limits.files)
                break;
            const QString path = entry.absoluteFilePath();
            SaveLayout layout;
            SaveHeader header;
            if (!saveHeaderOf(path, layout, header))
                continue;
            FoundSave found;
            found.path = path;
            found.modified = entry.lastModified();
            found.description = header.description;
            found.day = header.day;
            try {
                const SaveGame save = readSaveFile(path);
                for (const ImpSlot& slot : save.impSlots())
                    if (slot.state != ImpState::Unused)
                        found.imps.append(slot.name.isEmpty() ? slot.nickname : slot.name);
            } catch (const Failure& failure) {
                found.refusal = failure.text();
            }
            saves.append(found);
        }
    }
    // Files with equal times keep the search order, installs before the home.
    std::stable_sort(saves.begin(), saves.end(), [](const FoundSave& a, const FoundSave& b) {
        return a.modified > b.modified;
    });
    return saves;
}

} // namespace imp::save
