// The profile as text: copy and paste, export and import, the comparison with
// another profile. Every change they make goes through applyProfileImage.
#include "mainwindow.h"

#include "catalogmodel.h"
#include "comparedialog.h"
#include "failure.h"
#include "gameitemnames.h"
#include "gamepaths.h"
#include "inventorypanel.h"
#include "itemcatalog.h"
#include "profilefile.h"
#include "profiletext.h"
#include "prompt.h"
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <memory>

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// A text file larger than this is no profile: a whole one is some 4 KB.
constexpr qint64 TextFileLimit = 1 << 20;

} // namespace

QString TForm1::profilePath() const
{
    // An untitled profile came from the template: its catalogs are looked up
    // from there, as when it was read.
    return m_curFile.isEmpty() ? inout::ownFile(m_doc.AppDir, QStringLiteral("IMP_default.dat"))
                               : m_curFile;
}

inout::ImpBuf TForm1::savedImage() const
{
    inout::ImpBuf image = m_doc.ImpBuf;
    storeProfile(image, SlotWidgets::Shown);
    return image;
}

void TForm1::applyProfileImage(const inout::ImpBuf& image, const QString& label)
{
    // As a read puts a profile into the controls, except that the document
    // keeps its file; the whole change is one step of the history.
    const QString path = profilePath();
    QList<QByteArray> catalog = inout::gameItemNames(path, m_doc.AppDir);
    m_inventory->checkLoad(catalog, image);
    applyUserEdit(label, [&] { showProfile(path, image, std::move(catalog)); });
}

void TForm1::showTextErrors(const QString& what, const QStringList& errors)
{
    constexpr int Shown = 10;
    QStringList lines = errors.mid(0, Shown);
    if (errors.size() > Shown)
        lines << u8("… и ещё ошибок: %1").arg(errors.size() - Shown);
    ui::Prompt::error(this, what + QStringLiteral("\r\n") + lines.join(QStringLiteral("\r\n")));
}

std::unique_ptr<QFileDialog> TForm1::textFileDialog(QFileDialog::AcceptMode mode,
                                                    const QString& title, bool profilesToo)
{
    auto dialog = std::make_unique<QFileDialog>(this);
    dialog->setObjectName(QStringLiteral("TextDialog"));
    dialog->setAcceptMode(mode);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    QStringList filters{u8("Текст профиля (*.txt)"), u8("Все файлы (*)")};
    if (profilesToo)
        filters.prepend(u8("IMP-файлы (*.dat)"));
    dialog->setNameFilters(filters);
    if (mode == QFileDialog::AcceptSave)
        dialog->setDefaultSuffix(QStringLiteral("txt"));
    dialog->setDirectory(m_workDir);
    dialog->setWindowTitle(title);
    return dialog;
}

void TForm1::mCopyTextExecute()
{
    const QString path = profilePath();
    QGuiApplication::clipboard()->setText(
        inout::writeProfileText(savedImage(), inout::namesForProfile(path, m_doc.AppDir)));
}

void TForm1::mPasteTextExecute()
{
    inout::ImpBuf image = savedImage();
    const QStringList errors =
        inout::readProfileText(QGuiApplication::clipboard()->text(), image, catalogSize());
    if (!errors.isEmpty()) {
        showTextErrors(u8("Профиль не вставлен: в тексте есть ошибки."), errors);
        return;
    }
    applyProfileImage(image, u8("Вставить профиль из текста"));
}

void TForm1::mExportTextExecute()
{
    const inout::ImpBuf image = savedImage();
    const auto dialog = textFileDialog(QFileDialog::AcceptSave, u8("Экспорт в текст"), false);
    if (!ui::Prompt::runFileDialog(*dialog))
        return;
    const QString name = QDir::toNativeSeparators(dialog->selectedFiles().value(0));
    if (QFileInfo::exists(name) &&
        ui::Prompt::confirm(this,
                            u8("Файл с таким именем уже существует.\r\nЖелаете перезаписать?"),
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    const QString text =
        inout::writeProfileText(image, inout::namesForProfile(profilePath(), m_doc.AppDir));
    inout::writeFileReplacing(name, text.toUtf8());
}

void TForm1::mImportTextExecute()
{
    const auto dialog = textFileDialog(QFileDialog::AcceptOpen, u8("Импорт из текста"), false);
    if (!ui::Prompt::runFileDialog(*dialog))
        return;
    importTextFile(QDir::toNativeSeparators(dialog->selectedFiles().value(0)));
}

std::optional<QByteArray> TForm1::readTextFile(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) ||
        file.size() > TextFileLimit) {
        ui::Prompt::error(this, u8("Проблема чтения файла ") + path);
        return std::nullopt;
    }
    return file.readAll();
}

void TForm1::importTextFile(const QString& path)
{
    const std::optional<QByteArray> bytes = readTextFile(path);
    if (!bytes)
        return;
    inout::ImpBuf image = savedImage();
    const QStringList errors = inout::readProfileText(*bytes, image, catalogSize());
    if (!errors.isEmpty()) {
        showTextErrors(u8("Профиль не импортирован: в файле %1 есть ошибки.").arg(path), errors);
        return;
    }
    applyProfileImage(image, u8("Импорт из текста"));
}

int TForm1::catalogSize() const
{
    // A text brings no item the window could not show.
    return static_cast<int>(m_inventory->catalog()->names().size());
}

bool TForm1::holdsProfileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && inout::looksLikeProfileText(file.read(4096));
}

void TForm1::mCompareExecute()
{
    const auto dialog = textFileDialog(QFileDialog::AcceptOpen, u8("Сравнить с"), true);
    if (!ui::Prompt::runFileDialog(*dialog))
        return;
    const QString path = QDir::toNativeSeparators(dialog->selectedFiles().value(0));
    // A text is read over this profile, so its missing lines compare equal.
    inout::ImpBuf theirs = savedImage();
    if (holdsProfileText(path)) {
        const std::optional<QByteArray> bytes = readTextFile(path);
        if (!bytes)
            return;
        const QStringList errors = inout::readProfileText(*bytes, theirs, catalogSize());
        if (!errors.isEmpty()) {
            showTextErrors(u8("Не сравнить: в файле %1 есть ошибки.").arg(path), errors);
            return;
        }
    } else {
        switch (inout::readProfileFile(path, theirs)) {
        case inout::ReadOutcome::OpenFailed:
            ui::Prompt::error(this, u8("Проблема чтения файла ") + path);
            return;
        case inout::ReadOutcome::NotProfile:
            ui::Prompt::error(this, u8("Выбранный файл не соответствует формату IMP.dat"));
            return;
        case inout::ReadOutcome::Ok:
            break;
        }
    }
    if (!m_compare) {
        m_compare = new ui::CompareDialog(this);
        m_compare->current = [this] { return savedImage(); };
        m_compare->apply = [this](const inout::ImpBuf& image, const QString& label) {
            applyProfileImage(image, label);
        };
    }
    m_compare->compare(theirs, QFileInfo(path).fileName(),
                       inout::namesForProfile(profilePath(), m_doc.AppDir));
    m_compare->show();
    m_compare->raise();
}
