// Reading a profile into the window and writing it back, driven through the
// real main window: round trips, refused and broken files, the state a read
// leaves in the controls, and saves that succeed or fail.
#include "attributespanel.h"
#include "checkcontrols.h"
#include "dropdownlist.h"
#include "handler.h"
#include "identitypanel.h"
#include "inventorypanel.h"
#include "spinedit.h"
#include "statuspane.h"
#include "testsupport.h"
#include <QAction>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QUrl>
#include <optional>

using namespace testsupport;
using namespace imp;

namespace {

const QString FormatText = QString::fromUtf8("Выбранный файл не соответствует формату IMP.dat");
// The path that could not be opened follows this text; the rows write it as %1 and the test fills
// it in.
const QString OpenText = QString::fromUtf8("Проблема чтения файла ");

// Works on its own copy, so one good profile can serve as the base of many broken ones. The offset
// must lie inside the data.
QByteArray setByte(QByteArray data, int offset, int value)
{
    data[offset] = static_cast<char>(value);
    return data;
}

// A profile unlike makeProfile()'s in every field the window shows, so that a
// read that changed anything at all shows in a snapshot.
QByteArray otherProfile(const std::function<void(ImpBuf&)>& edit = {})
{
    return makeProfile([&](ImpBuf& b) {
        b.setByte(ImpBodyType, 3);
        b.setByte(ImpVoice, 55);
        b.setByte(ImpPortrait, 10);
        b.PutChars("Olga Smirnova", 28, ImpFullName, 2);
        b.PutChars("Olga", 9, ImpShortName, 2);
        b.PutChars("TANPANTS", 11, ImpPants, 1);
        b.PutChars("REDVEST", 12, ImpVest, 1);
        b.PutChars("DARKSKIN", 10, ImpSkin, 1);
        b.PutChars("REDHEAD", 10, ImpHead, 1);
        for (int offset :
             {ImpHealth, ImpAgility, ImpDexterity, ImpStrength, ImpWisdom, ImpLeadership,
              ImpMarksmanship, ImpExplosives, ImpMechanical, ImpMedical})
            b.setByte(offset, 70);
        b.setByte(ImpSkill1, 9);
        b.setByte(ImpSkill2, 11);
        b.setByte(ImpAttitude, 6);
        b.setByte(ImpDisability, 2);
        b.setByte(ImpExpLevel, 5);
        // Slot 1 holds another item than makeProfile() gives it, slot 2 is empty, and slot 19, the
        // last one the tests touch, is filled, so both ends of the inventory take part in a
        // comparison.
        b.PutWord(itemOffset(1), 7);
        b.setByte(countOffset(1), 3);
        b.PutWord(itemOffset(2), 0);
        b.setByte(countOffset(2), 0);
        b.PutWord(itemOffset(19), 40);
        b.setByte(countOffset(19), 4);
        // Runs last, so a caller can override any value set above, as the unknown-item test does
        // with slot 19.
        if (edit)
            edit(b);
    });
}

// What one read led to. `result` has three states: true for a profile read, false for a file
// refused with a message, and none when the read was broken off by a failure that runHandler
// reported.
struct Outcome {
    std::optional<bool> result; // none when the read ended by a failure
    QList<ui::Prompt::Shown> shown;
};

// Calls ReadImp as an event handler does, so a failure reaches the report.
Outcome read(TForm1* w, const QString& path)
{
    Outcome outcome;
    // Boxes left over from earlier steps are thrown away, so that `shown` holds only what this
    // read brought up.
    ui::Prompt::takeShown();
    // When ReadImp fails, the assignment is never reached and `result` stays empty. That is how
    // the tests tell a failure from a plain refusal.
    ui::runHandler(w, [&] { outcome.result = w->ReadImp(path); });
    outcome.shown = ui::Prompt::takeShown();
    return outcome;
}

// Empty when the read succeeded without a box, else what went wrong.
QString readProblem(TForm1* w, const QString& path)
{
    const Outcome o = read(w, path);
    // Both an empty result and a stored false differ from true here, so each of them counts as a
    // problem, and so does a successful read that showed a box.
    if (o.result == std::optional<bool>(true) && o.shown.isEmpty())
        return {};
    return QStringLiteral("read of %1 gave %2: %3")
        .arg(path, o.result ? QString::number(*o.result) : QStringLiteral("no result"),
             o.shown.isEmpty() ? QString() : o.shown.first().text);
}

// Saves through the same handler wrapper as read(). WriteImp's outcome is judged by the boxes
// alone: an empty list means that nothing was reported.
QList<ui::Prompt::Shown> write(TForm1* w, const QString& path)
{
    ui::Prompt::takeShown();
    ui::runHandler(w, [&] { w->WriteImp(path); });
    return ui::Prompt::takeShown();
}

QString firstDifference(const QByteArray& got, const QByteArray& expected)
{
    // Sizes are compared first, so the loop below can index both arrays without running past the
    // shorter one.
    if (got.size() != expected.size())
        return QStringLiteral("size %1, expected %2").arg(got.size()).arg(expected.size());
    for (int i = 0; i < got.size(); ++i) {
        // Only the first difference is told. The bytes are printed as unsigned numbers, so 200
        // does not come out as -56.
        if (got[i] != expected[i])
            return QStringLiteral("byte %1 is %2, expected %3")
                .arg(i)
                .arg(static_cast<uchar>(got[i]))
                .arg(static_cast<uchar>(expected[i]));
    }
    return {};
}

// What saving a just-read profile must produce, from the input bytes alone:
// the health copy follows health, the one-hand byte counts only for big males,
// text fields are zeroed after their terminator, and the inventory's own rules
// (an item needs a count, an empty slot has none, numbers stop at 350) apply.
QByteArray expectedAfterSave(QByteArray data)
{
    // Reads the copy as it stands at that moment, including changes made further up. The cast
    // matters for bytes above 127, which a signed char would turn negative and so spoil the item
    // arithmetic below.
    auto at = [&](int offset) -> uchar { return static_cast<uchar>(data[offset]); };
    data[ImpHealthCopy] = data[ImpHealth];
    if (at(ImpBodyType) != 1 && at(ImpBodyType) != 2)
        data[ImpOneHand] = 0;
    // `limit` counts characters and `stride` is the distance between them: the two names use two
    // bytes per character, the palette names one.
    const struct {
        int offset, limit, stride;
    } texts[] = {{ImpFullName, FullNameLimit, 2}, {ImpShortName, ShortNameLimit, 2},
                 {ImpPants, PantsLimit, 1},       {ImpVest, VestLimit, 1},
                 {ImpSkin, SkinLimit, 1},         {ImpHead, HeadLimit, 1}};
    // The first zero only sets `ended`; clearing starts with the next character. "Ann\0xy" keeps
    // Ann and its zero and loses x and y. A text that fills its limit has no zero, so nothing is
    // cleared. For the names only the low byte of each pair is touched, and the high bytes must
    // come back as read.
    for (const auto& t : texts) {
        bool ended = false;
        for (int i = 0; i < t.limit; ++i) {
            const int offset = t.offset + i * t.stride;
            if (ended)
                data[offset] = 0;
            else if (at(offset) == 0)
                ended = true;
        }
    }
    for (int slot = 1; slot <= SlotCount; ++slot) {
        const int offset = itemOffset(slot);
        // Item numbers are stored low byte first. 400 becomes 350, or 0x15E, written as 0x5E and
        // then 0x01. An item that the catalog lacks is saved unchanged, as 9999 is in
        // unknownItemOpensToBeMended, so this function must not be used to predict such a profile.
        const int item = std::min(at(offset) | (at(offset + 1) << 8), 350);
        data[offset] = static_cast<char>(item & 0xFF);
        data[offset + 1] = static_cast<char>(item >> 8);
        const int count = countOffset(slot);
        if (item > 0 && at(count) == 0)
            data[count] = 1;
        if (item == 0 && at(count) > 0)
            data[count] = 0;
    }
    return data;
}

// Types the keys over the whole text of `field`, which keeps the focus; no
bool showActive(TForm1* w)
{
    w->show();
    w->activateWindow();
    // Keys and focus checks depend on the window being the active one. False means that it did not
    // get there in time, and callers must stop on it.
    return QTest::qWaitForWindowActive(w);
}

// The previous document of the failure tests: opened the way a drop opens it,
// then edited, so it has a path, a status caption and unsaved changes.
QString openEditedDocument(TForm1* w, const QString& folder)
{
    const QString path = folder + QStringLiteral("/previous/IMP.dat");
    // A big one-handed man with a filled slot 3, unlike the plain makeProfile(), so a failed read
    // that fell back to default values would show in the snapshot.
    writeFile(path, makeProfile([](ImpBuf& b) {
                  b.setByte(ImpBodyType, 1);
                  b.setByte(ImpOneHand, 3);
                  b.PutWord(itemOffset(3), 12);
                  b.setByte(countOffset(3), 2);
              }));
    w->FormDropFiles({path});
    // Setting the text marks the document as changed without any typing, so this helper works on a
    // window that was never shown.
    identityOf(w)->FullName->setText(QStringLiteral("Ivan Edited"));
    return path;
}

// Drops `path` on the window as the file manager does.
void drop(TForm1* window, const QString& path)
{
    // The events keep only a pointer to the data. sendEvent() returns after delivery, so an object
    // on the stack lives long enough for both of them.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &dropped);
}

// What failedReadChangesNothing lays at the path it reads, or next to it, before the read.
enum class Place { File, Missing, Folder, BesideCampaigns, BesideShortCatalog };
// What stands in the way of the save in failedSaveKeepsFileAndState; each value is set up by its
// own branch there.
enum class Target { ReadOnlyDocument, MissingFolder, FolderInTheWay, FullDisk };

} // namespace

