// The profile as text in the window: copy, paste, export, import, drop, and
// the comparison with another profile.
#include "attributespanel.h"
#include "comparedialog.h"
#include "identitypanel.h"
#include "profiletext.h"
#include "testsupport.h"
#include "utf8.h"
#include <QClipboard>
#include <QPushButton>
#include <QTableWidget>

using namespace testsupport;
using imp::ImpBuf;

namespace {

QString profileText(const char* lines) { return u8("IMP-профиль Vandrel, текст 1\n") + u8(lines); }

} // namespace

// Each test drives a fresh window through its named actions and checks three things: the controls,
// the Changed() flag and the bytes a save produces. The program folder is built once for the whole
// object, so files written into it remain for later tests, as does the clipboard. Tests therefore
// set their own clipboard text or queued path before triggering an action.
class TextFormTest : public QObject {
    Q_OBJECT
private:
    AppFolder m_app;
    std::unique_ptr<TForm1> m_window;
    QString m_templatePath;

    // QAction::trigger() does nothing on a disabled action, so such a command shows up as a failed
    // check afterwards, not here.
    void trigger(const char* action) { child<QAction>(m_window.get(), action)->trigger(); }
    // The document as Save writes it.
    QByteArray saved()
    {
        // Every call uses this one path. If nothing can be read back, readFile() gives an empty
        // array, which then fails the comparison with real profile bytes.
        const QString path = m_app.file(QStringLiteral("saved.dat"));
        m_window->WriteImp(path);
        return readFile(path);
    }
    // Discards whatever the document holds, so take these bytes before the edit under test, or
    // after its result has been read. The second NewProfile() leaves the window on a fresh
    // template: callers go on to expect an empty CurFile() and an unset Changed().
    QByteArray templateSaved()
    {
        m_window->NewProfile();
        const QByteArray bytes = saved();
        m_window->NewProfile();
        return bytes;
    }
    // Resets the document as templateSaved() does. `offset` counts bytes from the start of the
    // saved profile, and exactly one byte is replaced.
    QByteArray templateWith(int offset, int value)
    {
        QByteArray bytes = templateSaved();
        bytes[offset] = static_cast<char>(value);
        return bytes;
    }
    QString errorBoxText()
    {
        // The size is tested first, so shown[0] is not touched on an empty list. No box, several
        // boxes or another icon all give a placeholder that matches no expected message.
        const QList<ui::Prompt::Shown> shown = ui::Prompt::takeShown();
        if (shown.size() != 1 || shown[0].icon != ui::Prompt::Icon::Error)
            return QStringLiteral("<no single error box>");
        return shown[0].text;
    }

private Q_SLOTS:
    void init()
    {
        // startWindow() switches the prompts to automatic answers and clears their queues before
        // it builds the window, so answers queued by an earlier test do not leak in.
        m_window = startWindow(m_app.path());
        m_templatePath = m_app.file(QStringLiteral("files/IMP_default.dat"));
    }
    // Without this, init() would build the next window while the old one still existed, since
    // assigning to the pointer destroys the old object last.
    void cleanup() { m_window.reset(); }

    void copyPutsTheWholeProfileOnTheClipboard()
    {
        trigger("mCopyText");
        // Read before templateSaved() below, which resets the document. Comparing the whole image
        // shows that the text carries every byte, not just the named fields.
        const QString text = QGuiApplication::clipboard()->text();
        ImpBuf image;
        QVERIFY(imp::readProfileText(text, image).isEmpty());
        QCOMPARE(image.toByteArray(), templateSaved());
        QVERIFY(text.contains(u8("Слот 1 (шлем) = 5 \"Item 5\" × 2, ")));
        QVERIFY(!m_window->document().Changed());
    }

    void pasteIsAnEditOfTheDocument()
    {
        const QByteArray before = templateSaved();
        // The heading ends in \n and these lines in \r\n, so the reader has to accept both endings
        // in one text.
        QGuiApplication::clipboard()->setText(
            profileText("Сила = 80\r\nКороткое имя = \"Petr\"\r\n"));
        trigger("mPasteText");
        QVERIFY(ui::Prompt::takeShown().isEmpty());
        QVERIFY(m_window->document().Changed());
        QVERIFY(m_window->document().CurFile().isEmpty());
        QCOMPARE(attributesOf(m_window)->Sil_Edit->text(), u8("80"));
        QCOMPARE(identityOf(m_window)->ShortName->text(), u8("Petr"));
        QByteArray expected = before;
        expected[imp::ImpStrength] = 80;
        // Five steps for four letters: the last copies the literal's closing zero. Characters sit
        // two bytes apart, so P, e, t, r and the zero go to offsets 0, 2, 4, 6 and 8, while the
        // bytes between them and after the zero stay as in the template.
        for (int i = 0; i < 5; ++i)
            expected[imp::ImpShortName + 2 * i] = "Petr"[i];
        QCOMPARE(saved(), expected);
    }

