#pragma once
// The profile as text: copy and paste, export and import, and the comparison
// with another profile. Every change they make goes through `apply`, one step
// of the document's history.
#include "impbuf.h"
#include "profiletextfields.h"
#include <QFileDialog>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace ui {

class CompareDialog;

class TextCommands : public QObject {
public:
    // Commands of the document shown in `window`.
    explicit TextCommands(QWidget* window);

    // The profile as a save would write it now; throws imp::Failure where a
    // field's text cannot be stored.
    std::function<imp::ImpBuf()> saved;
    // Puts a whole profile into the document as one step named `label`.
    std::function<void(const imp::ImpBuf& image, const QString& label)> apply;
    // The names the profile's numbers stand for, as its file's folder gives them.
    std::function<imp::ProfileNames()> names;
    // How many items the window can show: a text brings no item past them.
    std::function<int()> catalogSize;
    // Where the file dialogs start.
    std::function<QString()> workDir;

    void copyText();
    void pasteText();
    void exportText();
    void importText();
    // Reads the profile text in `path` over the document, as Import does.
    void importFile(const QString& path);
    void compare();

    // True when the file at `path` begins as a profile text.
    static bool holdsProfileText(const QString& path);
    CompareDialog* compareDialog() const { return m_compare; }

private:
    void showErrors(const QString& what, const QStringList& errors);
    std::unique_ptr<QFileDialog> fileDialog(QFileDialog::AcceptMode mode, const QString& title,
                                            bool profilesToo);
    std::optional<QByteArray> readFile(const QString& path);

    QWidget* m_window;
    CompareDialog* m_compare = nullptr;
};

} // namespace ui
