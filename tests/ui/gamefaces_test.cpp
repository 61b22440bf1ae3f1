// The game's own portraits: a made-up game whose Data folder holds the
// profile, the faces library and loose pictures. The picture box shows the
// game's pixels, the loose file over the library's, and the editor's drawing
// where the game has none or its file is damaged; the picker shows all eight.
#include "checkcontrols.h"
#include "facesource.h"
#include "identitypanel.h"
#include "portraitgallery.h"
#include "slffixture.h"
#include "stifixture.h"
#include "testsupport.h"
#include "utf8.h"
#include <QPushButton>
#include <QUndoStack>

using namespace testsupport;
using fixtures::SlfFile;

namespace {

// Colour i of the pictures' palette is (i, 255 - i, i / 2).
QColor ramp(int index) { return QColor(index, 255 - index, index / 2); }

// The index can be read back from the shown picture: face(40) puts ramp(40), that is (40, 215,
// 20), at pixel (50, 61). Different indices therefore tell the sources apart.
QByteArray face(int index)
{
    return fixtures::makeSti(fixtures::rampPalette(), {fixtures::facePicture(index)});
}

// Faces.slf with the big faces of male picture 1 (code 200, colour 40) and
// female picture 2 (code 209, colour 120).
QByteArray facesLibrary()
{
    return fixtures::makeLibrary(
        "FACES\\",
        {SlfFile{"BIGFACES\\200.STI", face(40)}, SlfFile{"BIGFACES\\209.STI", face(120)}},
        "Faces.slf");
}

// The order of the fields matters: data is built from dir, and profile from data. Tests declare
// the Game before the window, so the window is destroyed first, while both folders still exist.
struct Game {
    AppFolder app;
    QTemporaryDir dir;
    QString data = dir.filePath(QStringLiteral("Data"));
    QString profile = data + QStringLiteral("/IMP.dat");
    Game() { writeFile(profile, makeProfile()); } // male, portrait 1
    // The name is relative to Data and uses forward slashes. Tests put their files before calling
    // opened(), because the portrait is checked as soon as the profile has been dropped.
    void put(const char* name, const QByteArray& bytes) const
    {
        writeFile(data + u'/' + QString::fromLatin1(name), bytes);
    }
    // A shown window with the game's profile opened, as by a drop.
    std::unique_ptr<TForm1> opened() const
    {
        auto w = shownWindow(app);
        w->FormDropFiles({profile});
        // QVERIFY cannot be used here: it returns without a value, and this function must return
        // the window. qFatal ends the run instead of letting a test go on with the start-up
        // template.
        if (w->document().CurFile() != profile)
            qFatal("the profile was not opened");
        return w;
    }
};

// A pixmap gives no access to single pixels, hence the conversion to an image.
QImage faceImage(TForm1* w) { return identityOf(w)->Face->pixmap().toImage(); }

} // namespace

class GameFacesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsTheLibrarysPixels();
    void looseFileWinsOverTheLibrary();
    // Qt Test does not run this slot as a test; it finds it by the _data suffix and calls it to
    // build the rows.
    void damagedGameFilesFallBackWithANoteOnce_data();
    void damagedGameFilesFallBackWithANoteOnce();
    void missingLibraryFallsBackSilently();
    void startUpReadsNoGameTheRememberedOneServesLater();
    void galleryShowsEightAndChoosesByKeyboardAsOneStep();
    void galleryShowsTheFemalePictures();
};

void GameFacesTest::showsTheLibrarysPixels()
{
    Game game;
    game.put("FACES.SLF", facesLibrary());
    auto w = game.opened();
    const QImage image = faceImage(w.get());
    QCOMPARE(image.size(), QSize(106, 122));
    // Row 61 lies off the stripe and keeps the picture's own index 40; row 60 lies on it and shows
    // the next one, 41.
    QCOMPARE(image.pixelColor(50, 61), ramp(40));
    QCOMPARE(image.pixelColor(50, 60), ramp(41)); // the stripe of every fourth row
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);  // the skipped pixels stay clear
    QCOMPARE(image.pixelColor(105, 121).alpha(), 0);
    QVERIFY(identityOf(w)->Face->accessibleDescription().contains(u8("из игры")));
    QVERIFY(!statusOf(w)->caption().contains(u8("игры")));
}

