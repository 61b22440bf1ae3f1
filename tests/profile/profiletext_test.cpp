// The text form of a profile: both round trips exact to the byte, a partial
// text over a profile, the wrong texts with their messages, and the comparison.
#include "fixtures.h"
#include "itemcatalog.h"
#include "profilecompare.h"
#include "profilefile.h"
#include "profiletext.h"
#include "slotnames.h"
#include "utf8.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <random>

using namespace imp;

namespace {

// Messages as one text, so a failing check shows them.
std::string joined(const QStringList& lines) { return lines.join(u'\n').toStdString(); }

// Turns a raw byte array into the image type the readers and writers take. std::copy does not
// check the target's size, so the array must not be longer than b.bytes; with a shorter one the
// tail keeps what a new ImpBuf holds.
ImpBuf image(const QByteArray& bytes)
{
    ImpBuf b;
    std::copy(bytes.begin(), bytes.end(), b.bytes.begin());
    return b;
}

// The base image of most tests here. The edit runs on the profile while makeProfile builds it, so
// a test states only the bytes it cares about; with no argument an empty function is passed on and
// the plain fixture comes back.
ImpBuf fixture(const std::function<void(ImpBuf&)>& edit = {})
{
    return image(fixtures::makeProfile(edit));
}

// The shipped default profile. Round trips read their text over it, so a byte that the text fails
// to set keeps the template's value and shows up in the comparison.
ImpBuf templateProfile()
{
    ImpBuf b;
    const QString path = QStringLiteral(VANDREL_SOURCE_DIR "/files/IMP_default.dat");
    // EXPECT and not ASSERT: the fatal macros leave with a plain return, which a function that
    // returns an image cannot have. After a failed read the test is marked as failed but still
    // runs on with b.
    EXPECT_EQ(readProfileFile(path, b), ReadOutcome::Ok);
    return b;
}

// Any bytes that pass the acceptance rule.
ImpBuf randomProfile(std::mt19937& random)
{
    ImpBuf b;
    // The whole image is filled first and the header put right afterwards. In the other order the
    // random fill would overwrite the header again.
    for (auto& byte : b.bytes)
        byte = static_cast<std::uint8_t>(random());
    // The reader holds header bytes to zero: the headerByte case below has 01 in byte 2 refused. A
    // random value here would make the round trip fail for that reason alone.
    for (int i = 1; i < 8; ++i)
        b.setByte(i, 0);
    // The first byte must not be zero, but its other values may stay, so it varies from image to
    // image: a random 0 becomes 1, a random 200 remains 200.
    if (b.byte(0) == 0)
        b.setByte(0, 1);
    b.setByte(4, b.byte(4) % 16);
    return b;
}

// The standard lists with the shipped item catalog added, so that slot lines carry item names.
// standardNames() alone leaves items without a name, as the comparison tests below show.
ProfileNames shippedNames()
{
    ProfileNames names = standardNames();
    names.items = loadItemCatalog(QStringLiteral(VANDREL_SOURCE_DIR "/files/Itemdesc.edt"));
    return names;
}

// Profile -> text -> profile over a different image, and the text written
// again from the result; also with CRLF line ends.
void expectRoundTrips(const ImpBuf& original, const ProfileNames& names)
{
    const QString text = writeProfileText(original, names);
    // replace() changes the string it is called on, so the CRLF form is made from a copy. The
    // plain text must stay as it was, because both passes compare the rewritten text with it.
    for (const QString& form : {text, QString(text).replace(u8("\n"), u8("\r\n"))}) {
        ImpBuf back = templateProfile();
        // When the original is the template itself, a reader that skipped byte 100 would go
        // unnoticed. XOR with a non-zero mask changes the byte whatever it holds, so the text has
        // to bring it back.
        back.setByte(100, back.byte(100) ^ 0x5A); // a hidden byte the text must set
        const QStringList errors = readProfileText(form, back);
        // A fatal check returns from this helper alone. The calling test goes on with its next
        // image, so one run can report several failing images.
        ASSERT_TRUE(errors.isEmpty()) << errors.join(u8("\n")).toStdString();
        // The bytes are compared first, then the text. The second check also catches a writer that
        // would give different text for the same image.
        EXPECT_EQ(back.bytes, original.bytes);
        EXPECT_EQ(writeProfileText(back, names), text);
    }
}

} // namespace

