#pragma once
// The about box: a small fixed window that names the program, its purpose, its
// version and its author. One instance is created hidden at start-up, over the
// main window, and shown modally by the About command.
#include <QDialog>
#include <QPointer>

class QLabel;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    // The box is placed over `mainWindow`, which is also its parent.
    explicit TForm2(QWidget* mainWindow);

    // Places the box: centred horizontally over the main window, 100 pixels
    // above its vertical centre. Runs on every activation of the box.
    void FormActivate();

    // The address that the web link shows and opens.
    static QString webAddress();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void WebLinkClick();

    QPointer<QWidget> mainWindow_;
    QLabel* webLink_ = nullptr;
};
