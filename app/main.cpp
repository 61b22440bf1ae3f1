// Vandrel: an editor for IMP.dat character profiles.
#include "mainwindow.h"
#include "qttranslation.h"
#include <QApplication>
#include <QDir>
#ifdef VANDREL_FONTCONFIG
#include <clocale>
#include <fontconfig/fontconfig.h>
#include <thread>
#endif

int main(int argc, char* argv[])
{
#ifdef VANDREL_FONTCONFIG
    // Fontconfig reading the system's font configuration is the longest single
    // step of start-up, and it needs nothing from Qt: it runs on another core
    // while Qt connects to the display, and Qt's own call later finds it done.
    // The locale is set first, as Qt sets it, so that it does not change under
    // fontconfig's number parsing.
    std::setlocale(LC_ALL, "");
    std::jthread fontConfig([] { FcInit(); });
#endif
    QApplication app(argc, argv); // the command line is not otherwise read
    QApplication::setApplicationName(QStringLiteral("Vandrel"));
    ui::loadQtTranslation(app); // without it Qt's English texts stay
#ifdef VANDREL_FONTCONFIG
    fontConfig.join();
#endif

    TForm1 window;
    // The program's own files are found through the folder it was started in.
    window.FormCreate(QDir::currentPath());
    window.show();
    return app.exec();
}
