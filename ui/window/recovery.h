#pragma once
// Keeps the recovery record of one running editor: while the profile on screen
// has unsaved changes, a record of it (see recoveryrecord.h) in the recovery
// folder, rewritten within half a second of each change and removed once the
// profile is unmodified again. Each editor writes a record of its own, named
// after its process and start, beside a lock file it holds while it runs; at
// start an editor takes only a record whose lock no running editor holds, so
// two editors never restore or overwrite each other's work.
#include "recoveryrecord.h"
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QLockFile;

namespace ui {

class Recovery : public QObject {
public:
    // Records are kept in `folder`, made when first needed.
    Recovery(const QString& folder, QObject* parent);
    ~Recovery() override;

    // "recovery" in the user's own data folder for the program.
    static QString userFolder();

    // The profile as it is to be kept now. Set before any change is reported.
    std::function<imp::RecoveryRecord()> snapshot;

    struct Taken {
        std::optional<imp::RecoveryRecord> record; // the newest record left by an editor gone
        QStringList setAside; // damaged records met on the way, each "old -> new" name
    };
    // Takes the newest record no running editor holds, locked until dropTaken()
    // or the end. Records that cannot be read are renamed aside, never removed.
    Taken takeRecord();
    // The taken record is shown and kept as this editor's own: its file goes.
    void dropTaken();

    // The document's modified state now: a record is kept while it is true.
    void setModified(bool modified);
    // The document now matches the file at `path` on disk (read or written).
    void stampFile(const QString& path);
    void setStamp(const imp::FileStamp& stamp) { m_stamp = stamp; }
    // Writes the record now; false when it could not be written.
    bool writeNow();
    // Writes a record still due (before the window goes).
    void flush();

    QString folder() const { return m_folder; }
    QString recordPath() const; // this editor's record; empty before its first write
    bool pending() const { return m_timer.isActive(); }

private:
    bool lockOwn();
    void removeOwn();

    QString m_folder;
    QString m_base; // this editor's record and lock, without their extensions
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLockFile> m_takenLock;
    QString m_takenPath;
    imp::FileStamp m_stamp;
    QTimer m_timer;
};

} // namespace ui
