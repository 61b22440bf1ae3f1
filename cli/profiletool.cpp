#include "profiletool.h"

#include "backups.h"
#include "creation.h"
#include "failure.h"
#include "fileops.h"
#include "findinstalls.h"
#include "gamecheck.h"
#include "gamepaths.h"
#include "hiring.h"
#include "hiringtext.h"
#include "oldprofile.h"
#include "printable.h"
#include "profilecompare.h"
#include "profilefile.h"
#include "profileroad.h"
#include "profiletext.h"
#include "quizcommand.h"
#include "reportlines.h"
#include "safereplace.h"
#include "savecommands.h"
#include "utf8.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <optional>

using namespace imp;

namespace cli {

namespace {

// A profile from a file, read as the editor reads it: a profile file, or a
// text of the form read over a profile.
class Loader {
public:
    Loader(const QString& dataDir, QTextStream& err) : m_dataDir(dataDir), m_err(err) {}

    std::optional<OpenedProfile> profileFile(const QString& path)
    {
        OpenedProfile opened;
        try {
            switch (openProfile(path, m_dataDir, opened, CatalogNeed::IfFound)) {
            case ReadOutcome::Ok:
                // Read on, as the editor opens it: the check names the slot.
                if (!opened.unknownItem.isEmpty())
                    m_err << u8("vandrel-profile: %1: %2").arg(path, opened.unknownItem)
                          << Qt::endl;
                return opened;
            case ReadOutcome::OpenFailed:
                return fail(path, u8("файл не открыть (%1)").arg(openErrorText(path)));
            case ReadOutcome::NotProfile: {
                const QString note = oldProfileNote(path);
                return fail(path, u8("файл не соответствует формату IMP.dat") +
                                      (note.isEmpty() ? QString() : u8(". ") + note));
            }
            }
        } catch (const Failure& failure) {
            return fail(path, failure.text());
        }
        return std::nullopt;
    }

    // A text file, or a profile file told from one by its first line: no
    // more than a text's limit is read.
    std::optional<QByteArray> wholeFile(const QString& path)
    {
        QString error;
        const std::optional<QByteArray> bytes = readTextFile(path, error);
        if (!bytes)
            fail(path, u8("файл не открыть (%1)").arg(error));
        return bytes;
    }

    // Text lines over `base`, as the editor takes them; each wrong line is
    // reported with the file's name.
    bool applyText(const QString& path, const QByteArray& text, OpenedProfile& base,
                   TextBounds bounds = TextBounds::File)
    {
        const QStringList errors = readProfileTextFile(text, base.image, base.itemLimit(), bounds);
        for (const QString& error : errors)
            fail(path, error);
        return errors.isEmpty();
    }

    // The program's template, over which a text without a profile is read.
    std::optional<OpenedProfile> templateProfile()
    {
        const QString path = templateProfilePath(m_dataDir);
        if (m_dataDir.isEmpty() || !QFile::exists(path))
            return fail(QString::fromLatin1(TemplateProfileName), u8("шаблона профиля нет"));
        return profileFile(path);
    }

    ProfileNames names(const QString& path) const { return namesForProfile(path, m_dataDir); }
    QString dataDir() const { return m_dataDir; }

