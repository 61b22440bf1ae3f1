// The portrait and the group "Внешность", driven through the real window:
// sex and build, portraits, voices, palette names and the two names.
#include "checkcontrols.h"
#include "dropdownlist.h"
#include "identitypanel.h"
#include "testsupport.h"
#include "voiceplayer.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWheelEvent>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>
#include <sndfile.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace testsupport;
using ui::Prompt;

namespace {

// libjpeg's own text for a file that does not start with a JPEG marker.
QString libjpegNotAJpeg(unsigned char first, unsigned char second)
{
    // The message is formatted without reading any file. format_message() takes the code, the
    // parameters and the message table from info.err, so the error manager is the part of the
    // decompressor that has to be set up.
    jpeg_error_mgr errors{};
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&errors);
    // These come after jpeg_std_error(), which fills in the whole error manager and resets
    // msg_code. The message for JERR_NO_SOI quotes the first two bytes in hex, so for 'g' and 'a'
    // the text holds 0x67 and 0x61.
    errors.msg_code = JERR_NO_SOI;
    errors.msg_parm.i[0] = first;
    errors.msg_parm.i[1] = second;
    // JMSG_LENGTH_MAX is the buffer size libjpeg requires for format_message(), which takes no
    // length of its own.
    char text[JMSG_LENGTH_MAX];
    errors.format_message(reinterpret_cast<j_common_ptr>(&info), text);
    return QString::fromLocal8Bit(text);
}

// libsndfile's own text for a file it cannot open as a sound.
QString libsndfileOpenError(const QString& path)
{
    // For reading, libsndfile wants the format field zero on entry, which the empty braces give.
    SF_INFO info{};
    SNDFILE* sound = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    // A file that opens after all gives an empty text. The caller checks for that, so a sample
    // that is not broken fails the test early instead of being compared with a meaningless
    // message.
    if (sound) {
        sf_close(sound);
        return {};
    }
    // With no handle to ask, sf_strerror(nullptr) returns the error of the last failed open. It is
    // shared state, so no other libsndfile call may come between the two.
    return QString::fromLocal8Bit(sf_strerror(nullptr));
}

// Looks in the source tree, not in a test's own folder, and one absent file of the six is enough
// for false. The tests that press the play button skip themselves then.
bool voiceSamplesShipped()
{
    for (const char* name : {"m1.wav", "m2.wav", "m3.wav", "f1.wav", "f2.wav", "f3.wav"}) {
        if (!QFileInfo::exists(QStringLiteral(VANDREL_SOURCE_DIR "/files/") + QLatin1String(name)))
            return false;
    }
    return true;
}

// The four states a character can be in before the tested click. sexAndBuild() reaches each of
// them by clicking from the state of a fresh window, which is Regular.
enum class Build { Regular, Big, BigOneHanded, Female };
using PaletteField = QByteArray (imp::EditState::*)() const;

} // namespace

// Lets the type be the column of a test table, as QFETCH goes through QVariant. The macro
// specializes a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Build)
Q_DECLARE_METATYPE(PaletteField)

class IdentityTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();

    void sexAndBuild_data();
    void sexAndBuild();
    void buildCheckedAndUncheckedStaysModified();
    void oneHandByteFromAFileIsClearedByTheBuildRules_data();
    void oneHandByteFromAFileIsClearedByTheBuildRules();
    void sexChangeKeepsThePortraitNumber();
    void missingFemalePictureKeepsTheMaleOne();
    void brokenPortraitIsReportedAndTheSexChangeStands();
    void wheelOverPortraitBox();
    void choosingAVoicePlaysNothing();
    void paletteChoiceIsStoredExactly_data();
    void paletteChoiceIsStoredExactly();
    void nameLimits_data();
    void nameLimits();
    void namesHoldOnlyWhatTheFileStores_data();
    void namesHoldOnlyWhatTheFileStores();
    void ctrlKDoesNothingInFields_data();
    void ctrlKDoesNothingInFields();
    void playButtonNeverModifies();
    void playButtonReportsAnUnreadableSample();
    void aPortraitOrSampleThatIsNoFileIsPassedOver();
};

// Qt Test runs this before each test function and again before each data row. Prompt is reached
// through static calls, so without the clearing a message or a path left by one row could be taken
// by the next.
void IdentityTest::init()
{
    Prompt::setAutomatic(true);
    Prompt::clearQueues();
}

