#pragma once
// Shared helpers of the widget tests: a program folder with generated data, a
// window started in it, and profiles built byte by byte.
#include "attributespanel.h"
#include "backupsdialog.h"
#include "comparedialog.h"
#include "cp1251.h"
#include "documenthistory.h"
#include "dropdownlist.h"
#include "fieldmarkers.h"
#include "fixtures.h"
#include "gamechecklist.h"
#include "gamechecksign.h"
#include "gamecheckviews.h"
#include "identitypanel.h"
#include "impbuf.h"
#include "inventorypanel.h"
#include "mainwindow.h"
#include "prompt.h"
#include "recovery.h"
#include "spinedit.h"
#include "statuspane.h"
#include "textcommands.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>
#include <functional>
#include <memory>
#include <set>

namespace testsupport {

// Finds a control by its object name, failing the test when it is missing.
template <typename T> T* child(QObject* root, const char* name)
{
    T* found = root->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control named %s", name);
    return found;
}

// The window's parts, found as a user meets them: by their names in the window.
inline TForm1& asWindow(TForm1& w) { return w; }
inline TForm1& asWindow(TForm1* w) { return *w; }
inline TForm1& asWindow(const std::unique_ptr<TForm1>& w) { return *w; }
// A part that is no Q_OBJECT of its own, found by its object name.
template <typename T> T* named(QObject* root, const char* name)
{
    auto* found = root->findChild<QObject*>(QString::fromLatin1(name));
    if (!found)
        qFatal("nothing named %s", name);
    return static_cast<T*>(found);
}
template <typename W> ui::IdentityPanel* identityOf(W&& w)
{
    return child<ui::IdentityPanel>(&asWindow(w), "IdentityPanel");
}
template <typename W> ui::AttributesPanel* attributesOf(W&& w)
{
    return child<ui::AttributesPanel>(&asWindow(w), "AttributesPanel");
}
template <typename W> ui::InventoryPanel* inventoryOf(W&& w)
{
    return child<ui::InventoryPanel>(&asWindow(w), "InventoryPanel");
}
template <typename W> ui::StatusPane* statusOf(W&& w)
{
    return child<ui::StatusPane>(&asWindow(w), "Status");
}
template <typename W> ui::GameCheckSign* gameSignOf(W&& w)
{
    return child<ui::GameCheckSign>(&asWindow(w), "GameCheckSign");
}
// The list window of the game check, made on first need.
template <typename W> ui::GameCheckList* gameListOf(W&& w)
{
    return named<ui::GameCheckViews>(&asWindow(w), "GameCheckViews")->list();
}
template <typename W> ui::FieldMarkers* fieldMarkersOf(W&& w)
{
    return named<ui::GameCheckViews>(&asWindow(w), "GameCheckViews")->markers();
}
template <typename W> ui::CompareDialog* compareDialogOf(W&& w)
{
    return named<ui::TextCommands>(&asWindow(w), "TextCommands")->compareDialog();
}
template <typename W> ui::BackupsDialog* backupsDialogOf(W&& w)
{
    return named<ui::BackupsDialog>(&asWindow(w), "BackupsDialog");
}
// A file dialog, once its command has shown it: "OpenIMP" or "SaveDialog".
template <typename W> QFileDialog* fileDialogOf(W&& w, const char* name)
{
    return child<QFileDialog>(&asWindow(w), name);
}
// The history's steps, made on first need.
template <typename W> QUndoStack* historyOf(W&& w)
{
    return asWindow(w).document().history()->stack();
}
template <typename W> bool hasHistory(W&& w)
{
    return asWindow(w).document().history()->hasStack();
}

inline void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The question the window asks when its file changed on disk.
inline bool isOutsideChangeQuestion(const ui::Prompt::Shown& shown)
{
    return shown.text.startsWith(
        QString::fromUtf8("Файл изменён другой программой после того, как был прочитан:\r\n"));
}

// The outside-change questions shown so far; `wait`: waiting a little for
// the watcher to ask one.
inline QList<ui::Prompt::Shown> outsideChangeQuestions(bool wait)
{
    QList<ui::Prompt::Shown> found;
    auto collect = [&found] {
        for (const ui::Prompt::Shown& shown : ui::Prompt::takeShown())
            if (isOutsideChangeQuestion(shown))
                found << shown;
        return !found.isEmpty();
    };
    if (wait)
        (void)QTest::qWaitFor(collect, 5000);
    else
        collect();
    return found;
}

using fixtures::itemName;
using fixtures::makeCatalog;
using fixtures::makeProfile;

// A JPEG of the portrait size in one colour, so tests can tell pictures apart.
inline QByteArray makeJpeg(QColor colour, QSize size = QSize(106, 122))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return data;
}