TEST(ProfileText, RoundTripsOfTheTemplateAndTheFixtures)
{
    const ProfileNames names = shippedNames();
    expectRoundTrips(templateProfile(), names);
    expectRoundTrips(fixture(), names);
    // With empty name lists the values are written as bare numbers where a name would follow, so
    // the trip back must not depend on the names.
    expectRoundTrips(fixture(), ProfileNames());
    // Values outside the window's words, names with bytes after their first
    // zero, quotes and control bytes, a list position beyond its list, and an
    // item beyond the catalog.
    expectRoundTrips(fixture([](ImpBuf& b) {
                         b.setByte(ImpBodyType, 7);
                         b.setByte(ImpSex, 9);
                         b.setByte(ImpOneHand, 5);
                         b.setByte(ImpVoice, 200);
                         b.setByte(ImpPortrait, 3);
                         // The length 9 is given because the literal has a zero in it: without it
                         // the array would end before the \0 and the D behind it would be lost.
                         // That D is the byte after the name's first zero which the text still has
                         // to carry.
                         b.PutChars(QByteArray("A\"B\\C\x01\x98\0D", 9), FullNameLimit - 1,
                                    ImpFullName, 2);
                         // Stored names are in Windows-1251, so bytes above 0x7F are letters
                         // there. The same four bytes put straight into a text are refused as not
                         // UTF-8 in the notUtf8 case, so the writer has to convert them.
                         b.PutChars(QByteArray("\xC8\xE2\xE0\xED", 4), PantsLimit - 1, ImpPants, 1);
                         b.setByte(ImpSkill1, 200);
                         // 65535 is the largest number a slot's two-byte item field holds, and the
                         // upper end of the range the reader's message for item numbers gives.
                         b.PutWord(itemOffset(19), 65535);
                     }),
                     names);
}

TEST(ProfileText, RoundTripsOfRandomImages)
{
    // The fixed seed gives the same 300 images on each run, since the sequence of std::mt19937 is
    // set by the standard. A failure can therefore be repeated.
    std::mt19937 random(25);
    const ProfileNames names = shippedNames();
    for (int i = 0; i < 300; ++i)
        expectRoundTrips(randomProfile(random), names);
}

TEST(ProfileText, WritesTheWindowsValues)
{
    // Slot 3 gets item 72, count 2 and status 100, which the last check expects as one line with
    // the catalog's name in between.
    const QString text = writeProfileText(fixture([](ImpBuf& b) {
                                              b.PutWord(itemOffset(3), 72);
                                              b.setByte(countOffset(3), 2);
                                              b.setByte(statusOffset(3), 100);
                                          }),
                                          shippedNames());
    const QStringList lines = text.split(u8("\n"));
    EXPECT_EQ(lines[0], u8("IMP-профиль Vandrel, текст 1"));
    // The values are the numbers the window shows and not the stored codes: the fixture's portrait
    // code 0 is written as 1 and its voice code 51 as 1 too. Skills and character add the list's
    // name after the number.
    for (const char* line :
         {"Полное имя = \"Ivan Petrov\"", "Сложение = обычное", "Портрет = 1", "Голос = 1",
          "Сила = 53", "Навык 1 = 1 \"Взломщик\"", "Характер = 3 \"Оптимист\""})
        EXPECT_TRUE(lines.contains(u8(line))) << line;
    // The program's own Windows-1251 catalog names the item.
    EXPECT_TRUE(lines.contains(u8("Слот 3 (ноги) = 72 \"Магазин 9 мм, 30 патронов\" × 2, 100%")));
}