// Each row is a starting build, one click and the whole state expected after it. A regular male
// has body type 0, a big one 1 and a woman 3. The one-hand byte is 3 when set and 0 otherwise, and
// it may be set just while the build is big.
void IdentityTest::sexAndBuild_data()
{
    QTest::addColumn<Build>("from");
    QTest::addColumn<QString>("click");
    QTest::addColumn<bool>("male");
    QTest::addColumn<bool>("bigChecked");
    QTest::addColumn<bool>("bigEnabled");
    QTest::addColumn<bool>("oneHandChecked");
    QTest::addColumn<bool>("oneHandEnabled");
    QTest::addColumn<int>("bodyType");
    QTest::addColumn<int>("oneHand");
    QTest::addColumn<bool>("portraitReloaded");
    QTest::addColumn<bool>("modified");

    const QString big = QStringLiteral("BigCheck");
    const QString oneHand = QStringLiteral("OneHandCheck");
    const QString female = QStringLiteral("SexF");
    const QString male = QStringLiteral("SexM");
    // clang-format off
    //                                                      from                  click    male   big on/enabled  one-hand on/enabled  body hand  face   modified
    QTest::newRow("regular: check Качок")           << Build::Regular      << big     << true  << true  << true  << false << true  << 1 << 0 << false << true;
    QTest::newRow("big: uncheck Качок")             << Build::Big          << big     << true  << false << true  << false << false << 0 << 0 << false << true;
    QTest::newRow("big: check Однорукий")           << Build::Big          << oneHand << true  << true  << true  << true  << true  << 1 << 3 << false << true;
    QTest::newRow("one-handed: uncheck Однорукий")  << Build::BigOneHanded << oneHand << true  << true  << true  << false << true  << 1 << 0 << false << true;
    // The dependent box has to follow. Unchecking the build takes the body type from 1 to 0, and
    // also unchecks and disables the one-hand box and takes its byte from 3 to 0.
    QTest::newRow("one-handed: uncheck Качок")      << Build::BigOneHanded << big     << true  << false << true  << false << false << 0 << 0 << false << true;
    // This row and the next two start from different male builds and must end in the same state,
    // so nothing of the former build may survive the change of sex.
    QTest::newRow("regular: check Женщина")         << Build::Regular      << female  << false << false << false << false << false << 3 << 0 << true  << true;
    QTest::newRow("big: check Женщина")             << Build::Big          << female  << false << false << false << false << false << 3 << 0 << true  << true;
    QTest::newRow("one-handed: check Женщина")      << Build::BigOneHanded << female  << false << false << false << false << false << 3 << 0 << true  << true;
    // Going back to male gives the regular build, with the big box enabled but unchecked, and not
    // the build the character had before.
    QTest::newRow("female: check Мужчина")          << Build::Female       << male    << true  << false << true  << false << false << 0 << 0 << true  << true;
    // Clicking the sex that is already chosen must neither load the portrait again nor mark the
    // document. The same holds for the female row below.
    QTest::newRow("male: click Мужчина again")      << Build::Regular      << male    << true  << false << true  << false << false << 0 << 0 << false << false;
    QTest::newRow("female: click Женщина again")    << Build::Female       << female  << false << false << false << false << false << 3 << 0 << false << false;
    // A click on a disabled box must do nothing, so the expected state is the starting one and the
    // document stays unmarked.
    QTest::newRow("regular: Однорукий is disabled") << Build::Regular      << oneHand << true  << false << true  << false << false << 0 << 0 << false << false;
    QTest::newRow("female: Качок is disabled")      << Build::Female       << big     << false << false << false << false << false << 3 << 0 << false << false;
    // clang-format on
}

