#pragma once
// One step of the document's history: the profile, as a save would write it,
// before and after one change of the user's. Undo and redo put the whole
// image back through `restore`, the road a read takes into the window.
#include "impbuf.h"
#include <QUndoCommand>
#include <functional>

namespace ui {

class ProfileStep : public QUndoCommand {
public:
    using Restore = std::function<void(const imp::ImpBuf&)>;
    ProfileStep(const QString& label, const imp::ImpBuf& before, const imp::ImpBuf& after,
                Restore restore);

    void undo() override;
    // The first redo is the push itself: the window already shows `after`.
    void redo() override;

    const imp::ImpBuf& before() const { return m_before; }
    const imp::ImpBuf& after() const { return m_after; }

private:
    imp::ImpBuf m_before;
    imp::ImpBuf m_after;
    Restore m_restore;
    bool m_pushed = false;
};

} // namespace ui
