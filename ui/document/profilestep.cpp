/*
 * Undoes or redoes an edit by passing the buffer kept from before or after it to a callback.
 */
#include "profilestep.h"

namespace ui {

ProfileStep::ProfileStep(const QString& label, const imp::ImpBuf& before,
                         const imp::ImpBuf& after, Restore restore)
    : QUndoCommand(label), m_before(before), m_after(after), m_restore(std::move(restore))
{
}

void ProfileStep::undo() { m_restore(m_before); }

void ProfileStep::redo()
{
    // QUndoStack::push calls redo at once, so the first call only sets the flag.
    if (m_pushed)
        m_restore(m_after);
    m_pushed = true;
}

} // namespace ui