// Brings the window to the starting build, performs the row's click and then compares the widgets,
// the document, the portrait and the changed flag. Checking the widgets and the document
// separately catches a rule that updates one and forgets the other.
void IdentityTest::sexAndBuild()
{
    QFETCH(Build, from);
    QFETCH(QString, click);
    QFETCH(bool, male);
    QFETCH(bool, bigChecked);
    QFETCH(bool, bigEnabled);
    QFETCH(bool, oneHandChecked);
    QFETCH(bool, oneHandEnabled);
    QFETCH(int, bodyType);
    QFETCH(int, oneHand);
    QFETCH(bool, portraitReloaded);
    QFETCH(bool, modified);

    AppFolder app;
    auto w = shownWindow(app);
    ui::IdentityPanel* id = w->identity();
    // The set-up goes through the same clicks a user would make, so the widgets and the document
    // arrive at the starting build together.
    switch (from) {
    case Build::Regular:
        break;
    case Build::Big:
        clickButton(id->BigCheck);
        break;
    case Build::BigOneHanded:
        // The order matters. The one-hand box is disabled for a regular male, so a click on it
        // before this one would be lost.
        clickButton(id->BigCheck);
        clickButton(id->OneHandCheck);
        break;
    case Build::Female:
        clickButton(id->SexF);
        break;
    }
    QCOMPARE(id->SexF->isChecked(), from == Build::Female); // the set-up took
    const QColor before = faceColour(id->Face);
    // An invalid colour would mean that no portrait was found, and the comparison of before and
    // after below would then prove nothing.
    QVERIFY(before.isValid());
    // The set-up clicks mark the document themselves. Clearing the flag here makes it speak for
    // the tested click alone.
    w->ClearChanged();

    // The table holds object names and not pointers, because its rows are built before any window
    // exists.
    clickButton(child<QAbstractButton>(w.get(), qPrintable(click)));

    QCOMPARE(id->SexM->isChecked(), male);
    QCOMPARE(id->SexF->isChecked(), !male);
    QCOMPARE(id->BigCheck->isChecked(), bigChecked);
    QCOMPARE(id->BigCheck->isEnabled(), bigEnabled);
    QCOMPARE(id->OneHandCheck->isChecked(), oneHandChecked);
    QCOMPARE(id->OneHandCheck->isEnabled(), oneHandEnabled);
    QCOMPARE(int(w->document().EditState.BodyType()), bodyType);
    QCOMPARE(int(w->document().EditState.OneHand()), oneHand);
    const QColor after = faceColour(id->Face);
    // The test portraits are told apart by colour, so a different colour means that a different
    // picture was loaded. In this table that happens exactly when the sex changes.
    QCOMPARE(!sameColour(before, after), portraitReloaded);
    // A changed colour alone could come from a wrong picture, so the picture is also checked by
    // name. No row touches the portrait number, which stays 1. The first argument is true for the
    // female set.
    QVERIFY(sameColour(after, portraitColour(!male, 1)));
    QCOMPARE(w->Changed(), modified);
    QVERIFY(Prompt::takeShown().isEmpty());
}

// The two clicks bring the body type from 0 to 1 and back to 0. The document must still count as
// changed, because the flag records that an edit took place and is not worked out by comparing
// contents.
void IdentityTest::buildCheckedAndUncheckedStaysModified()
{
    AppFolder app;
    auto w = shownWindow(app);
    QVERIFY(!w->Changed());
    clickButton(w->identity()->BigCheck);
    clickButton(w->identity()->BigCheck);
    QVERIFY(!w->identity()->BigCheck->isChecked());
    QCOMPARE(int(w->document().EditState.BodyType()), 0);
    QVERIFY(w->Changed());
}

// The two rows are the two ways out of a big build: back to a regular male, and over to a woman.
// Each has its own rule, and each must clear the byte.
void IdentityTest::oneHandByteFromAFileIsClearedByTheBuildRules_data()
{
    QTest::addColumn<QString>("click");
    QTest::addColumn<int>("bodyType");
    QTest::newRow("uncheck Качок") << "BigCheck" << 0;
    QTest::newRow("check Женщина") << "SexF" << 3;
}

