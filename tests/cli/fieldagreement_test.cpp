// Every field of the window, named by its caption with its bytes written out
// here, taken through the text form both ways, the comparison, the history's
// step name and vandrel-profile's diff and apply: all must agree on which bytes
// the field is and what it shows.
#include "changelabel.h"
#include "fixtures.h"
#include "profilecompare.h"
#include "profiletext.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace imp;

namespace {

struct Byte {
    int offset;
    int value;
};

struct Case {
    const char* key;     // the text form's key
    const char* value;   // the new value as the text writes it (no names)
    const char* shown;   // as vandrel-profile shows it, names included; nullptr: `value`
    const char* history; // the start of the history's step name
    std::vector<Byte> bytes;
    int zerosFrom = 0; // a text's positions from here to zerosTo become 0
    int zerosTo = -1;
    int zerosStride = 1;
};

// The fixture profile is a male of build 0, portrait 1, voice 1, attributes
// 50..59, skills 1 and 2, attitude 3, disability 4, items 5 (x2) and 12 (x1)
// in slots 1 and 2.
const Case Cases[] = {
    {"Голос", "2", nullptr, "Голос 1 → 2", {{0, 52}}},
    {"Портрет", "5", nullptr, "Портрет 1 → 5", {{4, 4}}},
    {"Полное имя",
     "\"Oleg\"",
     nullptr,
     "Полное имя \"Ivan Petrov\" → \"Oleg\"",
     {{8, 'O'}, {10, 'l'}, {12, 'e'}, {14, 'g'}},
     16,
     64,
     2},
    {"Короткое имя",
     "\"Ol\"",
     nullptr,
     "Короткое имя \"Ivan\" → \"Ol\"",
     {{68, 'O'}, {70, 'l'}},
     72,
     86,
     2},
    {"Штаны",
     "\"TANPANTS\"",
     nullptr,
     "Штаны \"JEANPANTS\" → \"TANPANTS\"",
     {{117, 'T'},
      {118, 'A'},
      {119, 'N'},
      {120, 'P'},
      {121, 'A'},
      {122, 'N'},
      {123, 'T'},
      {124, 'S'}},
     125,
     128},
    {"Майка",
     "\"REDVEST\"",
     nullptr,
     "Майка \"BLUEVEST\" → \"REDVEST\"",
     {{147, 'R'}, {148, 'E'}, {149, 'D'}, {150, 'V'}, {151, 'E'}, {152, 'S'}, {153, 'T'}},
     154,
     159},
    {"Кожа",
     "\"TANSKIN\"",
     nullptr,
     "Кожа \"PINKSKIN\" → \"TANSKIN\"",
     {{177, 'T'}, {178, 'A'}, {179, 'N'}, {180, 'S'}, {181, 'K'}, {182, 'I'}, {183, 'N'}},
     184,
     187},
    {"Голова",
     "\"REDHEAD\"",
     nullptr,
     "Голова \"BROWNHEAD\" → \"REDHEAD\"",
     {{207, 'R'}, {208, 'E'}, {209, 'D'}, {210, 'H'}, {211, 'E'}, {212, 'A'}, {213, 'D'}},
     214,
     217},
    {"Пол", "женщина", nullptr, "Пол 126 → женщина", {{237, 1}}},
    {"Сложение", "качок", nullptr, "Сложение обычное → качок", {{268, 1}}},
    {"Медицина", "7", nullptr, "Медицина 59 → 7", {{269, 7}}},
    {"Сила", "80", nullptr, "Сила 53 → 80", {{304, 80}}},
    {"Здоровье", "70", nullptr, "Здоровье 50 → 70", {{305, 70}, {342, 70}}},
    {"Однорукий", "да", nullptr, "Однорукий нет → да", {{336, 3}}},
    {"Ловкость", "8", nullptr, "Ловкость 52 → 8", {{343, 8}}},
    {"Поведение", "0", "0 \"Норма\"", "Поведение 4 \"Плохо плавает\" → 0 \"Норма\"", {{344, 0}}},
    {"Навык 1", "0", "0 \"Нет\"", "Навык 1 1 \"Взломщик\" → 0 \"Нет\"", {{345, 0}}},
    {"Взрывчатка", "9", nullptr, "Взрывчатка 57 → 9", {{347, 9}}},
    {"Навык 2", "0", "0 \"Нет\"", "Навык 2 2 \"Рукопашник\" → 0 \"Нет\"", {{348, 0}}},
    {"Лидерство", "10", nullptr, "Лидерство 55 → 10", {{349, 10}}},
    {"Опыт", "9", nullptr, "Опыт 2 → 9", {{360, 9}}},
    {"Меткость", "11", nullptr, "Меткость 56 → 11", {{361, 11}}},
    {"Мозги", "12", nullptr, "Мозги 54 → 12", {{363, 12}}},
    {"Подвижность", "13", nullptr, "Подвижность 51 → 13", {{413, 13}}},
    {"Механика", "14", nullptr, "Механика 58 → 14", {{419, 14}}},
    {"Слот 3",
     "12 × 1, 100%",
     "12 \"Item 12\" × 1, 100%",
     "Слот 3: предмет 0 → 12 (и ещё 2)",
     {{428, 12}, {429, 0}, {387, 1}, {368, 100}}},
    {"Слот 19",
     "300 × 4, 100%",
     "300 \"Item 300\" × 4, 100%",
     "Слот 19: предмет 0 → 300 (и ещё 2)",
     {{460, 0x2C}, {461, 1}, {403, 4}, {384, 100}}},
    {"Характер", "0", "0 \"Норма\"", "Характер 3 \"Оптимист\" → 0 \"Норма\"", {{557, 0}}},
    {"Состояние найма", "0", nullptr, "Состояние найма 15 → 0", {{660, 0}}},
};

ImpBuf image(const QByteArray& bytes)
{
    ImpBuf b;
    std::copy(bytes.begin(), bytes.end(), b.bytes.begin());
    return b;
}

QString run(const QStringList& args, const QString& dataHome, int* status)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VANDREL_PROFILE_TOOL), args);
    EXPECT_TRUE(process.waitForFinished(30000));
    *status = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput());
}

