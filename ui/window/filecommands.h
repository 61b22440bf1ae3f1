#pragma once
// The file commands of the window: New, Open, Save, Save As and files dropped
// on the window, with the open and save dialogs they share. The document
// reads and writes; the questions go through the prompt seam.
#include <QFileDialog>
#include <QObject>
#include <QString>
#include <QStringList>

namespace ui {

class OpenDocument;
class TextCommands;

class FileCommands : public QObject {
public:
    // `gameDir` is the window's game install last chosen, offered in the dialogs.
    FileCommands(QWidget* window, OpenDocument& document, TextCommands& text,
                 const QString& gameDir);

    void newProfile();
    // Opens the profile chosen in the open dialog shown in `folder`, asking
    // first when the document is modified.
    void openFrom(const QString& folder);
    void save();
    void saveAs();
    // A profile, a save game or a text holding a profile, by its name.
    void drop(const QStringList& paths);

    // The open and the save dialog, made on first use and kept, so each
    // remembers its last name and filter.
    QFileDialog* fileDialog(QFileDialog::AcceptMode mode);

private:
    void prepare(QFileDialog* dialog, const QString& title, const QString& folder);

    QWidget* m_window;
    OpenDocument& m_document;
    TextCommands& m_text;
    const QString& m_gameDir;
    QFileDialog* m_open = nullptr;
    QFileDialog* m_save = nullptr;
};

} // namespace ui
