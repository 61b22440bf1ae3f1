/*
 * Runs the commands that work on a player character inside a saved game. runTool asks
 * runSaveCommand first; an empty answer sends the command on to the profile-file versions in
 * profiletool.cpp. Arguments are parsed, the save is opened with one slot settled, and the
 * character comes out as an ImpBuf, which the shared reports and text functions take. Changing
 * commands put the image back into the SaveGame in memory, and only then does store() write the
 * file. Library Failures are turned into Refusals that name a file, and these end as a line in
 * `err` and status 2.
 */
#include "savecommands.h"

#include "quizcommand.h"
#include "reportlines.h"

#include "creation.h"
#include "failure.h"
#include "gamecheck.h"
#include "impexchange.h"
#include "printable.h"
#include "profilecompare.h"
#include "profilefile.h"
#include "profileroad.h"
#include "profiletext.h"
#include "profiletextfields.h"
#include "profiletool.h"
#include "regularfile.h"
#include "savecheck.h"
#include "savefile.h"
#include "savegame.h"
#include "utf8.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <functional>

using namespace imp;
using namespace imp::save;

namespace cli {

namespace {

// A refusal of the command: the file and why, exit status 2.
struct Refusal {
    Refusal(QString refusedPath, QString why) : path(std::move(refusedPath)), text(std::move(why))
    {
    }
    QString path;
    QString text;
};

struct Arguments {
    // Empty when --slot was not given, which openSave takes as a request for the save's only
    // character.
    std::optional<int> slot;
    QStringList files;
    bool creation = false;
};

// Options may stand before, between or after the files; the files keep their order, which tells
// source from target in apply, export and import.
Arguments parse(const QStringList& args)
{
    Arguments parsed;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u8("--slot")) {
            bool ok = false;
            // value() gives an empty string past the end, so a trailing --slot fails the
            // conversion just as a word would. The range is not tested here: openSave refuses a
            // slot the save does not use.
            const int id = args.value(i + 1).toInt(&ok);
            if (!ok)
                throw Refusal(u8("--slot"), u8("после --slot нужен номер слота (51–56)"));
            parsed.slot = id;
            // Steps over the number, which would otherwise be taken for a file.
            ++i;
        } else if (args[i] == u8("--creation")) {
            parsed.creation = true;
        } else {
            parsed.files.append(args[i]);
        }
    }
    return parsed;
}

// An opened save and the slot of the character the command works on.
struct SaveCharacter {
    QString path;
    SaveGame save;
    int slot;
};

// Settles the slot once for the whole command. A given slot is used as it is; without one the save
// must hold exactly one character. With characters in 51 and 53 the refusal lists "51, 53" and
// asks for --slot.
SaveCharacter openSave(const QString& path, std::optional<int> slot)
{
    try {
        SaveGame save = readSaveFile(path);
        int id = 0;
        if (slot) {
            id = *slot;
        } else {
            const QList<int> ids = save.characters();
            if (ids.isEmpty())
                throw Refusal(path, u8("в сохранении нет персонажа игрока"));
            if (ids.size() > 1) {
                QStringList numbers;
                for (int one : ids)
                    numbers.append(QString::number(one));
                throw Refusal(path, u8("в сохранении несколько персонажей (%1): укажите --slot")
                                        .arg(numbers.join(u8(", "))));
            }
            id = ids.front();
        }
        save.character(id); // refuses an unused slot or a name IMP.dat cannot hold
        // The character was tried on the line above, before the move empties `save`; callers so
        // get a slot that has been read successfully once.
        return {path, std::move(save), id};
    } catch (const Failure& failure) {
        // Only Failure is caught, so the Refusals thrown inside the try pass through with their
        // own text.
        throw Refusal(path, failure.text());
    }
}

// Reads the character afresh from the opened save, giving a Failure the save's path on the way
// out.
ImpBuf characterOf(const SaveCharacter& opened)
{
    try {
        return opened.save.character(opened.slot);
    } catch (const Failure& failure) {
        throw Refusal(opened.path, failure.text());
    }
}

QByteArray wholeFile(const QString& path)
{
    QFile file(path);
    QString error;
    if (!openRegularFile(file, &error))
        throw Refusal(path, u8("файл не открыть (%1)").arg(openErrorText(path)));
    return file.readAll();
}

ImpBuf profileFile(const QString& path)
{
    ImpBuf image;
    try {
        switch (readProfileFile(path, image)) {
        case ReadOutcome::Ok:
            return image;
        case ReadOutcome::OpenFailed:
            throw Refusal(path, u8("файл не открыть (%1)").arg(openErrorText(path)));
        case ReadOutcome::NotProfile:
            throw Refusal(path, u8("файл не соответствует формату IMP.dat"));
        }
    } catch (const Failure& failure) {
        throw Refusal(path, failure.text());
    }
    // None of the three outcomes above gets here; the line closes the function for the compiler.
    return image;
}

