// The about box: its fixed layout, its texts, the link, Escape, and where it
// places itself over the main window.
#include "aboutbox.h"
#include "testsupport.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QList>
#include <QUrl>
#include <QtTest>

using testsupport::child;

namespace {

// Measured as x + width, one past the last pixel. In a box 190 wide this leaves a margin of 14.
constexpr int RightEdge = 176;

// The names by which child() is asked for the labels. The picture is a QLabel too but is left out,
// as the text checks do not apply to it.
const char* const LabelNames[] = {"ProductName",   "Version",    "Description",
                                  "AuthorCaption", "AuthorName", "WebLink"};

// Catches the addresses the box asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Kept in the order of the calls, so a test can tell one click from a doubled one.
    QList<QUrl> opened;
public Q_SLOTS:
    // QDesktopServices calls this by its name, given as a string, so it has to stay a slot that
    // takes one QUrl.
    void open(const QUrl& url) { opened.append(url); }
};

} // namespace

// Qt Test runs the private slots as tests, except init() and cleanup(), which it runs around each
// test and each data row, and the _data slots, which supply the rows. So every row starts with a
// new main window and a new box, and no position or visibility carries over.
class AboutBoxTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void windowIsFixedWithCloseButtonOnly();
    void pictureHasItsPlace();
    void labelTexts_data();
    void labelTexts();
    void labelsSitInTheirPlaces_data();
    void labelsSitInTheirPlaces();
    void labelsShowTheirWholeText_data();
    void labelsShowTheirWholeText();
    void nothingOverlaps();
    void fonts();
    void linkLooksLikeALink();
    void clickOnLinkOpensItsAddress();
    void clickBesideLinkOpensNothing();
    void escapeDoesNotClose();
    void closeButtonCloses();
    void placement_data();
    void placement();
    void followsTheMainWindow();
    void activationPlacesTheBox();
    void returningToTheBoxPlacesItAgain();

private:
    // Owns box_ as its child, so box_ must not be deleted on its own.
    QWidget* main_ = nullptr;
    TForm2* box_ = nullptr;
};

// Neither window is shown here. Tests that depend on frames, clicks or visibility show what they
// need.
void AboutBoxTest::init()
{
    main_ = new QWidget;
    main_->setGeometry(200, 150, 562, 454);
    box_ = new TForm2(main_);
}

void AboutBoxTest::cleanup()
{
    delete main_; // deletes the box, its child
    main_ = nullptr;
    box_ = nullptr;
}

void AboutBoxTest::windowIsFixedWithCloseButtonOnly()
{
    QCOMPARE(box_->objectName(), QStringLiteral("TForm2"));
    QCOMPARE(box_->windowTitle(), QStringLiteral("О программе"));
    QCOMPARE(box_->parentWidget(), main_);
    QVERIFY(box_->isWindow());
    QVERIFY(box_->isModal());
    QCOMPARE(box_->size(), QSize(190, 160));
    // Equal minimum and maximum sizes are what keeps the user from resizing the box.
    QCOMPARE(box_->minimumSize(), box_->maximumSize());
    QCOMPARE(box_->minimumSize(), QSize(190, 160));
    QVERIFY(!box_->isSizeGripEnabled());

    const Qt::WindowFlags flags = box_->windowFlags();
    // This hint turns off the default title bar hints, so the buttons have to be asked for one by
    // one.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));

    // No buttons and no input controls: nothing in the box takes the focus.
    for (QWidget* w : box_->findChildren<QWidget*>())
        QCOMPARE(w->focusPolicy(), Qt::NoFocus);
}

void AboutBoxTest::pictureHasItsPlace()
{
    auto* picture = child<QLabel>(box_, "Picture");
    QCOMPARE(picture->geometry(), QRect(16, 13, 32, 32));
    // The window's 32 x 32 icon, pixel for pixel.
    const QImage icon(QStringLiteral(":/icons/vandrel32.png"));
    // An icon missing from the resources gives a null image; this check stops the test there
    // instead of letting two null images compare equal.
    QCOMPARE(icon.size(), QSize(32, 32));
    // QImage takes images of different formats as unequal, and a pixmap may keep its pixels in
    // another format than the file, so both sides are converted first.
    QCOMPARE(picture->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
             icon.convertToFormat(QImage::Format_ARGB32));
}