// A file may bring a big male with a one-hand byte other than 3: "Однорукий"
// shows unchecked, so unchecking it runs nothing, and the build rules must
// clear the byte themselves.
void IdentityTest::oneHandByteFromAFileIsClearedByTheBuildRules()
{
    QFETCH(QString, click);
    QFETCH(int, bodyType);
    AppFolder app;
    QTemporaryDir game;
    const QString path = game.filePath(QStringLiteral("IMP.dat"));
    // The profile is built by hand because clicks cannot produce it: clicking gives body type 1
    // and a one-hand byte of 0 or 3. Here a body type of 2 also shows as the big build, and 77 is
    // a one-hand value no box stands for.
    writeFile(path, makeProfile([](imp::ImpBuf& b) {
                  b.setByte(imp::ImpBodyType, 2);
                  b.setByte(imp::ImpOneHand, 77);
              }));
    auto w = shownWindow(app);
    // Calls the window's drop handler directly with the path, which opens the profile without a
    // simulated drag.
    w->FormDropFiles({path});
    // A precondition of the test: loading keeps the odd byte as it is. Were it normalized on
    // reading, the clearing below would be proved by nothing.
    QCOMPARE(int(w->document().EditState.OneHand()), 77);
    QVERIFY(!w->identity()->OneHandCheck->isChecked());

    clickButton(child<QAbstractButton>(w.get(), qPrintable(click)));
    QCOMPARE(int(w->document().EditState.BodyType()), bodyType);
    QCOMPARE(int(w->document().EditState.OneHand()), 0);
    // The profile was opened from this path, so saving writes back to it. Reading the file again
    // shows that the cleared byte reaches the disk and not just the document in memory.
    child<QAction>(w.get(), "mSave")->trigger();
    // The cast keeps a byte above 127 positive where char is signed, so a failure would report 255
    // and not -1.
    QCOMPARE(int(static_cast<uchar>(readFile(path)[imp::ImpOneHand])), 0);
}

// The portrait number is one value shared by both sexes, and the sex decides which set the picture
// comes from. Portrait 5 therefore turns from the male picture 5 into the female picture 5 and
// back.
void IdentityTest::sexChangeKeepsThePortraitNumber()
{
    AppFolder app;
    auto w = shownWindow(app);
    ui::IdentityPanel* id = w->identity();
    // A number other than the initial 1 is needed here. With portrait 1, a sex change that wrongly
    // reset the number would go unnoticed.
    QVERIFY(pickFromPopup(id->PictBox, QStringLiteral("5")));
    QVERIFY(sameColour(faceColour(id->Face), portraitColour(false, 5)));

    clickButton(id->SexF);
    QVERIFY(sameColour(faceColour(id->Face), portraitColour(true, 5)));
    QCOMPARE(int(w->document().EditState.PictNo()), 5);
    QCOMPARE(id->PictBox->shownText(), QStringLiteral("5"));

    // The way back is checked too, since a rule that kept the number in one direction could still
    // lose it in the other.
    clickButton(id->SexM);
    QVERIFY(sameColour(faceColour(id->Face), portraitColour(false, 5)));
    QCOMPARE(int(w->document().EditState.PictNo()), 5);
}

void IdentityTest::missingFemalePictureKeepsTheMaleOne()
{
    AppFolder app;
    // The file is the female picture for portrait 1, the number a fresh window shows. The removal
    // itself is verified, because a picture still in place would make the test fail later for a
    // misleading reason.
    QVERIFY(QFile::remove(app.file(QStringLiteral("files/f1.jpg"))));
    auto w = shownWindow(app);
    ui::IdentityPanel* id = w->identity();
    w->ClearChanged();

    clickButton(id->SexF);
    // The face keeps the last picture that could be loaded, while the body type below already says
    // female. The portrait is a view of the document, so failing to load it must not undo the
    // edit.
    QVERIFY(sameColour(faceColour(id->Face), portraitColour(false, 1)));
    QCOMPARE(int(w->document().EditState.BodyType()), 3);
    QVERIFY(w->Changed());
    QVERIFY(Prompt::takeShown().isEmpty()); // a missing picture is not reported
}

// Unlike a missing picture, one that exists but cannot be decoded is reported, once and in
// libjpeg's own words. The change of sex and the build rules that follow from it must still run to
// their end.
void IdentityTest::brokenPortraitIsReportedAndTheSexChangeStands()
{
    AppFolder app;
    // The content has to begin with something other than a JPEG marker. Its first two letters are
    // the bytes the expected message quotes.
    writeFile(app.file(QStringLiteral("files/f1.jpg")), QByteArrayLiteral("garbage, no JPEG"));
    auto w = shownWindow(app);
    ui::IdentityPanel* id = w->identity();
    // Starting from the one-handed build gives the sex change the most to undo: two boxes to
    // uncheck and disable, and two values to reset. If the decoding error cut the work short, some
    // of that would be left over.
    clickButton(id->BigCheck);
    clickButton(id->OneHandCheck);
    w->ClearChanged();
    // Drops whatever was reported during start-up and set-up, so that the count below covers the
    // tested click alone.
    Prompt::takeShown();

    clickButton(id->SexF);

    const auto shown = Prompt::takeShown();
    // Also guards the indexing that follows, because a failed QCOMPARE returns from the test
    // function at once.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].icon, Prompt::Icon::Error);
    QCOMPARE(shown[0].text, libjpegNotAJpeg('g', 'a'));
    QVERIFY(!shown[0].text.isEmpty());
    QVERIFY(sameColour(faceColour(id->Face), portraitColour(false, 1)));
    QVERIFY(id->SexF->isChecked());
    QVERIFY(!id->BigCheck->isChecked() && !id->BigCheck->isEnabled());
    QVERIFY(!id->OneHandCheck->isChecked() && !id->OneHandCheck->isEnabled());
    // The document is complete in spite of the error: body type 3, one-hand byte back from 3 to 0,
    // and the portrait number still 1.
    QCOMPARE(int(w->document().EditState.BodyType()), 3);
    QCOMPARE(int(w->document().EditState.OneHand()), 0);
    QCOMPARE(int(w->document().EditState.PictNo()), 1);
    QVERIFY(w->Changed());
}