// Test columns hold their values in QVariant, which needs these types registered. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Place)
Q_DECLARE_METATYPE(Target)

class ReadWriteTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test finds the rows of a test by its name plus _data and runs the test once for each row.
    // Renaming one of a pair without the other would leave the test with no rows to fetch from.
    void roundTrip_data();
    void roundTrip();

    void failedReadChangesNothing_data();
    void failedReadChangesNothing();
    void importOldProfile();
    void unknownItemOpensToBeMended_data();
    void unknownItemOpensToBeMended();
    void countLeftHalfTypedDoesNotStopARead_data();
    void countLeftHalfTypedDoesNotStopARead();
    void readOnlyProfileOpens();

    void readSetsSexAndBuild_data();
    void readSetsSexAndBuild();
    void readSetsPortraitAndVoice_data();
    void readSetsPortraitAndVoice();
    void positionBeyondListKeepsByte_data();
    void positionBeyondListKeepsByte();
    void traitListVariant_data();
    void traitListVariant();
    void catalogBesideProfile_data();
    void catalogBesideProfile();

    void saveTakesFieldTextAsTyped_data();
    void saveTakesFieldTextAsTyped();
    void saveReplacesFileAndClearsModified_data();
    void saveReplacesFileAndClearsModified();
    void failedSaveKeepsFileAndState_data();
    void failedSaveKeepsFileAndState();
};

void ReadWriteTest::roundTrip_data()
{
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<int>("besideRecords"); // catalog records beside the profile, 0: none

    auto body = [](int type, int oneHand, int voice, int portrait) {
        return makeProfile([=](ImpBuf& b) {
            b.setByte(ImpBodyType, type);
            b.setByte(ImpOneHand, oneHand);
            b.setByte(ImpVoice, voice);
            b.setByte(ImpPortrait, portrait);
        });
    };
    // For body 0 the one-hand byte means nothing and the save clears it: 3 goes in and 0 comes
    // out. For bodies 1 and 2 below it is kept, even when it is an odd value such as 77.
    QTest::newRow("regular male, one-hand byte set") << body(0, 3, 52, 5) << 0;
    QTest::newRow("big male, one-handed") << body(1, 3, 53, 7) << 0;
    QTest::newRow("body 2, odd one-hand byte") << body(2, 77, 51, 2) << 0;
    QTest::newRow("female") << body(3, 3, 56, 8) << 0;
    QTest::newRow("body 7") << body(7, 3, 54, 15) << 0;
    // These three voices lie on both sides of the point where the voice base changes: 160 is shown
    // with base 0, 161 and 163 with base 112. Each must return as the same byte after being split
    // into base and number.
    QTest::newRow("voice 160") << body(0, 0, 160, 0) << 0;
    QTest::newRow("voice 161") << body(0, 0, 161, 0) << 0;
    QTest::newRow("voice 163") << body(0, 0, 163, 0) << 0;
    // A woman's portrait number is the byte less 7, so 0 wraps round to 249. The save has to wrap
    // it back to 0.
    QTest::newRow("female portrait 0") << body(3, 0, 54, 0) << 0;

    QTest::newRow("names without a zero") << makeProfile([](ImpBuf& b) {
        QByteArray full;
        // One letter for every place in the field, which leaves no room for a closing zero. The
        // read must stop at the limit by itself, and the save must not cut the last letter to make
        // room.
        for (int i = 0; i < FullNameLimit; ++i)
            full += static_cast<char>(0xC0 + i); // Cyrillic letters
        b.PutChars(full, 28, ImpFullName, 2);
        b.PutChars("Kolya Bond", 9, ImpShortName, 2);
        // Fills the high byte of all 30 pairs, one pair more than the name uses. The window shows
        // only the low bytes, so these survive only if the save leaves them alone.
        for (int i = 0; i < 30; ++i)
            b.setByte(ImpFullName + 2 * i + 1, 0x80 + i);
        for (int i = 0; i < 10; ++i)
            b.setByte(ImpShortName + 2 * i + 1, 0xF0 + i);
        b.setByte(ImpFullName + 58, 0x33); // unit 29, never used
    }) << 0;
    QTest::newRow("bytes after the terminators") << makeProfile([](ImpBuf& b) {
        // The length is passed because a plain literal would end at its first zero and the tail
        // under test would be lost.
        b.PutChars(QByteArray("Ann\0Petrovna", 12), 28, ImpFullName, 2);
        b.PutChars(QByteArray("Ann\0xy", 6), 9, ImpShortName, 2);
        b.PutChars(QByteArray("TAN\0PANTS", 9), 11, ImpPants, 1);
        b.PutChars(QByteArray("\0REDVEST", 8), 12, ImpVest, 1);
        b.PutChars(QByteArray("DARK\0SKIN", 9), 10, ImpSkin, 1);
        b.PutChars(QByteArray("RED\0HEAD", 8), 10, ImpHead, 1);
    }) << 0;
    // Each name fills its field: twelve letters go with 11, thirteen with 12 and eleven with 10,
    // since the number passed is the last position and not the length.
    QTest::newRow("palette names at their limits") << makeProfile([](ImpBuf& b) {
        b.PutChars("ABCDEFGHIJKL", 11, ImpPants, 1);
        b.PutChars("ABCDEFGHIJKLM", 12, ImpVest, 1);
        b.PutChars("ABCDEFGHIJK", 10, ImpSkin, 1);
        b.PutChars("\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA", 10, ImpHead, 1);
    }) << 0;

    QTest::newRow("count of 9") << makeProfile([](ImpBuf& b) { b.setByte(countOffset(1), 9); })
                                << 0;
    // All three slots are mended by the save. Slot 3 has an item without a count and gets 1, slot
    // 4 has a count without an item and gets 0, and slot 19 has the highest item number allowed
    // and also gets 1.
    QTest::newRow("counts that disagree with their slots") << makeProfile([](ImpBuf& b) {
        b.PutWord(itemOffset(3), 7);
        b.setByte(countOffset(3), 0);
        b.PutWord(itemOffset(4), 0);
        b.setByte(countOffset(4), 3);
        b.PutWord(itemOffset(19), 350);
        b.setByte(countOffset(19), 0);
    }) << 0;
    // The catalog beside the profile does contain item 400, so it is a known item, and still the
    // number is brought down to 350.
    QTest::newRow("item 400 of a 401-record catalog") << makeProfile([](ImpBuf& b) {
        b.PutWord(itemOffset(5), 400);
        b.setByte(countOffset(5), 2);
    }) << 401;
    // Both skill lists have 16 entries and the disability list 8, counted from 0, so 16 and 8 are
    // the first positions past the end. The boxes can show none of these, yet the bytes must be
    // saved as read.
    QTest::newRow("positions beyond their lists") << makeProfile([](ImpBuf& b) {
        b.setByte(ImpSkill1, 200);
        b.setByte(ImpSkill2, 16);
        b.setByte(ImpDisability, 8);
        b.setByte(ImpAttitude, 10);
        b.setByte(ImpExpLevel, 0);
    }) << 0;
    // Opening and saving must not pull untouched values into the fields' ranges. Only the health
    // copy changes: its 7 is replaced by the 255 of health.
    QTest::newRow("values outside the fields' ranges") << makeProfile([](ImpBuf& b) {
        b.setByte(ImpStrength, 200);
        b.setByte(ImpHealth, 255);
        b.setByte(ImpHealthCopy, 7);
        b.setByte(ImpMedical, 101);
        b.setByte(ImpExpLevel, 255);
    }) << 0;
}

