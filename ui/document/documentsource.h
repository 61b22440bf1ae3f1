#pragma once
// Where the open document's bytes came from and where a plain Save puts them:
// nowhere yet (an untitled profile), a profile file, or the character of one
// IMP slot inside a save game (its file and the slot's number).
#include <QString>

namespace ui {

struct DocumentSource {
    enum class Kind { Untitled, File, SaveSlot };
    Kind kind = Kind::Untitled;
    QString path;  // the file; empty while untitled
    int slot = -1; // the character's slot inside a save game; -1 for a profile file

    static DocumentSource untitled() { return {}; }
    static DocumentSource file(const QString& path)
    {
        return path.isEmpty() ? DocumentSource{} : DocumentSource{Kind::File, path, -1};
    }
    static DocumentSource saveSlot(const QString& path, int slot)
    {
        return {Kind::SaveSlot, path, slot};
    }
    bool isFile() const { return kind == Kind::File; }
    bool isSaveSlot() const { return kind == Kind::SaveSlot; }
    bool operator==(const DocumentSource&) const = default;
};

} // namespace ui