void GameFacesTest::looseFileWinsOverTheLibrary()
{
    Game game;
    game.put("FACES.SLF", facesLibrary());
    // The same picture as the library's BIGFACES\200.STI, spelt in another case. Its colour is 90
    // against the library's 40, so one pixel shows which file was used.
    game.put("faces/BigFaces/200.sti", face(90));
    auto w = game.opened();
    QCOMPARE(faceImage(w.get()).pixelColor(50, 61), ramp(90));
}

void GameFacesTest::damagedGameFilesFallBackWithANoteOnce_data()
{
    QTest::addColumn<QByteArray>("library");
    QTest::addColumn<QString>("note");
    QTest::newRow("truncated library") << facesLibrary().left(600) << u8("Библиотека игры");
    // Here the library itself is well formed and the fault lies in the entry: 80 letters x carry
    // no STCI signature. The row above cuts the library off at 600 bytes instead.
    QTest::newRow("picture not an image")
        << fixtures::makeLibrary("FACES\\", {SlfFile{"BIGFACES\\200.STI", QByteArray(80, 'x')}},
                                 "Faces.slf")
        << u8("нет подписи STCI");
}

void GameFacesTest::damagedGameFilesFallBackWithANoteOnce()
{
    QFETCH(QByteArray, library);
    QFETCH(QString, note);
    Game game;
    game.put("FACES.SLF", library);
    auto w = game.opened();
    QVERIFY(sameColour(faceColour(identityOf(w)->Face), portraitColour(false, 1)));
    QVERIFY(identityOf(w)->Face->accessibleDescription().contains(u8("рисунок редактора")));
    const QString caption = statusOf(w)->caption();
    QVERIFY2(caption.startsWith(game.profile), qPrintable(caption));
    QVERIFY2(caption.contains(note), qPrintable(caption));
    QVERIFY2(caption.contains(u8("Показан портрет программы")), qPrintable(caption));

    // Showing the same picture again says nothing more.
    QVERIFY(pickFromPopup(identityOf(w)->PictBox, QStringLiteral("2")));
    QVERIFY(pickFromPopup(identityOf(w)->PictBox, QStringLiteral("1")));
    QVERIFY(sameColour(faceColour(identityOf(w)->Face), portraitColour(false, 1)));
    // Counted rather than searched for, since a repeated note would still satisfy contains().
    QCOMPARE(statusOf(w)->caption().count(u8("Показан портрет программы")), 1);
    QVERIFY(ui::Prompt::takeShown().isEmpty());
}

void GameFacesTest::missingLibraryFallsBackSilently()
{
    Game game;
    auto w = game.opened();
    QVERIFY(sameColour(faceColour(identityOf(w)->Face), portraitColour(false, 1)));
    QVERIFY(identityOf(w)->Face->accessibleDescription().contains(u8("рисунок редактора")));
    // Equality, not startsWith: a game with no library is no fault, so nothing may follow the
    // path.
    QCOMPARE(statusOf(w)->caption(), game.profile);
    QVERIFY(ui::Prompt::takeShown().isEmpty());
}

void GameFacesTest::startUpReadsNoGameTheRememberedOneServesLater()
{
    Game game;
    game.put("FACES.SLF", facesLibrary());
    // Written before the window is made, so that it is there at start-up. GameDir names the folder
    // above Data, not Data itself.
    writeFile(game.app.file(QStringLiteral("vandrel.ini")),
              "[Config]\r\nGameDir=" + game.dir.path().toUtf8() + "\r\n");
    auto w = shownWindow(game.app);
    QCOMPARE(w->gameFolder(), game.dir.path());
    // The template at start-up: the editor's drawing, the game not looked at.
    QVERIFY(sameColour(faceColour(identityOf(w)->Face), portraitColour(false, 1)));
    QVERIFY(identityOf(w)->faces().dataFolder().isEmpty());

    // A profile from elsewhere then shows the remembered game's faces.
    QTemporaryDir elsewhere;
    const QString other = elsewhere.filePath(QStringLiteral("IMP.dat"));
    writeFile(other, makeProfile());
    // This profile lies in a folder without Data, so the face checked below can come only from the
    // remembered game.
    w->FormDropFiles({other});
    QCOMPARE(w->document().CurFile(), other);
    QCOMPARE(faceImage(w.get()).pixelColor(50, 61), ramp(40));
}

