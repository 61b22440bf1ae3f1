// Vandrel: an editor for IMP.dat character profiles.
#include "appstyle.h"
#include "mainwindow.h"
#include "programfolder.h"
#include "qttranslation.h"
#include "recovery.h"
#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv); // the command line is not otherwise read
    QApplication::setApplicationName(QStringLiteral("Vandrel"));
    ui::loadQtTranslation(app); // without it Qt's English texts stay
    QApplication::setStyle(ui::newAppStyle());

    TForm1 window;
    // The program's own files are found through the folder it was started in;
    // started elsewhere (from a build tree, say), the first folder beside the
    // executable or its source tree that holds them stands in for it.
    QString appDir = imp::findProgramFolder(
        imp::programFolderCandidates(QDir::currentPath(), QCoreApplication::applicationDirPath()));
    if (appDir.isEmpty())
        appDir = QDir::currentPath();
    window.FormCreate(appDir);
    // Unsaved work of the last run comes back; this run's is kept the same way.
    window.startRecovery(ui::Recovery::userFolder());
    window.show();
    return app.exec();
}
