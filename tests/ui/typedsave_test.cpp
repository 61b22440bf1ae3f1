// A number typed into a field and saved at once, the focus still in the field:
// the file either holds what the field shows, so that opening it again shows
// the same number, or nothing is written and the user is told why.
#include "inventorypanel.h"
#include "spinedit.h"
#include "testsupport.h"
#include <QAction>
#include <QLineEdit>

using namespace testsupport;

// Each data row types one text into a number field, presses the save shortcut there and then
// follows one of two paths, picked by the row's report column. With an empty report the save must
// go through without a message, and a second window and the raw bytes of the file must both give
// the typed number. Otherwise exactly one message must appear, the file must keep its old bytes
// and the document must stay modified. Every row makes its own folders and profile, so rows share
// only the list of shown prompts.
class TypedSaveTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every data row and drops prompts left by an earlier one, which would otherwise
    // be counted with this row's.
    void init() { ui::Prompt::takeShown(); }
    void typedThenSavedReadsBack_data();
    void typedThenSavedReadsBack();
};

void TypedSaveTest::typedThenSavedReadsBack_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("offset");     // the field's first byte in the file
    // Also picks the branch in the test: any text here means the save must be refused with exactly
    // this message.
    QTest::addColumn<QString>("report"); // empty: saved

    const QString strength = QString::fromUtf8(
        "Значение %1 поля «Сила» не сохранить: в профиле это поле хранит числа от 0 до 255.");
    const QString count = QString::fromUtf8("Значение %1 поля «Слот 1: количество» не "
                                            "сохранить: в профиле это поле хранит числа от 0 до "
                                            "255.");
    const QString number = QString::fromUtf8("Значение %1 поля «Слот 1: номер» не сохранить: в "
                                             "профиле это поле хранит числа от 0 до 350.");
    const QString notANumber = QStringLiteral("'%1' is not a valid integer value.");
    // Too long even for a 64-bit integer, which ends at 20 digits, while 99999999999 overflows
    // only a 32-bit one. The two can fail at different steps of a conversion, so each field is
    // tried with both.
    const QString longRun = QStringLiteral("99999999999999999999999999");
    QTest::newRow("strength 150") << "Sil_Edit"
                                  << "150" << 304 << "";
    QTest::newRow("strength 255") << "Sil_Edit"
                                  << "255" << 304 << "";
    // The first value past a byte; cut to its low eight bits it would be stored as 0.
    QTest::newRow("strength 256") << "Sil_Edit"
                                  << "256" << 304 << strength.arg(QStringLiteral("256"));
    QTest::newRow("strength 300") << "Sil_Edit"
                                  << "300" << 304 << strength.arg(QStringLiteral("300"));
    QTest::newRow("strength -5") << "Sil_Edit"
                                 << "-5" << 304 << strength.arg(QStringLiteral("-5"));
    // A run of digits is a number however long: refused as one that does not fit.
    QTest::newRow("strength 99999999999")
        << "Sil_Edit"
        << "99999999999" << 304 << strength.arg(QStringLiteral("99999999999"));
    QTest::newRow("strength -99999999999")
        << "Sil_Edit"
        << "-99999999999" << 304 << strength.arg(QStringLiteral("-99999999999"));
    QTest::newRow("strength, 26 digits") << "Sil_Edit" << longRun << 304 << strength.arg(longRun);
    // Text that is no number at all.
    QTest::newRow("strength emptied") << "Sil_Edit"
                                      << "" << 304 << notANumber.arg(QString());
    // A minus sign with no digit after it gets the not-a-number message, unlike -5, which is a
    // number out of range.
    QTest::newRow("strength, a lone sign") << "Sil_Edit"
                                           << "-" << 304 << notANumber.arg(QStringLiteral("-"));
    QTest::newRow("count 4") << "k1_Edit"
                             << "4" << 385 << "";
    QTest::newRow("count 255") << "k1_Edit"
                               << "255" << 385 << "";
    QTest::newRow("count 256") << "k1_Edit"
                               << "256" << 385 << count.arg(QStringLiteral("256"));
    QTest::newRow("count 99999999999")
        << "k1_Edit"
        << "99999999999" << 385 << count.arg(QStringLiteral("99999999999"));
    QTest::newRow("count, 26 digits") << "k1_Edit" << longRun << 385 << count.arg(longRun);
    QTest::newRow("number 200") << "id1_Edit"
                                << "200" << 424 << "";
    // The highest number accepted, and one that needs both bytes: 350 is 94 + 1 * 256, so 94 lies
    // at 424 and 1 at 425.
    QTest::newRow("number 350") << "id1_Edit"
                                << "350" << 424 << "";
    // Would fit the 16-bit field, so the refusal comes from the limit of 350 and not from the
    // storage size.
    QTest::newRow("number 351") << "id1_Edit"
                                << "351" << 424 << number.arg(QStringLiteral("351"));
    QTest::newRow("number 70000") << "id1_Edit"
                                  << "70000" << 424 << number.arg(QStringLiteral("70000"));
    QTest::newRow("number 99999999999")
        << "id1_Edit"
        << "99999999999" << 424 << number.arg(QStringLiteral("99999999999"));
    QTest::newRow("number, 26 digits") << "id1_Edit" << longRun << 424 << number.arg(longRun);
    QTest::newRow("number -5") << "id1_Edit"
                               << "-5" << 424 << number.arg(QStringLiteral("-5"));
    QTest::newRow("number, a lone sign") << "id1_Edit"
                                         << "-" << 424 << notANumber.arg(QStringLiteral("-"));
}