void ReadWriteTest::roundTrip()
{
    QFETCH(QByteArray, profile);
    QFETCH(int, besideRecords);
    AppFolder app;
    QTemporaryDir game;
    const QString path = game.filePath(QStringLiteral("IMP.dat"));
    writeFile(path, profile);
    if (besideRecords > 0)
        writeFile(game.filePath(QStringLiteral("Binarydata/Itemdesc.edt")),
                  makeCatalog(besideRecords));

    auto w = startWindow(app.path());
    QString problem = readProblem(w.get(), path);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // Saved under another name, so the input file stays as it was and cannot be mistaken for the
    // output.
    const QString saved = game.filePath(QStringLiteral("saved.dat"));
    const auto shown = write(w.get(), saved);
    QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));

    problem = firstDifference(readFile(saved), expectedAfterSave(profile));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(!w->document().Changed());
}

void ReadWriteTest::failedReadChangesNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Place>("place");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");  // %1: the path read
    QTest::addColumn<bool>("answered"); // ReadImp returned (false) rather than failed
    QTest::addColumn<bool>("pageMade"); // the inventory page exists before the read

    // Each case twice: a read meets the inventory page either made or still to
    // be made, and each state has its own way to fail half-way.
    auto row = [](const char* name, const QByteArray& content, Place place, const QString& caption,
                  const QString& text, bool answered) {
        for (const bool made : {true, false}) {
            QTest::addRow("%s, page %s", name, made ? "made" : "not made")
                << content << place << caption << text << answered << made;
        }
    };
    // Every broken file is derived from a profile unlike the one already open, so even a partial
    // read would change the snapshot.
    const QByteArray good = otherProfile();
    const QString error = QStringLiteral("Error");
    const QString report = QStringLiteral("Vandrel");
    row("723 bytes", good.left(723), Place::File, error, FormatText, true);
    row("725 bytes", good + '\0', Place::File, error, FormatText, true);
    // The older 804-byte layout: the refusal says why and how to go on.
    QByteArray older(804, '\0');
    older[0] = 51;
    row("804 bytes of the older layout", older, Place::File, error,
        FormatText + QString::fromUtf8("\r\n\r\nВ файле 804 байта, а профиль IMP.dat занимает "
                                       "724: это профиль старого образца (версий игры для Linux и "
                                       "macOS 2008–2013 годов, имена в UTF-32). Его можно "
                                       "перевести в обычный профиль: «Файл > Импорт старого "
                                       "профиля…» или vandrel-profile convert СТАРЫЙ НОВЫЙ."),
        true);
    row("byte 0 is 0", setByte(good, 0, 0), Place::File, error, FormatText, true);
    row("byte 4 is 16", setByte(good, 4, 16), Place::File, error, FormatText, true);
    // Bytes 0 and 4 have their own rows above; the remaining six of the first eight must be 0, and
    // a single 1 in any of them is enough for a refusal.
    for (int i : {1, 2, 3, 5, 6, 7}) {
        const QByteArray name = "header byte " + QByteArray::number(i) + " not 0";
        row(name.constData(), setByte(good, i, 1), Place::File, error, FormatText, true);
    }
    // Too short even for the first eight bytes, so the read runs off the end and fails, with the
    // program's own caption. The 723-byte file gets past that point and is refused politely for
    // its format.
    row("5 bytes", good.left(5), Place::File, report, QStringLiteral("Read beyond end of file."),
        false);
    row("missing path", QByteArray(), Place::Missing, error, OpenText + QStringLiteral("%1"), true);
    row("a folder", QByteArray(), Place::Folder, error, OpenText + QStringLiteral("%1"), true);
    // The profile itself is good here. The failure comes from the catalog it needs, and even then
    // none of the profile may have reached the window.
    row("campaign catalog missing", good, Place::BesideCampaigns, report,
        QStringLiteral("File not found."), false);
}