// Every slot's line names its place; a text with the numbered keys alone, as
// texts were written before, reads to the same profile.
TEST(ProfileText, SlotLinesNameTheirPlaces)
{
    // Slot 1 is emptied in item, count and status, to show that an empty slot still gets its full
    // line. Slot 11 gets 9 × 1, 97%, which the numbered text below looks for again.
    const ImpBuf b = fixture([](ImpBuf& p) {
        fixtures::putSlot(p, 1, 0, 0, 0);
        fixtures::putSlot(p, 11, 9, 1, 97);
    });
    const QString text = writeProfileText(b, ProfileNames());
    const QStringList lines = text.split(u8("\n"));
    for (const char* line : {"Слот 1 (шлем) = 0 × 0, 0%", "Слот 2 (жилет) = ", "Слот 3 (ноги) = ",
                             "Слот 4 (голова 1) = ", "Слот 5 (голова 2) = ", "Слот 6 (рука) = ",
                             "Слот 7 (вторая рука) = ", "Слот 8 (большой карман 1) = ",
                             "Слот 11 (большой карман 4) = 9 × 1, 97%",
                             "Слот 12 (малый карман 1) = ", "Слот 19 (малый карман 8) = "}) {
        const QString wanted = u8(line);
        // The count must be exactly one: 0 means the place is not named as expected, 2 that a slot
        // was written twice. Most of the wanted starts end at the equals sign, as the value behind
        // it does not matter here.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const QString& l) { return l.startsWith(wanted); }),
                  1)
            << line;
    }
    EXPECT_FALSE(text.contains(u8("Слот 1 =")));

    QString numbered = text;
    // Cuts the place out of the key: "Слот 11 (большой карман 4) = 9 × 1, 97%" becomes "Слот 11 =
    // 9 × 1, 97%". MultilineOption lets ^ match at the start of each line; without it the pattern
    // could match at the start of the text alone.
    numbered.replace(
        QRegularExpression(u8("^(Слот \\d+) \\([^)]*\\)"), QRegularExpression::MultilineOption),
        u8("\\1"));
    // Makes sure the replacement did its work. If the pattern matched nothing, the rest would pass
    // by reading the usual form once more.
    ASSERT_TRUE(numbered.contains(u8("\nСлот 11 = 9 × 1, 97%\n")));
    ImpBuf back = templateProfile();
    const QStringList errors = readProfileText(numbered, back);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u8("\n")).toStdString();
    EXPECT_EQ(back.bytes, b.bytes);
    // Reading leaves no trace of which form the text had: the places are back when the profile is
    // written again.
    EXPECT_EQ(writeProfileText(back, ProfileNames()), text);
}

// Item names of any edition are written as the catalog has them, escaped
// only where a terminal would act on them, and the text reads back whole.
TEST(ProfileText, UnicodeItemNamesAreWrittenAndReadBack)
{
    ProfileNames names;
    // The index in this list is the item number, so the entries set below are the names of items
    // 5, 12 and 72. The rest share one name.
    for (int k = 0; k < 351; ++k)
        names.items << u8("物品");
    names.items[5] = u8("手枪 \"17\"");
    names.items[12] = u8("子弹") + QChar(0x202E) + QChar(0x9B) + u8("x");
    names.items[72] = QString();
    const ImpBuf b = fixture([](ImpBuf& p) {
        fixtures::putSlot(p, 1, 5, 2, 100);
        fixtures::putSlot(p, 2, 12, 1, 100);
        fixtures::putSlot(p, 3, 72, 1, 100);
    });
    const QStringList lines = writeProfileText(b, names).split(u8("\n"));
    EXPECT_TRUE(lines.contains(u8("Слот 1 (шлем) = 5 \"手枪 \\\"17\\\"\" × 2, 100%")));
    EXPECT_TRUE(lines.contains(u8("Слот 2 (жилет) = 12 \"子弹\\u202E\\u009Bx\" × 1, 100%")));
    // An empty catalog name is left out together with its quotes, so the number is followed
    // directly by the count.
    EXPECT_TRUE(lines.contains(u8("Слот 3 (ноги) = 72 × 1, 100%"))) << joined(lines);
    expectRoundTrips(b, names);
}