void AboutBoxTest::labelTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("product") << "ProductName"
                             << "Vandrel";
    QTest::newRow("version") << "Version"
                             << "v. 0.6.12.01";
    QTest::newRow("description") << "Description"
                                 << "Редактор файлов IMP.dat";
    QTest::newRow("author caption") << "AuthorCaption"
                                    << "Автор:";
    // The label must show just what webAddress() returns. The author name has no row here;
    // labelsShowTheirWholeText() checks that it is not empty.
    QTest::newRow("web link") << "WebLink" << TForm2::webAddress();
}

void AboutBoxTest::labelTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    auto* label = child<QLabel>(box_, name.toLatin1().constData());
    QCOMPARE(label->text(), text);
    // Plain text keeps QLabel from reading markup or making links of its own.
    QCOMPARE(label->textFormat(), Qt::PlainText);
}

// AuthorCaption is the one label held by its left side. AuthorName shares its line at 118 and is
// held by the right edge like the others.
void AboutBoxTest::labelsSitInTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left"); // -1: the right edge is at 176 instead
    QTest::newRow("product") << "ProductName" << 0 << -1;
    QTest::newRow("version") << "Version" << 50 << -1;
    QTest::newRow("description") << "Description" << 78 << -1;
    QTest::newRow("author caption") << "AuthorCaption" << 118 << 121;
    QTest::newRow("author name") << "AuthorName" << 118 << -1;
    QTest::newRow("web link") << "WebLink" << 139 << -1;
}

void AboutBoxTest::labelsSitInTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(int, top);
    QFETCH(int, left);
    auto* label = child<QLabel>(box_, name.toLatin1().constData());
    QCOMPARE(label->y(), top);
    // The width of a text depends on the font, so a right-aligned label has no fixed x: one 60
    // wide has to stand at 176 - 60 = 116.
    if (left < 0)
        QCOMPARE(label->x() + label->width(), RightEdge);
    else
        QCOMPARE(label->x(), left);
    // Sized to its text.
    QCOMPARE(label->size(), label->sizeHint());
}

void AboutBoxTest::labelsShowTheirWholeText_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : LabelNames)
        QTest::newRow(name) << QString::fromLatin1(name);
}

void AboutBoxTest::labelsShowTheirWholeText()
{
    QFETCH(QString, name);
    auto* label = child<QLabel>(box_, name.toLatin1().constData());
    QVERIFY(!label->text().isEmpty());
    const QFontMetrics metrics(label->font());
    // Measured with the label's own font, so the check holds whatever font the system puts in
    // place of the one asked for.
    QVERIFY2(label->width() >= metrics.horizontalAdvance(label->text()),
             qPrintable(QStringLiteral("%1 is %2 wide for a text of %3")
                            .arg(name)
                            .arg(label->width())
                            .arg(metrics.horizontalAdvance(label->text()))));
    QVERIFY(label->height() >= metrics.height());
    // A label grown too wide runs out of the box on the left, as its right edge is fixed; this
    // catches it.
    QVERIFY(box_->rect().contains(label->geometry()));
}

void AboutBoxTest::nothingOverlaps()
{
    QList<QLabel*> all{child<QLabel>(box_, "Picture")};
    for (const char* name : LabelNames)
        all.append(child<QLabel>(box_, name));
    // Takes each pair once: 7 labels make 21 pairs. Touching is allowed: the picture covers x 16
    // to 47, so a label that starts at 48 does not intersect it.
    for (qsizetype i = 0; i < all.size(); ++i)
        for (qsizetype j = i + 1; j < all.size(); ++j)
            QVERIFY2(!all[i]->geometry().intersects(all[j]->geometry()),
                     qPrintable(all[i]->objectName() + QStringLiteral(" overlaps ") +
                                all[j]->objectName()));
}

void AboutBoxTest::fonts()
{
    // Sizes are in pixels, not points, so the fixed layout does not shift with the screen's
    // resolution setting.
    QCOMPARE(box_->font().pixelSize(), 11);

    const QFont product = child<QLabel>(box_, "ProductName")->font();
    QCOMPARE(product.pixelSize(), 37);
    QCOMPARE(product.weight(), QFont::Black);
    // families() gives the names asked for, not the font found, so this passes on a system without
    // that font.
    QCOMPARE(product.families().value(0), QStringLiteral("Arial Black"));

    auto* description = child<QLabel>(box_, "Description");
    QCOMPARE(description->font().pixelSize(), 13);
    QVERIFY(description->alignment().testFlag(Qt::AlignRight));

    for (const char* name : {"Version", "AuthorCaption", "WebLink"}) {
        const QFont font = child<QLabel>(box_, name)->font();
        QCOMPARE(font.pixelSize(), 11);
        QVERIFY(!font.bold());
    }
    const QFont author = child<QLabel>(box_, "AuthorName")->font();
    QCOMPARE(author.pixelSize(), 11);
    QVERIFY(author.bold());
}