void IdentityTest::wheelOverPortraitBox()
{
    AppFolder app;
    auto w = shownWindow(app);
    ui::IdentityPanel* id = w->identity();
    id->PictBox->setFocus();
    // The wheel is tried on the focused box. Checking the focus first separates a box that never
    // got it from one that ignores the wheel.
    QVERIFY(id->PictBox->hasFocus());
    w->ClearChanged();

    // In Qt an angle of 120 is one notch of an ordinary wheel. A negative one turns towards the
    // user and moves to the next entry, here from 1 to 2.
    turnWheel(id->PictBox, -120);
    QCOMPARE(id->PictBox->shownText(), QStringLiteral("2"));
    QCOMPARE(int(w->document().EditState.PictNo()), 2);
    QVERIFY(sameColour(faceColour(id->Face), portraitColour(false, 2)));
    QVERIFY(w->Changed());

    // Cleared again so that the second turn has to mark the document by itself. It must do so
    // although the number returns to the 1 it started with.
    w->ClearChanged();
    turnWheel(id->PictBox, 120);
    QCOMPARE(id->PictBox->shownText(), QStringLiteral("1"));
    QCOMPARE(int(w->document().EditState.PictNo()), 1);
    QVERIFY(sameColour(faceColour(id->Face), portraitColour(false, 1)));
    QVERIFY(w->Changed());
}

void IdentityTest::choosingAVoicePlaysNothing()
{
    AppFolder app;
    // Were the choice to play the sample, this one would be reported.
    writeFile(app.file(QStringLiteral("files/m2.wav")), QByteArrayLiteral("not a sound"));
    auto w = shownWindow(app);
    ui::IdentityPanel* id = w->identity();
    w->ClearChanged();

    QVERIFY(pickFromPopup(id->VoiceBox, QStringLiteral("2")));
    QCOMPARE(int(w->document().EditState.VoiceNo()), 2);
    QVERIFY(w->Changed());
    // Together with the empty prompt list below this covers both outcomes: a sample that plays
    // would show here, and one that fails to open would be reported.
    QVERIFY(!id->Player->isPlaying());
    QVERIFY(Prompt::takeShown().isEmpty());
}

// Each row carries a pointer to the document's getter for its field, so one test body serves all
// four boxes. The getter must have exactly the type PaletteField names.
void IdentityTest::paletteChoiceIsStoredExactly_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("item");
    QTest::addColumn<PaletteField>("field");

    QTest::newRow("head") << "HeadBox"
                          << "DIRTBLNDE" << &imp::EditState::HeadText;
    QTest::newRow("skin") << "SkinBox"
                          << "TANSKIN" << &imp::EditState::SkinText;
    QTest::newRow("vest") << "VestBox"
                          << "PURPLESHIRT" << &imp::EditState::VestText;
    QTest::newRow("pants") << "PantsBox"
                           << "GREENPANTS" << &imp::EditState::PantsText;
}

void IdentityTest::paletteChoiceIsStoredExactly()
{
    QFETCH(QString, box);
    QFETCH(QString, item);
    QFETCH(PaletteField, field);

    AppFolder app;
    auto w = shownWindow(app);
    w->ClearChanged();
    QVERIFY(pickFromPopup(child<ui::DropDownList>(w.get(), qPrintable(box)), item));
    // The parentheses around the member access are needed, because a call binds tighter than the
    // .* operator. The comparison is made on bytes, so padding or a change of case in the stored
    // name would fail it.
    QCOMPARE((w->document().EditState.*field)(), item.toLatin1());
    QVERIFY(w->Changed());
}