TEST(ProfileText, TheHealthsCopyGoesWithTheHealth)
{
    // A health line alone sets the copy at 342 too, as the window's save does.
    ImpBuf b = fixture([](ImpBuf& p) { p.setByte(342, 20); });
    // Comparing the joined messages with an empty text, and not just asking whether the list is
    // empty, prints the messages when the check fails.
    ASSERT_EQ(joined(readProfileText(u8("IMP-профиль Vandrel, текст 1\nЗдоровье = 70\n"), b)), "");
    EXPECT_EQ(b.byte(305), 70);
    EXPECT_EQ(b.byte(342), 70);
    // A copy that differs is shown beside the health, and read back.
    b.setByte(342, 20);
    const QString text = writeProfileText(b, ProfileNames());
    EXPECT_TRUE(text.contains(u8("\nЗдоровье = 70, текущее 20\n"))) << text.toStdString();
    // A new fixture has health 50, so both the 70 and the differing 20 can come from the text
    // alone.
    ImpBuf back = fixture();
    ASSERT_EQ(joined(readProfileText(text, back)), "");
    EXPECT_EQ(back.bytes, b.bytes);
    // The comparison shows it as the health, and taking the health takes both.
    const QList<FieldDifference> differences = compareProfiles(fixture(), b, ProfileNames());
    // Bytes 305 and 342 both differ from the fixture's, yet they make a single row and are not
    // counted among the other bytes. The check is fatal because the next lines index the list.
    ASSERT_EQ(differences.size(), 1);
    EXPECT_EQ(differenceLine(differences[0]), u8("Здоровье: 50 → 70, текущее 20"));
    ImpBuf taken = fixture();
    takeDifference(differences[0], b, taken);
    EXPECT_EQ(taken.bytes, b.bytes);
}

TEST(ProfileText, TheDetectorTakesWhatTheReaderReads)
{
    // The header may follow blank lines, spaces, CRLF ends or a UTF-8 byte-order mark. Detector
    // and reader must agree on all four forms, or a file taken for a text would then be refused,
    // or the other way round.
    const char* const texts[] = {
        "IMP-профиль Vandrel, текст 1\nСила = 80\n",
        "\n\nIMP-профиль Vandrel, текст 1\nСила = 80\n",
        "   IMP-профиль Vandrel, текст 1\r\nСила = 80\r\n",
        "\xEF\xBB\xBF\r\n IMP-профиль Vandrel, текст 1\nСила = 80\n",
    };
    for (const char* text : texts) {
        EXPECT_TRUE(looksLikeProfileText(QByteArray(text))) << text;
        // Each text is read over a new fixture, whose strength is 53. With a shared image the 80
        // left by the first text would hide a later one that set nothing.
        ImpBuf b = fixture();
        EXPECT_EQ(joined(readProfileText(QByteArray(text), b)), "") << text;
        EXPECT_EQ(b.byte(ImpStrength), 80) << text;
    }
    // Neither takes a profile file, nor a text whose first line is another.
    for (const QByteArray& data : {fixtures::makeProfile(), QByteArray("Сила = 80\n")}) {
        // The binary profile and the text without a header have to be turned down by both: the
        // detector says no and the reader gives at least one message.
        EXPECT_FALSE(looksLikeProfileText(data));
        ImpBuf b = fixture();
        EXPECT_FALSE(readProfileText(data, b).isEmpty());
    }
}

TEST(ProfileText, APartialTextKeepsTheRest)
{
    const ImpBuf before = fixture();
    ImpBuf b = before;
    // Any order, blank lines, comments, keys in any case; the item name is not
    // trusted, the number decides.
    const QString text = u8("IMP-профиль Vandrel, текст 1\r\n\r\n"
                            "слот 3 = 72 \"Не тот предмет\" × 2, 90%\n"
                            "# a comment\n"
                            "  Сила =  80  \n");
    ASSERT_TRUE(readProfileText(text, b).isEmpty());
    // The expected image is the old one with four values changed by hand, so comparing all bytes
    // also shows a change outside the two lines of the text.
    ImpBuf expected = before;
    expected.setByte(ImpStrength, 80);
    expected.PutWord(itemOffset(3), 72);
    expected.setByte(countOffset(3), 2);
    expected.setByte(statusOffset(3), 90);
    EXPECT_EQ(b.bytes, expected.bytes);

    // A slot line with its number only keeps its count and status.
    ASSERT_TRUE(readProfileText(u8("IMP-профиль Vandrel, текст 1\nСлот 3 = 5"), b).isEmpty());
    // The image still holds slot 3 from the text before, 72 × 2, 90%. The line "Слот 3 = 5"
    // replaces the item alone, so the count stays 2.
    EXPECT_EQ(b.slotItem(3), 5);
    EXPECT_EQ(b.slotCount(3), 2);
}

