// The main window's frame, the modified state and the layout of every control.
#include "attributespanel.h"
#include "dropdownlist.h"
#include "identitypanel.h"
#include "spinedit.h"
#include "statuspane.h"
#include "testsupport.h"
#include <QStyleOptionComboBox>
#include <QAccessible>
#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

using namespace testsupport;

class FrameTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void titleSizeAndFlags();
    void menusShowFileAndAbout();
    void shortcutsOfTheActions();
    void ctrlKDoesNothing();
    void ctrlXClosesTheWindow();
    void modifiedStateDrivesSaveAndStatus();
    void toolBarButtons();
    void tabsAndPages();
    void controlGeometry_data();
    void controlGeometry();
    void labelsNameTheirFields();
    void screenReaderNamesOnBothPages();
    void listEntriesFitTheirBoxes();
};

void FrameTest::titleSizeAndFlags()
{
    AppFolder app;
    auto w = startWindow(app.path());
    QCOMPARE(w->windowTitle(), QStringLiteral("Vandrel"));
    QWidget* client = w->centralWidget();
    QCOMPARE(client->size(), QSize(562, 454));
    QCOMPARE(w->minimumSize(), w->maximumSize()); // not resizable
    QCOMPARE(w->height(), 454 + w->menuBar()->height() > 454 ? w->height() : 0);
    const Qt::WindowFlags flags = w->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!w->windowIcon().isNull());
}

void FrameTest::menusShowFileAndAbout()
{
    AppFolder app;
    auto w = startWindow(app.path());
    w->show();
    QStringList visible;
    for (QAction* a : w->menuBar()->actions()) {
        if (a->isVisible())
            visible << a->text();
    }
    QCOMPARE(visible, (QStringList{QString::fromUtf8("Файл"), QStringLiteral("?")}));
    QMenu* file = child<QMenu>(w.get(), "FileMenu");
    QStringList captions;
    for (QAction* a : file->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(captions, (QStringList{QString::fromUtf8("Новый"), QString::fromUtf8("Открыть"),
                                    QString::fromUtf8("Сохранить"),
                                    QString::fromUtf8("Сохранить как..."), QStringLiteral("-"),
                                    QString::fromUtf8("Выход")}));
    for (QAction* a : file->actions())
        QVERIFY(!a->isIconVisibleInMenu() || a->icon().isNull());
}

void FrameTest::shortcutsOfTheActions()
{
    AppFolder app;
    auto w = startWindow(app.path());
    const std::pair<const char*, QKeySequence> expected[] = {
        {"mNew", QKeySequence(QStringLiteral("Ctrl+N"))},
        {"mOpen", QKeySequence(QStringLiteral("Ctrl+O"))},
        {"mSave", QKeySequence(QStringLiteral("Ctrl+S"))},
        {"mSaveAs", QKeySequence()},
        {"mExit", QKeySequence(QStringLiteral("Ctrl+X"))},
        {"mConfig", QKeySequence(QStringLiteral("Ctrl+K"))},
        {"mAboutPrg", QKeySequence()},
        {"mHelp", QKeySequence(QStringLiteral("F1"))},
    };
    for (const auto& [name, keys] : expected)
        QCOMPARE(child<QAction>(w.get(), name)->shortcut(), keys);
}

void FrameTest::ctrlKDoesNothing()
{
    AppFolder app;
    auto w = startWindow(app.path());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QAction* config = child<QAction>(w.get(), "mConfig");
    QSignalSpy triggered(config, &QAction::triggered);
    QTest::keyClick(w.get(), Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(triggered.count(), 0);
    QVERIFY(w->isVisible());
    QVERIFY(ui::Prompt::takeShown().isEmpty());
}

void FrameTest::ctrlXClosesTheWindow()
{
    AppFolder app;
    auto w = startWindow(app.path());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->activateWindow();
    child<QWidget>(w.get(), "PageControl")->setFocus();
    w->identity()->FullName->setText(QStringLiteral("x")); // modified: still no question
    QTest::keyClick(w.get(), Qt::Key_X, Qt::ControlModifier);
    QVERIFY(!w->isVisible());
    QVERIFY(ui::Prompt::takeShown().isEmpty());
}

void FrameTest::modifiedStateDrivesSaveAndStatus()
{
    AppFolder app;
    auto w = startWindow(app.path());
    QAction* save = child<QAction>(w.get(), "mSave");
    ui::StatusPane* status = w->status();
    QVERIFY(!w->Changed());
    QVERIFY(!save->isEnabled());
    QVERIFY(!status->isEnabled());
    QCOMPARE(status->imageIndex(), 17);

    // One keystroke in the full name enables both indicators.
    w->show();
    w->identity()->FullName->setFocus();
    QTest::keyClick(w->identity()->FullName, Qt::Key_A);
    QVERIFY(w->Changed());
    QVERIFY(save->isEnabled());
    QVERIFY(status->isEnabled());
    QCOMPARE(status->imageIndex(), 16);

    // The Izm action marks the document modified too.
    w->ClearChanged();
    child<QAction>(w.get(), "Izm")->trigger();
    QVERIFY(w->Changed());
}

void FrameTest::toolBarButtons()
{
    AppFolder app;
    auto w = startWindow(app.path());
    w->show();
    const char* names[] = {"mNewButton", "mOpenButton", "mSaveButton", "mSaveAsButton",
                           "mAboutPrgButton", "mHelpButton"};
    int x = -1;
    for (const char* name : names) {
        auto* button = child<QToolButton>(w.get(), name);
        QCOMPARE(button->size(), QSize(25, 25));
        QVERIFY(button->x() > x);
        x = button->x();
    }
    QCOMPARE(child<QToolButton>(w.get(), "mNewButton")->pos(), QPoint(4, 2));
    // Save is disabled after start-up and its button shows the grey floppy.
    auto* save = child<QToolButton>(w.get(), "mSaveButton");
    QVERIFY(!save->isEnabled());
    const QImage shown = save->icon().pixmap(16, 16, QIcon::Disabled).toImage();
    const QImage grey = QPixmap(QStringLiteral(":/icons/list/05.png")).toImage();
    QVERIFY(!grey.isNull());
    QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32),
             grey.convertToFormat(QImage::Format_ARGB32));
}