void put(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(data) == data.size());
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

TEST(FieldAgreement, EveryFieldMeansTheSameBytesEverywhere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(u8("Binarydata")));
    put(dir.filePath(u8("Binarydata/Itemdesc.edt")), fixtures::makeCatalog(351));
    const QByteArray original = fixtures::makeProfile();
    const ImpBuf before = image(original);

    for (const Case& c : Cases) {
        SCOPED_TRACE(c.key);
        const QString line = u8(c.key) + u8(" = ") + u8(c.value);

        // The text form, read: exactly the field's bytes change.
        ImpBuf after = before;
        ASSERT_EQ(readProfileText(profileTextHeader() + u8("\n") + line + u8("\n"), after),
                  QStringList{});
        ImpBuf expected = before;
        for (const Byte& b : c.bytes)
            expected.setByte(b.offset, b.value);
        for (int at = c.zerosFrom; at <= c.zerosTo; at += c.zerosStride)
            expected.setByte(at, 0);
        for (int at = 0; at < ImpSize; ++at)
            EXPECT_EQ(after.byte(at), expected.byte(at)) << "byte " << at;

        // The text form, written: the same line (a slot's key naming its
        // place), and back to the same bytes.
        const QString text = writeProfileText(after, ProfileNames{});
        const QString written = QString(line)
                                    .replace(u8("Слот 3 ="), u8("Слот 3 (ноги) ="))
                                    .replace(u8("Слот 19 ="), u8("Слот 19 (малый карман 8) ="));
        EXPECT_TRUE(text.contains(u8("\n") + written + u8("\n"))) << text.toStdString();
        ImpBuf back = before;
        ASSERT_EQ(readProfileText(text, back), QStringList{});
        EXPECT_EQ(back.bytes, after.bytes);

        // The comparison: one difference, that field, and taking it gives the other.
        const QList<FieldDifference> differences = compareProfiles(before, after, ProfileNames{});
        ASSERT_EQ(differences.size(), 1);
        EXPECT_EQ(differences[0].key, u8(c.key));
        EXPECT_EQ(differences[0].theirs, u8(c.value));
        ImpBuf taken = before;
        takeDifference(differences[0], after, taken);
        EXPECT_EQ(taken.bytes, after.bytes);

        // The history's step.
        EXPECT_TRUE(describeChange(before, after).startsWith(u8(c.history)))
            << describeChange(before, after).toStdString();

        // vandrel-profile: diff lists the change apply then makes.
        const QString profile = dir.filePath(u8("IMP.dat"));
        const QString textFile = dir.filePath(u8("edit.txt"));
        put(profile, original);
        put(textFile, (profileTextHeader() + u8("\n") + line + u8("\n")).toUtf8());
        int status = -1;
        const QString diff = run({u8("diff"), profile, textFile}, dir.path(), &status);
        EXPECT_EQ(status, 1);
        const QStringList lines = diff.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << diff.toStdString();
        EXPECT_TRUE(lines[0].startsWith(u8(c.key) + u8(": "))) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].endsWith(u8(" → ") + u8(c.shown ? c.shown : c.value)))
            << lines[0].toStdString();
        run({u8("apply"), textFile, profile}, dir.path(), &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(image(readAll(profile)).bytes, after.bytes);
    }
}