// A list field takes the name its list shows as well as the number; the
// other edition's names are taken too, where the usual list has none such.
TEST(ProfileText, AListFieldTakesItsNameAsWellAsItsNumber)
{
    ImpBuf b = fixture();
    ASSERT_TRUE(readProfileText(u8("IMP-профиль Vandrel, текст 1\n"
                                   "Навык 1 = \"Автоматчик\"\n"
                                   "Навык 2 = \"снайпер\"\n"),
                                b)
                    .isEmpty());
    // The names are stored as their numbers in the list, 8 and 14. The second is written in small
    // letters, so the case of a name does not matter.
    EXPECT_EQ(b.byte(345), 8);
    EXPECT_EQ(b.byte(348), 14);

    // Taken after the two skills were set, so the check below shows that the refused text leaves
    // the earlier result alone and not just the plain fixture.
    const ImpBuf before = b;
    const QStringList errors =
        readProfileText(u8("IMP-профиль Vandrel, текст 1\nНавык 1 = \"Повар\"\n"), b);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], u8("строка 2: «Навык 1 = \"Повар\"»: «Повар» нет в списке: нужно "
                            "число от 0 до 255 или имя из списка"));
    EXPECT_EQ(b.bytes, before.bytes);
}

// A slot is read by its place as the game names it as well as by its number;
// the palette "Голова" keeps its own key.
TEST(ProfileText, ASlotIsReadByItsPlaceAsWellAsByItsNumber)
{
    ImpBuf b = fixture();
    ASSERT_TRUE(readProfileText(u8("IMP-профиль Vandrel, текст 1\n"
                                   "Рука = 9 × 1\n"
                                   "малый карман 8 = 72 × 2\n"
                                   "Слот 8 (большой карман 1) = 203 × 1\n"
                                   "Шлем = 0 × 0\n"
                                   "Голова 2 = 0 × 0\n"
                                   "Голова = \"BLONDHEAD\"\n"),
                                b)
                    .isEmpty());
    // The keys used above are a place, a place in small letters, and a number with its place. They
    // must lead to slots 6, 19 and 8.
    EXPECT_EQ(b.slotItem(6), 9);
    EXPECT_EQ(b.slotItem(19), 72);
    EXPECT_EQ(b.slotCount(19), 2);
    EXPECT_EQ(b.slotItem(8), 203);
    EXPECT_EQ(b.slotItem(1), 0);
    EXPECT_EQ(b.slotItem(5), 0);
    // "Голова" without a number goes to the palette name at 207, while "Голова 2" is slot 5. The
    // keys differ by the number alone, so a match on the beginning of a key would mix them up.
    EXPECT_EQ(b.chars(207, 9, 1), QByteArray("BLONDHEAD"));
    EXPECT_EQ(slotPlaceName(1), u8("шлем"));
    EXPECT_EQ(slotPlaceName(7), u8("вторая рука"));
    // The pockets are numbered anew in each group: slots 8 to 11 are the large pockets 1 to 4,
    // slots 12 to 19 the small pockets 1 to 8. Slot 11 is thus the last large one and slot 12 the
    // first small one.
    EXPECT_EQ(slotPlaceName(11), u8("большой карман 4"));
    EXPECT_EQ(slotPlaceName(12), u8("малый карман 1"));
    EXPECT_EQ(slotOfPlaceName(u8("Малый карман 8")), 19);
    // Slots count from 1, so 0 is free to mean that no place has this name. A part of a name, such
    // as the word for pocket without size and number, is not enough.
    EXPECT_EQ(slotOfPlaceName(u8("карман")), 0);
}

TEST(ProfileText, ANewBodyTypeKeepsTheShownPortraitAndVoice)
{
    ImpBuf b = fixture(); // male, portrait 1 (code 0), voice 1 (code 51)
    ASSERT_TRUE(
        readProfileText(u8("IMP-профиль Vandrel, текст 1\nСложение = женское"), b).isEmpty());
    EXPECT_EQ(b.byte(ImpBodyType), 3);
    // Under body type 3 the shown number 1 is stored as portrait code 8 and voice code 54, where
    // the old body had 0 and 51. The line names neither field, yet both codes have to move, or the
    // numbers shown would change.
    EXPECT_EQ(b.byte(ImpPortrait), 8);
    EXPECT_EQ(b.byte(ImpVoice), 54);
}

