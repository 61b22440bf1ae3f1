/*
 * Shows the editor's message boxes and file dialogs, or answers them from queues while automatic
 * mode is on. The fixed-style boxes fill in their icon, caption and buttons and go through box(),
 * while choose() runs a box of its own to relabel the buttons. For files, askFileToWrite calls
 * askFile, which runs the dialog and then has chosenFile turn the shown name into a system path;
 * an empty string means no file at each of these stages. Both modes share one AutomaticState, so
 * answers and paths must be queued before the call that uses them.
 */
#include "prompt.h"

#include "backups.h"
#include "fileops.h"
#include "handler.h"
#include "printable.h"
#include "shownpath.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QQueue>

namespace ui {

namespace {

// Answers and paths are used up from the front, one per box or dialog. The two records grow until
// they are taken or cleared.
struct AutomaticState {
    bool on = false;
    QQueue<QMessageBox::StandardButton> answers;
    QQueue<QString> paths;
    QList<Prompt::Shown> shown;
    QList<Prompt::DialogShown> dialogs;
};

AutomaticState& automaticState()
{
    // Built on the first call, so it does not depend on the order in which globals are
    // initialised. Callers get a reference and change the one shared state.
    static AutomaticState state;
    return state;
}

// Only ever goes up, and clearQueues leaves it alone, so compare the counts before and after an
// action.
int g_beeps = 0;

QMessageBox::Icon boxIcon(Prompt::Icon icon)
{
    switch (icon) {
    case Prompt::Icon::Error:
        return QMessageBox::Critical;
    case Prompt::Icon::Question:
        return QMessageBox::Question;
    // Leaves the switch for the return below, which also gives a value outside the enumeration an
    // icon.
    case Prompt::Icon::Information:
        break;
    }
    return QMessageBox::Information;
}

// The button that Escape presses: the last in the usual Yes, No, Cancel row,
// which is also the one with the highest flag.
QMessageBox::StandardButton lastButton(QMessageBox::StandardButtons buttons)
{
    // For Yes (0x4000), No (0x10000) and Cancel (0x400000) the scan from the top bit down meets
    // Cancel first; for Yes and No alone it gives No.
    const auto bits = static_cast<unsigned>(buttons.toInt());
    for (unsigned bit = 1u << 31; bit != 0; bit >>= 1) {
        if (bits & bit)
            return static_cast<QMessageBox::StandardButton>(bit);
    }
    // An empty set has no such button, and box() then sets no escape button.
    return QMessageBox::NoButton;
}

} // namespace

QMessageBox::StandardButton Prompt::box(QWidget* parent, Icon icon, const QString& caption,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton,
                                        QMessageBox::StandardButton escapeButton)
{
    AutomaticState& state = automaticState();
    if (state.on) {
        // Recorded before an answer is picked, so the record holds the box whichever way it is
        // answered.
        state.shown.append(Shown{icon, caption, text, buttons, defaultButton, escapeButton, {}});
        if (!state.answers.isEmpty())
            return state.answers.dequeue();
        if (defaultButton != QMessageBox::NoButton)
            return defaultButton;
        // Reached when nothing is queued and there is no default: a confirm with OK and Cancel is
        // answered OK here, one with No and Cancel gives its escape button, Cancel.
        return buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : escapeButton;
    }

    QMessageBox box(boxIcon(icon), caption, text, buttons, parent);
    // NoButton stands for "not given" in both checks, and the choice is then left to QMessageBox.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    if (escapeButton != QMessageBox::NoButton)
        box.setEscapeButton(escapeButton);
    {
        // The scope ends as soon as exec() returns, so the handler that opened the box has its
        // depth back before it goes on.
        ModalLoopScope modal;
        box.exec();
    }
    // The answer comes from the clicked button, not from exec(). When that is no standard button,
    // the caller still gets a usable answer, escapeButton.
    const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
    return clicked != QMessageBox::NoButton ? clicked : escapeButton;
}

QMessageBox::StandardButton Prompt::choose(QWidget* parent, const QString& text,
                                           const QList<Choice>& choices,
                                           QMessageBox::StandardButton escapeButton)
{
    // Choices are told apart by their flag alone, so each needs a different standard button: two
    // with the same flag would share one button, and the later text would replace the earlier.
    QMessageBox::StandardButtons buttons;
    QStringList texts;
    for (const Choice& choice : choices) {
        buttons |= choice.button;
        texts << choice.text;
    }
    AutomaticState& state = automaticState();
    if (state.on) {
        state.shown.append(Shown{Icon::Question, QStringLiteral("Confirm"), text, buttons,
                                 escapeButton, escapeButton, texts});
        // Unlike box(), no OK button is looked for: with an empty queue the answer is the escape
        // button.
        return state.answers.isEmpty() ? escapeButton : state.answers.dequeue();
    }
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text, buttons, parent);
    // The constructor has already made the buttons from the flags, so each can be looked up by its
    // flag and given its text.
    for (const Choice& choice : choices)
        box.button(choice.button)->setText(choice.text);
    box.setDefaultButton(escapeButton);
    box.setEscapeButton(escapeButton);
    {
        ModalLoopScope modal;
        box.exec();
    }
    const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
    return clicked != QMessageBox::NoButton ? clicked : escapeButton;
}

