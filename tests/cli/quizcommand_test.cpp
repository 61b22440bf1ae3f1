// vandrel-profile quiz as a user runs it: the built program on profiles in a
// scratch folder, its lines, messages and exit status.
#include "fixtures.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct Outcome {
    int status;
    QStringList out;
    QString err;
};

Outcome run(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(VANDREL_PROFILE_TOOL), args);
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).split(u'\n'),
            QString::fromUtf8(process.readAllStandardError())};
}

// A man with portrait code 0 and voice 51: the attributes of the profile the
// game wrote (marksmanship 85, wisdom 65, the rest 55) and the given skills,
// attitude and disability.
QByteArray man(int skill1, int skill2, int attitude, int disability, int mechanical = 55)
{
    return fixtures::makeProfile([=](imp::ImpBuf& b) {
        b.setByte(237, 0);
        b.setByte(268, 0);
        b.setByte(0, 51);
        b.setByte(4, 0);
        for (const int offset : {305, 413, 343, 304, 349, 347, 269})
            b.setByte(offset, 55);
        b.setByte(363, 65);
        b.setByte(361, 85);
        b.setByte(419, mechanical);
        b.setByte(345, skill1);
        b.setByte(348, skill2);
        b.setByte(557, attitude);
        b.setByte(344, disability);
    });
}

class QuizCommand : public testing::Test {
protected:
    QString put(const char* name, const QByteArray& data)
    {
        const QString path = m_dir.filePath(u8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(data) == data.size());
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(QuizCommand, certainAnswersForTheGameWrittenKnifer)
{
    const QString path = put("IMP.dat", man(13, 13, 0, 0));
    const Outcome o = run({u8("quiz"), path});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, QString());
    const QStringList want = {
        path + u8(":"),
        u8("  пол = мужчина"),
        u8("  ответы = 2,4,2,2,2,3,2,2,1,1,1,3,1,1,4,1"),
        u8("  характеристики = Здоровье 55, Подвижность 55, Ловкость 55, Сила 55, Мозги 65, "
           "Лидерство 55, Меткость 85, Взрывчатка 55, Механика 55, Медицина 55"),
        u8("  портрет = 1"),
        u8("  голос = 1"),
        u8("  вероятность = 1"),
        u8("  удача = навыки наверняка; характер наверняка"),
        QString(),
    };
    EXPECT_EQ(o.out, want);
}

TEST_F(QuizCommand, chanceAsAFraction)
{
    // Hand to hand and knifing, pessimist: lockpicking is removed for these
    // attributes, the best is 1/4 for the skills and 1/6 for the attitude.
    const Outcome o = run({u8("quiz"), put("a.dat", man(2, 13, 4, 0))});
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(o.out.contains(u8("  вероятность = 1/24"))) << o.out.join(u8("\n")).toStdString();
    EXPECT_TRUE(
        o.out.contains(u8("  удача = навыки: 1 из 4; характер: 1 из 6, повторите создание")));
}

TEST_F(QuizCommand, impossibleProfileGivesItsReasonAndStatusOne)
{
    const QString good = put("good.dat", man(13, 13, 0, 0));
    const QString bad = put("bad.dat", man(3, 0, 0, 0, 0));
    const Outcome o = run({u8("quiz"), good, bad});
    EXPECT_EQ(o.status, 1);
    const int at = static_cast<int>(o.out.indexOf(bad + u8(":")));
    ASSERT_GT(at, 0);
    const QStringList badLines = o.out.mid(at);
    EXPECT_TRUE(badLines.contains(u8("  причина = механика 0 убирает электронику")));
    for (const QString& line : badLines) {
        EXPECT_FALSE(line.startsWith(u8("  ответы = "))) << line.toStdString();
        EXPECT_FALSE(line.startsWith(u8("  вероятность = "))) << line.toStdString();
    }
    EXPECT_TRUE(o.out.mid(0, at).contains(u8("  вероятность = 1")));
}

TEST_F(QuizCommand, refusedFileOutweighsTheOthers)
{
    const QString good = put("good.dat", man(13, 13, 0, 0));
    const QString junk = put("junk.dat", QByteArray(100, 'x'));
    const QString bad = put("bad.dat", man(3, 0, 0, 0, 0));
    const Outcome o = run({u8("quiz"), good, junk, bad});
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.err.contains(junk + u8(": файл не соответствует формату IMP.dat")));
    EXPECT_TRUE(o.out.contains(good + u8(":")));
    EXPECT_TRUE(o.out.contains(bad + u8(":")));
    EXPECT_FALSE(o.out.contains(junk + u8(":")));

    const Outcome missing = run({u8("quiz"), m_dir.filePath(u8("none.dat"))});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(run({u8("quiz")}).status, 2); // no file at all
}

} // namespace
