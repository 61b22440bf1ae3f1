/*
 * Recovers openable paths from two kinds of input. A shown path is walked name by name, and a
 * folder is listed only where a name holds U+FFFD. A URI list is parsed as raw bytes, so no lossy
 * decoding comes between. The two functions share no state.
 */
#include "shownpath.h"

#include "fileops.h"
#include "nativepath.h"
#include <QFile>

namespace imp {

namespace {

// A name as Qt's own listings show it.
QString shownForm(const QString& name) { return QFile::decodeName(encodePath(name)); }

} // namespace

SystemPath systemPath(const QString& shown)
{
    if (!shown.contains(QChar::ReplacementCharacter))
        return {shown, {}, {}};
    const QStringList parts = shown.split(QLatin1Char('/'));
    QString path;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString folder = path;
        if (i > 0)
            path += QLatin1Char('/');
        const QString& part = parts[i];
        if (!part.contains(QChar::ReplacementCharacter)) {
            path += part;
            continue;
        }
        // The folder as resolved so far, since an earlier name may have been replaced. With
        // nothing before it, "/x" is looked up in "/" and "x" in ".".
        const QString listed =
            folder.isEmpty() ? (i > 0 ? QStringLiteral("/") : QStringLiteral(".")) : folder;
        QStringList matching;
        for (const QString& name : folderNames(listed)) {
            if (shownForm(name) == part)
                matching << name;
        }
        // Entries that differ only in undecodable bytes look alike: the caller gets them all
        // instead of a guess.
        if (matching.size() > 1) {
            matching.sort();
            return {{}, listed, matching};
        }
        path += matching.isEmpty() ? part : matching.first();
    }
    return {path, {}, {}};
}

QStringList uriListPaths(const QByteArray& uriList)
{
    QStringList paths;
    for (const QByteArray& raw : uriList.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#') || line.size() < 5 ||
            line.left(5).toLower() != "file:")
            continue;
        QByteArray rest = line.mid(5);
        if (rest.startsWith("//")) {
            // Only this machine's files: no host, or "localhost".
            const qsizetype slash = rest.indexOf('/', 2);
            const QByteArray host = rest.mid(2, slash < 0 ? -1 : slash - 2).toLower();
            if (slash < 0 || (!host.isEmpty() && host != "localhost"))
                continue;
            rest = rest.mid(slash);
        }
        if (!rest.startsWith('/'))
            continue;
        // A query or a fragment is no part of a file's name.
        for (const char mark : {'?', '#'}) {
            if (const qsizetype end = rest.indexOf(mark); end >= 0)
                rest.truncate(end);
        }
        // Decoded only after the cut, so a '?' in a name, written %3F, survives.
        paths << decodePath(QByteArray::fromPercentEncoding(rest));
    }
    return paths;
}

} // namespace imp
