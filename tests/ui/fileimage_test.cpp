// The profile file against the window, with every offset written out as a
// number: a profile built byte by byte is opened, every control is checked,
// then every control is changed by hand and the saved file is checked byte by
// byte. Nothing here comes from the program's own field table, so a field
// read from or written to the wrong place, or a byte the editor does not own
// that it touches, shows.
#include "checkcontrols.h"
#include "dropdownlist.h"
#include "spinedit.h"
#include "testsupport.h"
#include <QAction>
#include <QLineEdit>
#include <QTabWidget>

using namespace testsupport;

namespace {

constexpr int FileSize = 724;

// Every byte that no field below sets: never 0, and any 255 in a row differ,
// so a stray write, or a read running past the end of a field, shows.
char filler(int offset) { return static_cast<char>(1 + (offset * 7 + 3) % 255); }

// Windows-1251 for ASCII and the Cyrillic letters А..я.
QByteArray cp1251(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        Q_ASSERT(u < 0x80 || (u >= 0x410 && u <= 0x44F));
        bytes += static_cast<char>(u >= 0x410 ? u - 0x410 + 0xC0 : u);
    }
    return bytes;
}

// A one-byte number shown in a spin edit.
struct NumberField {
    const char* control;
    int offset;
    int read;
    const char* typed; // typed over the field's text; also the byte written
};
const NumberField Numbers[] = {
    {"Zdr_Edit", 305, 63, "81"},  // health, written to 342 as well
    {"Pdv_Edit", 413, 69, "82"},  // agility
    {"Lvk_Edit", 343, 64, "83"},  // dexterity
    {"Sil_Edit", 304, 130, "84"}, // strength, above the field's range as read
    {"Mzg_Edit", 363, 68, "85"},  // wisdom
    {"Ldr_Edit", 349, 66, "86"},  // leadership
    {"Mtk_Edit", 361, 67, "87"},  // marksmanship
    {"Vzr_Edit", 347, 65, "88"},  // explosives
    {"Meh_Edit", 419, 70, "89"},  // mechanical
    {"Med_Edit", 269, 61, "90"},  // medical
};
constexpr int HealthCopy = 342;
constexpr int SexAt = 237; // the game's sex byte: 0 man, 1 woman

// A one-byte code shown in a drop-down list and changed by picking an entry.
// Portrait and voice are written for the female the test ends with.
struct ListField {
    const char* control;
    int offset;
    int read;
    const char* shown;
    int picked; // position picked from the open list
    int written;
};
const ListField Lists[] = {
    {"PictBox", 4, 6, "7", 1, 9},      // portrait 2 of a female: 2 - 1 + 8
    {"VoiceBox", 0, 165, "3", 0, 166}, // base 112, voice 1 of a female: 1 + 50 + 112 + 3
    {"Exp_Box", 360, 6, "6", 8, 9},
    {"SkillBox1", 345, 7, "Минометчик", 3, 3},
    {"SkillBox2", 348, 12, "Каратист", 0, 0},
    {"CharBox", 557, 8, "Задница", 9, 9},
    {"BehBox", 344, 5, "Боится насекомых", 1, 1},
};

// A text of `positions` characters at offset, offset + stride, ... The names
// use the low byte of 16-bit units; the bytes between stay the file's.
struct TextField {
    const char* control;
    int offset;
    int stride;
    int positions;
    const char* read; // followed by a 0 in the file when shorter than `positions`
    const char* now;  // typed (names) or picked (palettes)
};
const TextField Texts[] = {
    {"FullName", 8, 2, 29, "Иван Иванович Сидоров-Быковец", "Ольга Ким"},
    {"ShortName", 68, 2, 10, "Sasha", "Olya"},
    {"PantsBox", 117, 1, 12, "PANTSPANTS12", "GREENPANTS"},
    {"VestBox", 147, 1, 13, "VESTVESTVEST1", "YELLOWSHIRT"},
    {"SkinBox", 177, 1, 11, "SKINSKINSK1", "DARKSKIN"},
    {"HeadBox", 207, 1, 11, "HEADHEADHE1", "DIRTBLNDE"},
};

// Read as a big one-handed male; written as the female the clicks make.
constexpr int BodyAt = 268, BodyRead = 1, BodyWritten = 3;
constexpr int OneHandAt = 336, OneHandRead = 3, OneHandWritten = 0;

