// The recovery record as the user meets it: written while the user is still
// editing, and at the next start a record that is not exactly a whole record
// set aside rather than brought back.
#include "recoveryrecord.h"
#include "testsupport.h"
#include <QCryptographicHash>
#include <QElapsedTimer>

using namespace testsupport;

namespace {

QString utf8(const char* text) { return QString::fromUtf8(text); }

QStringList filesIn(const QString& folder, const QString& pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
}

struct Session {
    AppFolder app;
    QTemporaryDir game;
    QTemporaryDir keep; // the recovery folder
    QString path = game.filePath(QStringLiteral("IMP.dat"));
    QByteArray original = makeProfile();
    Session() { writeFile(path, original); }

    // The editor as it starts: its recovery folder, then the window shown.
    std::unique_ptr<TForm1> start()
    {
        auto w = startWindow(app.path());
        w->startRecovery(keep.path());
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get()))
            qFatal("the window did not become active");
        return w;
    }
    // The profile opened as the user opens it, from "Файл > Открыть".
    std::unique_ptr<TForm1> startWithFile()
    {
        auto w = start();
        ui::Prompt::queuePath(path);
        child<QAction>(w.get(), "mOpen")->trigger();
        return w;
    }
    QStringList records() const { return filesIn(keep.path(), QStringLiteral("*.rec")); }
};

} // namespace

class RecoveryKeptTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ui::Prompt::clearQueues(); }
    void writtenWhileTheUserKeepsTyping();
    void recordWithBytesAfterItsStepsIsSetAside_data();
    void recordWithBytesAfterItsStepsIsSetAside();
};

// A change every 200 ms for two seconds: the record of the first change is
// there within about a second, not only once the user pauses.
void RecoveryKeptTest::writtenWhileTheUserKeepsTyping()
{
    Session s;
    auto w = s.startWithFile();
    auto* name = child<QLineEdit>(w.get(), "FullName");
    QCOMPARE(name->text(), QStringLiteral("Ivan Petrov"));
    name->setFocus();
    QTest::keyClick(name, Qt::Key_End);
    QVERIFY(s.records().isEmpty());

    // A letter, then 200 ms; after each pause, is the record there?
    QElapsedTimer clock;
    qint64 seenAfterMs = -1;
    int seenAfterPauses = 0;
    int pauses = 0;
    const QString letters = QStringLiteral("abcdefghij");
    for (const QChar letter : letters) {
        if (!clock.isValid())
            clock.start();
        QTest::keyClicks(name, QString(letter));
        QTest::qWait(200);
        ++pauses;
        if (seenAfterMs < 0 && !s.records().isEmpty()) {
            seenAfterMs = clock.elapsed();
            seenAfterPauses = pauses;
        }
    }
    QCOMPARE(name->text(), QStringLiteral("Ivan Petrovabcdefghij"));
    QVERIFY2(seenAfterMs >= 0, "no record while the user kept typing");
    // By the sixth pause: 1.2 s of the user's typing, however long a loaded
    // machine takes for it.
    QVERIFY2(seenAfterPauses <= 6, qPrintable(QStringLiteral("first record after %1 pauses, %2 ms")
                                                  .arg(seenAfterPauses)
                                                  .arg(seenAfterMs)));

    // The record is of this file, with the typing so far in it.
    QCOMPARE(s.records().size(), 1);
    const std::optional<imp::RecoveryRecord> record =
        imp::readRecoveryRecord(readFile(s.keep.filePath(s.records().first())));
    QVERIFY(record);
    QCOMPARE(record->file, s.path);
    QVERIFY(record->profile.toByteArray() != s.original);
}

void RecoveryKeptTest::recordWithBytesAfterItsStepsIsSetAside_data()
{
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("whole record") << QByteArray();
    QTest::newRow("one byte more") << QByteArray(1, '\0');
    QTest::newRow("another step's label") << QByteArray("\0\0\0\x04\0X\0Y", 8);
}

// The hash covers the added bytes too, so only the record's own length tells
// them: such a record is set aside, not brought back.
void RecoveryKeptTest::recordWithBytesAfterItsStepsIsSetAside()
{
    QFETCH(QByteArray, after);
    Session s;
    imp::RecoveryRecord record;
    const QByteArray edited =
        makeProfile([](imp::ImpBuf& b) { b.PutChars("Kept Name", 28, imp::ImpFullName, 2); });
    std::copy(edited.begin(), edited.end(), record.profile.bytes.begin());
    std::copy(s.original.begin(), s.original.end(),
              record.steps.emplace_back().before.bytes.begin());
    record.steps[0].label = utf8("Полное имя: Kept Name");
    record.steps[0].after = record.profile;
    record.file = s.path;
    record.stamp = imp::stampFile(s.path);
    record.index = 1;
    record.cleanIndex = 0;
    QByteArray data = imp::writeRecoveryRecord(record);
    QVERIFY(imp::readRecoveryRecord(data));
    data.chop(32);
    data += after;
    data += QCryptographicHash::hash(data, QCryptographicHash::Sha256);
    const QString written = s.keep.filePath(QStringLiteral("1-1-1.rec"));
    writeFile(written, data);

    auto w = s.start();
    QTest::qWait(0); // the report is shown once the window is up
    const QList<ui::Prompt::Shown> shown = ui::Prompt::takeShown();
    auto* name = child<QLineEdit>(w.get(), "FullName");
    if (after.isEmpty()) {
        QCOMPARE(shown.size(), 0);
        QCOMPARE(name->text(), QStringLiteral("Kept Name"));
        QVERIFY(child<QAction>(w.get(), "mSave")->isEnabled());
        return;
    }
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.startsWith(utf8("Файл восстановления повреждён")),
             qPrintable(shown[0].text));
    // The template, as at any start without a record; the record renamed.
    QCOMPARE(name->text(), QStringLiteral("Ivan Petrov"));
    QVERIFY(!QFileInfo::exists(written));
    const QStringList aside = filesIn(s.keep.path(), QStringLiteral("1-1-1.damaged-*"));
    QCOMPARE(aside.size(), 1);
    QCOMPARE(readFile(s.keep.filePath(aside.first())), data);
}

QTEST_MAIN(RecoveryKeptTest)
#include "recoverykept_test.moc"
