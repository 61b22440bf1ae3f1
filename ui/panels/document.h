#pragma once
// The profile being edited, as the panels share it: the file image, the edited
// values no control holds, and the way to mark the document modified.
#include "editstate.h"
#include "impbuf.h"
#include <QString>
#include <functional>

namespace ui {

struct Document {
    inout::ImpBuf ImpBuf;
    inout::EditState EditState;
    QString AppDir;                   // the folder the program was started in
    std::function<void()> SetChanged; // marks the document modified
};

} // namespace ui
