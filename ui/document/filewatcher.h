#pragma once
// Watches files for changes by other programs, under any name the system
// holds (a name that is not UTF-8 included, which QFileSystemWatcher cannot
// take). A file removed or renamed away is no longer watched, as with
// QFileSystemWatcher: its name is watched again with addPath.
#include <QObject>
#include <QString>
#include <QStringList>

class QSocketNotifier;

namespace ui {

class FileWatcher : public QObject {
    Q_OBJECT
public:
    explicit FileWatcher(QObject* parent = nullptr);
    ~FileWatcher() override;

    QStringList files() const;
    bool addPath(const QString& path);
    void removePaths(const QStringList& paths);

Q_SIGNALS:
    // The file's bytes, its attributes or its name changed.
    void fileChanged(const QString& path);

private:
    void readEvents();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    struct Watch {
        int descriptor;
        QString path;
    };
    QList<Watch> m_watches;
};

} // namespace ui
