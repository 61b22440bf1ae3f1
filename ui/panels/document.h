#pragma once
// The profile being edited, as the panels share it: its bytes are the document,
// which the panels show and write into; the edited values no control holds are
// read and written through them.
#include "editstate.h"
#include "impbuf.h"
#include <QString>
#include <functional>

namespace ui {

struct Document {
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    imp::ImpBuf ImpBuf;
    imp::EditState EditState{ImpBuf};
    QString AppDir;                   // the folder the program was started in
    std::function<void()> SetChanged; // marks the document modified
    // The game's Data folder for the profile shown (empty: no game), asked when
    // a profile is shown; and a note for the status line.
    std::function<QString()> GameData;
    std::function<void(const QString&)> Note;
};

} // namespace ui
