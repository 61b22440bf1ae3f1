// Text brought into a single-line field (pasted with Ctrl+V or the context
// menu, dropped, committed by an input method, or a key's text) stays on one
// line: it is taken up to its first line break, with its other control
// characters dropped, so the file gets no byte below 32 from the user. What
// the file brought is carried through as read.
#include "cp1251.h"
#include "spinedit.h"
#include "testsupport.h"
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>

using namespace testsupport;

namespace {

// The profile opened: its full name holds a tab, as a file may.
QByteArray openedProfile()
{
    return makeProfile([](imp::ImpBuf& b) {
        // The saves below that edit another field must bring this tab back untouched: the filter
        // applies to what the user brings in, not to what the file held. Only the full-name rows
        // replace it.
        b.PutChars("Ivan\tPetrov", imp::FullNameLimit - 1, imp::ImpFullName, 2);
    });
}

// The profile as saved when `field` shows `shown` and nothing else changed.
QByteArray savedProfile(const QString& field, const QString& shown)
{
    using namespace imp;
    return makeProfile([&](ImpBuf& b) {
        // Starts from the same name as openedProfile(), then changes the one value that `field`
        // stands for. A field not listed below leaves the expected bytes equal to the opened ones,
        // so a new field in the rows needs a branch here too.
        b.PutChars("Ivan\tPetrov", FullNameLimit - 1, ImpFullName, 2);
        const QByteArray text = cp1251::fromUnicode(shown);
        if (field == QLatin1String("FullName"))
            b.PutChars(text, FullNameLimit - 1, ImpFullName, 2);
        else if (field == QLatin1String("ShortName"))
            b.PutChars(text, ShortNameLimit - 1, ImpShortName, 2);
        else if (field == QLatin1String("Sil_Edit"))
            b.setByte(ImpStrength, static_cast<std::uint8_t>(shown.toInt()));
        else if (field == QLatin1String("k1_Edit"))
            b.setByte(countOffset(1), static_cast<std::uint8_t>(shown.toInt()));
        else if (field == QLatin1String("id1_Edit"))
            b.PutWord(itemOffset(1), shown.toInt());
    });
}

// Finds the text box behind a field name. A spin box carries the name itself and its inner edit
// does not, so it is tried first; the plain name fields come second. The result is null when
// neither exists, which the caller checks.
QLineEdit* lineEditOf(TForm1* w, const QString& field)
{
    if (auto* spin = w->findChild<ui::SpinEdit*>(field))
        return spin->lineEdit();
    return w->findChild<QLineEdit*>(field);
}

// Brings `text` into `edit` over its whole text, as the user would by `way`.
bool bringIn(QLineEdit* edit, const QString& way, const QString& text)
{
    edit->setFocus();
    // Selecting everything makes the incoming text replace the old value. An unknown `way` would
    // do nothing and still return true, and the caller's comparison of the shown text would then
    // catch it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (way == QLatin1String("Ctrl+V")) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else if (way == QLatin1String("menu")) {
        QGuiApplication::clipboard()->setText(text);
        const QPoint at(4, edit->height() / 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
        QApplication::sendEvent(edit, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return false;
        const QList<QAction*> actions = menu->actions();
        // Qt puts the shortcut after the label in the action's text, so only the start is
        // compared. Taking the label through QLineEdit::tr() keeps the match good in a translated
        // menu.
        const auto paste = std::find_if(actions.cbegin(), actions.cend(), [](QAction* action) {
            return action->text().startsWith(QLineEdit::tr("&Paste"));
        });
        if (paste == actions.cend())
            return false;
        (*paste)->trigger();
        menu->close();
    } else if (way == QLatin1String("key")) {
        // One key whose text is several characters, as some keyboard tools send.
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text, Qt::NoModifier);
    } else if (way == QLatin1String("input method")) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(edit, &event);
    } else if (way == QLatin1String("drop")) {
        // A drop inserts at the point under the mouse instead of replacing the selection, so the
        // field is emptied first; otherwise the old value would remain around the dropped text.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QMimeData mime;
        mime.setText(text);
        const QPoint at(2, edit->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &move);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
        // A refused drop would leave the field empty, which the comparison alone would report less
        // clearly.
        if (!drop.isAccepted())
            return false;
    }
    return true;
}

} // namespace

class PastedTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Boxes and queued answers are shared by the whole program, so a row must not inherit those of
    // the row before it.
    void init() { ui::Prompt::clearQueues(); }
    void staysOnOneLine_data();
    void staysOnOneLine();
};