// `image` comes in as the base and goes out with the text's values over it. All wrong lines are
// joined into one refusal, so no caller compares or stores an image made from a faulty text. There
// is no OpenedProfile here to supply an item limit, hence AnyItem.
void readText(const QString& path, const QByteArray& text, ImpBuf& image)
{
    const QStringList errors = readProfileTextFile(text, image, AnyItem, TextBounds::Window);
    if (!errors.isEmpty())
        throw Refusal(path, errors.join(u8("; ")));
}

// Writes the changed save back, its old bytes backed up first.
int store(const SaveCharacter& opened, const QString& dataDir, QTextStream& out, QTextStream& err)
{
    // An unchanged character leaves the file untouched and makes no backup, yet the command still
    // succeeds.
    if (!opened.save.changed()) {
        out << u8("%1: персонаж не изменился, файл не записан.").arg(printable(opened.path))
            << Qt::endl;
        return Done;
    }
    BackupResult backup;
    try {
        backup = storeSaveGame(opened.path, opened.save.fileBytes(), opened.save.written(),
                               backupFolders(dataDir), QDateTime::currentDateTime());
    } catch (const Failure& failure) {
        throw Refusal(opened.path, u8("файл не записан (%1)").arg(failure.text()));
    }
    out << u8("%1: записан (слот %2).").arg(printable(opened.path)).arg(opened.slot) << Qt::endl;
    // The save is already written at this point, so a failed backup is reported to `err` without
    // changing the status from Done.
    if (!backup.path.isEmpty())
        out << u8("Резервная копия: %1").arg(printable(backup.path)) << Qt::endl;
    else
        err << u8("vandrel-profile: %1: резервная копия не записана (%2)")
                   .arg(printable(opened.path), printable(backup.error))
            << Qt::endl;
    return Done;
}

// Each file's character under a heading naming the file and the slot,
// `report` printing its lines and saying whether it found something; the
// status is the worst of them.
int eachCharacter(const Arguments& a, const QString& command, QTextStream& out, QTextStream& err,
                  const std::function<bool(const SaveCharacter&)>& report)
{
    // Thrown outside the loop, this ends the whole command, while a refusal of one file is caught
    // below and the next file still gets its turn.
    if (a.files.isEmpty())
        throw Refusal(command, u8("у команды %1 не то число файлов").arg(command));
    int status = Done;
    for (const QString& path : a.files) {
        try {
            // Opening comes before the heading, so a save that cannot be opened prints none.
            const SaveCharacter opened = openSave(path, a.slot);
            out << u8("%1 (слот %2):").arg(printable(path)).arg(opened.slot) << Qt::endl;
            // Found never lowers Trouble. With a warning in the first file, a refusal of the
            // second and nothing in the third, the status goes 1, 2, 2.
            if (report(opened) && status == Done)
                status = Found;
        } catch (const Refusal& refusal) {
            err << u8("vandrel-profile: %1: %2")
                       .arg(printable(refusal.path), printable(refusal.text))
                << Qt::endl;
            status = Trouble;
        }
    }
    return status;
}

int quiz(const Arguments& a, QTextStream& out, QTextStream& err)
{
    return eachCharacter(a, u8("quiz"), out, err, [&out](const SaveCharacter& opened) {
        // The senses are opposite: quizReport returns true when answers exist, while eachCharacter
        // expects true for something worth status 1.
        return !quizReport(characterOf(opened), out);
    });
}

int saves(const Arguments& a, QTextStream& out)
{
    // The listing covers the save's slots together, so choosing one with --slot is refused as
    // wrong use.
    if (a.files.size() != 1 || a.slot)
        throw Refusal(u8("saves"), u8("команде saves нужен один файл сохранения"));
    const QString path = a.files.front();
    try {
        const SaveGame save = readSaveFile(path);
        const SaveHeader& h = save.header();
        out << u8("%1: «%2», день %3, версия %4, знаки по %5 байта")
                   .arg(printable(path), printable(h.description))
                   .arg(h.day)
                   .arg(h.version)
                   .arg(save.layout().charSize)
            << Qt::endl;
        // One tab-separated line a slot: number, state, name, nickname, level, soldier. A negative
        // soldier number means there is none.
        for (const ImpSlot& slot : save.impSlots()) {
            out << slot.id << u8("\t") << impStateName(slot.state) << u8("\t")
                << printable(slot.name) << u8("\t") << printable(slot.nickname) << u8("\t")
                << slot.level << u8("\t")
                << (slot.soldier < 0 ? u8("нет") : u8("солдат %1").arg(slot.soldier)) << Qt::endl;
        }
    } catch (const Failure& failure) {
        throw Refusal(path, failure.text());
    }
    return Done;
}

