// The document's history driven on its own, without the editor's window: a
// bare window with one text field stands for the document, its text the full
// name's bytes (offset 8, every second byte).
#include "cp1251.h"
#include "documenthistory.h"
#include "failure.h"
#include "impbuf.h"
#include "prompt.h"
#include "utf8.h"
#include <QAction>
#include <QLineEdit>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

namespace {

QByteArray nameBytes(const imp::ImpBuf& image)
{
    QByteArray bytes;
    for (int i = 0; i < 6; ++i)
        bytes += char(image.byte(8 + 2 * i));
    return bytes;
}

// The document: the field's text as the full name; its modified state and
// every profile the history put back, as the history reported them.
struct Document {
    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    QLineEdit* other = new QLineEdit(&window);
    QAction* undo = new QAction(&window);
    QAction* redo = new QAction(&window);
    std::unique_ptr<ui::DocumentHistory> history;
    bool modified = false;
    QList<QByteArray> shown;
    bool showFails = false;

    Document()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(other);
        history = std::make_unique<ui::DocumentHistory>(&window, undo, redo);
        history->current = [this] {
            imp::ImpBuf image;
            image.PutChars(imp::cp1251::fromUnicode(field->text()), 28, 8, 2);
            return std::optional<imp::ImpBuf>(image);
        };
        history->show = [this](const imp::ImpBuf& image) {
            if (showFails)
                throw imp::Failure(u8("Не показать"));
            shown << nameBytes(image);
            const QSignalBlocker quiet(field);
            field->setText(QString::fromLatin1(nameBytes(image)).remove(QChar(0)));
        };
        history->setModified = [this](bool m) { modified = m; };
        // Each keystroke is reported as a change of the user's.
        QObject::connect(field, &QLineEdit::textEdited, field, [this] { history->reportChange(); });
        history->markClean(imp::ImpBuf());
    }
    ~Document() { history->end(); }

    void setName(const QString& name)
    {
        history->applyUserEdit(u8("Имя ") + name, [this, name] { field->setText(name); });
    }
};

} // namespace

class DocumentHistoryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        ui::Prompt::setAutomatic(true);
        ui::Prompt::clearQueues();
    }

    void editsAreStepsThatUndoAndRedoThroughShow()
    {
        Document d;
        QVERIFY(!d.undo->isEnabled());
        QCOMPARE(d.undo->text(), u8("Отменить"));
        d.setName(QStringLiteral("Ivan"));
        d.setName(QStringLiteral("Ivan")); // the profile as it was: no step
        d.setName(QStringLiteral("Petr"));
        QCOMPARE(d.history->stack()->count(), 2);
        QVERIFY(d.modified);
        QCOMPARE(d.undo->text(), u8("Отменить: Имя Petr"));
        QVERIFY(!d.redo->isEnabled());

        d.history->undo();
        QCOMPARE(d.shown, QList<QByteArray>{QByteArray("Ivan\0\0", 6)});
        QCOMPARE(d.field->text(), QStringLiteral("Ivan"));
        QCOMPARE(d.redo->text(), u8("Повторить: Имя Petr"));
        d.history->undo();
        QCOMPARE(d.field->text(), QString());
        QVERIFY(!d.modified); // back at the profile marked clean
        d.history->redo();
        QCOMPARE(d.field->text(), QStringLiteral("Ivan"));
        QVERIFY(d.modified);

        // A profile saved there is the unmodified one; after forgetClean none is.
        d.history->markClean(imp::ImpBuf());
        QVERIFY(!d.modified);
        d.history->forgetClean();
        d.history->undo();
        d.history->redo();
        QVERIFY(d.modified);
    }

    void typingIsOneStepOnceItsEditEnds()
    {
        Document d;
        d.window.show();
        d.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d.window));
        d.field->setFocus();
        QTest::keyClicks(d.field, QStringLiteral("Olga"));
        QTest::qWait(20);                // the queued commits of the keystrokes run
        QVERIFY(!d.history->hasStack()); // typing goes on: no step yet

        QTest::keyClick(d.field, Qt::Key_Return);
        QVERIFY(QTest::qWaitFor(
            [&d] { return d.history->hasStack() && d.history->stack()->count() == 1; }));
        QTest::keyClicks(d.field, QStringLiteral("X"));
        d.other->setFocus(); // leaving the field ends its edit too
        QCOMPARE(d.history->stack()->count(), 2);

        // Undo puts back the text as the first step left it.
        d.history->undo();
        QCOMPARE(d.field->text(), QStringLiteral("Olga"));
        QCOMPARE(d.history->stack()->count(), 2);
    }

    void aFailedShowIsReportedAndRecordingGoesOn()
    {
        Document d;
        d.setName(QStringLiteral("Ivan"));
        d.showFails = true;
        d.history->undo();
        const QList<ui::Prompt::Shown> boxes = ui::Prompt::takeShown();
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].text.contains(u8("Не показать")));
        d.showFails = false;

        // A profile put on screen that fails halfway still leaves the history
        // recording the user's next change.
        QVERIFY_THROWS_EXCEPTION(
            imp::Failure, d.history->showUnrecorded([] { throw imp::Failure(u8("Не показать")); }));
        d.field->setText(QStringLiteral("Anna"));
        d.history->reportChange();
        d.history->commitEdit(true);
        QVERIFY(d.history->stack()->canUndo());
        QCOMPARE(d.history->stack()->count(), 1); // the undone step is gone
        d.history->undo();
        QCOMPARE(d.field->text(), QStringLiteral("Ivan"));
    }
};

QTEST_MAIN(DocumentHistoryTest)
#include "documenthistory_test.moc"
