// The profile's bytes are the document: every user edit reaches them at once,
// and whatever puts bytes on screen (a paste, undo, redo) shows them as they
// are, running none of the rules a user's action runs.
#include "attributespanel.h"
#include "checkcontrols.h"
#include "dropdownlist.h"
#include "handler.h"
#include "identitypanel.h"
#include "inventorypanel.h"
#include "profiletext.h"
#include "profiletextfields.h"
#include "spinedit.h"
#include "testsupport.h"
#include <QClipboard>
#include <QLineEdit>
#include <QUndoStack>
#include <functional>

using namespace testsupport;
using imp::ImpBuf;

namespace {

using Edit = std::function<void(TForm1*)>;
using Bytes = QList<QPair<int, int>>; // offset, value

// A text's field after its end: zeros up to `last`, `stride` apart.
Bytes zerosFrom(int first, int last, int stride)
{
    Bytes zeros;
    // The end is inclusive, so zerosFrom(16, 64, 2) gives 16, 18, ... 64, which is 25 offsets.
    for (int offset = first; offset <= last; offset += stride)
        zeros.append({offset, 0});
    return zeros;
}

} // namespace

// Each test builds its own folder and window, so no edit, history step or saved file carries over
// from one test or data row to the next.
class DocumentBytesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachEditReachesTheBytesAtOnce_data();
    void eachEditReachesTheBytesAtOnce();
    void aPasteAndItsUndoShowTheBytesAsTheyAre();
    void typingNoNumberYetLeavesTheByteAndTheSaveRefuses();
};