void TypedSaveTest::typedThenSavedReadsBack()
{
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(int, offset);
    QFETCH(QString, report);
    AppFolder app;
    QTemporaryDir game;
    const QString path = game.filePath(QStringLiteral("IMP.dat"));
    writeFile(path, makeProfile());
    auto w = shownWindow(app);
    w->FormDropFiles({path});
    QCOMPARE(w->document().CurFile(), path);

    // The inventory page comes just after the window's first picture.
    QTRY_VERIFY(w->findChild<ui::SpinEdit*>(field));
    auto* spin = w->findChild<ui::SpinEdit*>(field);
    typeInto(spin->lineEdit(), keys);
    ui::Prompt::takeShown(); // a number without an item is reported as it is typed
    // The key goes to the line edit itself, so no change of focus commits the text beforehand; the
    // save has to pick it up.
    QTest::keyClick(spin->lineEdit(), Qt::Key_S, Qt::ControlModifier);
    // Taken right after the key press, so the list holds only what the save reported.
    const auto shown = ui::Prompt::takeShown();
    QVERIFY(spin->lineEdit()->hasFocus());
    QCOMPARE(spin->text(), keys); // the field keeps what was typed

    if (report.isEmpty()) {
        // value(0) gives a default entry for an empty list, where an index would be out of range.
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        QVERIFY(!w->document().Changed());
        // A fresh window has to read the number from the file; the first one would still show the
        // typed text.
        auto again = startWindow(app.path());
        again->FormDropFiles({path});
        QCOMPARE(again->document().CurFile(), path);
        inventoryOf(again)->slots(); // every field made, the inventory's too
        auto* reread = again->findChild<ui::SpinEdit*>(field);
        QVERIFY(reread);
        // Compared as text, so keys of a row that saves must be written as the field prints them,
        // without leading zeros or a plus sign.
        QCOMPARE(reread->text(), keys);
        const QByteArray file = readFile(path);
        const bool word = field.startsWith(QLatin1String("id")); // item numbers are 16 bits
        // Low byte first. The uchar casts keep bytes above 127 positive where char is signed: a
        // stored 255 would otherwise read as -1.
        const int stored = uchar(file[offset]) | (word ? uchar(file[offset + 1]) << 8 : 0);
        QCOMPARE(stored, keys.toInt());
    } else {
        // A failed comparison leaves the function, so the index in the next line is reached only
        // with one entry present.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, report);
        QCOMPARE(readFile(path), makeProfile()); // nothing written
        // A refused save must leave the change pending and the save action enabled, so the user
        // can correct the number and try again.
        QVERIFY(w->document().Changed());
        QVERIFY(child<QAction>(w.get(), "mSave")->isEnabled());
    }
}

QTEST_MAIN(TypedSaveTest)
#include "typedsave_test.moc"