TEST(ProfileText, ANewBodyTypeTheKeptPortraitDoesNotFitIsReportedOnItsLine)
{
    // Code 15 is shown as portrait 16 under the fixture's body. The new body stores portrait 1 as
    // code 8, so 16 would need code 23, above the highest code of 15.
    const ImpBuf before = fixture([](ImpBuf& b) { b.setByte(ImpPortrait, 15); });
    ImpBuf b = before;
    EXPECT_EQ(
        joined(
            readProfileText(u8("IMP-профиль Vandrel, текст 1\nСила = 1\nСложение = женское"), b)),
        joined(QStringList(u8("строка 3: «Сложение = женское»: Портрет: портрета 16 при таком "
                              "сложении нет: профиль хранит коды портретов от 0 до 15"))));
    EXPECT_EQ(b.bytes, before.bytes);
}

// One wrong text with the messages it must give. The suite below runs the same check over each of
// them.
struct BadText {
    // Becomes the last part of the test's name, so it has to be unique in the suite and made of
    // characters googletest allows there.
    const char* name;
    // Bytes and not a QString, because the notUtf8 case needs input that is not valid UTF-8.
    QByteArray text;
    // The complete list in the order of the lines: a message too many, too few or out of order
    // fails the check.
    QStringList messages;
};

class BadTexts : public testing::TestWithParam<BadText> {};

TEST_P(BadTexts, AreReportedByLineAndChangeNothing)
{
    // Several of the texts hold valid lines next to the wrong ones, such as "Меткость = 40" in the
    // range case. The whole image is compared to show that these are not applied either.
    const ImpBuf before = fixture();
    ImpBuf b = before;
    EXPECT_EQ(joined(readProfileText(GetParam().text, b)), joined(GetParam().messages));
    EXPECT_EQ(b.bytes, before.bytes);
}

const QByteArray Head = "IMP-профиль Vandrel, текст 1\n";