// A row pairs a user's action with the full list of bytes it may change. The list has to be
// complete: the test fails on a listed byte with another value and also on an unlisted byte that
// moved.
void DocumentBytesTest::eachEditReachesTheBytesAtOnce_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<Bytes>("bytes");

    // The name takes every second byte from 8 to 64. Typing four letters fills 8 to 14 and must
    // clear the rest, or the tail of a longer old name would remain. The bytes between are not
    // listed, so touching one fails the row.
    QTest::newRow("full name") << Edit([](TForm1* w) {
        typeInto(w->identity()->FullName, QStringLiteral("Ivan"));
    }) << Bytes{{8, 'I'}, {10, 'v'}, {12, 'a'}, {14, 'n'}} + zerosFrom(16, 64, 2);
    QTest::newRow("short name") << Edit([](TForm1* w) {
        typeInto(w->identity()->ShortName, QStringLiteral("Ho"));
    }) << Bytes{{68, 'H'}, {70, 'o'}} + zerosFrom(72, 86, 2);
    // The portrait and voice keep their numbers; their codes read through the build.
    QTest::newRow("portrait 5, voice 2, then Женщина") << Edit([](TForm1* w) {
        QVERIFY(pickFromPopup(w->identity()->PictBox, QStringLiteral("5")));
        QVERIFY(pickFromPopup(w->identity()->VoiceBox, QStringLiteral("2")));
        // The man's codes are checked before the click, because the final bytes alone would not
        // show that the picks were stored at once. Portrait 5 is 5 - 1 = 4 for a man and 5 - 1 + 8
        // = 12 for a woman; voice 2 goes from 52 to 52 + 3 = 55.
        QCOMPARE(int(w->document().ImpBuf.byte(4)), 4);
        QCOMPARE(int(w->document().ImpBuf.byte(0)), 52);
        clickButton(w->identity()->SexF);
    }) << Bytes{{0, 55}, {4, 12}, {237, 1}, {268, 3}, {336, 0}};
    QTest::newRow("Качок, Однорукий") << Edit([](TForm1* w) {
        clickButton(w->identity()->BigCheck);
        clickButton(w->identity()->OneHandCheck);
    }) << Bytes{{268, 1}, {336, 3}};
    QTest::newRow("voice 3") << Edit([](TForm1* w) {
        QVERIFY(pickFromPopup(w->identity()->VoiceBox, QStringLiteral("3")));
    }) << Bytes{{0, 53}};
    // The palette name takes one byte a letter, nine letters from 207 to 215, and the two
    // positions left in its field are zeroed.
    QTest::newRow("head palette") << Edit([](TForm1* w) {
        QVERIFY(pickFromPopup(w->identity()->HeadBox, QStringLiteral("BLACKHEAD")));
    }) << Bytes{{207, 'B'}, {208, 'L'}, {209, 'A'}, {210, 'C'}, {211, 'K'}, {212, 'H'},
                {213, 'E'}, {214, 'A'}, {215, 'D'}, {216, 0},   {217, 0}};
    // One typed number lands at two offsets; leaving out 342 would make the row fail as an
    // unlisted change.
    QTest::newRow("health and its copy") << Edit([](TForm1* w) {
        typeInto(w->attributes()->Zdr_Edit->lineEdit(), QStringLiteral("77"));
    }) << Bytes{{305, 77}, {342, 77}};
    QTest::newRow("medicine") << Edit([](TForm1* w) {
        typeInto(w->attributes()->Med_Edit->lineEdit(), QStringLiteral("12"));
    }) << Bytes{{269, 12}};
    QTest::newRow("experience 9") << Edit([](TForm1* w) {
        QVERIFY(pickFromPopup(w->attributes()->Exp_Box, QStringLiteral("9")));
    }) << Bytes{{360, 9}};
    QTest::newRow("second skill") << Edit([](TForm1* w) {
        QVERIFY(pickFromPopup(w->attributes()->SkillBox2, 4));
    }) << Bytes{{348, 4}};
    QTest::newRow("attitude") << Edit([](TForm1* w) {
        QVERIFY(pickFromPopup(w->attributes()->CharBox, 2));
    }) << Bytes{{557, 2}};
    // The array counts from 0, so index 18 is slot 19. The item number is a little-endian word at
    // 460 and 461, and filling an empty slot also sets its count at 403 to 1 and its status at 384
    // to 100.
    QTest::newRow("an item into empty slot 19") << Edit([](TForm1* w) {
        typeInto(w->inventory()->slots()[18].id->lineEdit(), QStringLiteral("7"));
    }) << Bytes{{460, 7}, {461, 0}, {403, 1}, {384, 100}};
    QTest::newRow("slot 1 count 3") << Edit([](TForm1* w) {
        typeInto(w->inventory()->slots()[0].count->lineEdit(), QStringLiteral("3"));
    }) << Bytes{{385, 3}};
}

void DocumentBytesTest::eachEditReachesTheBytesAtOnce()
{
    QFETCH(Edit, edit);
    QFETCH(Bytes, bytes);
    AppFolder app;
    auto w = shownWindow(app);
    // The page is made before the first copy of the bytes, so the slot rows have fields to type
    // into and making it is not counted as part of the edit.
    makeInventoryPage(w.get());
    const QByteArray before = w->document().ImpBuf.toByteArray();

    edit(w.get());

    const QByteArray now = w->document().ImpBuf.toByteArray();
    // The offset is compared along with the value so that a failure names the byte. The cast to
    // uchar keeps values above 127 from turning negative.
    for (const auto& [offset, value] : bytes)
        QCOMPARE(QPair(offset, int(static_cast<uchar>(now[offset]))), QPair(offset, value));
    QVERIFY(w->Changed());
    // Nothing else moved, and a save writes exactly these bytes.
    for (int i = 0; i < before.size(); ++i) {
        // Listed offsets are skipped here because the loop above has already checked them.
        const bool named = std::any_of(bytes.cbegin(), bytes.cend(),
                                       [i](const QPair<int, int>& b) { return b.first == i; });
        if (!named && now[i] != before[i])
            QFAIL(qPrintable(QStringLiteral("byte %1 changed too").arg(i)));
    }
    const QString path = app.file(QStringLiteral("saved.dat"));
    ui::runHandler(w.get(), [&] { w->WriteImp(path); });
    QCOMPARE(readFile(path).toHex(), now.toHex());
}

