#pragma once
// Where the open document's bytes came from and where a plain Save puts them:
// nowhere yet (an untitled profile) or a profile file. A save game's slot is
// the next kind: its file and the slot's number.
#include <QString>

namespace ui {

struct DocumentSource {
    enum class Kind { Untitled, File };
    Kind kind = Kind::Untitled;
    QString path;  // the file; empty while untitled
    int slot = -1; // the character's slot inside a save game; -1 for a profile file

    static DocumentSource untitled() { return {}; }
    static DocumentSource file(const QString& path)
    {
        return path.isEmpty() ? DocumentSource{} : DocumentSource{Kind::File, path, -1};
    }
    bool isFile() const { return kind == Kind::File; }
    bool operator==(const DocumentSource&) const = default;
};

} // namespace ui
