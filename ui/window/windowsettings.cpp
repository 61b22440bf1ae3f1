#include "windowsettings.h"

#include "backups.h"
#include "failure.h"
#include "gamepaths.h"
#include "inifile.h"
#include "opendocument.h"
#include "prompt.h"
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QWindow>
#include <optional>

namespace {
const QString Section = QStringLiteral("Config");
QString settingsPath(const QString& appDir) { return imp::settingsFile(appDir); }

bool sameFolder(const QString& a, const QString& b)
{
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

// The installed program runs in a folder of each user's own, which its
// launcher makes in the platform's per-user data folder: "vandrel" in
// $XDG_DATA_HOME, else in ~/.local/share. That folder is the program's, hidden
// and holding nothing of the user's, so the file dialogs start in the home
// folder there. A program folder anywhere else (a copy run where it stands)
// is where the dialogs start.
QString firstFolder(const QString& appDir)
{
    const QString perUser = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                            QStringLiteral("/vandrel");
    return sameFolder(appDir, perUser) ? QDir::toNativeSeparators(QDir::homePath()) : appDir;
}

// Centres the window on the primary screen by its outer size. The frame (title
// bar, borders) is not known before the window is shown: the window manager
// adds it when it maps the window. So the centring values are first taken from
// the size known before, and taken again from the real outer size when the
// window is first exposed, for the coordinates that took them.
class Centring : public QObject {
public:
    Centring(QWidget* window, bool top, bool left)
        : QObject(window), m_window(window), m_top(top), m_left(left), m_placed(window->pos())
    {
        setObjectName(QStringLiteral("Centring"));
        window->installEventFilter(this);
    }

    // (H - h) div 2 and (W - w) div 2 with the outer size known now.
    static QPoint values(const QWidget* window)
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QSize outer = window->frameGeometry().size();
        return {(screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2};
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Show) {
            // Moved by the program since the settings were read: its place stands.
            if (m_window->pos() != m_placed || !m_window->windowHandle())
                deleteLater();
            else
                m_window->windowHandle()->installEventFilter(this);
        } else if (watched == m_window->windowHandle() && event->type() == QEvent::Expose &&
                   m_window->windowHandle()->isExposed()) {
            const QPoint centred = values(m_window);
            m_window->move(m_left ? centred.x() : m_window->x(),
                           m_top ? centred.y() : m_window->y());
            m_window->windowHandle()->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QWidget* m_window;
    bool m_top;
    bool m_left;
    QPoint m_placed;
};
} // namespace

namespace ui {

QString WindowSettings::read(QWidget* window, OpenDocument& document)
{
    imp::IniFile ini;
    ini.load(settingsPath(document.AppDir()));

    // Until the user has chosen a folder the dialogs start in the first
    // folder; the per-user program folder itself is no folder of the user's.
    const QString first = firstFolder(document.AppDir());
    QString workDir = ini.readString(Section, QStringLiteral("WorkDir"), QString());
    if (workDir.isEmpty() || !QFileInfo(workDir).isDir() ||
        (first != document.AppDir() && sameFolder(workDir, document.AppDir())))
        workDir = first;
    document.setWorkDir(workDir);
    const QString gameDir = ini.readString(Section, QStringLiteral("GameDir"), QString());

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint centred = Centring::values(window);
    std::optional<int> top = ini.readInteger(Section, QStringLiteral("FTop"));
    std::optional<int> left = ini.readInteger(Section, QStringLiteral("FLeft"));
    if (top && (*top < 0 || *top > screen.height()))
        top.reset();
    if (left && (*left < 0 || *left > screen.width()))
        left.reset();
    // The position is the outer top-left corner, frame included.
    window->move(left.value_or(centred.x()), top.value_or(centred.y()));
    delete window->findChild<QObject*>(QStringLiteral("Centring"), Qt::FindDirectChildrenOnly);
    if (!top || !left)
        new Centring(window, !top, !left);
    return gameDir;
}

void WindowSettings::write(QWidget* window, const OpenDocument& document, const QString& gameDir)
{
    const QString path = settingsPath(document.AppDir());
    imp::IniFile ini;
    ini.load(path);
    ini.writeString(Section, QStringLiteral("WorkDir"), document.WorkDir());
    ini.writeInteger(Section, QStringLiteral("FTop"), window->pos().y());
    ini.writeInteger(Section, QStringLiteral("FLeft"), window->pos().x());
    if (!gameDir.isEmpty())
        ini.writeString(Section, QStringLiteral("GameDir"), gameDir);
    if (!ini.save(path))
        Prompt::report(window, imp::texts::unableToWrite(QDir::toNativeSeparators(path)));
}

} // namespace ui