// The limits count characters. A Cyrillic letter takes as much room as a Latin one, although it is
// two bytes in UTF-8, so both alphabets must stop at the same length.
void IdentityTest::nameLimits_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("limit");

    QTest::newRow("full name") << "FullName"
                               << "a" << 29;
    QTest::newRow("full name, Cyrillic") << "FullName"
                                         << "Ж" << 29;
    QTest::newRow("short name") << "ShortName"
                                << "b" << 10;
    QTest::newRow("short name, Cyrillic") << "ShortName"
                                          << "ё" << 10;
}

void IdentityTest::nameLimits()
{
    QFETCH(QString, field);
    QFETCH(QString, letter);
    QFETCH(int, limit);

    AppFolder app;
    auto w = shownWindow(app);
    auto* edit = child<QLineEdit>(w.get(), qPrintable(field));
    edit->setFocus();
    // With the old name selected, the first letter replaces it and the count of typed letters
    // starts from nothing.
    edit->selectAll();
    // Types one letter more than the field may hold. For the short name that is 11 keystrokes, of
    // which the first 10 must mark the document and the last must not.
    for (int typed = 1; typed <= limit + 1; ++typed) {
        // Cleared in each round, so the check below judges one keystroke. Otherwise the flag set
        // by the first letter would still stand at the refused one.
        w->ClearChanged();
        typeText(edit, letter);
        // Each accepted keystroke marks the document; the refused one does not.
        QCOMPARE(w->Changed(), typed <= limit);
    }
    QCOMPARE(edit->text(), letter.repeated(limit));
}

// The expected bytes are Windows-1251, one for each character. A character without a byte there,
// such as the u with an umlaut, must never get into the field, since it could not be saved.
void IdentityTest::namesHoldOnlyWhatTheFileStores_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("pasted"); // else typed key by key, after "A "
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QByteArray>("saved"); // the name's bytes in the file

    const QString umlaut = QString::fromUtf8("J\u00fcrgen");
    // clang-format off
    QTest::newRow("typed letter without a byte")  << "FullName"  << false << umlaut << "A Jrgen" << 1 << QByteArray("A Jrgen");
    // Each of the four typed characters does have a byte of its own, the numero and euro signs
    // included, so nothing is refused and nothing beeps.
    QTest::newRow("typed Cyrillic and signs")     << "ShortName" << false << QString::fromUtf8("\u0401\u0436\u2116\u20ac") << QString::fromUtf8("A \u0401\u0436\u2116\u20ac") << 0 << QByteArray("A \xA8\xE6\xB9\x88");
    // Pasting differs from typing. Typing loses just the letter that has no byte, while one such
    // letter in pasted text refuses the whole of it, with a single beep.
    QTest::newRow("pasted mixed text")            << "FullName"  << true  << umlaut << "A " << 1 << QByteArray("A ");
    // The last character takes two UTF-16 units. It must still count as one refusal, and the
    // storable word before it is not pasted either.
    QTest::newRow("pasted character beyond 16 bits") << "ShortName" << true << QString::fromUtf8("Ivan \U0001F600") << "A " << 1 << QByteArray("A ");
    QTest::newRow("pasted storable text")         << "FullName"  << true  << QString::fromUtf8("\u0418\u0432\u0430\u043d \u00ab\u0406\u00bb") << QString::fromUtf8("A \u0418\u0432\u0430\u043d \u00ab\u0406\u00bb") << 0 << QByteArray("A \xC8\xE2\xE0\xED \xAB\xB2\xBB");
    // The field holds 10 characters and "A " has taken two, so 8 of the 12 pasted letters fit.
    // Cutting text at the limit is not a refusal, hence no beep.
    QTest::newRow("pasted beyond the limit")      << "ShortName" << true  << QString::fromUtf8("\u0416").repeated(12) << QStringLiteral("A ") + QString::fromUtf8("\u0416").repeated(8) << 0 << QByteArray("A ") + QByteArray(8, '\xC6');
    // clang-format on
}

