/*
 * Moves the profile between the document and text on the clipboard or in a file, and compares it
 * with another profile. Incoming text is parsed over a copy taken from `saved`, and that copy
 * reaches the document through `apply` only when no errors were found, so a bad text changes
 * nothing. The callbacks are called without a test, so they must be set before the commands that
 * use them run.
 */
#include "textcommands.h"

#include "comparedialog.h"
#include "failure.h"
#include "fileops.h"
#include "printable.h"
#include "profilefile.h"
#include "profiletext.h"
#include "prompt.h"
#include "regularfile.h"
#include "safereplace.h"
#include "utf8.h"
#include <QClipboard>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>

namespace ui {

TextCommands::TextCommands(QWidget* window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("TextCommands"));
}

void TextCommands::showErrors(const QString& what, const QStringList& errors)
{
    constexpr int Shown = 10;
    QStringList lines = errors.mid(0, Shown);
    // With 13 errors, ten are listed and the last line counts the other 3; exactly ten get no such
    // line.
    if (errors.size() > Shown)
        lines << u8("… и ещё ошибок: %1").arg(errors.size() - Shown);
    Prompt::error(m_window, what + QStringLiteral("\r\n") + lines.join(QStringLiteral("\r\n")));
}

std::unique_ptr<QFileDialog> TextCommands::fileDialog(QFileDialog::AcceptMode mode,
                                                      const QString& title, bool profilesToo)
{
    auto dialog = std::make_unique<QFileDialog>(m_window);
    dialog->setObjectName(QStringLiteral("TextDialog"));
    dialog->setAcceptMode(mode);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    // Any name: the window maps the dialog's name back to the folder's own
    // entry, which the dialog's check for an existing file cannot see.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    QStringList filters{u8("Текст профиля (*.txt)"), u8("Все файлы (*)")};
    if (profilesToo)
        filters.prepend(u8("IMP-файлы (*.dat)"));
    dialog->setNameFilters(filters);
    // Appends "txt" to a typed name that has no extension.
    if (mode == QFileDialog::AcceptSave)
        dialog->setDefaultSuffix(QStringLiteral("txt"));
    dialog->setDirectory(workDir());
    dialog->setWindowTitle(title);
    return dialog;
}

void TextCommands::copyText()
{
    QGuiApplication::clipboard()->setText(imp::writeProfileText(saved(), names()));
}

void TextCommands::pasteText()
{
    // A working copy: the parser writes into it, and returning on errors drops it with the
    // document untouched.
    imp::ImpBuf image = saved();
    const QStringList errors = imp::readProfileText(QGuiApplication::clipboard()->text(), image,
                                                    catalogSize(), imp::TextBounds::Window);
    if (!errors.isEmpty()) {
        showErrors(u8("Профиль не вставлен: в тексте есть ошибки."), errors);
        return;
    }
    apply(image, u8("Вставить профиль из текста"));
}

void TextCommands::exportText()
{
    // Taken before the dialog opens, so a field that cannot be stored throws before the user is
    // asked for a name, and no file is touched.
    const imp::ImpBuf image = saved();
    const auto dialog = fileDialog(QFileDialog::AcceptSave, u8("Экспорт в текст"), false);
    const QString name = Prompt::askFileToWrite(m_window, *dialog);
    if (name.isEmpty())
        return;
    imp::LockedFile file(name);
    const imp::ReplaceResult result =
        file.replace(imp::writeProfileText(image, names()).toUtf8(), {}, QDateTime());
    // Unlike the reading commands, which show their own message, a failed write leaves here as an
    // exception that the caller has to handle.
    if (result.outcome != imp::ReplaceOutcome::Replaced)
        throw imp::Failure(result.error);
}

void TextCommands::importText()
{
    const auto dialog = fileDialog(QFileDialog::AcceptOpen, u8("Импорт из текста"), false);
    const QString path = Prompt::askFile(m_window, *dialog);
    if (!path.isEmpty())
        importFile(path);
}

std::optional<QByteArray> TextCommands::readFile(const QString& path)
{
    QFile file(path);
    // The size is checked before anything is read, so an oversized file is never loaded whole; one
    // of exactly the limit still passes.
    if (!imp::openRegularFile(file) || file.size() > imp::TextFileLimit) {
        // The user is told here, so callers just return when they get no bytes.
        Prompt::error(m_window, u8("Проблема чтения файла ") + imp::printable(path));
        return std::nullopt;
    }
    return file.readAll();
}

void TextCommands::importFile(const QString& path)
{
    const std::optional<QByteArray> bytes = readFile(path);
    if (!bytes)
        return;
    imp::ImpBuf image = saved();
    const QStringList errors =
        imp::readProfileTextFile(*bytes, image, catalogSize(), imp::TextBounds::Window);
    if (!errors.isEmpty()) {
        showErrors(u8("Профиль не импортирован: в файле %1 есть ошибки.").arg(path), errors);
        return;
    }
    apply(image, u8("Импорт из текста"));
}

bool TextCommands::holdsProfileText(const QString& path)
{
    QFile file(path);
    // The first 4096 bytes decide, whatever the file's extension. A file that cannot be opened
    // gives false, so compare() goes on to read it as a binary profile and reports the failure
    // there.
    return imp::openRegularFile(file) && imp::looksLikeProfileText(file.read(4096));
}

void TextCommands::compare()
{
    const auto dialog = fileDialog(QFileDialog::AcceptOpen, u8("Сравнить с"), true);
    const QString path = Prompt::askFile(m_window, *dialog);
    if (path.isEmpty())
        return;
    // A text is read over this profile, so its missing lines compare equal.
    imp::ImpBuf theirs = saved();
    if (holdsProfileText(path)) {
        const std::optional<QByteArray> bytes = readFile(path);
        if (!bytes)
            return;
        const QStringList errors = imp::readProfileTextFile(*bytes, theirs, catalogSize());
        if (!errors.isEmpty()) {
            showErrors(u8("Не сравнить: в файле %1 есть ошибки.").arg(path), errors);
            return;
        }
    } else {
        switch (imp::readProfileFile(path, theirs)) {
        case imp::ReadOutcome::OpenFailed:
            Prompt::error(m_window, u8("Проблема чтения файла ") + path);
            return;
        case imp::ReadOutcome::NotProfile:
            Prompt::error(m_window, u8("Выбранный файл не соответствует формату IMP.dat"));
            return;
        case imp::ReadOutcome::Ok:
            break;
        }
    }
    // Made once and reused by later comparisons. Its callbacks fetch the profile when called, so
    // the dialog works on the document as it is then, not as it was when the dialog was made.
    if (!m_compare) {
        m_compare = new CompareDialog(m_window);
        m_compare->current = [this] { return saved(); };
        m_compare->apply = [this](const imp::ImpBuf& image, const QString& label) {
            apply(image, label);
        };
    }
    m_compare->compare(theirs, QFileInfo(path).fileName(), names());
    m_compare->show();
    m_compare->raise();
}

} // namespace ui
