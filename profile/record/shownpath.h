#pragma once
// File names as Qt hands them over, mapped back to the names the system
// holds. Qt decodes a name's bytes as UTF-8 and shows each byte that is not
// as U+FFFD, in its file dialogs and in the URLs of a drop, so such a name
// cannot be opened as given. A dialog's name is matched against the folder's
// own entries, decoded the same way; a drop's list is decoded from its bytes.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace imp {

struct SystemPath {
    QString path;         // as decodePath gives the bytes; empty when ambiguous
    QString folder;       // where a name matched more than one entry
    QStringList matching; // those entries
};

// The file `shown` stands for: each name of the path that holds U+FFFD
// becomes the one entry of its folder that Qt shows that way. A name no entry
// matches stays as given (a new file's name, or a file gone).
SystemPath systemPath(const QString& shown);

// The local files a text/uri-list names, each as decodePath gives its bytes;
// other URLs and comment lines are left out.
QStringList uriListPaths(const QByteArray& uriList);

} // namespace imp