void ReadWriteTest::failedReadChangesNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(Place, place);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(bool, answered);
    QFETCH(bool, pageMade);
    AppFolder app;
    QTemporaryDir game;
    const QString folder = game.filePath(QStringLiteral("next"));
    const QString path = folder + QStringLiteral("/IMP.dat");
    switch (place) {
    case Place::File:
        writeFile(path, content);
        break;
    case Place::Missing:
        break;
    case Place::Folder:
        // Makes a folder that is itself called IMP.dat, so the path exists but is no file.
        QVERIFY(QDir().mkpath(path));
        break;
    case Place::BesideCampaigns:
        writeFile(path, content);
        // The Campaigns folder asks for the campaign catalog. With none beside the profile and the
        // program's own copy removed, the search finds nothing.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/Campaigns")));
        QVERIFY(QFile::remove(app.file(QStringLiteral("files/Itmdsc25.edt"))));
        break;
    case Place::BesideShortCatalog:
        writeFile(path, content);
        writeFile(folder + QStringLiteral("/Binarydata/Itemdesc.edt"), QByteArray(799, 'x'));
        break;
    }

    auto w = startWindow(app.path());
    openEditedDocument(w.get(), game.path());
    if (pageMade)
        makeInventoryPage(w.get());
    QCOMPARE(inventoryPageMade(w.get()), pageMade);
    // Taken after the page was made, if it is made at all, because making it changes what there is
    // to record.
    const QStringList before = snapshot(w.get());
    QVERIFY(w->document().Changed());
    QVERIFY(!w->document().CurFile().isEmpty());

    const Outcome outcome = read(w.get(), path);
    QCOMPARE(outcome.shown.size(), 1);
    QCOMPARE(outcome.shown[0].icon, ui::Prompt::Icon::Error);
    QCOMPARE(outcome.shown[0].caption, caption);
    // Only texts with a place marker go through arg(), which would otherwise warn about an
    // argument it cannot place.
    QCOMPARE(outcome.shown[0].text, text.contains(QLatin1String("%1")) ? text.arg(path) : text);
    // A refusal returns false, while a failure leaves no result at all. The two must not be
    // confused, since a caller sees only the first.
    if (answered)
        QCOMPARE(outcome.result, std::optional<bool>(false));
    else
        QVERIFY(!outcome.result.has_value());
    QCOMPARE(snapshot(w.get()), before);

    // The page, made now, shows the previous profile's slots, as in a window
    // that never saw the failed read (the portrait is the same file, loaded
    // into a picture of that window's own).
    makeInventoryPage(w.get());
    // The twin opens the same edited document and never meets the bad file, so it supplies the
    // expected contents of a page made late. A slot value left behind by the failed read would
    // differ from it.
    auto twin = startWindow(app.path());
    openEditedDocument(twin.get(), game.path());
    makeInventoryPage(twin.get());
    auto withoutFace = [](QStringList lines) {
        lines.removeIf([](const QString& line) { return line.startsWith(QLatin1String("Face ")); });
        return lines;
    };
    QCOMPARE(withoutFace(snapshot(w.get())), withoutFace(snapshot(twin.get())));
}

// "Файл > Импорт старого профиля…": the 804-byte layout converted and shown
// as an unsaved profile; a name without Windows-1251 bytes is refused.
void ReadWriteTest::importOldProfile()
{
    AppFolder app;
    QTemporaryDir game;
    QByteArray older(804, '\0');
    older[0] = 51;
    const char32_t name[] = U"Вася";
    // Each character takes four bytes, lowest first, of which the upper two stay 0 here. В is
    // U+0412 and becomes 0x12, 0x04. The same name goes to the full name at 8 and the short name
    // at 128.
    for (int i = 0; i < 4; ++i) {
        older[8 + 4 * i] = char(name[i] & 0xFF);
        older[9 + 4 * i] = char(name[i] >> 8);
        older[128 + 4 * i] = char(name[i] & 0xFF);
        older[129 + 4 * i] = char(name[i] >> 8);
    }
    // The names end at 168 in this layout and at 88 in the 724-byte one, and the fields after them
    // keep their order. Strength, at 304 there, therefore lies 80 bytes further on, at 384.
    older[168 + 304 - 88] = 77; // strength
    const QString path = game.filePath(QStringLiteral("old.dat"));
    writeFile(path, older);

    auto w = startWindow(app.path());
    ui::Prompt::takeShown();
    ui::Prompt::queuePath(path);
    child<QAction>(w.get(), "mImportOld")->trigger();
    QVERIFY(ui::Prompt::takeShown().isEmpty());
    // With no current file, a Save cannot write the new layout over the old profile. The caption
    // checked below still tells where the data came from.
    QCOMPARE(w->document().CurFile(), QString());
    QCOMPARE(identityOf(w)->FullName->text(), QString::fromUtf8("Вася"));
    QCOMPARE(w->document().bytes().byte(304), 77);
    QVERIFY(statusOf(w)->caption().contains(path));

    // Replaces only the first letter of the full name. U+674E has no place in Windows-1251, so the
    // whole import must be refused and not go through with a substitute.
    older[8] = char(0x4E);
    older[9] = char(0x67); // U+674E
    writeFile(path, older);
    // An imported profile counts as unsaved, so the next import would first ask about it, and no
    // answer is queued for that question.
    w->ClearChanged(); // nothing to ask about first
    ui::Prompt::queuePath(path);
    child<QAction>(w.get(), "mImportOld")->trigger();
    const auto shown = ui::Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.startsWith(QString::fromUtf8("Профиль не импортирован: полное имя: "
                                                        "знака «李»")),
             qPrintable(shown[0].text));
    QCOMPARE(identityOf(w)->FullName->text(), QString::fromUtf8("Вася"));
}

void ReadWriteTest::unknownItemOpensToBeMended_data()
{
    QTest::addColumn<bool>("dropped");  // else opened
    QTest::addColumn<bool>("pageMade"); // the inventory page exists before the read

    QTest::newRow("open, page made") << false << true;
    QTest::newRow("open, page not made") << false << false;
    QTest::newRow("drop, page made") << true << true;
    QTest::newRow("drop, page not made") << true << false;
}

// A slot whose item the catalog lacks (9999 in a catalog of 351) opens: the
// whole profile is shown, the message comes once afterwards, the slot shows
// its number marked, a Save keeps the bytes, and the check's fix empties it.
void ReadWriteTest::unknownItemOpensToBeMended()
{
    QFETCH(bool, dropped);
    QFETCH(bool, pageMade);
    AppFolder app;
    QTemporaryDir game;
    const QString next = game.filePath(QStringLiteral("next/IMP.dat"));
    const QByteArray bytes = otherProfile([=](ImpBuf& b) {
        // A known item next to the unknown one: it shows that only the slot at fault is marked.
        b.PutWord(itemOffset(3), 9);
        b.setByte(countOffset(3), 2);
        b.PutWord(itemOffset(19), 9999);
        b.setByte(countOffset(19), 1);
    });
    writeFile(next, bytes);

    auto w = startWindow(app.path());
    if (pageMade) {
        QVERIFY(showActive(w.get()));
        makeInventoryPage(w.get());
    }
    ui::Prompt::takeShown();
    if (dropped) {
        drop(w.get(), next);
    } else {
        ui::Prompt::queuePath(next);
        child<QAction>(w.get(), "mOpen")->trigger();
    }
    const auto shown = ui::Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QStringLiteral("Vandrel"));
    QCOMPARE(shown[0].text, QStringLiteral("List index out of bounds (9999)"));
    // The message does not undo the open: the path is set and the document counts as unchanged,
    // unlike after the failures in failedReadChangesNothing.
    QCOMPARE(w->document().CurFile(), next);
    QVERIFY(!w->document().Changed());

    // The list counts from 0, so slot 3 is slots[2] and slot 19 is slots[18].
    const auto slots = inventoryOf(w)->slots();
    QCOMPARE(slots[2].id->text(), QStringLiteral("9"));
    QCOMPARE(slots[2].item->position(), 9);
    QCOMPARE(slots[18].id->text(), QStringLiteral("9999"));
    // -1 means that no entry is selected. The text shown in the box is made from the stored
    // number, so the user can still see what the file holds.
    QCOMPARE(slots[18].item->position(), -1);
    QCOMPARE(slots[18].item->shownText(), QString::fromUtf8("9999. (нет такого предмета)"));
    QCOMPARE(slots[18].item->property("unknownItem").toBool(), true);
    QCOMPARE(slots[2].item->property("unknownItem").toBool(), false);
    QCOMPARE(slots[18].count->text(), QStringLiteral("1"));

    // A Save writes the file's own bytes back.
    child<QAction>(w.get(), "mSave")->trigger();
    QVERIFY(ui::Prompt::takeShown().isEmpty());
    // 9999 is 0x270F, stored low byte first as 0F 27. Had the save applied the limit of 350, the
    // bytes would be 5E 01.
    QCOMPARE(readFile(next).mid(itemOffset(19), 2), QByteArray("\x0f\x27", 2));

    // The number mended by hand: the mark goes with it.
    slots[18].id->setText(QStringLiteral("0"));
    // Changing the number runs the slot's rules at once: the box moves to the empty entry and the
    // count falls to 0 without being touched.
    QCOMPARE(slots[18].item->position(), 0);
    QCOMPARE(slots[18].count->text(), QStringLiteral("0"));
    QCOMPARE(slots[18].item->property("unknownItem").toBool(), false);
    child<QAction>(w.get(), "mSave")->trigger();
    QCOMPARE(readFile(next).mid(itemOffset(19), 2), QByteArray("\0\0", 2));
    QCOMPARE(readFile(next).at(countOffset(19)), '\0');
}