    // A list takes a position without running a handler: the paste itself
    // marks the document.
    void aPasteOfAListAloneMarksTheDocument()
    {
        QGuiApplication::clipboard()->setText(profileText("Навык 1 = 3\n"));
        trigger("mPasteText");
        QVERIFY(m_window->document().Changed());
        QCOMPARE(attributesOf(m_window)->SkillBox1->position(), 3);
        QCOMPARE(m_window->document().doc().EditState.Skill1Index(), 3);
    }

    void aWrongPasteChangesNothing()
    {
        const QByteArray before = templateSaved();
        QGuiApplication::clipboard()->setText(profileText("Мозги = 70\nСила = 300\nРост = 2\n"));
        trigger("mPasteText");
        QCOMPARE(errorBoxText(), u8("Профиль не вставлен: в тексте есть ошибки.\r\n"
                                    "строка 3: «Сила = 300»: поле хранит числа от 0 до 255\r\n"
                                    "строка 4: «Рост = 2»: нет такого поля"));
        QVERIFY(!m_window->document().Changed());
        QCOMPARE(attributesOf(m_window)->Mzg_Edit->text(), QString::number(before[363]));
        QCOMPARE(saved(), before);
    }

    // A paste writes only what the window's own fields would take.
    void aPasteKeepsToTheWindowsLimits()
    {
        const QByteArray before = templateSaved();
        // 150 fits the 0 to 255 range of a stored byte, unlike the 300 in the test above, so only
        // the window's narrower limit of 100 refuses it.
        QGuiApplication::clipboard()->setText(profileText("Сила = 150\nОпыт = 10\n"));
        trigger("mPasteText");
        QCOMPARE(errorBoxText(), u8("Профиль не вставлен: в тексте есть ошибки.\r\n"
                                    "строка 2: «Сила = 150»: в окне это поле принимает числа от 0 "
                                    "до 100\r\n"
                                    "строка 3: «Опыт = 10»: в окне это поле принимает числа от 1 "
                                    "до 9"));
        QVERIFY(!m_window->document().Changed());
        QCOMPARE(saved(), before);
    }

    void importAndExportThroughTheDialogs()
    {
        const QString in = m_app.file(QStringLiteral("in.txt"));
        writeFile(in, profileText("Меткость = 77\n").toUtf8());
        // The path has to be queued before the action runs, because the dialog is answered during
        // trigger().
        ui::Prompt::queuePath(in);
        trigger("mImportText");
        const QList<ui::Prompt::DialogShown> dialogs = ui::Prompt::takeDialogs();
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs[0].title, u8("Импорт из текста"));
        QCOMPARE(dialogs[0].nameFilters.value(0), u8("Текст профиля (*.txt)"));
        QVERIFY(m_window->document().Changed());
        QCOMPARE(attributesOf(m_window)->Mtk_Edit->text(), u8("77"));