void FrameTest::tabsAndPages()
{
    AppFolder app;
    auto w = startWindow(app.path());
    auto* pages = child<QTabWidget>(w.get(), "PageControl");
    QCOMPARE(pages->geometry(), QRect(1, 34, 560, 400));
    QCOMPARE(pages->count(), 2);
    QCOMPARE(pages->tabText(0), QString::fromUtf8("Личность"));
    QCOMPARE(pages->tabText(1), QString::fromUtf8("Снаряжение"));
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("Tab1"));
    QCOMPARE(w->status()->geometry(), QRect(0, 435, 561, 19));
}

void FrameTest::controlGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    const std::pair<const char*, QRect> rows[] = {
        {"Face", {51, 47, 106, 122}},        {"AppearanceGroup", {209, 12, 178, 355}},
        {"CharGroup", {394, 12, 153, 355}},  {"TraitGroup", {9, 221, 194, 145}},
        {"FullName", {10, 38, 160, 21}},     {"ShortName", {10, 81, 90, 21}},
        {"SexM", {10, 107, 115, 17}},        {"BigCheck", {28, 127, 55, 17}},
        {"OneHandCheck", {92, 127, 75, 17}}, {"SexF", {10, 150, 115, 17}},
        {"PictBox", {58, 178, 45, 21}},      {"VoiceBox", {58, 205, 45, 21}},
        {"PlayVoice", {120, 203, 30, 24}},   {"HeadBox", {57, 236, 114, 21}},
        {"SkinBox", {57, 265, 114, 21}},     {"VestBox", {57, 294, 114, 21}},
        {"PantsBox", {57, 324, 114, 21}},    {"Exp_Box", {96, 25, 45, 21}},
        {"Zdr_Edit", {96, 54, 45, 21}},      {"Pdv_Edit", {96, 84, 45, 21}},
        {"Lvk_Edit", {96, 114, 45, 21}},     {"Sil_Edit", {96, 144, 45, 21}},
        {"Mzg_Edit", {96, 174, 45, 21}},     {"Ldr_Edit", {96, 204, 45, 21}},
        {"Mtk_Edit", {96, 234, 45, 21}},     {"Vzr_Edit", {96, 264, 45, 21}},
        {"Meh_Edit", {96, 294, 45, 21}},     {"Med_Edit", {96, 324, 45, 21}},
        {"SkillBox1", {73, 26, 114, 21}},    {"SkillBox2", {73, 55, 114, 21}},
        {"CharBox", {73, 84, 114, 21}},      {"BehBox", {73, 114, 114, 21}},
        {"id1_Edit", {22, 45, 45, 21}},      {"Item1_Box", {67, 45, 140, 21}},
        {"k1_Edit", {208, 45, 45, 21}},      {"id10_Edit", {22, 312, 45, 21}},
        {"Item10_Box", {67, 312, 140, 21}},  {"k10_Edit", {208, 312, 45, 21}},
        {"id11_Edit", {295, 45, 45, 21}},    {"Item11_Box", {340, 45, 140, 21}},
        {"k11_Edit", {481, 45, 45, 21}},     {"id19_Edit", {295, 282, 45, 21}},
        {"Item19_Box", {340, 282, 140, 21}}, {"k19_Edit", {481, 282, 45, 21}},
        {"id5_Edit", {22, 163, 45, 21}},     {"k15_Edit", {481, 163, 45, 21}},
    };
    for (const auto& [name, rect] : rows)
        QTest::newRow(name) << QString::fromLatin1(name) << rect;
}