// The 19 slots: an item number as a little-endian word, a count byte. Odd
// slots have an entry picked and then a number typed, even slots a number
// typed and then an entry picked; then the count is typed.
struct SlotField {
    int itemAt;
    int countAt;
    int item;
    int count;
    const char* countShown; // an item needs a count, an empty slot has none
    const char* typed;
    int picked;
    const char* typedCount;
    int itemWritten;
    int countWritten;
};
// clang-format off
const SlotField Slots[] = {
    //  word  count  read       shown  typed  picked  count  written
    {424, 385,    5, 2,      "2",   "301", 11,     "3",   301, 3},
    {426, 386,   12, 1,      "1",   "20",  0,      "3",   0,   0}, // emptied: the count returns to 0
    {428, 387,    0, 0,      "0",   "33",  34,     "4",   33,  4},
    {430, 388,   40, 4,      "4",   "44",  45,     "1",   45,  1},
    {432, 389,   99, 3,      "3",   "0",   51,     "2",   0,   0}, // emptied by typing 0
    {434, 390,  100, 1,      "1",   "66",  256,    "2",   256, 2}, // low byte 0
    {436, 391,    0, 0,      "0",   "77",  7,      "1",   77,  1},
    {438, 392,  150, 2,      "2",   "88",  300,    "4",   300, 4},
    {440, 393,  200, 9,      "9",   "99",  9,      "2",   99,  2}, // a stored count above 4 shows
    {442, 394,  255, 1,      "1",   "110", 350,    "3",   350, 3},
    {444, 395,  256, 2,      "2",   "111", 1,      "1",   111, 1},
    {446, 396,  257, 3,      "3",   "120", 121,    "2",   121, 2},
    {448, 397,  300, 4,      "4",   "131", 130,    "3",   131, 3},
    {450, 398,  350, 1,      "1",   "140", 141,    "4",   141, 4},
    {452, 399,    7, 0,      "1",   "150", 151,    "1",   150, 1}, // stored 0 with an item
    {454, 400,    0, 3,      "0",   "160", 161,    "2",   161, 2}, // stored 3 in an empty slot
    {456, 401,   17, 1,      "1",   "170", 171,    "3",   170, 3},
    {458, 402,   18, 2,      "2",   "180", 181,    "4",   181, 4},
    {460, 403,  319, 4,      "4",   "190", 191,    "1",   190, 1},
};
// clang-format on

QByteArray profile()
{
    QByteArray d(FileSize, '\0');
    for (int i = 0; i < FileSize; ++i)
        d[i] = filler(i);
    for (int i : {1, 2, 3, 5, 6, 7}) // the header's zeros
        d[i] = 0;
    for (const NumberField& f : Numbers)
        d[f.offset] = static_cast<char>(f.read);
    for (const ListField& f : Lists)
        d[f.offset] = static_cast<char>(f.read);
    for (const TextField& f : Texts) {
        const QByteArray text = cp1251(QString::fromUtf8(f.read));
        for (int i = 0; i < text.size(); ++i)
            d[f.offset + i * f.stride] = text[i];
        if (text.size() < f.positions)
            d[f.offset + int(text.size()) * f.stride] = 0;
    }
    d[BodyAt] = BodyRead;
    d[OneHandAt] = OneHandRead;
    for (const SlotField& s : Slots) {
        d[s.itemAt] = static_cast<char>(s.item & 0xFF);
        d[s.itemAt + 1] = static_cast<char>(s.item >> 8);
        d[s.countAt] = static_cast<char>(s.count);
    }
    return d;
}

// The file the save must give: the profile read with only these bytes changed.
QByteArray written()
{
    QByteArray d = profile();
    for (const NumberField& f : Numbers)
        d[f.offset] = static_cast<char>(QByteArray(f.typed).toInt());
    d[HealthCopy] = d[305];
    for (const ListField& f : Lists)
        d[f.offset] = static_cast<char>(f.written);
    for (const TextField& f : Texts) {
        const QByteArray text = cp1251(QString::fromUtf8(f.now));
        for (int i = 0; i < f.positions; ++i)
            d[f.offset + i * f.stride] = i < text.size() ? text[i] : '\0';
    }
    d[BodyAt] = BodyWritten;
    d[OneHandAt] = OneHandWritten;
    d[SexAt] = 1; // the test ends with a woman
    for (const SlotField& s : Slots) {
        d[s.itemAt] = static_cast<char>(s.itemWritten & 0xFF);
        d[s.itemAt + 1] = static_cast<char>(s.itemWritten >> 8);
        d[s.countAt] = static_cast<char>(s.countWritten);
        // An item put into a slot that was empty gets a whole status.
        const int statusAt = s.countAt - 19;
        const auto status = static_cast<uchar>(d[statusAt]);
        if (s.item == 0 && s.itemWritten != 0 && (status < 1 || status > 100))
            d[statusAt] = 100;
    }
    return d;
}