    // What a file says, and its name, reach the terminal escaped.
    std::nullopt_t fail(const QString& path, const QString& message)
    {
        m_err << u8("vandrel-profile: %1: %2").arg(printable(path), printable(message)) << Qt::endl;
        return std::nullopt;
    }

private:
    QString m_dataDir;
    // A reference, so the stream has to outlive the Loader.
    QTextStream& m_err;
};

int show(Loader& loader, const QString& path, QTextStream& out)
{
    const std::optional<OpenedProfile> opened = loader.profileFile(path);
    if (!opened)
        return Trouble;
    out << writeProfileText(opened->image, loader.names(path));
    return Done;
}

// Runs `report` on each readable profile under its path's heading; a file
// that cannot be read outweighs what any report found (Found).
int eachProfile(Loader& loader, const QStringList& paths, QTextStream& out,
                const std::function<bool(const ImpBuf&)>& report)
{
    int status = Done;
    for (const QString& path : paths) {
        const std::optional<OpenedProfile> opened = loader.profileFile(path);
        if (!opened) {
            status = Trouble;
            continue;
        }
        out << printable(path) << u8(":") << Qt::endl;
        if (report(opened->image) && status == Done)
            status = Found;
    }
    return status;
}

int check(Loader& loader, const QStringList& paths, QTextStream& out)
{
    return eachProfile(loader, paths, out, [&out](const ImpBuf& image) {
        return printFindings(checkForGame(image), out);
    });
}

// Could the game's own creation have made each profile? The points spent,
// then every departure; Found when any profile departs.
int checkCreation(Loader& loader, const QStringList& paths, QTextStream& out)
{
    return eachProfile(loader, paths, out, [&out](const ImpBuf& image) {
        return printDepartures(image, creationDepartures(image), out);
    });
}

// One side of a comparison: a profile file, or a text to be read over the
// other side's profile.
struct Side {
    QString path;
    std::optional<QByteArray> text;
    // Set by loadSide for a profile file, or by readText once the text has been read over its
    // base. Both sides need it before they can be compared.
    std::optional<OpenedProfile> profile;
};

bool loadSide(Loader& loader, Side& side)
{
    const std::optional<QByteArray> data = loader.wholeFile(side.path);
    if (!data)
        return false;
    // The content decides the kind, not the file's name. Whatever does not look like text is
    // opened again by profileFile, which also reports a wrong format.
    if (looksLikeProfileText(*data))
        side.text = data;
    else
        side.profile = loader.profileFile(side.path);
    return side.text || side.profile;
}

// A text is read over the profile on the other side, as `apply` would write it
// there; two texts over the template.
bool readText(Loader& loader, Side& side, const Side& other)
{
    if (!side.text)
        return true;
    // A copy, because applyText changes the image it is given, and the other side must keep its
    // own for the comparison.
    std::optional<OpenedProfile> base = other.profile;
    if (!base)
        base = loader.templateProfile();
    if (!base || !loader.applyText(side.path, *side.text, *base))
        return false;
    side.profile = base;
    return true;
}

// The inventory the game gives the character at hiring.
int hireCommand(Loader& loader, const QString& path, QTextStream& out)
{
    const std::optional<OpenedProfile> opened = loader.profileFile(path);
    if (!opened)
        return Trouble;
    for (const QString& line : hiringLines(hire(opened->image), loader.names(path).items))
        out << line << Qt::endl;
    return Done;
}

int diff(Loader& loader, const QString& first, const QString& second, QTextStream& out)
{
    Side ours{first, {}, {}};
    Side theirs{second, {}, {}};
    if (!loadSide(loader, ours) || !loadSide(loader, theirs))
        return Trouble;
    const Side oursAsRead = ours;
    if (!readText(loader, ours, theirs) || !readText(loader, theirs, oursAsRead))
        return Trouble;
    const QList<FieldDifference> differences =
        compareProfiles(ours.profile->image, theirs.profile->image, loader.names(first));
    return printDifferences(differences, out);
}

// Read, changed and written under the file's lock, so that another writer's
// change is never lost: one that does not take the lock is seen by the file
// no longer being the one read, and nothing is written.
int apply(Loader& loader, const QString& textPath, const QString& path, QTextStream& out)
{
    const QStringList folders = backupFolders(loader.dataDir());
    for (const QString& folder : folders)
        removeLeftovers(folder);
    const std::optional<QByteArray> text = loader.wholeFile(textPath);
    std::optional<LockedFile> file;
    try {
        file.emplace(path);
    } catch (const Failure& failure) {
        loader.fail(path, u8("файл не открыть (%1)").arg(failure.text()));
        return Trouble;
    }
    std::optional<OpenedProfile> opened = loader.profileFile(path);
    if (opened && opened->image.toByteArray() != file->identity().bytes) {
        // Read twice, the second time past the lock: the bytes must agree.
        loader.fail(path, changedOnDiskText());
        return Trouble;
    }
    if (!opened || !text || !loader.applyText(textPath, *text, *opened, TextBounds::Window))
        return Trouble;
    const ReplaceResult result =
        file->replace(opened->image.toByteArray(), folders, QDateTime::currentDateTime());
    if (result.outcome != ReplaceOutcome::Replaced) {
        loader.fail(path, u8("файл не записан (%1)").arg(result.error));
        return Trouble;
    }
    out << u8("%1: записан.").arg(printable(path)) << Qt::endl;
    if (!result.backup.path.isEmpty())
        out << u8("Резервная копия: %1").arg(printable(result.backup.path)) << Qt::endl;
    else if (!result.backup.error.isEmpty())
        loader.fail(path, u8("резервная копия не записана (%1)").arg(result.backup.error));
    return Done;
}

// The older 804-byte profile written as a 724-byte one at `path`.
int convert(Loader& loader, const QString& oldPath, const QString& path, QTextStream& out,
            QTextStream& err)
{
    const std::optional<QByteArray> data = loader.wholeFile(oldPath);
    if (!data)
        return Trouble;
    const OldProfileConversion converted = convertOldProfile(*data);
    if (!converted.image) {
        err << u8("vandrel-profile: %1: %2").arg(printable(oldPath), printable(converted.error))
            << Qt::endl;
        return Trouble;
    }
    BackupResult backup;
    try {
        backup = saveProfile(path, converted.image->toByteArray(), backupFolders(loader.dataDir()),
                             QDateTime::currentDateTime());
    } catch (const Failure& failure) {
        err << u8("vandrel-profile: %1: файл не записан (%2)")
                   .arg(printable(path), printable(failure.text()))
            << Qt::endl;
        return Trouble;
    }
    out << u8("%1: записан.").arg(printable(path)) << Qt::endl;
    if (!backup.path.isEmpty())
        out << u8("Резервная копия: %1").arg(printable(backup.path)) << Qt::endl;
    return Done;
}

// Shares its status with file errors; the text on `err` is what tells the two apart.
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
              "  vandrel-profile check --creation ФАЙЛ...\n"
              "                                      могло ли создание персонажа в игре дать такой "
              "профиль\n"
              "  vandrel-profile hire ФАЙЛ           как игра разложит снаряжение при найме\n"
              "  vandrel-profile quiz ФАЙЛ...        как получить такого персонажа в игре: выбор\n"
              "                                      при создании и ответы анкеты\n"
              "  vandrel-profile diff A B            поля, которыми различаются два профиля\n"
              "  vandrel-profile apply ТЕКСТ ФАЙЛ    записать текст профиля в файл профиля\n"
              "  vandrel-profile find                установки игры и их сохранения\n"
              "  vandrel-profile convert СТАРЫЙ НОВЫЙ\n"
              "                                      профиль старого образца (804 байта) в "
              "профиль IMP.dat\n") +
           saveUsage() +
           u8("  vandrel-profile --help              эта справка\n"
              "\n"
              "ФАЙЛ — профиль IMP.dat или сохранённая игра (её узнают по содержимому);\n"
              "в сохранении show, check, diff, apply и quiz работают с персонажем слота --slot N\n"
              "(51–56; можно не указывать, когда персонаж в сохранении один).\n"
              "В diff каждый из двух может быть и текстом профиля.\n"
              "Код выхода: 0 — готово; 1 — check нашёл предупреждение (check --creation —\n"
              "отличие от созданного игрой), diff — различие или quiz — профиль, который\n"
              "анкета не даёт;\n"
              "2 — файл не прочитать или не записать, в тексте ошибки, неверная команда.\n"
              "find выводит по строке на установку: папка, вид, профиль (или «нет»),\n"
              "через табуляцию, затем по строке на сохранение, новые первыми: «сохранение»,\n"
              "файл, описание, день, имена персонажей игрока;\n"
              "код выхода 0 — найдено хоть что-то, 1 — ничего.\n");
}

