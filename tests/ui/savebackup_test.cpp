// A backup before every overwrite: the first write over a file opened or
// chosen keeps its old bytes in the backup folder; the save never depends on it.
#include "checkcontrols.h"
#include "identitypanel.h"
#include "testsupport.h"
#include <QAction>
#include <QStandardPaths>

using namespace testsupport;

namespace {

QStringList backupsIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
}

struct Saving {
    QTemporaryDir data; // the user's data folder
    AppFolder app;
    QTemporaryDir game;
    QString path = game.filePath(QStringLiteral("IMP.dat"));
    QString other = game.filePath(QStringLiteral("Other.dat"));
    QByteArray original = makeProfile();
    QByteArray otherBytes =
        makeProfile([](inout::ImpBuf& b) { b.setByte(inout::ImpStrength, 77); });
    std::unique_ptr<TForm1> w;
    Saving()
    {
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        writeFile(path, original);
        writeFile(other, otherBytes);
    }
    QString primary() const { return app.file(QStringLiteral("backups")); }
    // The per-user folder vandrel-profile uses too.
    QString fallback() const { return data.path() + QStringLiteral("/vandrel/backups"); }
    void open()
    {
        w = startWindow(app.path());
        w->FormDropFiles({path});
        QCOMPARE(w->CurFile(), path);
    }
    void editAndSave()
    {
        w->identity()->BigCheck->click();
        QTest::qWait(0);
        child<QAction>(w.get(), "mSave")->trigger();
        QVERIFY(!w->Changed());
    }
};

} // namespace

class SaveBackupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ui::Prompt::clearQueues(); }
    void firstSaveOfAnOpenedFileKeepsItsBytes();
    void saveAsOntoAnExistingFileKeepsItsBytes();
    void unwritableFolderFallsBack();
    void noBackupNeverBlocksTheSave();
    void aRefusedSaveTakesNoBackup();
    void backupsOpenFromTheirFolder();
};

void SaveBackupTest::firstSaveOfAnOpenedFileKeepsItsBytes()
{
    Saving s;
    s.open();
    QVERIFY(backupsIn(s.primary()).isEmpty()); // opening writes nothing
    s.editAndSave();
    QStringList backups = backupsIn(s.primary());
    QCOMPARE(backups.size(), 1);
    QVERIFY(QRegularExpression(QStringLiteral("^IMP-\\d{4}-\\d{2}-\\d{2}-\\d{6}\\.dat$"))
                .match(backups[0])
                .hasMatch());
    QCOMPARE(readFile(s.primary() + QLatin1Char('/') + backups[0]), s.original);
    QVERIFY(readFile(s.path) != s.original);
    QCOMPARE(s.w->status()->caption(), s.path);

    // The same opened file saved again: no second backup.
    s.editAndSave();
    QCOMPARE(backupsIn(s.primary()), backups);

    // Opened anew, it is backed up again before its first overwrite.
    const QByteArray onDisk = readFile(s.path);
    s.w->FormDropFiles({s.path});
    s.editAndSave();
    backups = backupsIn(s.primary());
    QCOMPARE(backups.size(), 2);
    QVERIFY(readFile(s.primary() + QLatin1Char('/') + backups[0]) == s.original ||
            readFile(s.primary() + QLatin1Char('/') + backups[1]) == s.original);
    QVERIFY(readFile(s.primary() + QLatin1Char('/') + backups[0]) == onDisk ||
            readFile(s.primary() + QLatin1Char('/') + backups[1]) == onDisk);
    QVERIFY(!QDir(s.fallback()).exists());
}

void SaveBackupTest::saveAsOntoAnExistingFileKeepsItsBytes()
{
    Saving s;
    s.open();
    // Onto a new file: nothing to keep, and its next save keeps nothing either.
    const QString fresh = s.game.filePath(QStringLiteral("Fresh.dat"));
    ui::Prompt::queuePath(fresh);
    child<QAction>(s.w.get(), "mSaveAs")->trigger();
    QCOMPARE(s.w->CurFile(), fresh);
    s.editAndSave();
    QVERIFY(backupsIn(s.primary()).isEmpty());

    ui::Prompt::queuePath(s.other);
    ui::Prompt::queueAnswer(QMessageBox::Yes);
    child<QAction>(s.w.get(), "mSaveAs")->trigger();
    QCOMPARE(s.w->CurFile(), s.other);
    const QStringList backups = backupsIn(s.primary());
    QCOMPARE(backups.size(), 1);
    QVERIFY(backups[0].startsWith(QLatin1String("Other-")));
    QCOMPARE(readFile(s.primary() + QLatin1Char('/') + backups[0]), s.otherBytes);
}

