#pragma once
// The lists in which Steam, Heroic and Lutris name the folders they installed
// into. Each is outside input that may be broken: a reader takes what it can
// read and says, in Russian, what it could not.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace imp {

struct ListedFolders {
    QStringList folders;
    QString problem; // empty when the whole text was read
};

// Steam's libraryfolders.vdf: every library's folder, from both spellings
// ("libraryfolders" with a "path" in each numbered block, or the older
// "LibraryFolders" with numbered plain values).
ListedFolders steamLibraryFolders(const QByteArray& vdf);

// Heroic's installed.json: every "install_path".
ListedFolders heroicInstallFolders(const QByteArray& json);

// One Lutris game file (YAML): the folders its "game:" section names: the
// folder of "exe", "working_dir", and "prefix" (the prefix listed separately).
struct LutrisGame {
    QStringList folders;
    QString prefix;
    QString problem;
};
LutrisGame lutrisGameFolders(const QByteArray& yaml);

} // namespace imp