void GameFacesTest::galleryShowsEightAndChoosesByKeyboardAsOneStep()
{
    Game game;
    game.put("FACES.SLF", facesLibrary());
    auto w = game.opened();
    ui::IdentityPanel* panel = identityOf(w);

    // Opened from the keyboard: Tab reaches the button right after the list.
    panel->PictBox->setFocus();
    QTest::keyClick(panel->PictBox, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), panel->Gallery);
    QTest::keyClick(panel->Gallery, Qt::Key_Space);
    ui::PortraitGallery* gallery = nullptr;
    // The gallery may appear only after events have run, so the lookup is repeated inside the
    // condition until it is found and visible.
    QTRY_VERIFY((gallery = w->findChild<ui::PortraitGallery*>()) && gallery->isVisible());
    QCOMPARE(gallery->pictures().size(), 8);
    QCOMPARE(gallery->pictures()[0]->accessibleName(), u8("Портрет 1 (из игры)"));
    QCOMPARE(gallery->pictures()[0]->accessibleDescription(), u8("из игры, выбран сейчас"));
    QCOMPARE(gallery->pictures()[1]->accessibleDescription(), u8("рисунок редактора"));
    for (int i = 1; i < 8; ++i)
        QCOMPARE(gallery->pictures()[i]->accessibleName(),
                 u8("Портрет %1 (рисунок редактора)").arg(i + 1));
    // Asked for at the face's own size, so (50, 61) is the same pixel as in the picture box.
    const QImage first = gallery->pictures()[0]->icon().pixmap(106, 122).toImage();
    QCOMPARE(first.pixelColor(50, 61), ramp(40));
    QTRY_COMPARE(QApplication::focusWidget(), gallery->pictures()[0]);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), gallery->pictures()[1]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Choosing closes the gallery and takes it out of the window's children; the gallery pointer
    // must not be used after this.
    QTRY_VERIFY(!w->findChild<ui::PortraitGallery*>());

    QCOMPARE(panel->PictBox->shownText(), QStringLiteral("2"));
    QCOMPARE(w->document().doc().EditState.PictNo(), 2);
    QVERIFY(w->document().Changed());
    QVERIFY(sameColour(faceColour(panel->Face), portraitColour(false, 2)));
    // Waits because the step may reach the history only after events have run. The undo below
    // needs it there.
    QTRY_COMPARE(historyOf(w)->count(), 1);

    w->mUndoExecute();
    QCOMPARE(panel->PictBox->shownText(), QStringLiteral("1"));
    QCOMPARE(faceImage(w.get()).pixelColor(50, 61), ramp(40));
}

void GameFacesTest::galleryShowsTheFemalePictures()
{
    Game game;
    game.put("FACES.SLF", facesLibrary());
    auto w = game.opened();
    clickButton(identityOf(w)->SexF);
    QTest::mouseClick(identityOf(w)->Gallery, Qt::LeftButton);
    ui::PortraitGallery* gallery = nullptr;
    QTRY_VERIFY((gallery = w->findChild<ui::PortraitGallery*>()) && gallery->isVisible());
    // Male picture 1 is in the library, but its code 200 must not serve the female picture of the
    // same number.
    QCOMPARE(gallery->pictures()[0]->accessibleName(), u8("Портрет 1 (рисунок редактора)"));
    QCOMPARE(gallery->pictures()[1]->accessibleName(), u8("Портрет 2 (из игры)"));
    const QImage second = gallery->pictures()[1]->icon().pixmap(106, 122).toImage();
    QCOMPARE(second.pixelColor(50, 61), ramp(120));
    QTest::mouseClick(gallery->pictures()[1], Qt::LeftButton);
    QTRY_VERIFY(!w->findChild<ui::PortraitGallery*>());
    QCOMPARE(faceImage(w.get()).pixelColor(50, 61), ramp(120));
    QVERIFY(identityOf(w)->Face->accessibleDescription().contains(u8("из игры")));
}

// Supplies main() with an application object and runs the slots. The moc file is included after it
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(GameFacesTest)
#include "gamefaces_test.moc"
