#include "gamepaths.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace imp {

namespace {

bool isSeparator(QChar c)
{
    if (c == u'/' || c == QDir::separator())
        return true;
#ifdef Q_OS_WIN
    // "C:IMP.dat" names a file in the drive's current folder.
    if (c == u':')
        return true;
#endif
    return false;
}

qsizetype lastSeparator(const QString& path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (isSeparator(path[i]))
            return i;
    }
    return -1;
}

bool endsWithSeparator(const QString& path) { return !path.isEmpty() && isSeparator(path.back()); }

enum class Kind { Any, File, Folder };

bool hasKind(const QFileInfo& info, Kind kind)
{
    switch (kind) {
    case Kind::File:
        return info.isFile();
    case Kind::Folder:
        return info.isDir();
    case Kind::Any:
        break;
    }
    return info.exists();
}

// The entry of `dir` named `name` in any letter case, of the wanted kind.
// An exact match wins; among case variants the directory listing's first.
std::optional<QString> findEntry(const QString& dir, const QString& name, Kind kind)
{
    if (name.isEmpty())
        return std::nullopt;
    const QString exact = dir + name;
    if (hasKind(QFileInfo(exact), kind))
        return exact;

    QDir::Filters filters = QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    switch (kind) {
    case Kind::File:
        filters |= QDir::Files;
        break;
    case Kind::Folder:
        filters |= QDir::Dirs;
        break;
    case Kind::Any:
        filters |= QDir::AllEntries;
        break;
    }
    const QDir folder(dir.isEmpty() ? QStringLiteral(".") : dir);
    const QStringList entries = folder.entryList(filters, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir + entry;
    }
    return std::nullopt;
}

} // namespace

QString folderWithSeparator(const QString& path) { return path.left(lastSeparator(path) + 1); }

QString folderPart(const QString& path)
{
    const qsizetype sep = lastSeparator(path);
    if (sep < 0)
        return {};
    const QString folder = path.left(sep);
    // A root folder ("/", "C:\") is a root only with its separator.
    bool root = folder.isEmpty();
#ifdef Q_OS_WIN
    root = root || folder.endsWith(u':') || path[sep] == u':';
#endif
    return root ? path.left(sep + 1) : folder;
}

QString findNoCase(const QString& dir, const QString& name)
{
    return findEntry(dir, name, Kind::Any).value_or(dir + name);
}

bool fileExistsNoCase(const QString& dir, const QString& name)
{
    return findEntry(dir, name, Kind::File).has_value();
}

bool folderExistsNoCase(const QString& dir, const QString& name)
{
    return findEntry(dir, name, Kind::Folder).has_value();
}

QString ownFile(const QString& appDir, const QString& name)
{
    // A root program folder already ends with its separator.
    const QString files =
        endsWithSeparator(appDir) ? QStringLiteral("files/") : QStringLiteral("/files/");
    return appDir + files + name;
}

QString templateProfilePath(const QString& appDir)
{
    return ownFile(appDir, QString::fromLatin1(TemplateProfileName));
}

QString namesLookupPath(const QString& file, const QString& appDir)
{
    return file.isEmpty() ? templateProfilePath(appDir) : file;
}

QString itemCatalogPath(const QString& profilePath, const QString& appDir)
{
    const QString folder = folderWithSeparator(profilePath);
    // The campaign edition of the game keeps its items in a file of its own.
    const QString name = folderExistsNoCase(folder, QStringLiteral("Campaigns"))
                             ? QStringLiteral("Itmdsc25.edt")
                             : QStringLiteral("Itemdesc.edt");
    if (const auto data = findEntry(folder, QStringLiteral("Binarydata"), Kind::Folder)) {
        if (const auto file = findEntry(*data + u'/', name, Kind::File))
            return *file;
    }
    return ownFile(appDir, name);
}

QString variantExePath(const QString& profilePath)
{
    QString folder = folderWithSeparator(profilePath);
    // Cuts exactly a four-letter folder name and its separator; longer names
    // are cut inside, as the editors of this game always did.
    if (folder.size() >= 5)
        folder.chop(5);
    return folder + QStringLiteral("JA2_b2b.exe");
}

bool useVariantLists(const QString& profilePath)
{
    const QString candidate = variantExePath(profilePath);
    const QString dir = folderWithSeparator(candidate);
    return fileExistsNoCase(dir, candidate.mid(dir.size()));
}

} // namespace imp
