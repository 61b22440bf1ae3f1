/*
 * Checks that a recovery record survives writing and reading back, that damaged or inconsistent
 * bytes are refused, and that a file stamp follows a file's content. Round trips and damage start
 * from the real writer's output. Faults in single values need a valid checksum to be reached, so
 * those bodies are streamed by hand in the reader's field order and then sealed. The stamp test
 * rewrites one temporary file between readings.
 */
#include "recoveryrecord.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace imp;

namespace {

// Byte i is (7 * i + seed) mod 256, so two different seeds below 256 give images that differ at
// each position: byte 0 is 1 for seed 1 and 2 for seed 2. Swapped images therefore show up in a
// comparison.
ImpBuf image(int seed)
{
    ImpBuf b;
    for (int i = 0; i < ImpSize; ++i)
        b.setByte(i, (i * 7 + seed) & 0xFF);
    return b;
}

RecoveryRecord sample()
{
    RecoveryRecord r;
    r.profile = image(3);
    r.file = QString::fromUtf8("/home/игрок/JA2/Data/IMP.dat");
    r.stamp = {true, 724, QByteArray(32, '\x5a')};
    // The steps form a chain, each after image being the next before image. Index 2 means two
    // steps are applied, so the profile has to be image(3): the after of the second step and the
    // before of the third.
    r.steps = {{QString::fromUtf8("Сила 55 → 60"), image(1), image(2)},
               {QString::fromUtf8("Полное имя"), image(2), image(3)},
               {QString(), image(3), image(4)}};
    r.index = 2;
    r.cleanIndex = 0;
    return r;
}

void expectSame(const RecoveryRecord& a, const RecoveryRecord& b)
{
    EXPECT_EQ(a.profile.bytes, b.profile.bytes);
    EXPECT_EQ(a.file, b.file);
    EXPECT_EQ(a.stamp, b.stamp);
    EXPECT_EQ(a.index, b.index);
    EXPECT_EQ(a.cleanIndex, b.cleanIndex);
    // The loop indexes both lists by a's size, so unequal sizes must stop here. ASSERT leaves only
    // this helper; the calling test goes on.
    ASSERT_EQ(a.steps.size(), b.steps.size());
    for (qsizetype i = 0; i < a.steps.size(); ++i) {
        EXPECT_EQ(a.steps[i].label, b.steps[i].label);
        EXPECT_EQ(a.steps[i].before.bytes, b.steps[i].before.bytes);
        EXPECT_EQ(a.steps[i].after.bytes, b.steps[i].after.bytes);
    }
}

// A record's body written by hand, with the right magic and checksum, so the
// reader's own checks of the values are reached.
QByteArray sealed(const std::function<void(QDataStream&)>& body)
{
    QByteArray data("VandrelRecovery\n");
    {
        // Append starts the body behind the 16 magic bytes; without it the stream would write from
        // offset 0, over them. The inner block ends the stream before the data is hashed.
        QDataStream out(&data, QIODevice::WriteOnly | QIODevice::Append);
        out.setVersion(QDataStream::Qt_6_0);
        body(out);
    }
    return data + QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

// version, profile, file, stamp, index, clean index, step count
void header(QDataStream& out, quint32 version, const QByteArray& profile, qint32 index,
            qint32 clean, quint32 count)
{
    // The operand types set the width of each field in the stream, so the casts matter. The stamp
    // written here is that of a missing file: no existence, size 0, no hash.
    out << version << profile << QString() << false << qint64(0) << QByteArray() << index << clean
        << count;
}

} // namespace

TEST(RecoveryRecord, RoundTrips)
{
    const RecoveryRecord r = sample();
    const QByteArray data = writeRecoveryRecord(r);
    EXPECT_TRUE(data.startsWith("VandrelRecovery\n\0\0\0\x01"));
    const std::optional<RecoveryRecord> back = readRecoveryRecord(data);
    ASSERT_TRUE(back);
    expectSame(*back, r);

    // Untitled, no history, no clean step.
    RecoveryRecord untitled;
    untitled.profile = image(9);
    untitled.cleanIndex = -1;
    const std::optional<RecoveryRecord> back2 = readRecoveryRecord(writeRecoveryRecord(untitled));
    ASSERT_TRUE(back2);
    expectSame(*back2, untitled);
}

TEST(RecoveryRecord, DamagedRecordsAreRefused)
{
    const QByteArray good = writeRecoveryRecord(sample());
    ASSERT_TRUE(readRecoveryRecord(good));
    QByteArray flipped = good;
    // By the field order in header(), the first step's before image starts at 16 + 4 + 728 + 60 +
    // 45 + 12 + 28 + 4 = 897. Offset 900 is thus plain image content, where only the checksum can
    // give the change away.
    flipped[900] = static_cast<char>(flipped[900] ^ 0x01);
    QByteArray badMagic = good;
    badMagic[0] = 'v';
    const QList<std::pair<const char*, QByteArray>> cases = {
        {"empty", QByteArray()},
        {"magic only", good.left(16)},
        {"cut in the middle", good.left(good.size() / 2)},
        {"last byte missing", good.chopped(1)},
        {"one byte more", good + '\0'},
        {"one bit changed", flipped},
        {"other magic", badMagic},
        {"text", QByteArray("VandrelRecovery\nprofile=IMP.dat\n")},
    };
    for (const auto& [name, data] : cases)
        EXPECT_FALSE(readRecoveryRecord(data)) << name;
}

TEST(RecoveryRecord, SealedButInconsistentRecordsAreRefused)
{
    const QByteArray profile = image(1).toByteArray();
    const QByteArray step = profile;
    auto oneStep = [&](QDataStream& out) { out << QString() << step << step; };
    const QList<std::pair<const char*, QByteArray>> cases = {
        {"newer version", sealed([&](QDataStream& o) { header(o, 2, profile, 0, -1, 0); })},
        {"short profile",
         sealed([&](QDataStream& o) { header(o, 1, profile.left(723), 0, -1, 0); })},
        {"index past the steps", sealed([&](QDataStream& o) {
             // With one step the index may be 0 or 1, so 2 is the first value too high.
             header(o, 1, profile, 2, -1, 1);
             oneStep(o);
         })},
        {"negative index", sealed([&](QDataStream& o) {
             // Only the clean index may be -1, for no clean step; the index itself starts at 0.
             header(o, 1, profile, -1, -1, 1);
             oneStep(o);
         })},
        {"clean index past the steps", sealed([&](QDataStream& o) {
             header(o, 1, profile, 1, 2, 1);
             oneStep(o);
         })},
        {"fewer steps than counted", sealed([&](QDataStream& o) {
             header(o, 1, profile, 0, -1, 2);
             oneStep(o);
         })},
        {"a step of 725 bytes", sealed([&](QDataStream& o) {
             header(o, 1, profile, 0, -1, 1);
             o << QString() << step << (step + 'x');
         })},
        {"a huge step count",
         sealed([&](QDataStream& o) { header(o, 1, profile, 0, -1, 0xFFFFFFFFu); })},
        {"stamp of a missing file with a hash", sealed([&](QDataStream& o) {
             // Streamed without header(), which can't write a hash. Both indexes and the step
             // count are consistent here, leaving the stamp as the one fault.
             o << quint32(1) << profile << QString() << false << qint64(0) << QByteArray(32, 'a')
               << qint32(0) << qint32(0) << quint32(0);
         })},
    };
    for (const auto& [name, data] : cases)
        EXPECT_FALSE(readRecoveryRecord(data)) << name;
    // The same hand-made body with consistent values is read.
    EXPECT_TRUE(readRecoveryRecord(sealed([&](QDataStream& o) {
        // Index 1 of one step is the highest allowed value. This control shows that the refusals
        // above come from the values and not from the way the body is sealed.
        header(o, 1, profile, 1, 0, 1);
        oneStep(o);
    })));
}

TEST(RecoveryRecord, StampTellsAChangedFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("IMP.dat"));
    EXPECT_FALSE(stampFile(path).exists);
    EXPECT_FALSE(stampFile(QString()).exists);
    // The file closes when the lambda returns, which flushes the data, so the next stampFile call
    // sees the whole content.
    auto write = [&](const QByteArray& data) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(data);
    };
    write(QByteArray(724, 'a'));
    const FileStamp first = stampFile(path);
    EXPECT_TRUE(first.exists);
    EXPECT_EQ(first.size, 724);
    EXPECT_EQ(first.sha256.size(), 32);
    EXPECT_EQ(stampFile(path), first); // read again, unchanged
    write(QByteArray(723, 'a') + 'b'); // same size, other bytes
    EXPECT_NE(stampFile(path), first);
    // Writing the first content again must bring back an equal stamp, so the time of writing may
    // not count.
    write(QByteArray(724, 'a'));
    EXPECT_EQ(stampFile(path), first);
}
