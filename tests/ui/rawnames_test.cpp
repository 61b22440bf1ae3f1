// A profile whose file name is not UTF-8 (the bytes 0xFF 0xFE), through the
// window: opened by the dialog and by a drop, edited, saved, backed up,
// watched for another program's change and kept by the recovery record. A
// file named as Qt's own file classes would make of those bytes lies beside
// it, so a read or write through them goes to the wrong file and shows.
#include "backuporigin.h"
#include "nativepath.h"
#include "recoveryrecord.h"
#include "testsupport.h"
#include "utf8.h"
#include <QCryptographicHash>
#include <QMimeData>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

using namespace testsupport;

namespace {

void writeRaw(const QByteArray& path, const QByteArray& data)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, data.constData(), size_t(data.size())) != data.size())
        qFatal("cannot write %s", path.constData());
    ::close(fd);
}

QByteArray readRaw(const QByteArray& path)
{
    QByteArray data;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return data;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        data.append(buffer, n);
    ::close(fd);
    return data;
}

QList<QByteArray> rawNames(const QByteArray& folder)
{
    QList<QByteArray> names;
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names << name;
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Empties a folder whose names QDir cannot give back to the system.
void emptyRaw(const QByteArray& folder)
{
    for (const QByteArray& name : rawNames(folder)) {
        const QByteArray path = folder + '/' + name;
        if (::unlink(path.constData()) != 0) {
            emptyRaw(path);
            ::rmdir(path.constData());
        }
    }
}

QByteArray profileWith(int strength)
{
    return makeProfile(
        [&](imp::ImpBuf& b) { b.setByte(imp::ImpStrength, std::uint8_t(strength)); });
}

struct RawNames {
    QTemporaryDir data; // the user's data folder
    QTemporaryDir keep; // the recovery folder
    AppFolder app;
    QTemporaryDir game;
    QByteArray root = QFile::encodeName(game.path());
    QByteArray profile = root + "/hero\xFF\xFE.dat";
    QByteArray lookalike = root + "/hero\xEF\xBF\xBD\xEF\xBF\xBD.dat";
    QByteArray backups = QFile::encodeName(app.file(QStringLiteral("backups")));
    QByteArray original = profileWith(53);
    std::unique_ptr<TForm1> w;

    // `lookalike`: the name Qt would make of the bytes holds another profile;
    // it cannot be there where a dialog is to tell the two apart.
    explicit RawNames(bool withLookalike)
    {
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        writeFile(app.file(QStringLiteral("vandrel.ini")), "[Config]\r\n");
        writeRaw(profile, original);
        if (withLookalike)
            writeRaw(lookalike, profileWith(11));
        w = startWindow(app.path());
        w->startRecovery(keep.path());
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get()))
            qFatal("the window did not become active");
    }
    ~RawNames()
    {
        w.reset();
        emptyRaw(root);
        emptyRaw(backups);
    }
    QString strengthShown() const { return attributesOf(w)->Sil_Edit->lineEdit()->text(); }
    void typeStrength(const char* value)
    {
        typeInto(attributesOf(w)->Sil_Edit->lineEdit(), QString::fromLatin1(value));
        QTest::keyClick(attributesOf(w)->Sil_Edit->lineEdit(), Qt::Key_Tab);
        QTest::qWait(0);
    }
    QList<QByteArray> backupsOf(const QByteArray& stem) const
    {
        QList<QByteArray> found;
        for (const QByteArray& name : rawNames(backups)) {
            if (name.startsWith(stem + "-2") && name.endsWith(".dat"))
                found << backups + '/' + name;
        }
        return found;
    }
};

bool shownText(const QString& part, QString* all = nullptr)
{
    static QString seen;
    for (const ui::Prompt::Shown& shown : ui::Prompt::takeShown())
        seen += shown.text + QLatin1Char('\n');
    if (all)
        *all = seen;
    const bool found = seen.contains(part);
    if (found)
        seen.clear();
    return found;
}

} // namespace

class RawNamesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ui::Prompt::clearQueues(); }
    void openedByTheDialogSavedAndBackedUp();
    void aDialogNameOfTwoFilesIsRefused();
    void droppedAndKeptByTheRecoveryRecord();
    void aTextExportedAndImportedBack();
};

