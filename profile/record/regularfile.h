#pragma once
// Opening a file that the program reads. Only a regular file is read: a FIFO
// with no writer would hold the open for ever, a device may never end its
// data, and neither is a file the user can have meant.
#include <QFile>
#include <QString>

namespace imp {

// Opens `file` (its name set) read-only when the name, links followed, is a
// regular file. Anything else is refused at once, without waiting on it. On
// failure `error`, when given, says why in a text for the user.
bool openRegularFile(QFile& file, QString* error = nullptr);

} // namespace imp
