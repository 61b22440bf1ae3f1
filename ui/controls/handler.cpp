#include "handler.h"

#include "failure.h"
#include "prompt.h"

#include <QString>
#include <exception>
#include <optional>

namespace ui {

namespace {

int g_depth = 0;

class DepthGuard {
public:
    DepthGuard() { ++g_depth; }
    ~DepthGuard() { --g_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

} // namespace

void runHandler(QWidget* reportParent, const std::function<void()>& handler)
{
    if (!handler)
        return;
    if (g_depth > 0) {
        // The outermost handler catches, so a failure ends the whole chain.
        DepthGuard nested;
        handler();
        return;
    }

    std::optional<QString> failure;
    {
        DepthGuard outermost;
        try {
            handler();
        } catch (const imp::Failure& error) {
            failure = error.text();
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
    }
    // Reported once the handler is over, so the box's own event loop starts
    // from a clean slate.
    if (failure)
        Prompt::report(reportParent, *failure);
}

bool inHandler() { return g_depth > 0; }

ModalLoopScope::ModalLoopScope() : m_savedDepth(g_depth) { g_depth = 0; }

ModalLoopScope::~ModalLoopScope() { g_depth = m_savedDepth; }

} // namespace ui
