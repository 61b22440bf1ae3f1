#pragma once
// Runs the handler of one user event. A Failure raised anywhere inside it,
// however deeply its rules nest, ends the whole handler and is shown in the
// general error report; the editor then waits for the next event. Nested calls
// (a rule changing a field whose own rule then runs) do not catch: the
// outermost one does.
#include <functional>

class QWidget;

namespace ui {

void runHandler(QWidget* reportParent, const std::function<void()>& handler);
// True while a handler runs.
bool inHandler();

// Held while a modal box or dialog runs its own event loop: the handlers of
// that loop are outermost ones and report their own failures, however deep
// the handler that opened the box was.
class ModalLoopScope {
public:
    ModalLoopScope();
    ~ModalLoopScope();
    ModalLoopScope(const ModalLoopScope&) = delete;
    ModalLoopScope& operator=(const ModalLoopScope&) = delete;

private:
    int m_savedDepth;
};

} // namespace ui