// Brings the field to a known start, types or pastes the row's input, and then saves the profile
// under a new name to see which bytes really reach the file.
void IdentityTest::namesHoldOnlyWhatTheFileStores()
{
    QFETCH(QString, field);
    QFETCH(bool, pasted);
    QFETCH(QString, input);
    QFETCH(QString, shown);
    QFETCH(int, beeps);
    QFETCH(QByteArray, saved);

    AppFolder app;
    auto w = shownWindow(app);
    auto* edit = child<QLineEdit>(w.get(), qPrintable(field));
    edit->setFocus();
    // Empties the field by keys, as a user would, so the start is "A " for typed and pasted rows
    // alike, whatever name the template holds.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    typeText(edit, QStringLiteral("A "));
    // The count of beeps runs on for the whole program, so a row can judge only the difference.
    // Taking it after "A " leaves the preparation out.
    const int before = ui::beepCount();
    if (pasted) {
        QApplication::clipboard()->setText(input);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        typeText(edit, input);
    }
    QCOMPARE(edit->text(), shown);
    QCOMPARE(ui::beepCount() - before, beeps);

    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("IMP.dat"));
    // Has to be queued before the action is triggered, because Save As asks for a path while it
    // runs and this is its answer.
    Prompt::queuePath(path);
    child<QAction>(w.get(), "mSaveAs")->trigger();
    QVERIFY(Prompt::takeShown().isEmpty());
    imp::ImpBuf file;
    const QByteArray bytes = readFile(path);
    // The size is checked before the copy, which writes as many bytes as were read into a buffer
    // of fixed size. On a mismatch QCOMPARE leaves the function and the copy never runs.
    QCOMPARE(bytes.size(), imp::ImpSize);
    std::copy(bytes.begin(), bytes.end(), file.bytes.begin());
    // The row names the widget, and this turns it into the place and the limit of that name in the
    // file.
    const bool full = field == QLatin1String("FullName");
    QCOMPARE(file.chars(full ? imp::ImpFullName : imp::ImpShortName,
                        full ? imp::FullNameLimit : imp::ShortNameLimit, 2),
             saved);
}

// The kinds of field that can hold the focus: two plain text fields, a numeric one and a drop-down
// list.
void IdentityTest::ctrlKDoesNothingInFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("full name") << "FullName";
    QTest::newRow("short name") << "ShortName";
    QTest::newRow("attribute") << "Sil_Edit";
    QTest::newRow("list") << "CharBox";
}

// Offscreen, Ctrl+K means nothing to a text field; with the X11 key bindings
// (the keys_x11_test run) it deletes to the end of the line unless the window
// takes it first.
void IdentityTest::ctrlKDoesNothingInFields()
{
    QFETCH(QString, field);
    // The run with X11 bindings sets this variable. If the bindings were not in force, the test
    // would pass there without trying the case it is run for, so their presence is verified first.
    if (qEnvironmentVariableIsSet("VANDREL_EXPECT_X11_KEYS")) {
        QVERIFY(QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine)
                    .contains(QKeySequence(Qt::CTRL | Qt::Key_K)));
    }
    AppFolder app;
    auto w = shownWindow(app);
    w->identity()->FullName->setText(QStringLiteral("Ivan Petrov"));
    auto* target = child<QWidget>(w.get(), qPrintable(field));
    target->setFocus();
    QWidget* focused = QApplication::focusWidget();
    // Some of the targets are made of several widgets and hand the focus to a child. The key has
    // to go to the widget that really has it, which may be the target or something inside it.
    QVERIFY(focused && (focused == target || target->isAncestorOf(focused)));
    QTest::keyClick(focused, Qt::Key_Home); // Ctrl+K would take the whole text
    w->ClearChanged();
    // Takes the text of every line edit and list in the window and not just the target's, so a key
    // that changed some other field would show as well.
    auto texts = [&w] {
        QStringList all;
        for (const QLineEdit* edit : w->findChildren<QLineEdit*>())
            all << edit->text();
        for (const ui::DropDownList* list : w->findChildren<ui::DropDownList*>())
            all << list->shownText();
        return all;
    };
    const QStringList before = texts();
    // Watches the action that must stay untriggered when Ctrl+K is pressed inside a field.
    QSignalSpy triggered(child<QAction>(w.get(), "mConfig"), &QAction::triggered);

    QTest::keyClick(focused, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(texts(), before);
    QVERIFY(!w->Changed());
    QCOMPARE(triggered.count(), 0);
    // The focus must not wander either: a shortcut that moved to another control would leave all
    // the texts the same and pass the checks above.
    QCOMPARE(QApplication::focusWidget(), focused);
    QVERIFY(Prompt::takeShown().isEmpty());
}

