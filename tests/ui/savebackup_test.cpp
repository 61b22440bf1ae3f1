// A backup before every overwrite: the first write over a file opened or
// chosen keeps its old bytes in the backup folder; the save never depends on it.
#include "attributespanel.h"
#include "backups.h"
#include "backupsdialog.h"
#include "checkcontrols.h"
#include "identitypanel.h"
#include "testsupport.h"
#include <QAction>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>

using namespace testsupport;

namespace {

// A folder that does not exist gives an empty list, as an empty one does, so callers use this both
// to count backups and to prove that none was taken.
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
    QByteArray otherBytes = makeProfile([](imp::ImpBuf& b) { b.setByte(imp::ImpStrength, 77); });
    std::unique_ptr<TForm1> w;
    // `settings`: the program folder holds the settings file of an earlier run.
    explicit Saving(bool settings = true)
    {
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        if (settings)
            writeFile(app.file(QStringLiteral("vandrel.ini")), "[Config]\r\n");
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
        QCOMPARE(w->document().CurFile(), path);
    }
    void editAndSave()
    {
        identityOf(w)->BigCheck->click();
        QTest::qWait(0);
        child<QAction>(w.get(), "mSave")->trigger();
        QVERIFY(!w->document().Changed());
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
    void noSettingsFileKeepsBackupsInTheUsersFolder();
    void noBackupNeverBlocksTheSave();
    void aRefusedSaveTakesNoBackup();
    void restoredBackupIsSavedOverItsFile();
    void backupOpensAsAnUntitledProfile();
    void backupOfAFileGoneStandsInForIt();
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
    QCOMPARE(statusOf(s.w)->caption(), s.path);

    // The same opened file saved again: no second backup. Saved twice more,
    // it holds bytes of its own again (a backup holds the original ones).
    s.editAndSave();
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
    QCOMPARE(s.w->document().CurFile(), fresh);
    s.editAndSave();
    QVERIFY(backupsIn(s.primary()).isEmpty());

    ui::Prompt::queuePath(s.other);
    ui::Prompt::queueAnswer(QMessageBox::Yes);
    child<QAction>(s.w.get(), "mSaveAs")->trigger();
    QCOMPARE(s.w->document().CurFile(), s.other);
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
    QCOMPARE(QDir::fromNativeSeparators(imp::writableBackupFolder(s.w->document().backupFolders())),
             s.fallback());
    s.editAndSave();
    const QStringList backups = backupsIn(s.fallback());
    QCOMPARE(backups.size(), 1);
    QCOMPARE(readFile(s.fallback() + QLatin1Char('/') + backups[0]), s.original);
    QCOMPARE(statusOf(s.w)->caption(), s.path);
}

// Before the program folder holds a settings file, backups go where
// vandrel-profile puts them from that folder: the per-user folder.
void SaveBackupTest::noSettingsFileKeepsBackupsInTheUsersFolder()
{
    Saving s(false);
    s.open();
    s.editAndSave();
    QVERIFY(backupsIn(s.primary()).isEmpty());
    const QStringList backups = backupsIn(s.fallback());
    QCOMPARE(backups.size(), 1);
    QCOMPARE(readFile(s.fallback() + QLatin1Char('/') + backups[0]), s.original);
}

void SaveBackupTest::noBackupNeverBlocksTheSave()
{
    Saving s;
    writeFile(s.primary(), "a file where the folder would be");
    const QString blocked = s.data.filePath(QStringLiteral("blocked"));
    writeFile(blocked, "a file where the data folder would be");
    qputenv("XDG_DATA_HOME", blocked.toLocal8Bit());
    s.open();
    QVERIFY(imp::writableBackupFolder(s.w->document().backupFolders()).isEmpty());
    s.editAndSave();
    QVERIFY(readFile(s.path) != s.original); // saved all the same
    QVERIFY(statusOf(s.w)->caption().startsWith(s.path));
    QVERIFY(statusOf(s.w)->caption().contains(QString::fromUtf8("резервная копия не записана")));
    // No backup, none listed.
    child<QAction>(s.w.get(), "mBackups")->trigger();
    QCOMPARE(backupsDialogOf(s.w)->table()->rowCount(), 0);
    QVERIFY(!backupsDialogOf(s.w)->restoreButton()->isEnabled());
    QVERIFY(!backupsDialogOf(s.w)->openButton()->isEnabled());
}

void SaveBackupTest::aRefusedSaveTakesNoBackup()
{
    Saving s;
    s.open();
    QVERIFY(QFile::setPermissions(s.path, QFileDevice::ReadOwner));
    identityOf(s.w)->BigCheck->click();
    QTest::qWait(0);
    child<QAction>(s.w.get(), "mSave")->trigger();
    QVERIFY(s.w->document().Changed());
    QCOMPARE(ui::Prompt::takeShown().value(0).text, QStringLiteral("File access denied."));
    QVERIFY(backupsIn(s.primary()).isEmpty());
    // The first save that writes takes the backup.
    QVERIFY(QFile::setPermissions(s.path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    child<QAction>(s.w.get(), "mSave")->trigger();
    QVERIFY(!s.w->document().Changed());
    const QStringList backups = backupsIn(s.primary());
    QCOMPARE(backups.size(), 1);
    QCOMPARE(readFile(s.primary() + QLatin1Char('/') + backups[0]), s.original);
}

void SaveBackupTest::restoredBackupIsSavedOverItsFile()
{
    Saving s;
    s.open();
    s.editAndSave(); // the original kept
    const QString first = s.primary() + QLatin1Char('/') + backupsIn(s.primary()).value(0);
    identityOf(s.w)->SexF->click(); // the file holds a woman now
    QTest::qWait(0);
    child<QAction>(s.w.get(), "mSave")->trigger();
    const QByteArray replaced = readFile(s.path);
    QVERIFY(replaced != s.original);

    // Modified: asked first, as Open asks.
    attributesOf(s.w)->Sil_Edit->setValue(90);
    QTest::qWait(0);
    child<QAction>(s.w.get(), "mBackups")->trigger();
    ui::BackupsDialog* list = backupsDialogOf(s.w);
    QVERIFY(list->isVisible());
    QCOMPARE(list->windowTitle(), QString::fromUtf8("Резервные копии"));
    QCOMPARE(list->table()->rowCount(), 1);
    QCOMPARE(list->table()->item(0, 1)->text(), s.path);
    QCOMPARE(list->table()->item(0, 2)->text(), QString::fromUtf8("Пол, Сложение"));
    ui::Prompt::queueAnswer(QMessageBox::Yes);
    QTest::mouseClick(list->restoreButton(), Qt::LeftButton);
    QCOMPARE(ui::Prompt::takeShown().size(), 1);
    QVERIFY(!list->isVisible());

    // The backup's bytes on screen as the profile of its file, modified.
    QCOMPARE(s.w->document().CurFile(), s.path);
    QVERIFY(s.w->document().Changed());
    QVERIFY(identityOf(s.w)->SexM->isChecked());
    QVERIFY(!identityOf(s.w)->BigCheck->isChecked());
    QVERIFY(statusOf(s.w)->caption().startsWith(s.path));
    // Undo goes back to the file as it is.
    child<QAction>(s.w.get(), "mUndo")->trigger();
    QVERIFY(identityOf(s.w)->SexF->isChecked());
    QVERIFY(!s.w->document().Changed());
    child<QAction>(s.w.get(), "mRedo")->trigger();

    // One Save writes it back; what it replaced is kept as a backup.
    child<QAction>(s.w.get(), "mSave")->trigger();
    QCOMPARE(readFile(s.path), s.original);
    const QStringList backups = backupsIn(s.primary());
    QCOMPARE(backups.size(), 2);
    const QString second = s.primary() + QLatin1Char('/') +
                           (QFileInfo(first).fileName() == backups[0] ? backups[1] : backups[0]);
    QCOMPARE(readFile(second), replaced);
    QCOMPARE(readFile(first), s.original); // the backup itself is never written
}

void SaveBackupTest::backupOpensAsAnUntitledProfile()
{
    Saving s;
    s.open();
    s.editAndSave();
    // A backup of no known origin, made before origins were kept.
    const QString older = s.primary() + QStringLiteral("/Old-2020-01-01-120000.dat");
    writeFile(older, s.otherBytes);
    QFile file(older);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(12, 0)),
                             QFileDevice::FileModificationTime));
    file.close();

