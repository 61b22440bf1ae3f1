#pragma once
// Shared helpers of the widget tests.
#include "prompt.h"
#include <QTemporaryDir>
#include <QWidget>

namespace testsupport {

// Finds a control by its object name, failing the test when it is missing.
template <typename T> T* child(QObject* root, const char* name)
{
    T* found = root->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control named %s", name);
    return found;
}

} // namespace testsupport
