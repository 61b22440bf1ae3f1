// The road a profile file takes in and out, shared by the editor and
// vandrel-profile: what it opens, where the backups go, and that a write
// refused at the start leaves no backup.
#include "failure.h"
#include "fixtures.h"
#include "profileroad.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace imp;

namespace {

// Returns nothing because ASSERT needs a void function; a failure ends this helper and not the
// calling test.
void write(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(data), data.size());
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(ProfileRoad, OpensAnItemPastTheCatalogAndNamesIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("IMP.dat"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Binarydata")));
    write(dir.filePath(QStringLiteral("Binarydata/Itemdesc.edt")), fixtures::makeCatalog(351));

    write(path, fixtures::makeProfile([](ImpBuf& b) { b.PutWord(428, 350); }));
    OpenedProfile opened;
    ASSERT_EQ(openProfile(path, QString(), opened), ReadOutcome::Ok);
    EXPECT_EQ(opened.catalog.size(), 351);
    EXPECT_TRUE(opened.itemLimit().refusal(350).isEmpty());
    EXPECT_FALSE(opened.itemLimit().refusal(351).isEmpty());
    EXPECT_EQ(opened.image.slotItem(3), 350);

    EXPECT_EQ(opened.unknownItem, QString());

    // An item the catalog lacks opens, to be mended; the first such slot is
    // named as the window names it.
    write(path, fixtures::makeProfile([](ImpBuf& b) {
              b.PutWord(428, 9999);
              b.PutWord(430, 351);
          }));
    ASSERT_EQ(openProfile(path, QString(), opened), ReadOutcome::Ok);
    EXPECT_EQ(opened.image.slotItem(3), 9999);
    EXPECT_EQ(opened.catalog.size(), 351);
    EXPECT_EQ(opened.unknownItem, QStringLiteral("List index out of bounds (9999)"));

    // Without any catalog the editor opens nothing; vandrel-profile reads on.
    QFile::remove(dir.filePath(QStringLiteral("Binarydata/Itemdesc.edt")));
    EXPECT_THROW(openProfile(path, QString(), opened), Failure);
    ASSERT_EQ(openProfile(path, QString(), opened, CatalogNeed::IfFound), ReadOutcome::Ok);
    EXPECT_FALSE(opened.catalogFound);
    EXPECT_EQ(opened.image.slotItem(3), 9999);
    // A text over it then takes the game's items only.
    EXPECT_FALSE(opened.itemLimit().refusal(9999).isEmpty());
    EXPECT_FALSE(opened.itemLimit().refusal(66).isEmpty());
    EXPECT_TRUE(opened.itemLimit().refusal(72).isEmpty());
}

TEST(ProfileRoad, ARefusedWriteTakesNoBackup)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("IMP.dat"));
    const QString folder = dir.filePath(QStringLiteral("backups"));
    const QByteArray before = fixtures::makeProfile();
    const QByteArray after = fixtures::makeProfile([](ImpBuf& b) { b.setByte(304, 80); });
    // A fixed time makes the backup's name predictable: 15:30:12 becomes 153012.
    const QDateTime when(QDate(2026, 12, 16), QTime(15, 30, 12));
    write(path, before);

    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    EXPECT_THROW(saveProfile(path, after, {folder}, when), Failure);
    // The folder may have been made, as long as no file is in it.
    EXPECT_FALSE(QDir(folder).exists() && !QDir(folder).isEmpty());
    EXPECT_EQ(contents(path), before);
    EXPECT_THROW(saveProfile(dir.filePath(QStringLiteral("no/IMP.dat")), after, {folder}, when),
                 Failure);
    EXPECT_FALSE(QDir(folder).exists() && !QDir(folder).isEmpty());

    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // The same call now succeeds, so the write bit alone was the reason for the refusal. The
    // backup must hold the bytes from before the write.
    const BackupResult backup = saveProfile(path, after, {folder}, when);
    EXPECT_EQ(backup.path, folder + QStringLiteral("/IMP-2026-12-16-153012.dat"));
    EXPECT_EQ(contents(backup.path), before);
    EXPECT_EQ(contents(path), after);
}