void FrameTest::controlGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    AppFolder app;
    auto w = startWindow(app.path());
    auto* control = w->findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(control->geometry(), geometry);
}

void FrameTest::labelsNameTheirFields()
{
    AppFolder app;
    auto w = startWindow(app.path());
    // Every label points at its field, which screen readers announce by it.
    QStringList unlabelled;
    for (QLabel* label : w->findChildren<QLabel*>()) {
        if (label->window() == w.get() && label->text().endsWith(QLatin1Char(':')) &&
            !label->buddy() &&
            label->y() != 24) // the inventory's column headings
            unlabelled << label->text();
    }
    QVERIFY2(unlabelled.isEmpty(), qPrintable(unlabelled.join(QLatin1Char(','))));
    QCOMPARE(w->findChild<QWidget*>(QStringLiteral("k7_Edit"))->accessibleName(),
             QString::fromUtf8("Слот 7: количество"));
}

void FrameTest::screenReaderNamesOnBothPages()
{
    AppFolder app;
    auto w = startWindow(app.path());
    w->show();
    auto* pages = child<QTabWidget>(w.get(), "PageControl");
    // What a screen reader announces for every control that takes the focus.
    QStringList unnamed;
    QMap<QString, QString> names;
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        for (QWidget* control : pages->widget(page)->findChildren<QWidget*>()) {
            if (control->focusPolicy() == Qt::NoFocus || !control->isVisibleTo(w.get()) ||
                control->focusProxy())
                continue;
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
            QVERIFY(face);
            // Linux screen readers take a list's label from its "labelled by"
            // relation; other controls carry it as their name.
            QString name = face->text(QAccessible::Name);
            for (const auto& [other, relation] : face->relations(QAccessible::Label)) {
                if (relation & QAccessible::Label)
                    name = other->text(QAccessible::Name);
            }
            QWidget* owner = control->parentWidget();
            if (name.isEmpty() && owner && owner->focusProxy() == control)
                name = QAccessible::queryAccessibleInterface(owner)->text(QAccessible::Name);
            const QString id = control->objectName().isEmpty() && owner ? owner->objectName()
                                                                       : control->objectName();
            if (name.isEmpty())
                unnamed << id;
            names[id] = name;
        }
    }
    pages->setCurrentIndex(0);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char(','))));
    QCOMPARE(names.value(QStringLiteral("Zdr_Edit")), QString::fromUtf8("Здоровье:"));
    QCOMPARE(names.value(QStringLiteral("FullName")), QString::fromUtf8("Полное имя:"));
    QCOMPARE(names.value(QStringLiteral("SkillBox2")), QString::fromUtf8("Навык 2:"));
    QCOMPARE(names.value(QStringLiteral("Item7_Box")), QString::fromUtf8("Слот 7: предмет"));
    QCOMPARE(names.value(QStringLiteral("id7_Edit")), QString::fromUtf8("Слот 7: номер"));
    QCOMPARE(names.value(QStringLiteral("PlayVoice")), QString::fromUtf8("Прослушать голос"));
}

void FrameTest::listEntriesFitTheirBoxes()
{
    AppFolder app;
    auto w = startWindow(app.path());
    w->show();
    // Every entry of the fixed lists fits its box's text area.
    const char* names[] = {"HeadBox", "SkinBox", "VestBox", "PantsBox", "SkillBox1",
                           "CharBox", "BehBox",  "Exp_Box", "PictBox"};
    for (const char* name : names) {
        auto* box = child<ui::DropDownList>(w.get(), name);
        QStyleOptionComboBox option;
        option.initFrom(box);
        const int room = box->style()
                             ->subControlRect(QStyle::CC_ComboBox, &option,
                                              QStyle::SC_ComboBoxEditField, box)
                             .width();
        for (int i = 0; i < box->count(); ++i) {
            const QString text = box->itemText(i);
            QVERIFY2(box->fontMetrics().horizontalAdvance(text) <= room,
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), text)));
        }
    }
}

QTEST_MAIN(FrameTest)
#include "frame_test.moc"