inline QColor portraitColour(bool female, int number)
{
    return QColor::fromHsv((number * 40) % 360, female ? 120 : 255, 200);
}

// A program folder: files/ with a template, both catalogs (351 records) and
// portraits m1..m8 / f1..f8 in distinct colours; the voice samples are the
// shipped ones.
struct AppFolder {
    QTemporaryDir dir;
    QString path() const { return dir.path(); }
    QString file(const QString& name) const { return dir.path() + QStringLiteral("/") + name; }

    explicit AppFolder(int catalogRecords = 351)
    {
        writeFile(file(QStringLiteral("files/IMP_default.dat")), makeProfile());
        writeFile(file(QStringLiteral("files/Itemdesc.edt")), makeCatalog(catalogRecords));
        writeFile(file(QStringLiteral("files/Itmdsc25.edt")), makeCatalog(catalogRecords, "C "));
        for (int n = 1; n <= 8; ++n) {
            writeFile(file(QStringLiteral("files/m%1.jpg").arg(n)),
                      makeJpeg(portraitColour(false, n)));
            writeFile(file(QStringLiteral("files/f%1.jpg").arg(n)),
                      makeJpeg(portraitColour(true, n)));
        }
        const QString shipped = QStringLiteral(VANDREL_SOURCE_DIR "/files/");
        for (const char* sex : {"m", "f"}) {
            for (int n = 1; n <= 3; ++n) {
                const QString name = QStringLiteral("%1%2.wav").arg(QLatin1String(sex)).arg(n);
                QFile::copy(shipped + name, file(QStringLiteral("files/") + name));
            }
        }
    }
};

// A window started in `appDir` with every box answered automatically.
inline std::unique_ptr<TForm1> startWindow(const QString& appDir)
{
    ui::Prompt::setAutomatic(true);
    ui::Prompt::clearQueues();
    auto window = std::make_unique<TForm1>();
    window->FormCreate(appDir);
    return window;
}

// The colour in the middle of the portrait shown now.
inline QColor faceColour(QLabel* face)
{
    const QPixmap pixmap = face->pixmap();
    if (pixmap.isNull())
        return {};
    return pixmap.toImage().pixelColor(50, 60);
}

inline bool sameColour(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 12 && qAbs(a.green() - b.green()) < 12 &&
           qAbs(a.blue() - b.blue()) < 12;
}

// Types text key by key, as a user does.
inline void typeText(QWidget* target, const QString& text)
{
    for (const QChar c : text) {
        const char32_t upper = c.toUpper().unicode();
        const auto key = upper < 0x80 ? Qt::Key(upper) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, target, key, QString(c), Qt::NoModifier);
    }
}

// Types `keys` over the whole text of `field`, which keeps the focus; no keys
// empty it.
inline void typeInto(QWidget* field, const QString& keys)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (keys.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, keys);
}

