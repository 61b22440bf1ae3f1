// Faults of the machine and of other programs: none may crash the editor or
// leave a half-read profile behind.
#include "catalogmodel.h"
#include "checkcontrols.h"
#include "dropdownlist.h"
#include "handler.h"
#include "identitypanel.h"
#include "inventorypanel.h"
#include "spinedit.h"
#include "testsupport.h"
#include <QAction>
#include <QBuffer>
#include <QImageWriter>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

using namespace testsupport;

// The tests share one pattern: prepare a hostile file in a fresh folder, drive the window, then
// check both the state it kept and the messages collected by ui::Prompt.
class FaultsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void profileTruncatedByAnotherProgram_data();
    void profileTruncatedByAnotherProgram();
    void catalogOfAllItemNumbers();
    void longPathsOpenAndSave();
    void oversizedPortraitIsRefused_data();
    void oversizedPortraitIsRefused();
};

// Both cases are run because a read has more controls to fill when the inventory page exists, and
// a failed one must leave them alone too.
void FaultsTest::profileTruncatedByAnotherProgram_data()
{
    QTest::addColumn<bool>("pageMade"); // the inventory page exists before the reads
    QTest::newRow("page made") << true;
    QTest::newRow("page not made") << false;
}

void FaultsTest::profileTruncatedByAnotherProgram()
{
    QFETCH(bool, pageMade);
    AppFolder app;
    auto w = startWindow(app.path());
    if (pageMade)
        makeInventoryPage(w.get());
    const QByteArray before = w->document().ImpBuf.toByteArray();
    // The two versions differ in the strength byte and in everything from 600 on. An image with
    // strength 11 and a tail of 22 therefore equals neither and is caught as a mixture.
    auto version = [](char fill) {
        return makeProfile([fill](imp::ImpBuf& b) {
            for (int i = 600; i < imp::ImpSize; ++i)
                b.setByte(i, fill); // the tail tells the versions apart
            b.setByte(imp::ImpStrength, fill);
        });
    };
    const QByteArray first = version(11);
    const QByteArray second = version(22);
    const QString path = app.file(QStringLiteral("profile.dat"));
    writeFile(path, first);

    // Another thread keeps cutting the file short and rewriting it, each time
    // as the other version.
    std::atomic<bool> stop{false};
    // The thread uses this function's locals by reference, so it has to finish before they go out
    // of scope.
    QThread* saboteur = QThread::create([&] {
        for (int round = 0; !stop; ++round) {
            QFile file(path);
            if (file.open(QIODevice::ReadWrite)) {
                // At 300 bytes the whole distinguishing tail is gone. The short pause gives the
                // reader a chance to meet the file in that state before it is rewritten from the
                // start.
                file.resize(300);
                QThread::usleep(50);
                file.seek(0);
                // Round 0 writes the second version, since the file begins as the first; after
                // that they alternate.
                file.write(round % 2 ? first : second);
                file.flush();
            }
        }
    });
    saboteur->start();
    int read = 0;
    int refused = 0;
    for (int attempt = 0; attempt < 300; ++attempt) {
        bool ok = false;
        // Taken anew for each attempt, because an earlier successful read may have changed what
        // the window shows.
        const QStringList window = snapshot(w.get());
        ui::runHandler(w.get(), [&] { ok = w->ReadImp(path); });
        const QByteArray now = w->document().ImpBuf.toByteArray();
        // The previous profile or one whole version, never a mixture; a read
        // that did not succeed left the whole window as it was.
        QVERIFY(now == before || now == first || now == second);
        if (!ok)
            QCOMPARE(snapshot(w.get()), window);
        // Reading must neither make the inventory page nor drop it.
        QCOMPARE(inventoryPageMade(w.get()), pageMade);
        read += ok ? 1 : 0;
        refused += ok ? 0 : 1;
    }
    // The order matters: the flag ends the loop, wait() lets the last round finish, and only then
    // may the thread object be deleted.
    stop = true;
    saboteur->wait();
    delete saboteur;
    // Whatever failed was reported with the reader's own texts.
    for (const ui::Prompt::Shown& shown : ui::Prompt::takeShown()) {
        const bool known =
            shown.text == QString::fromUtf8("Выбранный файл не соответствует формату IMP.dat") ||
            shown.text == QStringLiteral("Read beyond end of file.") ||
            shown.text.startsWith(QString::fromUtf8("Проблема чтения файла"));
        QVERIFY2(known, qPrintable(shown.text));
    }
    // The split depends on timing, so it is printed and not checked.
    qInfo("read whole: %d, refused or failed: %d", read, refused);
}