// Listening is not an edit: neither the first click nor a second one during playback may mark the
// document, report anything or change the voice number.
void IdentityTest::playButtonNeverModifies()
{
    // Without the samples the clicks would have nothing to play. A skip is reported as such and
    // does not count as a pass.
    if (!voiceSamplesShipped())
        QSKIP("the shipped voice samples are not there yet");
    AppFolder app;
    auto w = shownWindow(app);
    ui::IdentityPanel* id = w->identity();
    w->ClearChanged();

    QTest::mouseClick(id->PlayVoice, Qt::LeftButton);
    QTest::mouseClick(id->PlayVoice, Qt::LeftButton); // the second restarts the first
    QVERIFY(!w->Changed());
    QVERIFY(Prompt::takeShown().isEmpty());
    QCOMPARE(int(w->document().EditState.VoiceNo()), 1);
}

void IdentityTest::playButtonReportsAnUnreadableSample()
{
    if (!voiceSamplesShipped())
        QSKIP("the shipped voice samples are not there yet");
    AppFolder app;
    // This is the sample for the female voice 1. A fresh window is male with voice 1, so the
    // broken file comes into play once the sex is changed.
    const QString broken = app.file(QStringLiteral("files/f1.wav"));
    writeFile(broken, QByteArrayLiteral("this is no RIFF sound at all"));
    // The expected text comes from libsndfile itself, given the same file. That keeps the test
    // independent of the wording in the library installed.
    const QString expected = libsndfileOpenError(broken);
    QVERIFY(!expected.isEmpty());
    auto w = shownWindow(app);
    ui::IdentityPanel* id = w->identity();

    // The sample follows the sex shown at the moment of the click: the male
    // one is sound, the female one of the same number is not.
    QTest::mouseClick(id->PlayVoice, Qt::LeftButton);
    QVERIFY(Prompt::takeShown().isEmpty());

    clickButton(id->SexF);
    // The change of sex marks the document, so the flag is cleared before the click on the play
    // button, which must not mark it.
    w->ClearChanged();
    QTest::mouseClick(id->PlayVoice, Qt::LeftButton);
    const auto shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].icon, Prompt::Icon::Error);
    QCOMPARE(shown[0].text, expected);
    // A failed start must leave the player idle, also when the male sample from the earlier click
    // was still playing.
    QVERIFY(!id->Player->isPlaying());
    QVERIFY(!w->Changed());
}

void IdentityTest::aPortraitOrSampleThatIsNoFileIsPassedOver()
{
#ifdef Q_OS_UNIX
    // FIFOs with no writer where the female picture and sample are expected
    // are taken as missing files: the previous picture stays, nothing plays,
    // nothing is reported, and nothing waits on them.
    AppFolder app;
    const QString picture = app.file(QStringLiteral("files/f1.jpg"));
    const QString sample = app.file(QStringLiteral("files/f1.wav"));
    for (const QString& fifo : {picture, sample}) {
        // mkfifo() fails when the name is taken, so the ordinary file goes first. The result is
        // ignored because the sample need not be there.
        QFile::remove(fifo);
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    }
    auto w = shownWindow(app);
    ui::IdentityPanel* id = w->identity();
    Prompt::takeShown();

    // Opening a FIFO for reading normally waits for a writer, and none will come. If the window
    // tried to open it, this click would hang, so returning from it is part of the test.
    clickButton(id->SexF);
    QVERIFY(Prompt::takeShown().isEmpty());
    QVERIFY(sameColour(faceColour(id->Face), portraitColour(false, 1)));

    // The same for the sample. With the sex now female, the play button looks for the second FIFO
    // and must pass it over without a message.
    QTest::mouseClick(id->PlayVoice, Qt::LeftButton);
    QVERIFY(Prompt::takeShown().isEmpty());
#else
    QSKIP("FIFOs are a Unix thing");
#endif
}

// Supplies main() with a QApplication and runs the private slots in the order they are declared.
// The moc file below has to be included, as the class with Q_OBJECT is defined in a source file
// and not in a header.
QTEST_MAIN(IdentityTest)
#include "identity_test.moc"