    child<QAction>(s.w.get(), "mBackups")->trigger();
    ui::BackupsDialog* list = backupsDialogOf(s.w);
    QCOMPARE(list->table()->rowCount(), 2);
    QCOMPARE(list->table()->item(1, 1)->text(), QString::fromUtf8("неизвестно"));
    QCOMPARE(list->table()->item(1, 0)->text(), QStringLiteral("01.01.2020 12:00:00"));
    list->choose(1);
    QVERIFY(!list->restoreButton()->isEnabled()); // no file to go back to
    QTest::mouseClick(list->openButton(), Qt::LeftButton);
    QVERIFY(s.w->document().CurFile().isEmpty());
    QVERIFY(s.w->document().Changed());
    QCOMPARE(attributesOf(s.w)->Sil_Edit->text(), QStringLiteral("77"));
    QCOMPARE(statusOf(s.w)->caption(),
             QString::fromUtf8("(резервная копия от 01.01.2020 12:00:00, не сохранено)"));
    // Save asks for a name: the backup is not the document's file.
    ui::Prompt::queuePath(QString());
    child<QAction>(s.w.get(), "mSave")->trigger();
    QCOMPARE(ui::Prompt::takeDialogs().value(0).title, QString::fromUtf8("Сохранить IMP-файл"));
    QCOMPARE(readFile(older), s.otherBytes);