        const QString out = m_app.file(QStringLiteral("out.txt"));
        ui::Prompt::queuePath(out);
        trigger("mExportText");
        ImpBuf exported;
        QVERIFY(imp::readProfileText(readFile(out), exported).isEmpty());
        QCOMPARE(exported.toByteArray(), saved());
        // Pins the imported value itself; the comparison above only shows that export and save
        // agree.
        QCOMPARE(exported.byte(imp::ImpMarksmanship), 77);
    }

    void aWrongImportChangesNothing()
    {
        const QByteArray before = templateSaved();
        const QString in = m_app.file(QStringLiteral("bad.txt"));
        writeFile(in, profileText("Портрет = 40\n").toUtf8());
        ui::Prompt::queuePath(in);
        trigger("mImportText");
        QVERIFY(errorBoxText().endsWith(u8("строка 2: «Портрет = 40»: портрета 40 при таком "
                                           "сложении нет: профиль хранит коды портретов от 0 "
                                           "до 15")));
        QVERIFY(!m_window->document().Changed());
        QCOMPARE(saved(), before);
    }

    void aCutImportChangesNothing()
    {
        // A text file that stops inside its last line was cut: refused.
        const QByteArray before = templateSaved();
        const QString in = m_app.file(QStringLiteral("cut.txt"));
        writeFile(in, profileText("Меткость = 77\nСила = 8").toUtf8());
        ui::Prompt::queuePath(in);
        trigger("mImportText");
        QVERIFY(errorBoxText().endsWith(u8("текст обрывается на строке 3")));
        QVERIFY(!m_window->document().Changed());
        QCOMPARE(saved(), before);
    }

    void aDroppedTextImportsIt()
    {
        const QString text = m_app.file(QStringLiteral("drop.txt"));
        writeFile(text, profileText("Медицина = 66\n").toUtf8());
        m_window->FormDropFiles({text});
        QVERIFY(ui::Prompt::takeShown().isEmpty());
        QVERIFY(m_window->document().Changed());
        QCOMPARE(attributesOf(m_window)->Med_Edit->text(), u8("66"));

        // Any other text file is not a profile: nothing happens.
        m_window->NewProfile();
        // The NewProfile() above clears the mark left by the first drop, so Changed() below speaks
        // for this drop alone.
        const QString notes = m_app.file(QStringLiteral("notes.txt"));
        // Written without profileText(), so the heading is missing although the field line itself
        // is well formed.
        writeFile(notes, "Медицина = 10\n");
        m_window->FormDropFiles({notes});
        QVERIFY(ui::Prompt::takeShown().isEmpty());
        QVERIFY(!m_window->document().Changed());
    }

    void compareShowsTheDifferingFieldsAndTakesValues()
    {
        QByteArray other = templateWith(imp::ImpStrength, 80);
        // Adding one makes the byte differ whatever the template holds, even where the value
        // wraps. The dialog counts it under the other bytes, not as a field.
        other[600] = static_cast<char>(other[600] + 1);
        const QString path = m_app.file(QStringLiteral("other.dat"));
        writeFile(path, other);
        ui::Prompt::queuePath(path);
        trigger("mCompare");
        ui::CompareDialog* dialog = compareDialogOf(m_window);
        QVERIFY(dialog && dialog->isVisible());
        QTableWidget* table = dialog->table();
        const auto row = [table](int r) {
            return QStringList{table->item(r, 0)->text(), table->item(r, 1)->text(),
                               table->item(r, 2)->text()};
        };
        // Looks the button up on each call, because taking a value removes its row and moves the
        // next one up.
        const auto takeButton = [table](int r) {
            auto* button = qobject_cast<QPushButton*>(table->cellWidget(r, 3));
            if (!button)
                qFatal("no take button in row %d", r);
            return button;
        };
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(takeButton(0)->text(), u8("Взять"));
        QCOMPARE(row(0), QStringList({u8("Сила"), u8("53"), u8("80")}));
        QCOMPARE(row(1), QStringList({u8("прочие байты"), u8("1 различие"), QString()}));
        // isHidden() reports the note's own state, whether or not its parents are on screen.
        QVERIFY(dialog->equalNote()->isHidden());

        QTest::mouseClick(takeButton(0), Qt::LeftButton);
        QVERIFY(m_window->document().Changed());
        QCOMPARE(attributesOf(m_window)->Sil_Edit->text(), u8("80"));
        QCOMPARE(table->rowCount(), 1);

        // Row 0 is now the row of other bytes. Taking it removes the last difference, so the note
        // replaces the table and the save equals the other file, byte 600 included.
        QTest::mouseClick(takeButton(0), Qt::LeftButton);
        QVERIFY(!dialog->equalNote()->isHidden());
        QVERIFY(table->isHidden());
        QCOMPARE(saved(), other);
    }

    void compareWithAnEqualTextSaysSo()
    {
        trigger("mCopyText");
        const QString path = m_app.file(QStringLiteral("same.txt"));
        // The open document's own text goes through a file, so the comparison must read the text
        // form as well as a binary profile and find no difference.
        writeFile(path, QGuiApplication::clipboard()->text().toUtf8());
        ui::Prompt::queuePath(path);
        trigger("mCompare");
        ui::CompareDialog* dialog = compareDialogOf(m_window);
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->equalNote()->text(), u8("Профили совпадают."));
        QVERIFY(!dialog->equalNote()->isHidden());
        QCOMPARE(dialog->table()->rowCount(), 0);
        QVERIFY(!m_window->document().Changed());
    }
};

QTEST_MAIN(TextFormTest)
#include "textform_test.moc"