void ReadWriteTest::countLeftHalfTypedDoesNotStopARead_data()
{
    QTest::addColumn<int>("item"); // the next profile's slot 3
    QTest::addColumn<int>("count");
    QTest::newRow("the slot stays empty") << 0 << 0;
    QTest::newRow("the slot gets an item") << 9 << 2;
}

// A lone sign typed into a count, the focus still there, is no number yet; a
// read shows the next profile's bytes without running the slot rules over it,
// so the read goes through and the count shows the stored value.
void ReadWriteTest::countLeftHalfTypedDoesNotStopARead()
{
    QFETCH(int, item);
    QFETCH(int, count);
    AppFolder app;
    QTemporaryDir game;
    const QString previous = game.filePath(QStringLiteral("previous/IMP.dat"));
    // Slot 3 must be empty here, so that the lone sign is the only thing at odds in it when the
    // next profile arrives.
    writeFile(previous, makeProfile()); // slot 3 empty
    const QString next = game.filePath(QStringLiteral("next/IMP.dat"));
    writeFile(next, otherProfile([=](ImpBuf& b) {
                  b.PutWord(itemOffset(3), item);
                  b.setByte(countOffset(3), count);
              }));

    auto w = startWindow(app.path());
    QVERIFY(showActive(w.get()));
    ui::Prompt::queuePath(previous);
    child<QAction>(w.get(), "mOpen")->trigger();
    const ui::InventoryPanel::Slot slot = inventoryOf(w)->slots()[2];
    typeInto(slot.count->lineEdit(), QStringLiteral("-"));
    QCOMPARE(slot.count->text(), QStringLiteral("-"));
    ui::Prompt::takeShown();

    // The typed sign counts as a change, so opening asks first. The Yes is for that question and
    // the path for the dialog after it.
    ui::Prompt::queueAnswer(QMessageBox::Yes);
    ui::Prompt::queuePath(next);
    // The shortcut is sent to the count field itself, so the focus does not leave it and the
    // half-typed text is still there when the read begins.
    QTest::keyClick(slot.count->lineEdit(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(ui::Prompt::takeShown().size(), 1); // the question, no report
    QCOMPARE(w->document().CurFile(), next);
    QCOMPARE(identityOf(w)->FullName->text(), QStringLiteral("Olga Smirnova"));
    QCOMPARE(slot.id->text(), QString::number(item));
    QCOMPARE(slot.count->text(), QString::number(count));
    QVERIFY(!w->document().Changed());

    // Compares the document in memory, without saving. If the slot rules had run with the old sign
    // or with half of the new values, the item or the count of slot 3 would differ here.
    const QString problem =
        firstDifference(w->document().bytes().toByteArray(), expectedAfterSave(readFile(next)));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void ReadWriteTest::readOnlyProfileOpens()
{
    AppFolder app;
    QTemporaryDir game;
    const QString path = game.filePath(QStringLiteral("IMP.dat"));
    writeFile(path, otherProfile());
    // Opening must not ask for write access. The last check makes sure that the read left the
    // file's bytes alone as well.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    auto w = startWindow(app.path());
    const QString problem = readProblem(w.get(), path);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(identityOf(w)->FullName->text(), QStringLiteral("Olga Smirnova"));
    QCOMPARE(readFile(path), otherProfile());
}

void ReadWriteTest::readSetsSexAndBuild_data()
{
    QTest::addColumn<int>("previousBody");
    QTest::addColumn<int>("previousOneHand");
    QTest::addColumn<int>("body");
    QTest::addColumn<int>("oneHandByte");
    QTest::addColumn<bool>("female");
    QTest::addColumn<bool>("big");
    QTest::addColumn<bool>("bigEnabled");
    QTest::addColumn<bool>("oneHand");
    QTest::addColumn<bool>("oneHandEnabled");
    QTest::addColumn<int>("oneHandValue");

    QTest::newRow("body 2") << 0 << 0 << 2 << 0 << false << true << true << false << true << 0;
    // The box is ticked for a byte of 3 only. 77 leaves it clear but is kept as the value, so
    // saving does not lose it; the tick of the profile before must go.
    QTest::newRow("body 2, one-hand byte 77, after a one-handed")
        << 1 << 3 << 2 << 77 << false << true << true << false << true << 77;
    QTest::newRow("body 1 after a female")
        << 3 << 0 << 1 << 3 << false << true << true << true << true << 3;
    // Bodies above 2 count as female, so 7 behaves like 3: both boxes are cleared and disabled,
    // and the one-hand value drops to 0 although the byte was 3.
    QTest::newRow("body 7") << 1 << 3 << 7 << 3 << true << false << false << false << false << 0;
    // For a man who is not big, the big box stays available while the one-hand box is disabled,
    // and the stored 3 is taken as 0.
    QTest::newRow("body 0, one-hand byte 3")
        << 1 << 3 << 0 << 3 << false << false << true << false << false << 0;
    QTest::newRow("body 1 not one-handed after a one-handed")
        << 1 << 3 << 1 << 0 << false << true << true << false << true << 0;
}

void ReadWriteTest::readSetsSexAndBuild()
{
    QFETCH(int, previousBody);
    QFETCH(int, previousOneHand);
    QFETCH(int, body);
    QFETCH(int, oneHandByte);
    QFETCH(bool, female);
    QFETCH(bool, big);
    QFETCH(bool, bigEnabled);
    QFETCH(bool, oneHand);
    QFETCH(bool, oneHandEnabled);
    QFETCH(int, oneHandValue);
    AppFolder app;
    QTemporaryDir game;
    auto profile = [](int type, int hand) {
        return makeProfile([=](ImpBuf& b) {
            b.setByte(ImpBodyType, type);
            b.setByte(ImpOneHand, hand);
        });
    };
    // The two profiles are read one after the other in the same window, because the faults looked
    // for are ticks and disabled boxes left over from the first.
    writeFile(game.filePath(QStringLiteral("a/IMP.dat")), profile(previousBody, previousOneHand));
    writeFile(game.filePath(QStringLiteral("b/IMP.dat")), profile(body, oneHandByte));
    auto w = startWindow(app.path());
    QString problem = readProblem(w.get(), game.filePath(QStringLiteral("a/IMP.dat")));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    problem = readProblem(w.get(), game.filePath(QStringLiteral("b/IMP.dat")));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    const ui::IdentityPanel* id = identityOf(w);
    QCOMPARE(id->SexF->isChecked(), female);
    QCOMPARE(id->SexM->isChecked(), !female);
    QCOMPARE(id->BigCheck->isChecked(), big);
    QCOMPARE(id->BigCheck->isEnabled(), bigEnabled);
    QCOMPARE(id->OneHandCheck->isChecked(), oneHand);
    QCOMPARE(id->OneHandCheck->isEnabled(), oneHandEnabled);
    QCOMPARE(int(w->document().doc().EditState.BodyType()), body);
    QCOMPARE(int(w->document().doc().EditState.OneHand()), oneHandValue);
}

void ReadWriteTest::readSetsPortraitAndVoice_data()
{
    QTest::addColumn<int>("body");
    QTest::addColumn<int>("voice");
    QTest::addColumn<int>("portrait");
    QTest::addColumn<QString>("voiceShown");
    QTest::addColumn<int>("voiceBase");
    QTest::addColumn<QString>("portraitShown");

    // A man's voice number is the byte less the base and less 50, a woman's less 53. 163 - 112 -
    // 50 gives 1, and 56 - 53 gives 3.
    QTest::newRow("voice 163, male") << 0 << 163 << 0 << "1" << 112 << "1";
    QTest::newRow("voice 56, female") << 3 << 56 << 8 << "3" << 0 << "1";
    QTest::newRow("voice 160, male") << 0 << 160 << 0 << "110" << 0 << "1";
    // 161 is the first of these voices with base 112: 161 - 112 - 50 is -1, which as a byte is
    // 255. 160 still has base 0 and shows 110.
    QTest::newRow("voice 161, male") << 0 << 161 << 0 << "255" << 112 << "1";
    // A man's portrait number is the byte plus 1, so 12 shows 13. A woman's is the byte less 7, so
    // 15 shows 8 and 0 wraps to 249.
    QTest::newRow("portrait 12, male") << 0 << 51 << 12 << "1" << 0 << "13";
    QTest::newRow("portrait 0, female") << 3 << 54 << 0 << "1" << 0 << "249";
    QTest::newRow("portrait 15, body 7") << 7 << 54 << 15 << "1" << 0 << "8";
}

void ReadWriteTest::readSetsPortraitAndVoice()
{
    QFETCH(int, body);
    QFETCH(int, voice);
    QFETCH(int, portrait);
    QFETCH(QString, voiceShown);
    QFETCH(int, voiceBase);
    QFETCH(QString, portraitShown);
    AppFolder app;
    QTemporaryDir game;
    const QString path = game.filePath(QStringLiteral("IMP.dat"));
    writeFile(path, makeProfile([=](ImpBuf& b) {
                  b.setByte(ImpBodyType, body);
                  b.setByte(ImpVoice, voice);
                  b.setByte(ImpPortrait, portrait);
              }));
    auto w = startWindow(app.path());
    const QString problem = readProblem(w.get(), path);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    QCOMPARE(identityOf(w)->VoiceBox->shownText(), voiceShown);
    QCOMPARE(int(w->document().doc().EditState.VoiceBase()), voiceBase);
    QCOMPARE(QString::number(w->document().doc().EditState.VoiceNo()), voiceShown);
    QCOMPARE(identityOf(w)->PictBox->shownText(), portraitShown);
    QCOMPARE(QString::number(w->document().doc().EditState.PictNo()), portraitShown);
    const int number = portraitShown.toInt();
    // The picture itself is compared only for numbers 1 to 8; 13 and 249 are checked by their text
    // alone.
    if (number >= 1 && number <= 8)
        QVERIFY(sameColour(faceColour(identityOf(w)->Face), portraitColour(body > 2, number)));
}

void ReadWriteTest::positionBeyondListKeepsByte_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");

    // The offsets are turned into int because the column is declared as int, and Qt Test checks
    // that the types of a row match its columns.
    QTest::newRow("first skill") << "SkillBox1" << int(ImpSkill1) << 40;
    QTest::newRow("second skill, just past the end") << "SkillBox2" << int(ImpSkill2) << 16;
    QTest::newRow("attitude") << "CharBox" << int(ImpAttitude) << 10;
    QTest::newRow("disability") << "BehBox" << int(ImpDisability) << 255;
}

void ReadWriteTest::positionBeyondListKeepsByte()
{
    QFETCH(QString, box);
    QFETCH(int, offset);
    QFETCH(int, value);
    AppFolder app;
    QTemporaryDir game;
    const QString path = game.filePath(QStringLiteral("IMP.dat"));
    writeFile(path, makeProfile([=](ImpBuf& b) { b.setByte(offset, value); }));
    auto w = startWindow(app.path()); // the template selects an entry in every box
    const QString problem = readProblem(w.get(), path);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    auto* list = w->findChild<ui::DropDownList*>(box);
    QVERIFY(list);
    // The box must let go of the entry the template had selected. A stale selection would look
    // like a valid value, and the user could not tell that the file holds another.
    QCOMPARE(list->position(), -1);
    QCOMPARE(list->shownText(), QString());
    const EditState& st = w->document().doc().EditState;
    const std::pair<int, int> kept[] = {{ImpSkill1, st.Skill1Index()},
                                        {ImpSkill2, st.Skill2Index()},
                                        {ImpAttitude, st.AttitudeIndex()},
                                        {ImpDisability, st.DisabilityIndex()}};
    // Only the field under test is looked at. Its index holds the raw byte, such as 255 for
    // disability, though the box shows nothing, and that is what lets a save give the byte back.
    for (const auto& [field, index] : kept) {
        if (field == offset)
            QCOMPARE(index, value);
    }
}

void ReadWriteTest::traitListVariant_data()
{
    QTest::addColumn<QString>("exe"); // relative to the folder above Data; empty: none
    QTest::addColumn<bool>("variant");

    QTest::newRow("JA2_b2b.exe") << "JA2_b2b.exe" << true;
    QTest::newRow("lower-case ja2_b2b.exe") << "ja2_b2b.exe" << true;
    QTest::newRow("no executable") << "" << false;
    // The executable is looked for one level above Data, not beside the profile, and it must be a
    // file: the next row puts a folder of that name in the right place.
    QTest::newRow("executable inside Data") << "Data/JA2_b2b.exe" << false;
    QTest::newRow("a folder of that name") << "JA2_b2b.exe/" << false;
}

void ReadWriteTest::traitListVariant()
{
    QFETCH(QString, exe);
    QFETCH(bool, variant);
    AppFolder app;
    QTemporaryDir game;
    const QString path = game.filePath(QStringLiteral("Data/IMP.dat"));
    writeFile(path, makeProfile());
    // A trailing slash in the row asks for a folder instead of a file.
    if (exe.endsWith(QLatin1Char('/')))
        QVERIFY(QDir().mkpath(game.filePath(exe)));
    else if (!exe.isEmpty())
        writeFile(game.filePath(exe), "MZ");

    auto w = startWindow(app.path());
    QString problem = readProblem(w.get(), path);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const ui::AttributesPanel* at = attributesOf(w);
    // Reads four entries whose names differ between the variants. It is a function because the
    // lists are looked at again after the second read.
    auto names = [&] {
        return QStringList{at->SkillBox1->itemText(5), at->SkillBox2->itemText(14),
                           at->BehBox->itemText(5), at->BehBox->itemText(1)};
    };
    const QStringList standard{QString::fromUtf8("Броски"), QString::fromUtf8("Стрельба с крыш"),
                               QString::fromUtf8("Боится насекомых"),
                               QString::fromUtf8("Страдает от жары")};
    const QStringList second{QString::fromUtf8("Кидала"), QString::fromUtf8("Снайпер"),
                             QString::fromUtf8("Курильщик"),
                             QString::fromUtf8("Любит. \"клубнички\"")};
    QCOMPARE(names(), variant ? second : standard);
    QCOMPARE(at->SkillBox1->count(), 16);
    QCOMPARE(at->BehBox->count(), 8);
    // The stored codes select the same positions in either variant.
    QCOMPARE(at->SkillBox1->position(), 1);
    // Only the names differ between the variants, not the order or number of entries, so the same
    // bytes must select positions 1 and 4 in both.
    QCOMPARE(at->BehBox->position(), 4);

    // A profile elsewhere brings the standard names back.
    const QString plain = game.filePath(QStringLiteral("Other/IMP.dat"));
    writeFile(plain, makeProfile());
    problem = readProblem(w.get(), plain);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // The same window is used, so the names of the first profile's variant must not stick once a
    // profile comes from a folder without the executable.
    QCOMPARE(names(), standard);
}

void ReadWriteTest::catalogBesideProfile_data()
{
    QTest::addColumn<QString>("besideFile"); // empty: none
    QTest::addColumn<bool>("campaigns");
    QTest::addColumn<QString>("expected"); // slot 1's entry (item 5)

    // Folder and file names are matched without regard to case, as game folders copied from other
    // systems spell them in many ways.
    QTest::newRow("mixed-case BinaryData/ITEMDESC.EDT")
        << "BinaryData/ITEMDESC.EDT" << false << "5. Game Item 5";
    QTest::newRow("campaign catalog beside")
        << "binarydata/itmdsc25.edt" << true << "5. Game Item 5";
    // With a Campaigns folder the plain catalog beside the profile is passed over, and the
    // program's own campaign catalog, whose names begin with C, is used.
    QTest::newRow("campaigns, only the plain catalog beside")
        << "Binarydata/Itemdesc.edt" << true << "5. C Item 5";
    QTest::newRow("nothing beside") << "" << false << "5. Item 5";
}

void ReadWriteTest::catalogBesideProfile()
{
    QFETCH(QString, besideFile);
    QFETCH(bool, campaigns);
    QFETCH(QString, expected);
    AppFolder app;
    QTemporaryDir game;
    const QString path = game.filePath(QStringLiteral("IMP.dat"));
    writeFile(path, makeProfile());
    // The prefix "Game " tells entries of this catalog from those in the program's own folder,
    // which is how the expected text shows where a name came from.
    if (!besideFile.isEmpty())
        writeFile(game.filePath(besideFile), makeCatalog(351, "Game "));
    if (campaigns)
        QVERIFY(QDir().mkpath(game.filePath(QStringLiteral("Campaigns"))));

    auto w = startWindow(app.path());
    const QString problem = readProblem(w.get(), path);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const auto& slot = inventoryOf(w)->slots()[0];
    QCOMPARE(slot.item->shownText(), expected);
    QCOMPARE(slot.id->text(), QStringLiteral("5"));
    QCOMPARE(slot.item->count(), 351);
}

void ReadWriteTest::saveTakesFieldTextAsTyped_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("stored"); // -1: the save is stopped
    QTest::addColumn<QString>("report");

    // 150 is more than the field would allow once left, but it fits a byte, so the save takes it.
    // 300 and -5 in the next rows fit no byte, and the save is stopped.
    QTest::newRow("150 in strength") << "Sil_Edit"
                                     << "150" << int(ImpStrength) << 150 << "";
    QTest::newRow("300 in wisdom")
        << "Mzg_Edit"
        << "300" << int(ImpWisdom) << -1
        << QString::fromUtf8("Значение 300 поля «Мозги» не сохранить: в "
                             "профиле это поле хранит числа от 0 до 255.");
    QTest::newRow("-5 in medical")
        << "Med_Edit"
        << "-5" << int(ImpMedical) << -1
        << QString::fromUtf8("Значение -5 поля «Медицина» не сохранить: в "
                             "профиле это поле хранит числа от 0 до 255.");
    QTest::newRow("health emptied")
        << "Zdr_Edit"
        << "" << int(ImpHealth) << -1 << "'' is not a valid integer value.";
    QTest::newRow("lone sign in an empty slot's count")
        << "k3_Edit"
        << "-" << countOffset(3) << -1 << "'-' is not a valid integer value.";
}

void ReadWriteTest::saveTakesFieldTextAsTyped()
{
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(int, offset);
    QFETCH(int, stored);
    QFETCH(QString, report);
    AppFolder app;
    QTemporaryDir game;
    const QString path = game.filePath(QStringLiteral("IMP.dat"));
    writeFile(path, makeProfile());
    auto w = startWindow(app.path());
    w->FormDropFiles({path});
    QCOMPARE(w->document().CurFile(), path);
    QVERIFY(showActive(w.get()));
    makeInventoryPage(w.get());

    auto* spin = w->findChild<ui::SpinEdit*>(field);
    QVERIFY(spin);
    typeInto(spin->lineEdit(), keys);
    QCOMPARE(spin->text(), keys);
    QVERIFY(w->document().Changed());

    // WriteImp is called directly and the focus stays in the field, so the text has not yet been
    // corrected as it would be on leaving it. The writer has to judge the raw text by itself.
    const auto shown = write(w.get(), path);
    QVERIFY(spin->lineEdit()->hasFocus());
    QCOMPARE(spin->text(), keys); // not yet limited to the field's range
    if (stored >= 0) {
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        // Read as unsigned, since 150 in a signed char would come out as -106.
        QCOMPARE(int(static_cast<uchar>(readFile(path)[offset])), stored);
        QVERIFY(!w->document().Changed());
    } else {
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].caption, QStringLiteral("Vandrel"));
        QCOMPARE(shown[0].text, report);
        // A stopped save must not have begun to write: the file is still the profile as first laid
        // down, and the document still counts as changed.
        QCOMPARE(readFile(path), makeProfile());
        QVERIFY(w->document().Changed());
        QVERIFY(child<QAction>(w.get(), "mSave")->isEnabled());
        QCOMPARE(statusOf(w)->caption(), path);
    }
}

