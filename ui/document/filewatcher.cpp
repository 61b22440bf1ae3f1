/*
 * Reports changes to files through inotify. addPath pairs a path with a watch descriptor in
 * m_watches; when the inotify descriptor turns readable, the notifier calls readEvents, which
 * drains the queue, matches events to paths by descriptor and emits fileChanged once per affected
 * path. A file deleted or moved loses its entry before the signal goes out, so a receiver can call
 * addPath for that name again.
 */
#include "filewatcher.h"

#include "nativepath.h"
#include <QSocketNotifier>
#include <algorithm>
#include <cstdint>
#include <sys/inotify.h>
#include <unistd.h>

namespace ui {

namespace {

// The kernel sends IN_UNMOUNT and IN_IGNORED unasked, so Watched does not request them.
constexpr std::uint32_t Gone = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;
constexpr std::uint32_t Watched =
    IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;

} // namespace

FileWatcher::FileWatcher(QObject* parent) : QObject(parent)
{
    // Non-blocking, because readEvents reads until the queue is empty and would otherwise hang on
    // its last read.
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FileWatcher::readEvents);
}

FileWatcher::~FileWatcher()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QStringList FileWatcher::files() const
{
    QStringList paths;
    for (const Watch& watch : m_watches)
        paths << watch.path;
    return paths;
}

bool FileWatcher::addPath(const QString& path)
{
    if (m_fd < 0 || path.isEmpty() || files().contains(path))
        return false;
    const int descriptor = ::inotify_add_watch(m_fd, imp::encodePath(path).constData(), Watched);
    if (descriptor < 0)
        return false;
    m_watches.append({descriptor, path});
    return true;
}

void FileWatcher::removePaths(const QStringList& paths)
{
    // Backwards, so that removeAt does not shift the entries still to be visited.
    for (qsizetype i = m_watches.size() - 1; i >= 0; --i) {
        if (!paths.contains(m_watches[i].path))
            continue;
        const int descriptor = m_watches[i].descriptor;
        m_watches.removeAt(i);
        // Two names of one file share a descriptor: it stays while one is left.
        const bool shared = std::any_of(m_watches.cbegin(), m_watches.cend(),
                                        [&](const Watch& w) { return w.descriptor == descriptor; });
        if (!shared)
            ::inotify_rm_watch(m_fd, descriptor);
    }
}

void FileWatcher::readEvents()
{
    alignas(inotify_event) char buffer[4096];
    QList<int> changed;
    QList<int> gone;
    for (;;) {
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (!changed.contains(event->wd))
                changed << event->wd;
            if ((event->mask & Gone) && !gone.contains(event->wd))
                gone << event->wd;
            // Events vary in size: a fixed header, then len bytes of name.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    QStringList paths;
    for (qsizetype i = m_watches.size() - 1; i >= 0; --i) {
        const Watch watch = m_watches[i];
        if (!changed.contains(watch.descriptor))
            continue;
        // Prepending undoes the backward walk: signals follow the order of m_watches.
        paths.prepend(watch.path);
        if (gone.contains(watch.descriptor)) {
            // After a move the kernel's watch would stay on the file under its new name, so it is
            // ended here.
            m_watches.removeAt(i);
            ::inotify_rm_watch(m_fd, watch.descriptor);
        }
    }
    // Emitted last and from a local list, so a slot may change m_watches.
    for (const QString& path : paths)
        Q_EMIT fileChanged(path);
}

} // namespace ui