QString entry(int number)
{
    return QStringLiteral("%1. %2").arg(number).arg(QString::fromLatin1(itemName(number)));
}

QString slotControl(const char* kind, int slot) { return QString::fromLatin1(kind).arg(slot); }

// Where the window differs from what the profile holds, one line a control.
QStringList readMismatches(TForm1* w)
{
    QStringList bad;
    auto expect = [&](const QString& control, const QString& got, const QString& wanted) {
        if (got != wanted)
            bad << QStringLiteral("%1 shows '%2', expected '%3'").arg(control, got, wanted);
    };
    auto flag = [](bool on) { return on ? QStringLiteral("yes") : QStringLiteral("no"); };

    for (const NumberField& f : Numbers) {
        expect(QString::fromLatin1(f.control), child<ui::SpinEdit>(w, f.control)->text(),
               QString::number(f.read));
    }
    for (const ListField& f : Lists) {
        expect(QString::fromLatin1(f.control), child<ui::DropDownList>(w, f.control)->shownText(),
               QString::fromUtf8(f.shown));
    }
    for (const TextField& f : Texts) {
        QObject* c = child<QObject>(w, f.control);
        const auto* edit = qobject_cast<QLineEdit*>(c);
        expect(QString::fromLatin1(f.control),
               edit ? edit->text() : qobject_cast<ui::DropDownList*>(c)->shownText(),
               QString::fromUtf8(f.read));
    }
    const auto* sexM = child<ui::RadioButton>(w, "SexM");
    const auto* sexF = child<ui::RadioButton>(w, "SexF");
    const auto* big = child<ui::CheckBox>(w, "BigCheck");
    const auto* oneHand = child<ui::CheckBox>(w, "OneHandCheck");
    expect(QStringLiteral("SexM checked"), flag(sexM->isChecked()), flag(true));
    expect(QStringLiteral("SexF checked"), flag(sexF->isChecked()), flag(false));
    expect(QStringLiteral("BigCheck checked"), flag(big->isChecked()), flag(true));
    expect(QStringLiteral("BigCheck enabled"), flag(big->isEnabled()), flag(true));
    expect(QStringLiteral("OneHandCheck checked"), flag(oneHand->isChecked()), flag(true));
    expect(QStringLiteral("OneHandCheck enabled"), flag(oneHand->isEnabled()), flag(true));
    if (!sameColour(faceColour(child<QLabel>(w, "Face")), portraitColour(false, 7)))
        bad << QStringLiteral("Face does not show m7.jpg");

    for (int slot = 1; slot <= 19; ++slot) {
        const SlotField& s = Slots[slot - 1];
        const QString id = slotControl("id%1_Edit", slot);
        const QString box = slotControl("Item%1_Box", slot);
        const QString count = slotControl("k%1_Edit", slot);
        expect(id, child<ui::SpinEdit>(w, qPrintable(id))->text(), QString::number(s.item));
        expect(box, child<ui::DropDownList>(w, qPrintable(box))->shownText(), entry(s.item));
        expect(count, child<ui::SpinEdit>(w, qPrintable(count))->text(),
               QString::fromLatin1(s.countShown));
    }
    return bad;
}

// The window with the profile opened through the Open command.
std::unique_ptr<TForm1> openProfile(const AppFolder& app, const QString& path, bool shown,
                                    bool pageFirst)
{
    auto w = shown ? shownWindow(app) : startWindow(app.path());
    if (pageFirst)
        makeInventoryPage(w.get());
    ui::Prompt::queuePath(path);
    child<QAction>(w.get(), "mOpen")->trigger();
    return w;
}

// Replaces the whole text of a field by typing.
void retype(QWidget* field, const QString& text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    typeText(field, text);
}

QString differences(const QByteArray& got, const QByteArray& expected)
{
    if (got.size() != expected.size())
        return QStringLiteral("size %1, expected %2").arg(got.size()).arg(expected.size());
    QStringList bad;
    for (int i = 0; i < got.size(); ++i) {
        if (got[i] != expected[i])
            bad << QStringLiteral("byte %1 is %2, expected %3")
                       .arg(i)
                       .arg(static_cast<uchar>(got[i]))
                       .arg(static_cast<uchar>(expected[i]));
    }
    return bad.join(QStringLiteral("; "));
}

} // namespace

class FileImageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void readShowsEveryField_data();
    void readShowsEveryField();
    void everyControlWritesItsBytes();
};

void FileImageTest::initTestCase()
{
    // The tables above must describe a file the editor accepts.
    const QByteArray d = profile();
    QCOMPARE(d.size(), FileSize);
    QVERIFY(d[0] != 0 && static_cast<uchar>(d[4]) <= 15);
    QCOMPARE(cp1251(QString::fromUtf8(Texts[0].read)).size(), 29); // the full name fills its field
}

void FileImageTest::readShowsEveryField_data()
{
    QTest::addColumn<bool>("pageFirst"); // the inventory page made before the read
    QTest::newRow("page made before the read") << true;
    QTest::newRow("page made after the read") << false;
}

void FileImageTest::readShowsEveryField()
{
    QFETCH(bool, pageFirst);
    AppFolder app;
    QTemporaryDir game;
    const QString path = game.filePath(QStringLiteral("IMP.dat"));
    writeFile(path, profile());
    auto w = openProfile(app, path, false, pageFirst);
    QVERIFY(ui::Prompt::takeShown().isEmpty());
    QCOMPARE(w->document().CurFile(), path);
    QCOMPARE(inventoryPageMade(w.get()), pageFirst);
    makeInventoryPage(w.get());
    QVERIFY(!w->document().Changed());
    const QStringList bad = readMismatches(w.get());
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
    QCOMPARE(readFile(path), profile()); // reading writes nothing
}

void FileImageTest::everyControlWritesItsBytes()
{
    AppFolder app;
    QTemporaryDir game;
    const QString path = game.filePath(QStringLiteral("IMP.dat"));
    writeFile(path, profile());
    auto w = openProfile(app, path, true, false);
    QCOMPARE(w->document().CurFile(), path);
    makeInventoryPage(w.get());
    QStringList bad = readMismatches(w.get());
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));

    // The first page, by hand: the build undone step by step, then the sex.
    clickButton(child<ui::CheckBox>(w.get(), "OneHandCheck"));
    clickButton(child<ui::CheckBox>(w.get(), "BigCheck"));
    clickButton(child<ui::RadioButton>(w.get(), "SexF"));
    QVERIFY(child<ui::RadioButton>(w.get(), "SexF")->isChecked());
    for (const TextField& f : Texts) {
        QObject* c = child<QObject>(w.get(), f.control);
        if (auto* edit = qobject_cast<QLineEdit*>(c))
            retype(edit, QString::fromUtf8(f.now));
        else
            QVERIFY(pickFromPopup(qobject_cast<ui::DropDownList*>(c), QString::fromUtf8(f.now)));
    }
    for (const ListField& f : Lists)
        QVERIFY2(pickFromPopup(child<ui::DropDownList>(w.get(), f.control), f.picked), f.control);
    for (const NumberField& f : Numbers)
        retype(child<ui::SpinEdit>(w.get(), f.control)->lineEdit(), QString::fromLatin1(f.typed));

    // The second page, slot by slot.
    child<QTabWidget>(w.get(), "PageControl")->setCurrentIndex(1);
    for (int slot = 1; slot <= 19; ++slot) {
        const SlotField& s = Slots[slot - 1];
        auto* id = child<ui::SpinEdit>(w.get(), qPrintable(slotControl("id%1_Edit", slot)));
        auto* box = child<ui::DropDownList>(w.get(), qPrintable(slotControl("Item%1_Box", slot)));
        auto* count = child<ui::SpinEdit>(w.get(), qPrintable(slotControl("k%1_Edit", slot)));
        if (slot % 2 == 1) {
            QVERIFY(pickFromPopup(box, s.picked));
            retype(id->lineEdit(), QString::fromLatin1(s.typed));
        } else {
            retype(id->lineEdit(), QString::fromLatin1(s.typed));
            QVERIFY(pickFromPopup(box, s.picked));
        }
        retype(count->lineEdit(), QString::fromLatin1(s.typedCount));
        QCOMPARE(id->text(), QString::number(s.itemWritten));
        QCOMPARE(box->shownText(), entry(s.itemWritten));
        QCOMPARE(count->text(), QString::number(s.countWritten));
    }
    QVERIFY(ui::Prompt::takeShown().isEmpty());
    QVERIFY(w->document().Changed());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(ui::Prompt::takeShown().isEmpty());
    QVERIFY(!w->document().Changed());
    const QString problem = differences(readFile(path), written());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

QTEST_MAIN(FileImageTest)
#include "fileimage_test.moc"