void SaveBackupTest::unwritableFolderFallsBack()
{
    Saving s;
    writeFile(s.primary(), "a file where the folder would be");
    s.open();
    QCOMPARE(QDir::fromNativeSeparators(s.w->backupFolder()), s.fallback());
    s.editAndSave();
    const QStringList backups = backupsIn(s.fallback());
    QCOMPARE(backups.size(), 1);
    QCOMPARE(readFile(s.fallback() + QLatin1Char('/') + backups[0]), s.original);
    QCOMPARE(s.w->status()->caption(), s.path);
}

void SaveBackupTest::noBackupNeverBlocksTheSave()
{
    Saving s;
    writeFile(s.primary(), "a file where the folder would be");
    const QString blocked = s.data.filePath(QStringLiteral("blocked"));
    writeFile(blocked, "a file where the data folder would be");
    qputenv("XDG_DATA_HOME", blocked.toLocal8Bit());
    s.open();
    QVERIFY(s.w->backupFolder().isEmpty());
    s.editAndSave();
    QVERIFY(readFile(s.path) != s.original); // saved all the same
    QVERIFY(s.w->status()->caption().startsWith(s.path));
    QVERIFY(s.w->status()->caption().contains(QString::fromUtf8("резервная копия не записана")));
    ui::Prompt::queuePath(QString()); // the backup folder's dialog, cancelled
    child<QAction>(s.w.get(), "mBackups")->trigger();
    QCOMPARE(ui::Prompt::takeDialogs().value(0).directory, s.w->WorkDir());
}

void SaveBackupTest::aRefusedSaveTakesNoBackup()
{
    Saving s;
    s.open();
    QVERIFY(QFile::setPermissions(s.path, QFileDevice::ReadOwner));
    s.w->identity()->BigCheck->click();
    QTest::qWait(0);
    child<QAction>(s.w.get(), "mSave")->trigger();
    QVERIFY(s.w->Changed());
    QCOMPARE(ui::Prompt::takeShown().value(0).text, QStringLiteral("File access denied."));
    QVERIFY(backupsIn(s.primary()).isEmpty());
    // The first save that writes takes the backup.
    QVERIFY(QFile::setPermissions(s.path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    child<QAction>(s.w.get(), "mSave")->trigger();
    QVERIFY(!s.w->Changed());
    const QStringList backups = backupsIn(s.primary());
    QCOMPARE(backups.size(), 1);
    QCOMPARE(readFile(s.primary() + QLatin1Char('/') + backups[0]), s.original);
}

void SaveBackupTest::backupsOpenFromTheirFolder()
{
    Saving s;
    s.open();
    s.editAndSave();
    const QString backup = s.primary() + QLatin1Char('/') + backupsIn(s.primary()).value(0);

    // Modified: asked first, as Open asks.
    s.w->identity()->SexF->click();
    QTest::qWait(0);
    ui::Prompt::queueAnswer(QMessageBox::Yes);
    ui::Prompt::queuePath(backup);
    child<QAction>(s.w.get(), "mBackups")->trigger();
    QCOMPARE(ui::Prompt::takeShown().size(), 1);
    const auto dialogs = ui::Prompt::takeDialogs();
    QCOMPARE(dialogs.size(), 1);
    QCOMPARE(QDir::fromNativeSeparators(dialogs[0].directory), s.primary());
    QCOMPARE(dialogs[0].title, QString::fromUtf8("Открыть IMP-файл"));
    QCOMPARE(QDir::fromNativeSeparators(s.w->CurFile()), backup);
    QVERIFY(!s.w->Changed());
    // The old bytes on screen: neither the saved build nor the later sex.
    QVERIFY(s.w->identity()->SexM->isChecked());
    QVERIFY(!s.w->identity()->BigCheck->isChecked());
}

QTEST_MAIN(SaveBackupTest)
#include "savebackup_test.moc"