void ReadWriteTest::saveReplacesFileAndClearsModified_data()
{
    QTest::addColumn<QByteArray>("existing"); // null: no file there
    QTest::addColumn<int>("mode");            // the old file's permissions, octal

    // A null array, not just an empty one, stands for no file, and the test below asks isNull()
    // for that reason.
    QTest::newRow("new file") << QByteArray() << 0;
    QTest::newRow("longer file, mode 0640") << QByteArray(5000, 'x') << 0640;
    QTest::newRow("shorter file, mode 0600") << QByteArray(10, 'y') << 0600;
    QTest::newRow("another profile, mode 0664") << otherProfile() << 0664;
}

void ReadWriteTest::saveReplacesFileAndClearsModified()
{
    QFETCH(QByteArray, existing);
    QFETCH(int, mode);
    AppFolder app;
    QTemporaryDir game;
    const QString source = game.filePath(QStringLiteral("IMP.dat"));
    writeFile(source, makeProfile());
    const QString target = game.filePath(QStringLiteral("saved/IMP.dat"));
    QVERIFY(QDir().mkpath(game.filePath(QStringLiteral("saved"))));
    if (!existing.isNull()) {
        writeFile(target, existing);
        const int bits[] = {0400, 0200, 0100, 040, 020, 010, 04, 02, 01};
        const QFile::Permission flags[] = {QFile::ReadOwner, QFile::WriteOwner, QFile::ExeOwner,
                                           QFile::ReadGroup, QFile::WriteGroup, QFile::ExeGroup,
                                           QFile::ReadOther, QFile::WriteOther, QFile::ExeOther};
        QFile::Permissions permissions;
        // The two tables go together by position. 0640 contains 0400, 0200 and 040, which gives
        // read and write to the owner and read to the group.
        for (int i = 0; i < 9; ++i) {
            if (mode & bits[i])
                permissions |= flags[i];
        }
        QVERIFY(QFile::setPermissions(target, permissions));
    }
    // Read back from the file and not taken from `permissions`, because Qt also reports flags for
    // the current user that were never set above.
    const QFile::Permissions before = QFileInfo(target).permissions();

    auto w = startWindow(app.path());
    w->FormDropFiles({source});
    identityOf(w)->FullName->setText(QStringLiteral("Saved Name"));
    QVERIFY(w->document().Changed());
    const auto shown = write(w.get(), target);
    QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));

    const QByteArray written = readFile(target);
    QCOMPARE(written.size(), ImpSize);
    QCOMPARE(written, expectedAfterSave(makeProfile(
                          [](ImpBuf& b) { b.PutChars("Saved Name", 28, ImpFullName, 2); })));
    // The save must keep the mode of the file it replaces, even if it works by putting a new file
    // in its place.
    if (!existing.isNull())
        QCOMPARE(QFileInfo(target).permissions(), before);
    QVERIFY(!w->document().Changed());
    QVERIFY(!child<QAction>(w.get(), "mSave")->isEnabled());
    QVERIFY(!statusOf(w)->isEnabled());
    QCOMPARE(statusOf(w)->caption(), target);
    QCOMPARE(w->document().CurFile(), source); // the Save commands, not the writer, move it
    QCOMPARE(readFile(source), makeProfile());
    // Nothing is left beside the file.
    QCOMPARE(QDir(game.filePath(QStringLiteral("saved"))).entryList(QDir::Files),
             QStringList{QStringLiteral("IMP.dat")});
}