int runTool(const QStringList& args, const QString& dataDir, QTextStream& out, QTextStream& err)
{
    if (args.isEmpty())
        return wrongUse(u8("не указана команда"), err);
    const QString& command = args[0];
    const QStringList rest = args.mid(1);
    if (command == u8("--help") || command == u8("-h") || command == u8("help")) {
        out << usage();
        return Done;
    }
    if (const std::optional<int> status = runSaveCommand(command, rest, dataDir, out, err))
        return *status;
    Loader loader(dataDir, err);
    if (command == u8("show") && rest.size() == 1)
        return show(loader, rest[0], out);
    if (command == u8("check") && rest.value(0) == u8("--creation") && rest.size() > 1)
        return checkCreation(loader, rest.mid(1), out);
    if (command == u8("check") && !rest.isEmpty())
        return check(loader, rest, out);
    if (command == u8("quiz") && !rest.isEmpty())
        return quizCommand(rest, loader.dataDir(), out, err);
    if (command == u8("hire") && rest.size() == 1)
        return hireCommand(loader, rest[0], out);
    if (command == u8("diff") && rest.size() == 2)
        return diff(loader, rest[0], rest[1], out);
    if (command == u8("apply") && rest.size() == 2)
        return apply(loader, rest[0], rest[1], out);
    if (command == u8("convert") && rest.size() == 2)
        return convert(loader, rest[0], rest[1], out, err);
    if (command == u8("find") && rest.isEmpty())
        return findInstalls(out, err);
    if (command == u8("find"))
        return wrongUse(u8("команда find не принимает аргументов"), err);
    for (const char* known : {"show", "check", "hire", "diff", "apply", "quiz", "convert"})
        if (command == u8(known))
            return wrongUse(u8("у команды %1 не то число файлов").arg(printable(command)), err);
    return wrongUse(u8("неизвестная команда «%1»").arg(printable(command)), err);
}

} // namespace cli