// A complete set of bytes lines with one line dropped.
QByteArray bytesLinesWithout(const char* start)
{
    // Writes the fixture as text and keeps its bytes lines, where -- stands for a byte that a
    // field sets. The start passed in should end with a space: "Байты 96 " drops the line at 96
    // and no line whose offset merely begins with 96.
    QByteArray lines;
    for (const QString& line : writeProfileText(fixture(), {}).split(u8("\n")))
        if (line.startsWith(u8("Байты")) && !line.startsWith(QString::fromUtf8(start)))
            lines += line.toUtf8() + "\n";
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    ProfileText, BadTexts,
    testing::Values(
        BadText{"outOfRange",
                Head + "Имя = x\nСила = 50\n\nСила = 300\n",
                {u8("строка 2: «Имя = x»: нет такого поля"),
                 u8("строка 5: «Сила = 300»: поле уже задано в строке 3")}},
        BadText{"range",
                Head + "Меткость = 40\nСила = 300\n",
                {u8("строка 3: «Сила = 300»: поле хранит числа от 0 до 255")}},
        BadText{"notANumber",
                Head + "Сила = -1\nОпыт = 2.5\n",
                {u8("строка 2: «Сила = -1»: поле хранит числа от 0 до 255"),
                 u8("строка 3: «Опыт = 2.5»: поле хранит числа от 0 до 255")}},
        BadText{"noEquals",
                Head + "Сила 50\n",
                {u8("строка 2: «Сила 50»: нет знака «=» между полем и значением")}},
        BadText{"notTheForm",
                "Сила = 50\n",
                {u8("строка 1: «Сила = 50»: это не профиль в виде текста: первая строка должна "
                    "быть «IMP-профиль Vandrel, текст 1»")}},
        BadText{"laterVersion",
                "IMP-профиль Vandrel, текст 2\nСила = 50\n",
                {u8("строка 1: «IMP-профиль Vandrel, текст 2»: эта версия текста не читается; "
                    "читается версия 1")}},
        BadText{"nameTooLong",
                Head + "Короткое имя = \"Konstantine\"\n",
                {u8("строка 2: «Короткое имя = \"Konstantine\"»: поле вмещает не больше 10 "
                    "знаков")}},
        BadText{"nameOutside1251",
                Head + "Короткое имя = \"Ivan\xE2\x82\xAC\xE6\xBC\xA2\"\n",
                {u8("строка 2: «Короткое имя = \"Ivan€漢\"»: знака «漢» нет в кодировке "
                    "Windows-1251")}},
        BadText{"nameUnquoted",
                Head + "Голова = BROWN\nКожа = \"PINK\n",
                {u8("строка 2: «Голова = BROWN»: имя пишется в кавычках"),
                 u8("строка 3: «Кожа = \"PINK»: нет закрывающей кавычки")}},
        BadText{"textAfterQuotedName",
                Head + "Короткое имя = \"Ivan\" x\nНавык 1 = \"Автоматчик\" 8\n",
                {u8("строка 2: «Короткое имя = \"Ivan\" x»: после имени в кавычках ничего не "
                    "должно быть"),
                 u8("строка 3: «Навык 1 = \"Автоматчик\" 8»: после имени в кавычках ничего "
                    "не должно быть")}},
        BadText{"portrait",
                Head + "Портрет = 17\n",
                {u8("строка 2: «Портрет = 17»: портрета 17 при таком сложении нет: профиль "
                    "хранит коды портретов от 0 до 15")}},
        BadText{"voiceCodeZero",
                Head + "Голос = 206\n",
                {u8("строка 2: «Голос = 206»: голос 206 с базой 0 профиль не хранит")}},
        BadText{"slot",
                Head + "Слот 3 = 72 × 256, 100%\nСлот 4 = 70000\nСлот 5 = 1 2\n",
                {u8("строка 2: «Слот 3 = 72 × 256, 100%»: количество: поле хранит числа от 0 "
                    "до 255"),
                 u8("строка 3: «Слот 4 = 70000»: номер предмета хранится числом от 0 до 65535"),
                 u8("строка 4: «Слот 5 = 1 2»: слот пишется так: номер \"имя\" × количество, "
                    "состояние%")}},
        // "\u" stands only in a name that is shown: an item's, never a stored one.
        BadText{"unicodeEscapes",
                Head + "Слот 3 = 72 \"\\u12G4\" × 1\nСлот 4 = 72 \"\\u12\"\n"
                       "Полное имя = \"\\u0041\"\n",
                {u8("строка 2: «Слот 3 = 72 \"\\u12G4\" × 1»: после \\u нужны четыре "
                    "шестнадцатеричные цифры"),
                 u8("строка 3: «Слот 4 = 72 \"\\u12\"»: неизвестная последовательность \\u"),
                 u8("строка 4: «Полное имя = \"\\u0041\"»: неизвестная последовательность \\u")}},
        BadText{"bytesOfAField",
                Head + "Байты 304 = 10\n",
                {u8("строка 2: «Байты 304 = 10»: байт 304 задаёт поле, а не строка байтов: "
                    "нужно --")}},
        BadText{"headerByte",
                Head + "Байты 0 = -- 00 01 00\n",
                {u8("строка 2: «Байты 0 = -- 00 01 00»: байт 2 заголовка профиля должен быть "
                    "00")}},
        BadText{"bytesIncomplete",
                Head + "Сила = 50\n" + bytesLinesWithout("Байты 96 "),
                {u8("строка 3: «Байты 0 = -- 00 00 00 -- 00 00 00 -- 42 -- 50 -- 5E -- 6C»: "
                    "строки байтов неполны: не хватает байтов с 96, всего 16")}},
        BadText{"bytesMarkingAHiddenByteShown",
                Head + "Байты 0 = -- --\n",
                {u8("строка 2: «Байты 0 = -- --»: байт 1 не показан полем: нужно его значение")}},
        BadText{"notUtf8",
                Head + "Полное имя = \"\xC8\xE2\xE0\xED\"\n",
                {u8("текст не в кодировке UTF-8")}},
        BadText{"portraitOfTheNewBody",
                Head + "Портрет = 16\nСложение = женское\n",
                {u8("строка 2: «Портрет = 16»: портрета 16 при таком сложении нет: профиль "
                    "хранит коды портретов от 0 до 15")}}),
    [](const testing::TestParamInfo<BadText>& param) { return std::string(param.param.name); });