void Prompt::error(QWidget* parent, const QString& text)
{
    box(parent, Icon::Error, QStringLiteral("Error"), text, QMessageBox::Ok, QMessageBox::Ok,
        QMessageBox::Ok);
}

QMessageBox::StandardButton Prompt::confirm(QWidget* parent, const QString& text,
                                            QMessageBox::StandardButtons buttons)
{
    // Without a Yes button there is no default to name, so a set such as OK and Cancel passes
    // NoButton on to box().
    const QMessageBox::StandardButton defaultButton =
        buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::NoButton;
    return box(parent, Icon::Question, QStringLiteral("Confirm"), text, buttons, defaultButton,
               lastButton(buttons));
}

void Prompt::report(QWidget* parent, const QString& text)
{
    box(parent, Icon::Error, QStringLiteral("Vandrel"), reportText(text), QMessageBox::Ok,
        QMessageBox::Ok, QMessageBox::Ok);
}

QString Prompt::reportText(const QString& text)
{
    // Compares character codes, the full stop being 46: "Disk full" gets a stop, "Done!" (33)
    // stays as it is, and "Really?" (63) becomes "Really?.". The empty check comes first because
    // back() needs a character.
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        return text + QLatin1Char('.');
    return text;
}

bool Prompt::runFileDialog(QFileDialog& dialog)
{
    AutomaticState& state = automaticState();
    if (!state.on) {
        ModalLoopScope modal;
        const bool accepted = dialog.exec() == QDialog::Accepted;
        // A name typed and confirmed with Enter can leave the name field's
        // suggestion list open over the main window.
        for (QCompleter* completer : dialog.findChildren<QCompleter*>()) {
            // A completer that completes inline has no popup, hence the null check.
            if (completer->popup())
                completer->popup()->hide();
        }
        return accepted;
    }

    // Recorded before a path is taken, so a dialog that ends up cancelled is in the record too.
    state.dialogs.append(DialogShown{dialog.windowTitle(), dialog.directory().absolutePath(),
                                     dialog.nameFilters(), dialog.selectedNameFilter(),
                                     dialog.acceptMode() == QFileDialog::AcceptSave});
    const QString path = state.paths.isEmpty() ? QString() : state.paths.dequeue();
    // Clears the result of an earlier run, so the final check sees Accepted only if accept() sets
    // it this time.
    dialog.setResult(QDialog::Rejected);
    if (path.isEmpty())
        return false;

    // A relative path is joined to the dialog's folder, "a.txt" in /maps giving /maps/a.txt; an
    // absolute one stays as it is.
    dialog.selectFile(dialog.directory().absoluteFilePath(path));
    // A dialog that would ask about overwriting would open a real box here and
    // wait for a user who is not there.
    if (dialog.acceptMode() == QFileDialog::AcceptSave &&
        !dialog.testOption(QFileDialog::DontConfirmOverwrite)) {
        // Tests the name the dialog itself would hand out, not the queued text.
        const QStringList chosen = dialog.selectedFiles();
        if (!chosen.isEmpty() && QFileInfo::exists(chosen.first())) {
            qWarning("Prompt: the save dialog would ask about overwriting %s; cancelled",
                     qPrintable(chosen.first()));
            return false;
        }
    }
    // For these modes accept() answers a missing file with a message box of its own, which no
    // queued answer could close.
    if (dialog.fileMode() == QFileDialog::ExistingFile ||
        dialog.fileMode() == QFileDialog::ExistingFiles) {
        const QStringList chosen = dialog.selectedFiles();
        if (chosen.isEmpty() || !QFileInfo::exists(chosen.first())) {
            qWarning("Prompt: the open dialog would report a missing file %s; cancelled",
                     qPrintable(path));
            return false;
        }
    }
    // accept() does the dialog's own work: the default suffix, the file mode
    // checks. QFileDialog hides its override; it is reached through QDialog.
    static_cast<QDialog&>(dialog).accept();
    // accept() may decline and leave the result at Rejected, so the result is read back instead of
    // assuming success.
    return dialog.result() == QDialog::Accepted;
}

