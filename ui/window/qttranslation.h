#pragma once
// Qt's own texts (the file dialogs, the text fields' context menus, the
// standard buttons of the message boxes) in Russian, like the rest of the
// interface.
#include <QString>

class QCoreApplication;

namespace ui {

// Installs Qt's Russian translation into `app` when the system has it (on
// Debian the package qt6-translations-l10n), from `folder` or, when that is
// empty, from Qt's own translations folder. Returns false, and changes
// nothing, when the file is missing: Qt's English texts then stay.
bool loadQtTranslation(QCoreApplication& app, const QString& folder = {});

} // namespace ui
