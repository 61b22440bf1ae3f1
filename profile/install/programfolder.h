#pragma once
// Where the program's own `files` folder (template, fallback catalogs,
// portraits, voices) is found, for the editor and vandrel-profile alike: the
// same from a build tree as from an install.
#include <QString>
#include <QStringList>

namespace imp {

// The folders that may hold `files`, in the order they are tried: `startDir`
// (the folder the editor was started in; empty for vandrel-profile), the
// executable's folder `exeDir`, the places an install puts them relative to
// bin/ (../share/vandrel, ../lib/vandrel), and last, for a program run from
// inside its build tree, the source tree it was built from.
QStringList programFolderCandidates(const QString& startDir, const QString& exeDir);

// The first of `candidates` that holds a `files` folder; empty when none does.
QString findProgramFolder(const QStringList& candidates);

} // namespace imp
