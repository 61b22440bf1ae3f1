#include "profiletool.h"

#include "backups.h"
#include "failure.h"
#include "findinstalls.h"
#include "gamecheck.h"
#include "gamepaths.h"
#include "profilecompare.h"
#include "profilefile.h"
#include "profiletext.h"

#include <QDateTime>
#include <QFile>
#include <QStandardPaths>
#include <optional>

using namespace inout;

namespace cli {

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// A profile from a file: a profile file, or a text of the form read over the
// program's template.
class Loader {
public:
    Loader(const QString& dataDir, QTextStream& err) : m_dataDir(dataDir), m_err(err) {}

    std::optional<ImpBuf> profileFile(const QString& path)
    {
        ImpBuf image;
        try {
            switch (readProfileFile(path, image)) {
            case ReadOutcome::Ok:
                return image;
            case ReadOutcome::OpenFailed:
                return fail(path, u8("файл не открыть (%1)").arg(openErrorText(path)));
            case ReadOutcome::NotProfile:
                return fail(path, u8("файл не соответствует формату IMP.dat"));
            }
        } catch (const Failure& failure) {
            return fail(path, failure.text());
        }
        return std::nullopt;
    }

    std::optional<QByteArray> wholeFile(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            fail(path, u8("файл не открыть (%1)").arg(openErrorText(path)));
            return std::nullopt;
        }
        return file.readAll();
    }

    // Text lines over `image`; each wrong line is reported with the file's name.
    bool applyText(const QString& path, const QByteArray& text, ImpBuf& image)
    {
        const QStringList errors = readProfileText(text, image);
        for (const QString& error : errors)
            fail(path, error);
        return errors.isEmpty();
    }

    std::optional<ImpBuf> profileOrText(const QString& path)
    {
        const std::optional<QByteArray> data = wholeFile(path);
        if (!data)
            return std::nullopt;
        if (!looksLikeProfileText(*data))
            return profileFile(path);
        // Lines the text leaves out keep the template's values; without a
        // template, those of an empty male profile with voice 1.
        ImpBuf image;
        image.setByte(ImpVoice, 51);
        const QString base = ownFile(m_dataDir, u8("IMP_default.dat"));
        if (!m_dataDir.isEmpty() && QFile::exists(base)) {
            const std::optional<ImpBuf> templ = profileFile(base);
            if (!templ)
                return std::nullopt;
            image = *templ;
        }
        if (!applyText(path, *data, image))
            return std::nullopt;
        return image;
    }

    ProfileNames names(const QString& path) const { return namesForProfile(path, m_dataDir); }

private:
    std::nullopt_t fail(const QString& path, const QString& message)
    {
        m_err << u8("vandrel-profile: %1: %2").arg(path, message) << Qt::endl;
        return std::nullopt;
    }

    QString m_dataDir;
    QTextStream& m_err;
};

int show(Loader& loader, const QString& path, QTextStream& out)
{
    const std::optional<ImpBuf> image = loader.profileFile(path);
    if (!image)
        return Trouble;
    out << writeProfileText(*image, loader.names(path));
    return Done;
}

int check(Loader& loader, const QStringList& paths, QTextStream& out)
{
    int status = Done;
    for (const QString& path : paths) {
        const std::optional<ImpBuf> image = loader.profileFile(path);
        if (!image) {
            status = Trouble;
            continue;
        }
        const QList<GameFinding> findings = checkForGame(*image);
        out << path << u8(":") << Qt::endl;
        if (findings.isEmpty())
            out << u8("  замечаний нет") << Qt::endl;
        for (const GameFinding& finding : findings) {
            const char* kind =
                finding.severity == GameSeverity::Warning ? "предупреждение" : "замечание";
            out << u8("  %1: %2").arg(u8(kind), finding.text) << Qt::endl;
        }
        if (hasWarning(findings) && status == Done)
            status = Found;
    }
    return status;
}

int diff(Loader& loader, const QString& first, const QString& second, QTextStream& out)
{
    const std::optional<ImpBuf> ours = loader.profileOrText(first);
    const std::optional<ImpBuf> theirs = loader.profileOrText(second);
    if (!ours || !theirs)
        return Trouble;
    const QList<FieldDifference> differences = compareProfiles(*ours, *theirs, loader.names(first));
    if (differences.isEmpty()) {
        out << u8("Профили совпадают.") << Qt::endl;
        return Done;
    }
    for (const FieldDifference& difference : differences)
        out << differenceLine(difference) << Qt::endl;
    return Found;
}

