// Qt's own texts in the editor's widgets are Russian once Qt's translation is
// loaded as at start-up: the file dialogs, a text field's context menu and
// the standard buttons of a question box. The editor's own captions stay.
#include "identitypanel.h"
#include "qttranslation.h"
#include "testsupport.h"
#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeView>

using namespace testsupport;

namespace {

// The texts of `texts` that hold a Latin letter, joined for the failure
// message; mnemonic marks and the shortcut after a tab are not part of the words.
QString latin(const QStringList& texts)
{
    static const QRegularExpression letter(QStringLiteral("[A-Za-z]"));
    QStringList found;
    for (const QString& text : texts) {
        QString words = text.section(u'\t', 0, 0);
        words.remove(u'&');
        if (words.contains(letter))
            found << text;
    }
    return found.join(QStringLiteral(" | "));
}

// Button texts of a message box that the editor shows, read while it is open.
QStringList buttonsOfConfirm(QWidget* parent, QString* caption)
{
    QStringList texts;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        *caption = box->windowTitle();
        for (QAbstractButton* b : box->buttons())
            texts << b->text();
        box->reject();
    });
    ui::Prompt::setAutomatic(false);
    ui::Prompt::confirm(parent, QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    ui::Prompt::setAutomatic(true);
    return texts;
}

} // namespace

class TranslationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void missingTranslationKeepsQtTexts();
    void fileDialogs_data();
    void fileDialogs();
    void textFieldMenu();
    void questionBox();
};

// Runs first: the translation, once installed, stays for the process.
void TranslationTest::missingTranslationKeepsQtTexts()
{
    QTemporaryDir empty;
    QVERIFY(!ui::loadQtTranslation(*qApp, empty.path()));
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes);
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Yes"));

    QVERIFY2(ui::loadQtTranslation(*qApp), "qtbase_ru.qm is not installed (qt6-translations-l10n)");
}

void TranslationTest::fileDialogs_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("open") << "mOpen";
    QTest::newRow("save as") << "mSaveAs";
}

void TranslationTest::fileDialogs()
{
    QFETCH(QString, action);
    AppFolder app;
    auto w = startWindow(app.path());
    ui::Prompt::queuePath(QString()); // cancel
    w->findChild<QAction*>(action)->trigger();
    QFileDialog* dialog = action == QLatin1String("mOpen") ? fileDialogOf(w, "OpenIMP")
                                                           : fileDialogOf(w, "SaveDialog");
    dialog->show(); // the detail view's header is made when shown
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        texts << label->text();
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        texts << button->text() << button->toolTip();
    QTreeView* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    QVERIFY(details);
    for (int c = 0; c < details->model()->columnCount(); ++c)
        texts << details->model()->headerData(c, Qt::Horizontal).toString();
    // The type column's name for a folder.
    texts << QFileIconProvider().type(QFileInfo(app.path()));
    texts.removeAll(QString());
    QVERIFY(texts.size() > 5); // the labels and buttons were found at all
    QVERIFY2(latin(texts).isEmpty(), qPrintable(latin(texts)));
    dialog->hide();
}

void TranslationTest::textFieldMenu()
{
    AppFolder app;
    auto w = startWindow(app.path());
    std::unique_ptr<QMenu> menu(identityOf(w)->FullName->createStandardContextMenu());
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            texts << a->text();
    QVERIFY(texts.size() >= 5); // undo, redo, cut, copy, paste, delete, select all
    QVERIFY2(latin(texts).isEmpty(), qPrintable(latin(texts)));
}

void TranslationTest::questionBox()
{
    AppFolder app;
    auto w = startWindow(app.path());
    QString caption;
    const QStringList buttons = buttonsOfConfirm(w.get(), &caption);
    QCOMPARE(buttons.size(), 3);
    QVERIFY2(latin(buttons).isEmpty(), qPrintable(latin(buttons)));
    QCOMPARE(caption, QStringLiteral("Confirm")); // the editor's own text stays
}

QTEST_MAIN(TranslationTest)
#include "translation_test.moc"