// The catalog has an entry for each value a word can hold, 0 to 65535, yet a slot takes numbers
// only up to 350. Both the largest word and 351, the first number past the limit, must come out as
// 350.
void FaultsTest::catalogOfAllItemNumbers()
{
    AppFolder app;
    auto w = startWindow(app.path());
    const QString folder = app.file(QStringLiteral("game"));
    writeFile(folder + QStringLiteral("/Binarydata/Itemdesc.edt"), makeCatalog(65536));
    const QString path = folder + QStringLiteral("/IMP.dat");
    writeFile(path, makeProfile([](imp::ImpBuf& b) {
                  b.PutWord(imp::itemOffset(1), 65535);
                  b.PutWord(imp::itemOffset(2), 351);
              }));
    QVERIFY(w->ReadImp(path));
    QCOMPARE(w->inventory()->catalog()->rowCount(), 65536);
    // Indexes 0 and 1 are slots 1 and 2. The number field and the list must agree on the lowered
    // number.
    for (int slot = 0; slot < 2; ++slot) {
        const auto& s = w->inventory()->slots()[slot];
        QCOMPARE(s.id->text(), QStringLiteral("350"));
        QCOMPARE(s.item->position(), 350);
    }
    const QString saved = folder + QStringLiteral("/saved.dat");
    // Saving shows that the lowered number is in the document's bytes as well, not just on screen.
    w->WriteImp(saved);
    imp::ImpBuf b;
    const QByteArray data = readFile(saved);
    std::copy(data.begin(), data.end(), b.bytes.begin());
    QCOMPARE(b.slotItem(1), 350);
    QCOMPARE(b.slotItem(2), 350);
}

void FaultsTest::longPathsOpenAndSave()
{
    AppFolder app;
    auto w = startWindow(app.path());
    // Folders with spaces and Cyrillic names, 300 characters in all.
    QString path = app.path();
    // Each folder name ends with the path's length so far, which keeps the names different and
    // each one short while the whole path grows.
    while (path.size() < 280)
        path += QString::fromUtf8("/Папка с профилями %1").arg(path.size());
    path += QStringLiteral("/");
    // The name is padded to reach the exact length: a path of 285 characters gets 11 letters and
    // the four of ".dat", 300 in all.
    path += QString(300 - path.size() - 4, QLatin1Char('n')) + QStringLiteral(".dat");
    QCOMPARE(path.size(), 300);
    writeFile(path, makeProfile());
    // The path is queued before the command runs, as Open takes its answer from the queue.
    ui::Prompt::queuePath(path);
    w->findChild<QAction*>(QStringLiteral("mOpen"))->trigger();
    QCOMPARE(w->CurFile(), path);
    // Marking the profile changed first makes the cleared flag below evidence that the save went
    // through.
    w->SetChanged();
    w->findChild<QAction*>(QStringLiteral("mSave"))->trigger();
    QVERIFY(!w->Changed());
    QCOMPARE(QFileInfo(path).size(), qint64(imp::ImpSize));
    QVERIFY(ui::Prompt::takeShown().isEmpty());
}

