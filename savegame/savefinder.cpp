#include "savefinder.h"

#include "failure.h"
#include "savefile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace inout::save {

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// The child folders of `parent` named SavedGames in any case.
QStringList savedGamesIn(const QString& parent)
{
    QStringList found;
    const QFileInfoList entries = QDir(parent).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries)
        if (entry.fileName().compare(u8("SavedGames"), Qt::CaseInsensitive) == 0)
            found.append(entry.absoluteFilePath());
    return found;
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
        const QString real = QFileInfo(folder).canonicalFilePath();
        if (real.isEmpty() || seen.contains(real))
            continue;
        seen.insert(real);
        const QFileInfoList entries = QDir(real).entryInfoList(QDir::Files | QDir::Hidden);
        for (const QFileInfo& entry : entries) {
            if (++files > limits.files)
                break;
            const QString path = entry.absoluteFilePath();
            if (!isSaveFile(path))
                continue;
            FoundSave found;
            found.path = path;
            found.modified = entry.lastModified();
            try {
                const SaveGame save = readSaveFile(path);
                found.description = save.header().description;
                found.day = save.header().day;
                for (const ImpSlot& slot : save.impSlots())
                    if (slot.state != ImpState::Unused)
                        found.imps.append(slot.name.isEmpty() ? slot.nickname : slot.name);
            } catch (const Failure& failure) {
                found.refusal = failure.text();
            }
            saves.append(found);
        }
    }
    std::stable_sort(saves.begin(), saves.end(), [](const FoundSave& a, const FoundSave& b) {
        return a.modified > b.modified;
    });
    return saves;
}

} // namespace inout::save
