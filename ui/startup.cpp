// Start-up, the settings file and shutdown.
#include "mainwindow.h"

#include "gamepaths.h"
#include "inifile.h"
#include "failure.h"
#include "prompt.h"
#include "statuspane.h"
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace {
const QString Section = QStringLiteral("Config");
QString settingsPath(const QString& appDir) { return appDir + QStringLiteral("/vandrel.ini"); }
} // namespace

// The application folder is stored before anything else because both the settings path and the
// template profile's path are built from it. Settings are read before the template profile is
// loaded.
void TForm1::FormCreate(const QString& appDir)
{
    m_doc.AppDir = QDir::toNativeSeparators(appDir);
    IniRead();
    NewProfile();
    setAcceptDrops(true);
    m_dropsRegistered = true;
}

void TForm1::NewProfile()
{
    // Whatever stops the template read (missing, refused, its catalog missing),
    // the document ends untitled and unmodified: the previous profile can then
    // never be saved over the file it came from by a plain Save.
    try {
        ReadImp(inout::ownFile(m_doc.AppDir, QStringLiteral("IMP_default.dat")));
    } catch (const inout::Failure& failure) {
        ui::Prompt::report(this, failure.text());
    }
    m_curFile.clear();
    setStatusCaption(QString());
    ClearChanged();
}

void TForm1::IniRead()
{
    inout::IniFile ini;
    ini.load(settingsPath(m_doc.AppDir));

    m_workDir = ini.readString(Section, QStringLiteral("WorkDir"), QString());
    // An absent entry, a folder deleted since the last run and a path that names a plain file all
    // fall back to the application folder.
    if (m_workDir.isEmpty() || !QFileInfo(m_workDir).isDir())
        m_workDir = m_doc.AppDir;

    // The centred position serves as the default: a 600 pixel high frame on a 1080 pixel high
    // screen gives top0 = 240.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QSize outer = frameGeometry().size();
    const int top0 = (screen.height() - outer.height()) / 2;
    const int left0 = (screen.width() - outer.width()) / 2;
    int top = ini.readInteger(Section, QStringLiteral("FTop")).value_or(top0);
    int left = ini.readInteger(Section, QStringLiteral("FLeft")).value_or(left0);
    // Each axis is checked by itself, so a stored top of -200 is replaced by the centred one while
    // a usable left is kept.
    if (top < 0 || top > screen.height())
        top = top0;
    if (left < 0 || left > screen.width())
        left = left0;
    move(left, top);
}

void TForm1::IniWrite()
{
    const QString path = settingsPath(m_doc.AppDir);
    inout::IniFile ini;
    // The existing file is loaded first so that the save starts from its entries and not from an
    // empty set.
    ini.load(path);
    ini.writeString(Section, QStringLiteral("WorkDir"), m_workDir);
    // pos() includes the window frame, as move() in IniRead does, so the window returns to the
    // same place.
    ini.writeInteger(Section, QStringLiteral("FTop"), pos().y());
    ini.writeInteger(Section, QStringLiteral("FLeft"), pos().x());
    if (!ini.save(path))
        ui::Prompt::report(this, inout::texts::unableToWrite(QDir::toNativeSeparators(path)));
}

void TForm1::FormDestroy()
{
    // A second call does nothing. An empty AppDir means FormCreate has not run, and the settings
    // path would then point at the root folder.
    if (m_destroyed || m_doc.AppDir.isEmpty())
        return;
    m_destroyed = true;
    IniWrite();
}