    // Opened by a drop (or Open) from the backup folder: the same, untitled.
    ui::Prompt::queueAnswer(QMessageBox::Yes);
    s.w->FormDropFiles({older});
    QVERIFY(s.w->document().CurFile().isEmpty());
    QVERIFY(s.w->document().Changed());
    QCOMPARE(attributesOf(s.w)->Sil_Edit->text(), QStringLiteral("77"));
    QCOMPARE(statusOf(s.w)->caption(),
             QString::fromUtf8("(резервная копия от 01.01.2020 12:00:00, не сохранено)"));
    // Any other file of that name elsewhere opens as usual.
    const QString elsewhere = s.game.filePath(QStringLiteral("Old-2020-01-01-120000.dat"));
    writeFile(elsewhere, s.otherBytes);
    ui::Prompt::queueAnswer(QMessageBox::Yes);
    s.w->FormDropFiles({elsewhere});
    QCOMPARE(s.w->document().CurFile(), elsewhere);
    QVERIFY(!s.w->document().Changed());
}

void SaveBackupTest::backupOfAFileGoneStandsInForIt()
{
    Saving s;
    s.open();
    s.editAndSave();
    QVERIFY(QFile::remove(s.path));
    child<QAction>(s.w.get(), "mBackups")->trigger();
    ui::BackupsDialog* list = backupsDialogOf(s.w);
    QCOMPARE(list->table()->item(0, 2)->text(), QString::fromUtf8("файла нет"));
    QTest::mouseClick(list->restoreButton(), Qt::LeftButton);
    QCOMPARE(s.w->document().CurFile(), s.path);
    QVERIFY(s.w->document().Changed());
    child<QAction>(s.w.get(), "mSave")->trigger();
    QCOMPARE(readFile(s.path), s.original);
}

// The class is declared with Q_OBJECT in a source file, so the moc output has to be included after
// it for the test to link.
QTEST_MAIN(SaveBackupTest)
#include "savebackup_test.moc"