int show(const Arguments& a, const QString& dataDir, QTextStream& out)
{
    if (a.files.size() != 1)
        throw Refusal(u8("show"), u8("у команды show не то число файлов"));
    const SaveCharacter opened = openSave(a.files.front(), a.slot);
    out << writeProfileText(characterOf(opened), namesForProfile(opened.path, dataDir));
    return Done;
}

// The check in the save's context: for a hired character, the merc status
// the game itself set draws no finding, and the hiring simulation of the kit
// does not apply (the soldier carries its own).
int check(const Arguments& a, QTextStream& out, QTextStream& err)
{
    return eachCharacter(a, u8("check"), out, err, [&a, &out](const SaveCharacter& opened) {
        const ImpBuf image = characterOf(opened);
        const ImpState state = opened.save.impSlot(opened.slot).state;
        // The creation question replaces the game check: this branch returns before the note on
        // hiring, and its departures are filtered by the slot's state first.
        if (a.creation)
            return printDepartures(image, departuresInContext(creationDepartures(image), state),
                                   out);
        if (state == ImpState::Hired)
            out << u8("  персонаж нанят: его снаряжение — у солдата, найм к нему не применяется")
                << Qt::endl;
        return printFindings(findingsInContext(checkForGame(image), state), out);
    });
}

// One side of a comparison: a save's character, a profile file, or a text
// read over the other side's profile.
struct Side {
    // side() fills exactly one of `image` and `text`; for a text, diff() supplies the image later.
    QString path;
    std::optional<ImpBuf> image;
    std::optional<QByteArray> text;
};

// The slot matters only for a save; a profile file or a text ignores it. With two saves the same
// number applies to both, so --slot 52 compares slot 52 of one with slot 52 of the other.
Side side(const QString& path, std::optional<int> slot)
{
    // Kinds are tried in order, save, then text, and whatever is left must read as a profile or be
    // refused.
    if (isSaveFile(path))
        return {path, characterOf(openSave(path, slot)), {}};
    const QByteArray data = wholeFile(path);
    if (looksLikeProfileText(data))
        return {path, {}, data};
    return {path, profileFile(path), {}};
}

int diff(const Arguments& a, const QString& dataDir, QTextStream& out)
{
    if (a.files.size() != 2)
        throw Refusal(u8("diff"), u8("у команды diff не то число файлов"));
    Side ours = side(a.files[0], a.slot);
    Side theirs = side(a.files[1], a.slot);
    // A text needs an image on the other side as its base. Past this test at least one image
    // exists, so at most one of the two blocks below runs, and the image it dereferences is there.
    if (!ours.image && !theirs.image)
        throw Refusal(ours.path, u8("два текста сравниваются без сохранения: без --slot"));
    if (ours.text) {
        // The text is read over a copy, so the other side keeps its own values for the comparison.
        ImpBuf base = *theirs.image;
        readText(ours.path, *ours.text, base);
        ours.image = base;
    }
    if (theirs.text) {
        ImpBuf base = *ours.image;
        readText(theirs.path, *theirs.text, base);
        theirs.image = base;
    }
    const QList<FieldDifference> differences =
        compareProfiles(*ours.image, *theirs.image, namesForProfile(ours.path, dataDir));
    return printDifferences(differences, out);
}

int apply(const Arguments& a, const QString& dataDir, QTextStream& out, QTextStream& err)
{
    if (a.files.size() != 2)
        throw Refusal(u8("apply"), u8("у команды apply не то число файлов"));
    QString error;
    const std::optional<QByteArray> text = readTextFile(a.files[0], error);
    if (!text)
        throw Refusal(a.files[0], error);
    // The text is read before the save is opened, so an unreadable text is refused first.
    SaveCharacter opened = openSave(a.files[1], a.slot);
    ImpBuf image = characterOf(opened);
    readText(a.files[0], *text, image);
    try {
        // Changes only the save in memory; the file stays as it was until store().
        opened.save.setCharacter(opened.slot, image);
    } catch (const Failure& failure) {
        throw Refusal(opened.path, failure.text());
    }
    return store(opened, dataDir, out, err);
}

int exportCommand(const Arguments& a, const QString& dataDir, QTextStream& out)
{
    if (a.files.size() != 2)
        throw Refusal(u8("export"), u8("команде export нужны сохранение и файл IMP.dat"));
    const SaveCharacter opened = openSave(a.files[0], a.slot);
    ImpBuf image;
    // Two separate try blocks let the refusal name the right file: the save when the character
    // cannot be exported, the target when it cannot be written.
    try {
        image = exportedCharacter(opened.save, opened.slot);
    } catch (const Failure& failure) {
        throw Refusal(opened.path, failure.text());
    }
    const QString target = a.files[1];
    try {
        saveProfile(target, image.toByteArray(), backupFolders(dataDir),
                    QDateTime::currentDateTime());
    } catch (const Failure& failure) {
        throw Refusal(target, u8("файл не записан (%1)").arg(failure.text()));
    }
    out << u8("%1: записан персонаж слота %2 из %3.")
               .arg(printable(target))
               .arg(opened.slot)
               .arg(printable(opened.path))
        << Qt::endl;
    return Done;
}