TEST(ProfileCompare, ListsTheFieldsThatDifferAndCountsTheOtherBytes)
{
    const ImpBuf ours = fixture();
    // Three fields are changed and two bytes, 100 and 700, that no field shows. The fields get a
    // row each, the two bytes one row together.
    const ImpBuf theirs = fixture([](ImpBuf& b) {
        b.setByte(ImpStrength, 80);
        b.PutChars("Petr", ShortNameLimit - 1, ImpShortName, 2);
        b.PutWord(itemOffset(3), 72);
        b.setByte(100, b.byte(100) + 1);
        b.setByte(700, b.byte(700) + 1);
    });
    const QList<FieldDifference> differences = compareProfiles(ours, theirs, standardNames());
    QStringList lines;
    for (const FieldDifference& d : differences)
        lines << differenceLine(d);
    // The fields come first and the count of other bytes last, which TakesOneRowAlone relies on.
    // The slot's row repeats the unchanged count and status, and item 72 has no name because the
    // standard lists bring no item catalog.
    EXPECT_EQ(joined(lines),
              joined({u8("Короткое имя: \"Ivan\" → \"Petr\""), u8("Сила: 53 → 80"),
                      u8("Слот 3: 0 × 0, 19% → 72 × 0, 19%"), u8("прочие байты: 2 различия")}));

    EXPECT_TRUE(compareProfiles(ours, ours, standardNames()).isEmpty());

    // Taking every row makes the profiles equal.
    ImpBuf taken = ours;
    // Values are copied from theirs into taken, never into ours. The last row has no single field,
    // so taking it must bring over both byte 100 and byte 700.
    for (const FieldDifference& d : differences)
        takeDifference(d, theirs, taken);
    EXPECT_EQ(taken.bytes, theirs.bytes);
}

// A new build over a profile keeps the portrait and voice shown, so their codes
// change while the numbers compared stay equal (a text libFuzzer found).
TEST(ProfileCompare, TakingEveryRowOfANewBuildGivesTheComparedProfile)
{
    const ImpBuf ours = templateProfile();
    ImpBuf theirs = ours;
    const QString text = u8("IMP-профиль Vandrel, текст 1\r\n"
                            "Полное имя = \"\\\"A\\\\\\x01\"\r\n"
                            "Короткое имя = \"Ivan\"\r\n"
                            "Пол = 126\r\n"
                            "Сложение = женское\r\n");
    ASSERT_TRUE(readProfileText(text, theirs).isEmpty());
    // These two checks guard the case itself: if the text did not change the body and with it the
    // portrait's code, the comparison below would prove nothing about it.
    ASSERT_EQ(theirs.byte(ImpBodyType), 3);
    ASSERT_NE(theirs.byte(ImpPortrait), ours.byte(ImpPortrait));

    ImpBuf taken = ours;
    for (const FieldDifference& d : compareProfiles(ours, theirs, standardNames()))
        takeDifference(d, theirs, taken);
    // The whole image is compared, as equal rows would not be enough: the changed portrait and
    // voice codes have to come along with the rows taken, although their shown numbers are equal.
    EXPECT_EQ(taken.bytes, theirs.bytes);
}

TEST(ProfileCompare, TakesOneRowAlone)
{
    const ImpBuf ours = fixture();
    const ImpBuf theirs = fixture([](ImpBuf& b) {
        b.setByte(ImpStrength, 80);
        b.setByte(100, b.byte(100) + 1);
    });
    ImpBuf taken = ours;
    const QList<FieldDifference> differences = compareProfiles(ours, theirs, standardNames());
    // Fatal, because the row at index 1 is used next. It is the row of other bytes, behind the one
    // for strength.
    ASSERT_EQ(differences.size(), 2);
    takeDifference(differences[1], theirs, taken);
    EXPECT_EQ(taken.byte(100), theirs.byte(100));
    // Strength differs too but its row was not taken, so it must still be ours, 53 and not 80.
    EXPECT_EQ(taken.byte(ImpStrength), ours.byte(ImpStrength));
}

TEST(ProfileCompare, CountsDifferencesInRussian)
{
    // The last digit picks the form, 1 the first, 2 to 4 the second and the rest the third, except
    // that numbers ending in 11 to 14 take the third: 21 goes with 1, but 11 and 12 go with 5. 111
    // shows that the last two digits count, not the number as a whole.
    const std::pair<int, const char*> cases[] = {
        {1, "1 различие"},   {2, "2 различия"},   {4, "4 различия"},
        {5, "5 различий"},   {11, "11 различий"}, {12, "12 различий"},
        {21, "21 различие"}, {22, "22 различия"}, {111, "111 различий"}};
    for (const auto& [count, text] : cases)
        EXPECT_EQ(differencesText(count), u8(text));
}