void RawNamesTest::openedByTheDialogSavedAndBackedUp()
{
    RawNames r(false);
    // What Qt's dialog hands back for the name: each stray byte as U+FFFD.
    const QString shown = QFile::decodeName(r.profile);
    QVERIFY(shown.endsWith(QStringLiteral("/hero\uFFFD\uFFFD.dat")));
    ui::Prompt::queuePath(shown);
    child<QAction>(r.w.get(), "mOpen")->trigger();
    QCOMPARE(imp::encodePath(r.w->document().CurFile()), r.profile);
    QCOMPARE(r.strengthShown(), QStringLiteral("53"));
    const QString caption = statusOf(r.w)->caption();
    QVERIFY2(caption.contains(QStringLiteral("/hero\\xFF\\xFE.dat")), qPrintable(caption));
    QString all;
    QVERIFY2(!shownText(QStringLiteral("Проблема"), &all), qPrintable(all));

    r.typeStrength("77");
    QVERIFY(r.w->document().Changed());
    child<QAction>(r.w.get(), "mSave")->trigger();
    QVERIFY(!r.w->document().Changed());
    QByteArray saved = readRaw(r.profile);
    QCOMPARE(saved.size(), 724);
    QCOMPARE(int(saved.at(304)), 77);

    // The backup keeps the name's bytes, its origin the whole path.
    QList<QByteArray> backups = r.backupsOf("hero\xFF\xFE");
    QCOMPARE(backups.size(), 1);
    QCOMPARE(readRaw(backups[0]), r.original);
    QCOMPARE(imp::encodePath(imp::readBackupOrigin(imp::decodePath(backups[0]))), r.profile);

    // Another program writes the file: the window asks, naming it readably.
    writeRaw(r.profile, profileWith(12));
    QVERIFY(QTest::qWaitFor([] { return shownText(QStringLiteral("hero\\xFF\\xFE.dat")); }, 5000));

    // Save As onto the same name, as the dialog shows it: the file exists and
    // the question comes; Yes writes it, its new bytes backed up first.
    ui::Prompt::queuePath(shown);
    ui::Prompt::queueAnswer(QMessageBox::Yes);
    child<QAction>(r.w.get(), "mSaveAs")->trigger();
    QVERIFY(shownText(QStringLiteral("Файл с таким именем уже существует.")));
    QCOMPARE(imp::encodePath(r.w->document().CurFile()), r.profile);
    saved = readRaw(r.profile);
    QCOMPARE(int(saved.at(304)), 77);
    backups = r.backupsOf("hero\xFF\xFE");
    QCOMPARE(backups.size(), 2);
    QList<QByteArray> kept{readRaw(backups[0]), readRaw(backups[1])};
    QVERIFY(kept.contains(r.original) && kept.contains(profileWith(12)));
    QCOMPARE(rawNames(r.root), (QList<QByteArray>{"hero\xFF\xFE.dat"}));

    // A backup opened is an untitled profile: no Save writes into the backups.
    ui::Prompt::queuePath(QFile::decodeName(backups[0]));
    child<QAction>(r.w.get(), "mOpen")->trigger();
    QVERIFY(r.w->document().CurFile().isEmpty());
    QVERIFY(statusOf(r.w)->caption().startsWith(QStringLiteral("(резервная копия от ")));
}

// The text commands take such a name too: a text already there under the
// name's own bytes is written over (after the question) and read back.
void RawNamesTest::aTextExportedAndImportedBack()
{
    RawNames r(false);
    const QByteArray text = r.root + "/hero\xFF\xFE.txt";
    writeRaw(text, "old\n");
    ui::Prompt::queuePath(QFile::decodeName(r.profile));
    child<QAction>(r.w.get(), "mOpen")->trigger();
    r.typeStrength("64");

    ui::Prompt::queuePath(QFile::decodeName(text));
    ui::Prompt::queueAnswer(QMessageBox::Yes);
    child<QAction>(r.w.get(), "mExportText")->trigger();
    QVERIFY(shownText(QStringLiteral("Файл с таким именем уже существует.")));
    QVERIFY(readRaw(text).contains(u8("Сила = 64\n").toUtf8()));
    QCOMPARE(rawNames(r.root), (QList<QByteArray>{"hero\xFF\xFE.dat", "hero\xFF\xFE.txt"}));

    r.typeStrength("30");
    ui::Prompt::queuePath(QFile::decodeName(text));
    child<QAction>(r.w.get(), "mImportText")->trigger();
    QString all;
    QVERIFY2(!shownText(QStringLiteral("Проблема"), &all), qPrintable(all));
    QCOMPARE(r.strengthShown(), QStringLiteral("64"));
}

void RawNamesTest::aDialogNameOfTwoFilesIsRefused()
{
    RawNames r(false);
    writeRaw(r.root + "/hero\xFE\xFF.dat", profileWith(20));
    ui::Prompt::takeShown();
    ui::Prompt::queuePath(QFile::decodeName(r.profile));
    child<QAction>(r.w.get(), "mOpen")->trigger();
    QVERIFY(r.w->document().CurFile().isEmpty());
    QString all;
    QVERIFY2(shownText(QStringLiteral("подходит к нескольким файлам"), &all), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("hero\\xFE\\xFF.dat")) &&
                 all.contains(QStringLiteral("hero\\xFF\\xFE.dat")),
             qPrintable(all));
}

void RawNamesTest::droppedAndKeptByTheRecoveryRecord()
{
    RawNames r(true);
    const QByteArray lookalikeBytes = readRaw(r.lookalike);
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("text/uri-list"),
                  "file://" + r.profile.toPercentEncoding("/") + "\r\n");
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(r.w.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(r.w.get(), &dropped);
    delete mime;
    QTRY_COMPARE(imp::encodePath(r.w->document().CurFile()), r.profile);
    QCOMPARE(r.strengthShown(), QStringLiteral("53"));

    // Unsaved, the record names the file and stamps its bytes.
    r.typeStrength("66");
    ui::Recovery* recovery = r.w->document().recovery();
    QVERIFY(QTest::qWaitFor([&] {
        return !recovery->pending() && !recovery->recordPath().isEmpty() &&
               QFileInfo::exists(recovery->recordPath());
    }));
    const std::optional<imp::RecoveryRecord> record =
        imp::readRecoveryRecord(readFile(recovery->recordPath()));
    QVERIFY(record.has_value());
    QCOMPARE(imp::encodePath(record->file), r.profile);
    QVERIFY(record->stamp.exists);
    QCOMPARE(record->stamp.sha256,
             QCryptographicHash::hash(r.original, QCryptographicHash::Sha256));

    child<QAction>(r.w.get(), "mSave")->trigger();
    QCOMPARE(int(readRaw(r.profile).at(304)), 66);
    QCOMPARE(readRaw(r.lookalike), lookalikeBytes);
    QCOMPARE(r.backupsOf("hero\xFF\xFE").size(), 1);
}

QTEST_MAIN(RawNamesTest)
#include "rawnames_test.moc"
