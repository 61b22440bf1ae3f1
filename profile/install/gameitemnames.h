#pragma once
// Where a profile's item names come from. The game looks for its
// item-description file loose in "Binarydata" beside the profile first, then
// inside the library "BinaryData.slf" there; the editor does the same, and
// only then takes the copy in its own files folder.
#include <QString>
#include <QStringList>

namespace imp {

struct GameItemNames {
    enum class Source { Loose, Library, Program };
    QStringList names;
    Source source = Source::Program;
    QString path;    // the file the names were read from (for Library, the library)
    QString refused; // a library beside the profile that was refused: why, in Russian
};

// Reads the names for the profile at `profilePath`. A damaged library is
// refused (`refused` says why) and the program's file read instead. Throws
// Failure as loadItemCatalog when the loose or the program's file fails.
GameItemNames readGameItemNames(const QString& profilePath, const QString& appDir);

// The names alone, for views that show them beside numbers only.
QStringList gameItemNames(const QString& profilePath, const QString& appDir);

// What the status line adds after the path: where the names came from, when
// that was not the loose file beside the profile or the program's file as always.
QString gameItemNamesNote(const GameItemNames& names);

} // namespace imp
