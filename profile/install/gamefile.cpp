/*
 * Turns a game file name into its bytes, or into the reason they could not be had. GameFiles::read
 * walks the parts of the name through the Data folder first and turns to the .slf library when no
 * loose file matches. Opened libraries sit in a map keyed by path, which setDataFolder empties
 * when the folder changes; until a folder is set, read returns an empty result.
 */
#include "gamefile.h"

#include "gamepaths.h"
#include "regularfile.h"
#include "utf8.h"
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace imp {

namespace {

// The file under `data` whose path parts match `parts` without regard to case;
// empty when there is none.
QString looseFile(const QString& data, const QStringList& parts)
{
    // The path grows part by part in the spelling found on disk. For FACES, BIGFACES, 200.STI the
    // first two must match folders and the third a file, so a folder in the last place counts as
    // no match.
    QString at = data;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        if (last ? !fileExistsNoCase(at, parts[i]) : !folderExistsNoCase(at, parts[i]))
            return {};
        at = findNoCase(at, parts[i]) + (last ? QString() : QStringLiteral("/"));
    }
    return at;
}

} // namespace

QString gameDataFolder(const QString& profilePath, const QString& gameFolder)
{
    const QString folder = folderWithSeparator(profilePath);
    if (!folder.isEmpty()) {
        for (const char* library : {"Faces.slf", "Speech.slf"}) {
            if (fileExistsNoCase(folder, QString::fromLatin1(library)))
                return folder;
        }
        for (const char* loose : {"Faces", "Speech"}) {
            if (folderExistsNoCase(folder, QString::fromLatin1(loose)))
                return folder;
        }
    }
    if (gameFolder.isEmpty())
        return {};
    const QString game =
        gameFolder.endsWith(u'/') || gameFolder.endsWith(u'\\') ? gameFolder : gameFolder + u'/';
    if (!folderExistsNoCase(game, QStringLiteral("Data")))
        return {};
    return findNoCase(game, QStringLiteral("Data")) + u'/';
}

void GameFiles::setDataFolder(const QString& folder)
{
    QString data = folder;
    if (!data.isEmpty() && !data.endsWith(u'/') && !data.endsWith(u'\\'))
        data += u'/';
    // Compared after the separator is added, so "/g/Data" and "/g/Data/" are the same folder and
    // the open libraries are kept.
    if (data == m_data)
        return;
    m_data = data;
    m_libraries.clear();
}

GameFiles::Library& GameFiles::library(const QString& path)
{
    const QFileInfo info(path);
    Library& lib = m_libraries[path];
    // A new entry has size -1, which no file has, so the first call goes on to open it. A failed
    // open is remembered as well: the null `slf` and its error are returned until the size or time
    // changes.
    if (lib.size == info.size() && lib.modified == info.lastModified())
        return lib;
    lib.size = info.size();
    lib.modified = info.lastModified();
    lib.slf = std::make_unique<SlfLibrary>();
    lib.error.clear();
    if (!lib.slf->open(path)) {
        lib.error = lib.slf->error();
        lib.slf.reset();
    }
    return lib;
}

GameFile GameFiles::read(const QString& libraryName, const QString& name)
{
    GameFile result;
    if (m_data.isEmpty())
        return result;
    const QStringList parts = QString(name).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return result;

    // A loose file that matches but cannot be read ends the lookup with `refused`; the library's
    // entry is not used in its place.
    if (const QString loose = looseFile(m_data, parts); !loose.isEmpty()) {
        result.from = GameFile::From::Loose;
        result.path = loose;
        QFile file(loose);
        QString why;
        if (!openRegularFile(file, &why)) {
            result.refused = u8("файл не открыть (%1)").arg(why);
            return result;
        }
        if (file.size() > SizeLimit) {
            result.refused = u8("файл больше %1 МБ").arg(SizeLimit / (1024 * 1024));
            return result;
        }
        result.bytes = file.readAll();
        // A short read is refused as a whole, so a caller never gets part of a file.
        if (result.bytes.size() != file.size()) {
            result.refused = u8("файл не прочитать");
            result.bytes.clear();
            return result;
        }
        return result;
    }

    const QString path = findNoCase(m_data, libraryName);
    if (!QFileInfo(path).isFile())
        return result;
    Library& lib = library(path);
    result.path = path;
    result.from = GameFile::From::Library;
    if (!lib.slf) {
        result.refused = lib.error;
        result.libraryRefused = true;
        return result;
    }
    const std::optional<SlfEntry> entry = lib.slf->find(name);
    // A fresh result drops the path and source set above, so a missing entry comes back as
    // Nowhere.
    if (!entry)
        return GameFile{};
    if (entry->length > SizeLimit) {
        result.refused =
            u8("запись «%1» больше %2 МБ").arg(entry->name).arg(SizeLimit / (1024 * 1024));
        return result;
    }
    std::optional<QByteArray> bytes = lib.slf->read(*entry);
    if (!bytes) {
        result.refused = lib.slf->error();
        return result;
    }
    result.bytes = std::move(*bytes);
    return result;
}

} // namespace imp