// Backups go where the installed editor keeps its own: its per-user folder.
QStringList backupFolders()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QStringList{} : QStringList{data + QStringLiteral("/vandrel/backups")};
}

int apply(Loader& loader, const QString& textPath, const QString& path, QTextStream& out,
          QTextStream& err)
{
    std::optional<ImpBuf> image = loader.profileFile(path);
    const std::optional<QByteArray> text = loader.wholeFile(textPath);
    if (!image || !text || !loader.applyText(textPath, *text, *image))
        return Trouble;
    // The file's bytes as they were, before they are replaced. A backup that
    // cannot be written does not stop the write, as in the editor.
    const BackupResult backup = backUpFile(path, backupFolders(), QDateTime::currentDateTime());
    try {
        writeFileReplacing(path, image->toByteArray());
    } catch (const Failure& failure) {
        err << u8("vandrel-profile: %1: файл не записан (%2)").arg(path, failure.text())
            << Qt::endl;
        return Trouble;
    }
    out << u8("%1: записан.").arg(path) << Qt::endl;
    if (!backup.path.isEmpty())
        out << u8("Резервная копия: %1").arg(backup.path) << Qt::endl;
    else
        err << u8("vandrel-profile: %1: резервная копия не записана (%2)").arg(path, backup.error)
            << Qt::endl;
    return Done;
}

int wrongUse(const QString& message, QTextStream& err)
{
    err << u8("vandrel-profile: ") << message << Qt::endl
        << u8("Подробнее: vandrel-profile --help") << Qt::endl;
    return Trouble;
}

} // namespace

QString usage()
{
    return u8("Использование:\n"
              "  vandrel-profile show ФАЙЛ           профиль в виде текста\n"
              "  vandrel-profile check ФАЙЛ...       проверка профилей против игры\n"
              "  vandrel-profile diff A B            поля, которыми различаются два профиля\n"
              "  vandrel-profile apply ТЕКСТ ФАЙЛ    записать текст профиля в файл профиля\n"
              "  vandrel-profile find                установки игры на этом компьютере\n"
              "  vandrel-profile --help              эта справка\n"
              "\n"
              "ФАЙЛ — профиль IMP.dat; в diff каждый из двух может быть и текстом профиля.\n"
              "Код выхода: 0 — готово; 1 — check нашёл предупреждение или diff — различие;\n"
              "2 — файл не прочитать или не записать, в тексте ошибки, неверная команда.\n"
              "find выводит по строке на установку: папка, вид, профиль (или «нет»),\n"
              "через табуляцию; код выхода 0 — найдена хотя бы одна, 1 — ни одной.\n");
}

int runTool(const QStringList& args, const QString& dataDir, QTextStream& out, QTextStream& err)
{
    if (args.isEmpty())
        return wrongUse(u8("не указана команда"), err);
    const QString command = args[0];
    const QStringList rest = args.mid(1);
    if (command == u8("--help") || command == u8("-h") || command == u8("help")) {
        out << usage();
        return Done;
    }
    Loader loader(dataDir, err);
    if (command == u8("show") && rest.size() == 1)
        return show(loader, rest[0], out);
    if (command == u8("check") && !rest.isEmpty())
        return check(loader, rest, out);
    if (command == u8("diff") && rest.size() == 2)
        return diff(loader, rest[0], rest[1], out);
    if (command == u8("apply") && rest.size() == 2)
        return apply(loader, rest[0], rest[1], out, err);
    if (command == u8("find") && rest.isEmpty())
        return findInstalls(out, err);
    if (command == u8("find"))
        return wrongUse(u8("команда find не принимает аргументов"), err);
    for (const char* known : {"show", "check", "diff", "apply"})
        if (command == u8(known))
            return wrongUse(u8("у команды %1 не то число файлов").arg(command), err);
    return wrongUse(u8("неизвестная команда «%1»").arg(command), err);
}

} // namespace cli
