#include "recovery.h"

#include "profileroad.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

namespace ui {

namespace {

constexpr int WriteDelayMs = 500;
const QString RecordSuffix = QStringLiteral(".rec");
const QString LockSuffix = QStringLiteral(".lock");

// A lock that never goes stale by age: only when the editor holding it is gone.
std::unique_ptr<QLockFile> newLock(const QString& path)
{
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    return lock;
}

// Locks the lock of another editor's record, if no running editor holds it:
// a lock left by an editor that has ended, or none at all.
std::unique_ptr<QLockFile> lockIfLeft(const QString& path)
{
    auto lock = newLock(path);
    return lock->tryLock(0) ? std::move(lock) : nullptr;
}

// Renames a record that cannot be read out of the way, never over a file.
QString setAside(const QString& path)
{
    const QString stem = path.chopped(RecordSuffix.size()) + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 1; n < 100; ++n) {
        const QString target = n == 1 ? stem : stem + QStringLiteral("-%1").arg(n);
        if (!QFileInfo::exists(target) && QFile::rename(path, target))
            return target;
    }
    return {};
}

} // namespace

Recovery::Recovery(const QString& folder, QObject* parent) : QObject(parent), m_folder(folder)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(WriteDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &Recovery::writeNow);
}

Recovery::~Recovery() = default; // the locks go, the records stay for the next start

QString Recovery::userFolder()
{
    const QString own = imp::userDataFolder();
    return own.isEmpty() ? QString() : own + QStringLiteral("/recovery");
}

QString Recovery::recordPath() const
{
    return m_base.isEmpty() ? QString() : m_folder + QLatin1Char('/') + m_base + RecordSuffix;
}

Recovery::Taken Recovery::takeRecord()
{
    Taken taken;
    if (m_folder.isEmpty())
        return taken;
    QFileInfoList records =
        QDir(m_folder).entryInfoList({QStringLiteral("*") + RecordSuffix}, QDir::Files, QDir::Time);
    for (const QFileInfo& info : records) {
        const QString path = info.absoluteFilePath();
        if (path == recordPath())
            continue;
        std::unique_ptr<QLockFile> lock =
            lockIfLeft(path.chopped(RecordSuffix.size()) + LockSuffix);
        if (!lock)
            continue; // its editor runs
        QFile file(path);
        std::optional<imp::RecoveryRecord> record;
        if (file.open(QIODevice::ReadOnly))
            record = imp::readRecoveryRecord(file.readAll());
        file.close();
        if (!record) {
            if (!QFileInfo::exists(path))
                continue; // gone meanwhile: its editor ended cleanly
            const QString aside = setAside(path);
            taken.setAside << QDir::toNativeSeparators(path) + QStringLiteral(" -> ") +
                                  QDir::toNativeSeparators(aside.isEmpty() ? path : aside);
            continue;
        }
        taken.record = std::move(record);
        m_takenLock = std::move(lock);
        m_takenPath = path;
        break;
    }
    return taken;
}

void Recovery::dropTaken()
{
    if (m_takenPath.isEmpty())
        return;
    QFile::remove(m_takenPath);
    m_takenPath.clear();
    m_takenLock.reset(); // unlocking removes the lock file
}

void Recovery::setModified(bool modified)
{
    if (modified) {
        // Not restarted by later changes: typing on keeps being written.
        if (!m_timer.isActive())
            m_timer.start();
        return;
    }
    m_timer.stop();
    removeOwn();
}

void Recovery::stampFile(const QString& path) { m_stamp = imp::stampFile(path); }

bool Recovery::lockOwn()
{
    if (m_lock)
        return true;
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder))
        return false;
    // Unique among the editors running, also when one process holds more.
    static int made = 0;
    const QString base = QStringLiteral("%1-%2-%3")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QDateTime::currentMSecsSinceEpoch())
                             .arg(++made);
    auto lock = newLock(m_folder + QLatin1Char('/') + base + LockSuffix);
    if (!lock->tryLock(0))
        return false;
    m_lock = std::move(lock);
    m_base = base;
    return true;
}

bool Recovery::writeNow()
{
    m_timer.stop();
    if (!snapshot || !lockOwn())
        return false;
    imp::RecoveryRecord record = snapshot();
    record.stamp = record.file.isEmpty() ? imp::FileStamp() : m_stamp;
    QSaveFile file(recordPath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(imp::writeRecoveryRecord(record));
    return file.commit();
}

void Recovery::flush()
{
    if (m_timer.isActive())
        writeNow();
}

void Recovery::removeOwn()
{
    if (!m_base.isEmpty())
        QFile::remove(recordPath());
}

} // namespace ui