// Slot 1 holding an item with count 0 and the second big build (2), one-handed:
// the slot rules and the build's handlers would change both (count 1, build 1)
// if they ran on showing.
void DocumentBytesTest::aPasteAndItsUndoShowTheBytesAsTheyAre()
{
    AppFolder app;
    auto w = shownWindow(app);
    makeInventoryPage(w.get());
    const ImpBuf before = w->document().ImpBuf;
    // Starting from a copy of the current profile leaves only the fields set below different, so
    // undo has a known image to return to.
    ImpBuf pasted = before;
    // Item 5 with count 0 is a pair that typing would not leave: an item put into an empty slot
    // gets count 1.
    pasted.PutWord(424, 5);
    pasted.setByte(385, 0);
    pasted.setByte(268, 2);
    pasted.setByte(336, 3);
    pasted.setByte(304, 91);
    QGuiApplication::clipboard()->setText(imp::writeProfileText(
        pasted,
        imp::namesForProfile(app.file(QStringLiteral("files/IMP_default.dat")), app.path())));

    child<QAction>(w.get(), "mPasteText")->trigger();
    // An empty list means that the paste neither asked nor reported anything.
    QVERIFY(ui::Prompt::takeShown().isEmpty());
    QCOMPARE(w->document().ImpBuf.toByteArray().toHex(), pasted.toByteArray().toHex());
    const ui::InventoryPanel::Slot slot = w->inventory()->slots()[0];
    QCOMPARE(slot.id->text(), QStringLiteral("5"));
    QCOMPARE(slot.count->text(), QStringLiteral("0"));
    // Build 2 shows as a checked box, though clicking that box writes 1. The byte comparison above
    // is what proves that the 2 survived.
    QVERIFY(w->identity()->BigCheck->isChecked());
    QVERIFY(w->identity()->OneHandCheck->isChecked());
    QCOMPARE(w->attributes()->Sil_Edit->text(), QStringLiteral("91"));

    // Both directions are compared over the whole image, so a rule that ran while showing would be
    // caught even in a field not checked above.
    w->history()->undo();
    QCOMPARE(w->document().ImpBuf.toByteArray().toHex(), before.toByteArray().toHex());
    w->history()->redo();
    QCOMPARE(w->document().ImpBuf.toByteArray().toHex(), pasted.toByteArray().toHex());
    // Undo and redo only move within the stack, so the count stays at the paste's single step.
    QCOMPARE(w->history()->count(), 1); // showing recorded no step of its own
}

// A number field's text that no byte holds yet ("-") leaves the byte as the
// last number left it; the save names the field instead of writing.
void DocumentBytesTest::typingNoNumberYetLeavesTheByteAndTheSaveRefuses()
{
    AppFolder app;
    auto w = shownWindow(app);
    ui::SpinEdit* strength = w->attributes()->Sil_Edit;
    typeInto(strength->lineEdit(), QStringLiteral("44"));
    QCOMPARE(int(w->document().ImpBuf.byte(304)), 44);
    // The 44 typed first differs from what a reset to zero would give, so the next check tells a
    // kept byte from a cleared one.
    typeInto(strength->lineEdit(), QStringLiteral("-"));
    QCOMPARE(int(w->document().ImpBuf.byte(304)), 44);

    const QString path = app.file(QStringLiteral("saved.dat"));
    ui::runHandler(w.get(), [&] { w->WriteImp(path); });
    const QList<ui::Prompt::Shown> shown = ui::Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("'-' is not a valid integer value."));
    // The target did not exist before, so its absence shows that the refusal came before anything
    // was written.
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(DocumentBytesTest)
#include "documentbytes_test.moc"
