// The yardsticks for the editor's start-up: a main window of the editor's size
// and title, empty or with one line of Cyrillic text as its central widget
// (built with REF_LABEL). A window with text pays the font look-up that every
// window with text pays; the editor is compared with that one.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vandrel"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vandrel"));
#ifdef REF_LABEL
    window.setCentralWidget(new QLabel(QString::fromUtf8("Редактор профиля"), &window));
#endif
    window.resize(562, 474);
    window.show();
    return app.exec();
}