void AboutBoxTest::linkLooksLikeALink()
{
    auto* link = child<QLabel>(box_, "WebLink");
    QVERIFY(link->font().underline());
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    const QColor navy(0, 0, 128);
    // Both groups are checked so that the link keeps its colour when the box is not the active
    // window. The colour is looked up by the label's own foreground role, which need not be
    // WindowText.
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        QCOMPARE(link->palette().color(group, link->foregroundRole()), navy);
    // The other texts are not links.
    for (const char* name : {"Version", "AuthorName", "Description"}) {
        auto* label = child<QLabel>(box_, name);
        QVERIFY(!label->font().underline());
        QVERIFY(label->palette().color(QPalette::Active, label->foregroundRole()) != navy);
    }
}

void AboutBoxTest::clickOnLinkOpensItsAddress()
{
    UrlCatcher catcher;
    // Handlers hold for the whole process. Both schemes are caught, so the click starts no browser
    // whichever of them the address uses.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    box_->show();
    auto* link = child<QLabel>(box_, "WebLink");
    QTest::mouseClick(link, Qt::LeftButton);
    // Taken off before the checks: a failed QCOMPARE returns at once and would leave the handlers
    // pointing at a catcher that is gone.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));

    QCOMPARE(catcher.opened.size(), 1);
    // The label shows the bare host, while the opened address has a scheme too, so the host is
    // what can be compared.
    QCOMPARE(catcher.opened.first().host(), link->text());
    QVERIFY(box_->isVisible()); // the box stays open
}

void AboutBoxTest::clickBesideLinkOpensNothing()
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    box_->show();
    auto* link = child<QLabel>(box_, "WebLink");
    // Three near misses: the wrong button on the link, the right button on another label, and a
    // click on the box itself at the link's height but at x = 5, left of it.
    QTest::mouseClick(link, Qt::RightButton);
    QTest::mouseClick(child<QLabel>(box_, "Version"), Qt::LeftButton);
    QTest::mouseClick(box_, Qt::LeftButton, {}, QPoint(5, link->geometry().center().y()));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QVERIFY(catcher.opened.isEmpty());
}

void AboutBoxTest::escapeDoesNotClose()
{
    box_->show();
    QVERIFY(box_->isVisible());
    // QDialog by itself answers Escape with reject(), which hides the dialog, so the box has to
    // hold the key back.
    QTest::keyClick(box_, Qt::Key_Escape);
    QVERIFY(box_->isVisible());
    // A key that a label does not handle goes on to its parent, so the box gets this one by
    // another road.
    QCOMPARE(box_->result(), int(QDialog::Rejected));
    // Escape that reaches a label inside the box does not close it either.
    QTest::keyClick(child<QLabel>(box_, "Version"), Qt::Key_Escape);
    QVERIFY(box_->isVisible());
}

void AboutBoxTest::closeButtonCloses()
{
    box_->show();
    QVERIFY(box_->isVisible());
    // What the title bar's close button and Alt+F4 send.
    QVERIFY(box_->close());
    // Closing must only hide the box. If it were deleted on close, box_ would dangle here and in
    // the lines below.
    QVERIFY(!box_->isVisible());
    // The same instance shows again with the same contents.
    box_->show();
    QVERIFY(box_->isVisible());
    QCOMPARE(box_->size(), QSize(190, 160));
}

void AboutBoxTest::placement_data()
{
    QTest::addColumn<QRect>("mainGeometry");
    // With equal frames on both windows the differences are 372 and 294, so the box goes to 200 +
    // 186 = 386 and 150 + 147 - 100 = 197.
    QTest::newRow("even differences") << QRect(200, 150, 562, 454);
    // Differences of 373 and 295 are cut to halves of 186 and 147, which puts the box at 223 and
    // 458.
    QTest::newRow("odd differences") << QRect(37, 411, 563, 455);
    QTest::newRow("near the top of the screen") << QRect(640, 0, 562, 454);
    // Differences of -89 and -79 give halves of -44 and -39. Rounding down would give -45 and -40
    // and fail the check of the gaps.
    QTest::newRow("main window smaller than the box") << QRect(500, 300, 101, 81);
}