QString Prompt::chosenFile(QWidget* parent, const QFileDialog& dialog)
{
    // value(0) gives an empty string for an empty list, where first() would need an element.
    const QString shown = dialog.selectedFiles().value(0);
    if (shown.isEmpty())
        return {};
    const imp::SystemPath chosen = imp::systemPath(shown);
    // Names in `matching` mean the shown name fits several entries; with none, `path` is the
    // answer.
    if (chosen.matching.isEmpty())
        return chosen.path;
    QStringList names;
    for (const QString& name : chosen.matching)
        names << imp::printable(name);
    // The three texts go in with one arg() call, so a "%2" inside a file name is not taken for a
    // placeholder.
    error(parent, QString::fromUtf8("Имя %1 подходит к нескольким файлам в папке %2:\r\n%3\r\n"
                                    "Их имена различаются только байтами, которые не являются "
                                    "текстом UTF-8. Переименуйте файл, чтобы выбрать его.")
                      .arg(imp::printable(QFileInfo(shown).fileName()),
                           imp::printable(chosen.folder), names.join(QStringLiteral("\r\n"))));
    return {};
}

void Prompt::prepareSaveDialog(QFileDialog& dialog, const QStringList& filters,
                               const QString& suffix)
{
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Keeps the user from being asked twice, and lets automatic mode go past the overwrite check
    // in runFileDialog.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(suffix);
}

QString Prompt::askFile(QWidget* parent, QFileDialog& dialog)
{
    if (!runFileDialog(dialog))
        return {};
    return QDir::toNativeSeparators(chosenFile(parent, dialog));
}

QString Prompt::askFileToWrite(QWidget* parent, QFileDialog& dialog)
{
    const QString name = askFile(parent, dialog);
    // A cancelled dialog and a name not yet taken both return here without a question.
    if (name.isEmpty() || !imp::pathExists(name))
        return name;
    // No, Escape and closing the box all give an empty name, just as a cancelled dialog does. Yes
    // is the default, so automatic mode with no queued answer agrees to overwrite.
    return confirm(
               parent,
               QString::fromUtf8("Файл с таким именем уже существует.\r\nЖелаете перезаписать?"),
               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
               ? name
               : QString();
}

void Prompt::reportWritten(QWidget* parent, QString done, const imp::BackupResult& backup)
{
    // A kept backup goes before an error, and when both are empty `done` is shown alone. It is
    // passed by value, so adding to it leaves the caller's text unchanged.
    if (!backup.path.isEmpty())
        done += QString::fromUtf8("\r\n\r\nПрежний файл сохранён: %1")
                    .arg(QDir::toNativeSeparators(backup.path));
    else if (!backup.error.isEmpty())
        done += QString::fromUtf8("\r\n\r\nРезервная копия прежнего файла не записана: %1")
                    .arg(backup.error);
    box(parent, Icon::Information, QStringLiteral("Vandrel"), done, QMessageBox::Ok,
        QMessageBox::Ok, QMessageBox::Ok);
}

// Switches the mode only; queued answers, paths and records stay until taken or cleared.
void Prompt::setAutomatic(bool on) { automaticState().on = on; }

bool Prompt::automatic() { return automaticState().on; }

void Prompt::queueAnswer(QMessageBox::StandardButton answer)
{
    automaticState().answers.enqueue(answer);
}

void Prompt::queuePath(const QString& path) { automaticState().paths.enqueue(path); }

// Leaves an empty list behind, so each call gives just the boxes recorded since the last one.
QList<Prompt::Shown> Prompt::takeShown() { return std::exchange(automaticState().shown, {}); }

QList<Prompt::DialogShown> Prompt::takeDialogs()
{
    return std::exchange(automaticState().dialogs, {});
}

void Prompt::clearQueues()
{
    // Automatic mode itself stays as it was.
    AutomaticState& state = automaticState();
    state.answers.clear();
    state.paths.clear();
    state.shown.clear();
    state.dialogs.clear();
}

void beep()
{
    ++g_beeps;
    QApplication::beep();
}

int beepCount() { return g_beeps; }

} // namespace ui