int importCommand(const Arguments& a, const QString& dataDir, QTextStream& out, QTextStream& err)
{
    if (a.files.size() != 2)
        throw Refusal(u8("import"), u8("команде import нужны файл IMP.dat и сохранение"));
    // The profile is read first, so a bad one is refused before the save is opened.
    const ImpBuf incoming = profileFile(a.files[0]);
    SaveCharacter opened = openSave(a.files[1], a.slot);
    try {
        // importedCharacter fits the incoming profile to this slot of this save before it is set.
        // A Failure from either call is reported under the profile's name, not the save's.
        opened.save.setCharacter(opened.slot,
                                 importedCharacter(opened.save, opened.slot, incoming));
    } catch (const Failure& failure) {
        throw Refusal(a.files[0], failure.text());
    }
    // Tells the user that the voice in the profile was not taken over: a profile with voice 53
    // imported into slot 51 gets this line, one with voice 51 does not. It comes before the
    // writing, so it appears even if store() then refuses.
    if (incoming.byte(ImpVoice) != opened.slot)
        out << u8("Голос остаётся у слота %1.").arg(opened.slot) << Qt::endl;
    // A soldier number of zero or more means the character is already in the player's service, so
    // the profile's kit is not carried over.
    if (opened.save.soldierOf(opened.slot) >= 0)
        out << u8("Снаряжение остаётся у нанятого персонажа: его солдат несёт своё.") << Qt::endl;
    return store(opened, dataDir, out, err);
}

// Goes by the file behind each argument and not by its position, so a save on either side of diff
// is enough. Arguments beginning with "--" are not tried as files.
bool anySave(const QStringList& args)
{
    for (const QString& arg : args)
        if (!arg.startsWith(u8("--")) && isSaveFile(arg))
            return true;
    return false;
}

} // namespace

std::optional<int> runSaveCommand(const QString& command, const QStringList& args,
                                  const QString& dataDir, QTextStream& out, QTextStream& err)
{
    // These three exist only for saves, so they are handled here whatever their arguments are.
    const bool always =
        command == u8("saves") || command == u8("export") || command == u8("import");
    // Commands shared with profile files come here on --slot or on a save among the arguments.
    // --slot is tested first, and when present no file is looked at, so its number is not tried as
    // a file name.
    const bool onSave = (command == u8("show") || command == u8("check") || command == u8("diff") ||
                         command == u8("apply") || command == u8("quiz")) &&
                        (args.contains(u8("--slot")) || anySave(args));
    // Empty means "not a save command", which differs from any exit status: runTool then goes on
    // to its own commands, and hire, convert and find always take that way.
    if (!always && !onSave)
        return std::nullopt;
    try {
        const Arguments a = parse(args);
        if (command == u8("saves"))
            return saves(a, out);
        if (command == u8("show"))
            return show(a, dataDir, out);
        if (command == u8("check"))
            return check(a, out, err);
        if (command == u8("diff"))
            return diff(a, dataDir, out);
        if (command == u8("apply"))
            return apply(a, dataDir, out, err);
        if (command == u8("quiz"))
            return quiz(a, out, err);
        if (command == u8("export"))
            return exportCommand(a, dataDir, out);
        // Only import is left, because the test above lets through no other name. A command added
        // to that test needs its own branch before this line, or it would run as an import.
        return importCommand(a, dataDir, out, err);
    } catch (const Refusal& refusal) {
        // Refusals of single files in check and quiz were already reported by eachCharacter; those
        // that end a command, wrong arguments included, arrive here.
        err << u8("vandrel-profile: %1: %2").arg(printable(refusal.path), printable(refusal.text))
            << Qt::endl;
        return Trouble;
    }
}

// usage() sets this between its own command lines and the --help line, so it must end with a
// newline and keep the same column for the descriptions.
QString saveUsage()
{
    return u8("  vandrel-profile saves ФАЙЛ.sav      слоты персонажей игрока в сохранении\n"
              "  vandrel-profile export [--slot N] ФАЙЛ.sav ВЫХОД.dat\n"
              "                                      персонаж сохранения в IMP.dat\n"
              "  vandrel-profile import ВХОД.dat ФАЙЛ.sav [--slot N]\n"
              "                                      профиль IMP.dat в слот сохранения\n");
}

} // namespace cli
