#pragma once
// Every message box, question box and file dialog of the editor goes through
// here, so tests can answer them instead of a user: in automatic mode nothing is
// shown, each box takes the next queued answer (or its default button) and is
// recorded, and each file dialog takes the next queued path.
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace imp {
struct BackupResult;
} // namespace imp

namespace ui {

class Prompt {
public:
    enum class Icon { Error, Question, Information };
    struct Shown {
        Icon icon;
        QString caption;
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::StandardButton escapeButton;
        QStringList buttonTexts; // the buttons' own texts, for a choice
    };

    // A modal box. Escape, and closing the box with its own close button, give
    // `escapeButton`: a box closed unanswered takes the answer that changes
    // nothing (Cancel or No), so no edits are lost on a non-answer.
    static QMessageBox::StandardButton box(QWidget* parent, Icon icon, const QString& caption,
                                           const QString& text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton,
                                           QMessageBox::StandardButton escapeButton);
    // A question whose buttons say what each does: `choices` in their order,
    // each a button and its text; Escape and closing the box give
    // `escapeButton`, which is also the default.
    struct Choice {
        QMessageBox::StandardButton button;
        QString text;
    };
    static QMessageBox::StandardButton choose(QWidget* parent, const QString& text,
                                              const QList<Choice>& choices,
                                              QMessageBox::StandardButton escapeButton);
    // Error icon, caption "Error", OK.
    static void error(QWidget* parent, const QString& text);
    // Question icon, caption "Confirm", Yes the default, Escape the last button.
    static QMessageBox::StandardButton confirm(QWidget* parent, const QString& text,
                                               QMessageBox::StandardButtons buttons);
    // The general error report: error icon, OK, caption "Vandrel", and a full
    // stop added unless the text ends in one or in a character that sorts below it.
    static void report(QWidget* parent, const QString& text);
    static QString reportText(const QString& text);

    // Runs a file dialog modally; true when the user accepted it.
    static bool runFileDialog(QFileDialog& dialog);
    // The file an accepted dialog chose, as the system names it: the dialog
    // shows a name's bytes that are not UTF-8 as U+FFFD, and each such name
    // is taken back to the entry of its folder it stands for. Empty, after a
    // message, where it stands for more than one.
    static QString chosenFile(QWidget* parent, const QFileDialog& dialog);
    // Sets up a dialog that asks for a file to write: any name, the
    // question about a name that is taken left to askFileToWrite, and
    // `suffix` added to a name typed without one.
    static void prepareSaveDialog(QFileDialog& dialog, const QStringList& filters,
                                  const QString& suffix);
    // Runs the dialog and gives the file it chose (native separators); empty
    // when it was cancelled or its name stands for no one file.
    static QString askFile(QWidget* parent, QFileDialog& dialog);
    // The same for a file to be written: a name that is taken is given only
    // once the user agreed to write over it.
    static QString askFileToWrite(QWidget* parent, QFileDialog& dialog);
    // Says that `done` happened, and where the file written over was kept.
    static void reportWritten(QWidget* parent, QString done, const imp::BackupResult& backup);

    // What a file dialog showed when it was run in automatic mode.
    struct DialogShown {
        QString title;
        QString directory;
        QStringList nameFilters;
        QString selectedNameFilter;
        bool save;
    };

    // Testing.
    static void setAutomatic(bool on);
    static bool automatic();
    static void queueAnswer(QMessageBox::StandardButton answer);
    // An empty path cancels the dialog; a relative one is taken in the dialog's folder.
    static void queuePath(const QString& path);
    static QList<Shown> takeShown();
    static QList<DialogShown> takeDialogs();
    // Empties the queues and the records.
    static void clearQueues();
};

// A refused keystroke. Counted so tests can see it.
void beep();
int beepCount();

} // namespace ui