void ReadWriteTest::failedSaveKeepsFileAndState_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<QString>("report");

    QTest::newRow("read-only file") << Target::ReadOnlyDocument << "File access denied.";
    QTest::newRow("missing folder") << Target::MissingFolder << "Invalid filename.";
    QTest::newRow("a folder in the way") << Target::FolderInTheWay << "File access denied.";
    QTest::newRow("full disk") << Target::FullDisk << "Disk full.";
}

void ReadWriteTest::failedSaveKeepsFileAndState()
{
    QFETCH(Target, target);
    QFETCH(QString, report);
    AppFolder app;
    QTemporaryDir game;
    const QString mounted = game.filePath(QStringLiteral("small"));
    const bool fullDisk = target == Target::FullDisk;
    QVERIFY(QDir().mkpath(mounted));
    // A failed check returns from the test early, so the unmounting is left to a guard. It is
    // declared after `game` and so runs before the temporary folder is removed, which could not be
    // done with something still mounted in it.
    auto unmount = qScopeGuard([&] {
        if (fullDisk)
            QProcess::execute(QStringLiteral("umount"), {mounted});
    });
    if (fullDisk &&
        QProcess::execute(QStringLiteral("mount"),
                          {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                           QStringLiteral("size=8k"), QStringLiteral("tmpfs"), mounted}) != 0) {
        // Nothing was mounted, so there is nothing to undo. Mounting usually needs rights that an
        // ordinary user lacks, hence a skip and not a failure.
        unmount.dismiss();
        QSKIP("cannot mount a small tmpfs here");
    }

    auto w = startWindow(app.path());
    const QString document = openEditedDocument(w.get(), game.path());
    const QString folder = QFileInfo(document).absolutePath();
    QString path;
    switch (target) {
    case Target::ReadOnlyDocument:
        path = document;
        QVERIFY(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        break;
    case Target::MissingFolder:
        path = folder + QStringLiteral("/missing/IMP.dat");
        break;
    case Target::FolderInTheWay:
        path = folder + QStringLiteral("/folder.dat");
        QVERIFY(QDir().mkpath(path));
        break;
    case Target::FullDisk: {
        path = mounted + QStringLiteral("/IMP.dat");
        // The profile is written while there is still room. The filler then takes the rest: 64 KiB
        // offered to an 8 KiB disk leaves less free than the 724 bytes a save needs.
        writeFile(path, otherProfile());
        QFile filler(mounted + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        filler.write(QByteArray(64 * 1024, 'f'));
        filler.close();
        QVERIFY(QStorageInfo(mounted).bytesAvailable() < ImpSize);
        break;
    }
    }
    // Everything compared after the save is recorded only now, once the target has been prepared,
    // so the setup itself cannot be taken for damage done by the save.
    const QByteArray previous = readFile(path);
    const QByteArray documentBytes = readFile(document);
    const QStringList entries = QDir(QFileInfo(path).absolutePath()).entryList(QDir::AllEntries);
    const QString caption = statusOf(w)->caption();
    QVERIFY(w->document().Changed());

    const auto shown = write(w.get(), path);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].icon, ui::Prompt::Icon::Error);
    QCOMPARE(shown[0].caption, QStringLiteral("Vandrel"));
    QCOMPARE(shown[0].text, report);
    QCOMPARE(readFile(path), previous);
    // The open document is checked apart from the target, since in three of the four cases they
    // are different files.
    QCOMPARE(readFile(document), documentBytes);
    // No half-written file is left beside it either.
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::AllEntries), entries);
    // After a failed save the user must be able to try again: the changes still count as unsaved,
    // Save stays available and the caption keeps its text.
    QVERIFY(w->document().Changed());
    QVERIFY(child<QAction>(w.get(), "mSave")->isEnabled());
    QVERIFY(statusOf(w)->isEnabled());
    QCOMPARE(statusOf(w)->caption(), caption);
}

QTEST_MAIN(ReadWriteTest)
#include "readwrite_test.moc"
