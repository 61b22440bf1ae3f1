#pragma once
// Where the editor looks for the game's own files beside a profile. The game
// comes from a platform whose file names ignore letter case, so a copied install
// may hold "BinaryData/ITEMDESC.EDT": names are matched without regard to case.
#include <QString>

namespace imp {

// The directory part of a path, up to and including its last separator
// ("/" or the native one). Empty when the path has none.
QString folderWithSeparator(const QString& path);
// The folder part as the document commands keep it: everything before the last
// separator; for a file in a root folder the separator is kept.
QString folderPart(const QString& path);

// `name` inside `dir` (which ends with a separator or is empty), matched
// without regard to case when no exact match exists; an exact match wins.
// Returns the path as found on disk, or dir + name when nothing matches.
QString findNoCase(const QString& dir, const QString& name);
bool fileExistsNoCase(const QString& dir, const QString& name);
bool folderExistsNoCase(const QString& dir, const QString& name);

// The program's own files: appDir + "/files/" + name.
QString ownFile(const QString& appDir, const QString& name);

// The template profile among the program's own files, read by New.
constexpr const char* TemplateProfileName = "IMP_default.dat";
QString templateProfilePath(const QString& appDir);

// The path a profile's item catalog and trait lists are looked up from: its
// file's, or for an untitled profile (`file` empty), which came from the
// template, the template's.
QString namesLookupPath(const QString& file, const QString& appDir);

// The item-description file for a profile: "Itemdesc.edt", or "Itmdsc25.edt"
// when a "Campaigns" folder lies beside the profile; looked for in "Binarydata"
// beside the profile, else in the program's files folder.
QString itemCatalogPath(const QString& profilePath, const QString& appDir);

// The game executable whose presence switches the trait lists to their
// variant: the profile's folder less its last five characters + "JA2_b2b.exe".
QString variantExePath(const QString& profilePath);
bool useVariantLists(const QString& profilePath);

} // namespace imp