// A click on the box or button itself, where its indicator is, as a user's.
inline void clickButton(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

// One notch of the mouse wheel is a delta of 120.
inline void turnWheel(QWidget* target, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

// Opens the list's popup and picks entry `index` with the keyboard.
inline bool pickFromPopup(ui::DropDownList* list, int index)
{
    if (index < 0 || index >= list->count())
        return false;
    list->setFocus();
    list->showPopup();
    QAbstractItemView* view = list->view();
    if (!QTest::qWaitFor([view] { return view->isVisible(); }))
        return false;
    view->setCurrentIndex(list->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
    return true;
}

inline bool pickFromPopup(ui::DropDownList* list, const QString& text)
{
    return pickFromPopup(list, list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// A started window, shown and active, so focus and keys behave as for a user.
inline std::unique_ptr<TForm1> shownWindow(const AppFolder& app)
{
    auto w = startWindow(app.path());
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get()))
        qFatal("the window did not become active");
    return w;
}

// The page "Снаряжение" is made after the window's first picture, or on first
// need. A test that wants it made asks for its slots; one that wants it not
// made must neither show the window nor ask.
inline void makeInventoryPage(TForm1* w) { inventoryOf(w)->slots(); }
inline bool inventoryPageMade(TForm1* w)
{
    return w->findChild<ui::SpinEdit*>(QStringLiteral("id1_Edit")) != nullptr;
}

// Everything a read or a failed save could touch: the image, the edited values,
// every named control (the inventory page's too, once it is made), the
// document's path and its modified state.
inline QStringList snapshot(TForm1* w)
{
    using namespace imp;
    QStringList s;
    s << QStringLiteral("CurFile %1").arg(w->document().CurFile())
      << QStringLiteral("WorkDir %1").arg(w->document().WorkDir())
      << QStringLiteral("Changed %1").arg(w->document().Changed())
      << QStringLiteral("mSave %1").arg(child<QAction>(w, "mSave")->isEnabled())
      << QStringLiteral("Status %1 %2").arg(statusOf(w)->isEnabled()).arg(statusOf(w)->caption());

    const ImpBuf& b = w->document().bytes();
    s << QStringLiteral("ImpBuf %1").arg(QString::fromLatin1(b.toByteArray().toHex()));
    const EditState& st = w->document().doc().EditState;
    s << QStringLiteral("EditState %1 %2 %3 %4 %5 %6 %7 %8 %9")
             .arg(st.BodyType())
             .arg(st.OneHand())
             .arg(st.PictNo())
             .arg(st.VoiceNo())
             .arg(st.VoiceBase())
             .arg(st.Skill1Index())
             .arg(st.Skill2Index())
             .arg(st.AttitudeIndex())
             .arg(st.DisabilityIndex())
      << QStringLiteral("ExpLevel %1").arg(st.ExpLevel())
      << QStringLiteral("Texts %1|%2|%3|%4|%5|%6")
             .arg(QString::fromLatin1(st.FullNameText().toHex()),
                  QString::fromLatin1(st.ShortNameText().toHex()),
                  QString::fromLatin1(st.PantsText().toHex()),
                  QString::fromLatin1(st.VestText().toHex()),
                  QString::fromLatin1(st.SkinText().toHex()),
                  QString::fromLatin1(st.HeadText().toHex()));

    std::set<const QAbstractItemModel*> listed;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        // The file dialogs are windows of their own and no part of the document.
        if (c->window() != w || c->objectName().isEmpty() ||
            c->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QString line = QStringLiteral("%1 enabled=%2").arg(c->objectName()).arg(c->isEnabled());
        if (auto* spin = qobject_cast<ui::SpinEdit*>(c)) {
            line += QStringLiteral(" text=") + spin->text();
        } else if (auto* edit = qobject_cast<QLineEdit*>(c)) {
            line += QStringLiteral(" text=") + edit->text();
        } else if (auto* list = qobject_cast<ui::DropDownList*>(c)) {
            line += QStringLiteral(" shown=%1 position=%2 count=%3")
                        .arg(list->shownText())
                        .arg(list->position())
                        .arg(list->count());
            if (listed.insert(list->model()).second) {
                for (int i = 0; i < list->count(); ++i)
                    line += QLatin1Char('|') + list->itemText(i);
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(c)) {
            line += QStringLiteral(" checked=%1").arg(button->isChecked());
        } else if (auto* label = qobject_cast<QLabel*>(c)) {
            line += QStringLiteral(" pixmap=%1").arg(label->pixmap().cacheKey());
        }
        s << line;
    }
    return s;
}

} // namespace testsupport