// The box's frame stands centred horizontally over the main window's frame and
// its centre 100 pixels above the main window's centre; halves are cut toward zero.
static void verifyPlacedOver(const QWidget* main, const QWidget* box)
{
    const QRect m = main->frameGeometry();
    const QRect b = box->frameGeometry();
    // For a window pos() is the corner of the frame, not of the contents, so the whole check is
    // done in frame coordinates.
    QCOMPARE(b.topLeft(), box->pos());
    const int dx = m.width() - b.width();
    const int dy = m.height() - b.height();
    const int leftGap = b.left() - m.left();
    // Built from left and width, as QRect::right() is one less than their sum and would put the
    // gap off by one.
    const int rightGap = (m.left() + m.width()) - (b.left() + b.width());
    // Adding 100 here and taking it off below undoes the lift, so the two gaps can be compared
    // like left and right. In the first placement row both come to 147.
    const int topGap = b.top() - m.top() + 100;
    const int bottomGap = (m.top() + m.height()) - (b.top() + b.height()) - 100;
    QCOMPARE(leftGap + rightGap, dx);
    QCOMPARE(topGap + bottomGap, dy);
    // Truncation toward zero gives the smaller magnitude to the left and top.
    QVERIFY2(std::abs(leftGap) <= std::abs(rightGap) && std::abs(rightGap - leftGap) <= 1,
             qPrintable(QStringLiteral("gaps %1 and %2").arg(leftGap).arg(rightGap)));
    // With a difference of 295 the gaps are 147 and 148: at most one apart, the smaller one on
    // top.
    QVERIFY2(std::abs(topGap) <= std::abs(bottomGap) && std::abs(bottomGap - topGap) <= 1,
             qPrintable(QStringLiteral("gaps %1 and %2").arg(topGap).arg(bottomGap)));
}

void AboutBoxTest::placement()
{
    QFETCH(QRect, mainGeometry);
    main_->setGeometry(mainGeometry);
    main_->show();
    box_->show();
    // Moves the box away after show(), so that a right position can only come from the
    // FormActivate() call.
    box_->move(3, 3);
    box_->FormActivate();
    verifyPlacedOver(main_, box_);
}

void AboutBoxTest::followsTheMainWindow()
{
    main_->show();
    box_->show();
    box_->FormActivate();
    verifyPlacedOver(main_, box_);
    const QPoint first = box_->pos();

    main_->move(main_->pos() + QPoint(123, -77));
    box_->FormActivate();
    verifyPlacedOver(main_, box_);
    // The sizes have not changed, so the box must move by just as much as the main window. This
    // would also catch a position worked out once and then kept.
    QCOMPARE(box_->pos(), first + QPoint(123, -77));
}

// The event that the window system sends when the box becomes the active
// window. (The offscreen platform activates no windows of its own.)
static void activate(QWidget* window)
{
    QEvent activation(QEvent::WindowActivate);
    // sendEvent() delivers at once, so the box is already placed when this returns, and the event
    // may live on the stack.
    QCoreApplication::sendEvent(window, &activation);
}

void AboutBoxTest::activationPlacesTheBox()
{
    main_->show();
    box_->move(0, 0);
    box_->show();
    // Goes through the event and not through a direct call of FormActivate(), so the link between
    // the two is tested as well.
    activate(box_);
    verifyPlacedOver(main_, box_);
}

void AboutBoxTest::returningToTheBoxPlacesItAgain()
{
    main_->show();
    box_->show();
    activate(box_);
    // The user drags the box aside and moves the main window, then comes back
    // to the box from another window.
    box_->move(box_->pos() + QPoint(250, 90));
    // The main window moves another way than the box was dragged, so neither the old place nor the
    // dragged one can pass.
    main_->move(main_->pos() + QPoint(-60, 40));
    activate(box_);
    verifyPlacedOver(main_, box_);
}

// Creates the QApplication that the widgets need. The moc file is included below because the
// classes with Q_OBJECT are defined in this source and not in a header.
QTEST_MAIN(AboutBoxTest)
#include "aboutbox_test.moc"