namespace {

// A small sequential JPEG whose frame header claims another size.
QByteArray claimingSize(int width, int height)
{
    // Only the size fields are altered; the compressed data still belongs to the small picture, so
    // the refusal has to come from the claimed size.
    QByteArray data = makeJpeg(Qt::red);
    const qsizetype frame = data.indexOf("\xFF\xC0");
    if (frame < 0)
        qFatal("no baseline frame header in the test picture");
    // Marker, length, precision, then height and width, big-endian.
    data[frame + 5] = static_cast<char>(height >> 8);
    // Each number is split into two bytes: 65500 becomes 255 and 220, since 255 * 256 + 220 =
    // 65500.
    data[frame + 6] = static_cast<char>(height & 0xFF);
    data[frame + 7] = static_cast<char>(width >> 8);
    data[frame + 8] = static_cast<char>(width & 0xFF);
    return data;
}

// A real progressive picture: its decoder keeps every coefficient in memory.
QByteArray progressive(QSize size)
{
    // Coefficients take two bytes each, so at 4000 x 4000 the brightness alone needs 32,000,000
    // bytes while decoding.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.setQuality(95);
    if (!writer.write(image))
        qFatal("cannot write a progressive JPEG");
    return data;
}

QString tooLarge(int width, int height)
{
    return QString::fromUtf8(
               "Рисунок слишком велик для портрета (%1 x %2 точек, не более 4096 по стороне)")
        .arg(width)
        .arg(height);
}

// libjpeg's own text for a picture whose decoding needs more memory than it
// was given.
QString libjpegOutOfWorkingMemory()
{
    // Asking the library for its message keeps the expected text equal to the one in the libjpeg
    // the test is linked with.
    jpeg_error_mgr errors{};
    jpeg_std_error(&errors);
    return QString::fromLatin1(errors.jpeg_message_table[JERR_NO_BACKING_STORE]);
}

} // namespace

void FaultsTest::oversizedPortraitIsRefused_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<qint64>("fileSize"); // 0: as it is; else grown to this, the tail empty
    QTest::addColumn<QString>("text");

    QTest::newRow("claims 65,500 x 65,500")
        << claimingSize(65500, 65500) << qint64(0) << tooLarge(65500, 65500);
    // 4097 is one past the limit of 4096. This row and the next break it on one side each, so both
    // sides must be checked.
    QTest::newRow("too wide") << claimingSize(4097, 100) << qint64(0) << tooLarge(4097, 100);
    QTest::newRow("too tall") << claimingSize(100, 8000) << qint64(0) << tooLarge(100, 8000);
    // The picture itself is small and valid; only the file's length, 2^30 = 1073741824 bytes, is
    // too much.
    QTest::newRow("a file of 1 GiB") << makeJpeg(Qt::red) << (qint64(1) << 30)
                                     << QString::fromUtf8("Файл рисунка слишком велик для портрета "
                                                          "(1073741824 байт)");
    // Both sides are under 4096, so this picture passes the size limit and is stopped by the
    // decoder's memory limit instead.
    QTest::newRow("progressive beyond the decoder's memory")
        << progressive(QSize(4000, 4000)) << qint64(0) << libjpegOutOfWorkingMemory();
}

void FaultsTest::oversizedPortraitIsRefused()
{
    QFETCH(QByteArray, picture);
    QFETCH(qint64, fileSize);
    QFETCH(QString, text);
    AppFolder app;
    const QString path = app.file(QStringLiteral("files/f1.jpg"));
    // The bad file replaces the woman's first portrait before the window starts. The window opens
    // on the man's, so the file is first needed at the click below.
    writeFile(path, picture);
    if (fileSize > 0)
        QVERIFY(QFile::resize(path, fileSize));
    auto w = shownWindow(app);
    ui::IdentityPanel* id = w->identity();
    const QColor before = faceColour(id->Face);
    QVERIFY(sameColour(before, portraitColour(false, 1)));
    // Discards messages from the start, so the single one expected later belongs to the click.
    ui::Prompt::takeShown();

    QTest::mouseClick(id->SexF, Qt::LeftButton, Qt::NoModifier, QPoint(6, id->SexF->height() / 2));
    // The choice of sex stands even though its picture is refused.
    QVERIFY(id->SexF->isChecked());

    const auto shown = ui::Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].icon, ui::Prompt::Icon::Error);
    QCOMPARE(shown[0].text, text);
    // The face keeps the earlier portrait; a refused picture must not blank it or show part of
    // itself.
    QVERIFY(sameColour(faceColour(id->Face), before));
}

QTEST_MAIN(FaultsTest)
#include "faults_test.moc"