void PastedTextTest::staysOnOneLine_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown"); // and saved

    // `text` is read as UTF-8 because one row holds U+2028. The other strings are plain ASCII.
    auto row = [](const char* name, const char* field, const char* way, const char* text,
                  const char* shown) {
        QTest::newRow(name) << QString::fromLatin1(field) << QString::fromLatin1(way)
                            << QString::fromUtf8(text) << QString::fromLatin1(shown);
    };
    row("name: line feed and tab", "FullName", "Ctrl+V", "Ab\ncd\tef", "Ab");
    row("name: CR LF", "FullName", "Ctrl+V", "Ab\r\ncd", "Ab");
    row("name: lone CR", "FullName", "Ctrl+V", "Ab\rcd", "Ab");
    // U+2028 lies far above 32 and still counts as a line break, so the text is cut there and not
    // merely stripped of it.
    row("name: line separator", "FullName", "Ctrl+V", "Jo\u2028hn", "Jo");
    // The literal is split because a hex escape swallows every hex digit after it: "\x01c" would
    // be one character. Tab, 1, 31 and also 127 go, and the letters A, b, c, d stay.
    row("name: control characters", "FullName", "Ctrl+V",
        "A\tb\x01"
        "c\x1f\x7f"
        "d",
        "Abcd");
    row("name: line break first", "FullName", "Ctrl+V", "\nAb", "");
    row("name: context menu", "FullName", "menu", "Ab\ncd", "Ab");
    row("name: one key", "FullName", "key", "Ab\ncd", "Ab");
    row("name: input method", "FullName", "input method", "Ab\tcd\nef", "Abcd");
    row("name: dropped", "FullName", "drop", "Ab\ncd", "Ab");
    row("short name: tabs", "ShortName", "Ctrl+V", "Pe\tt\tro\tvich", "Petrovich");
    // The tab must go before the length limit is applied. The first line without it is
    // 12345678901, cut to ten digits; limiting first would spend one place on the tab and leave
    // nine.
    row("short name: held to 10", "ShortName", "Ctrl+V", "12345\t678901\n2", "1234567890");
    row("attribute: line feed", "Sil_Edit", "Ctrl+V", "12\n34", "12");
    row("attribute: tab", "Sil_Edit", "Ctrl+V", "1\t50", "150");
    row("attribute: context menu", "Sil_Edit", "menu", "7\n", "7");
    row("attribute: one key", "Sil_Edit", "key", "4\t2", "42");
    row("attribute: dropped", "Sil_Edit", "drop", "3\r\n4", "3");
    row("count: line feed", "k1_Edit", "Ctrl+V", "3\n4", "3");
    row("count: input method", "k1_Edit", "input method", "4\t", "4");
    row("item number: line feed", "id1_Edit", "Ctrl+V", "12\n34", "12");
    row("item number: tab", "id1_Edit", "Ctrl+V", "2\t00", "200");
    row("item number: context menu", "id1_Edit", "menu", "30\n5", "30");
}

void PastedTextTest::staysOnOneLine()
{
    QFETCH(QString, field);
    QFETCH(QString, way);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    AppFolder app;
    QTemporaryDir game;
    const QString path = game.filePath(QStringLiteral("IMP.dat"));
    writeFile(path, openedProfile());
    auto w = shownWindow(app);
    w->FormDropFiles({path});
    QCOMPARE(w->CurFile(), path);
    // The count and item fields belong to the inventory page, so it has to exist before
    // lineEditOf() searches for them.
    makeInventoryPage(w.get());

    QLineEdit* edit = lineEditOf(w.get(), field);
    QVERIFY(edit);
    QVERIFY(bringIn(edit, way, text));
    QCOMPARE(edit->text(), shown);
    // Saved at once, the focus still in the field.
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    const auto reports = ui::Prompt::takeShown();
    // value(0) yields a default entry for an empty list, so the message can be built even when
    // nothing was reported.
    QVERIFY2(reports.isEmpty(), qPrintable(reports.value(0).text));
    QVERIFY(edit->hasFocus());
    // Comparing the whole file shows that the one edit touched no other byte. The spaced hex makes
    // a failure readable.
    QCOMPARE(readFile(path).toHex(' '), savedProfile(field, shown).toHex(' '));
}

QTEST_MAIN(PastedTextTest)
#include "pastedtext_test.moc"
