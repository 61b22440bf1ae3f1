// Pictures that are read when first drawn, or from raw pixels, must come out
// as Qt would have read them from their PNG files at once. Run at a display
// scale above 1, where the "@2x" pictures are taken.
#include "appstyle.h"
#include "imagelist.h"
#include <QApplication>
#include <QMenuBar>
#include <QResource>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

QImage image(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class IconsTest : public QObject {
    Q_OBJECT
public:
    static void initMain() { qputenv("QT_SCALE_FACTOR", "2"); }

private Q_SLOTS:
    void windowIconIsItsFiles();
    void listIconsAreTheirFiles();
    void menuBarOverflowButtonKeepsItsPicture();
};

void IconsTest::windowIconIsItsFiles()
{
    QVERIFY(qApp->devicePixelRatio() > 1.0);
    // As QIcon reads a file name: the picture and its "@2x" picture.
    const QIcon expected(QStringLiteral(":/icons/vandrel32.png"));
    const QIcon icon = ui::ImageList::windowIcon();
    QCOMPARE(icon.availableSizes(), expected.availableSizes());
    QCOMPARE(icon.availableSizes().size(), 2);
    for (const QSize& size : expected.availableSizes()) {
        const QPixmap got = icon.pixmap(size);
        QVERIFY(!got.isNull());
        QCOMPARE(image(got), image(expected.pixmap(size)));
        QCOMPARE(got.devicePixelRatio(), expected.pixmap(size).devicePixelRatio());
    }
    // Its raw pixels are stored as they are, so reading them decodes nothing.
    for (const char* raw : {":/icons/vandrel32.rgba", ":/icons/vandrel32@2x.rgba"})
        QCOMPARE(QResource(QString::fromLatin1(raw)).compressionAlgorithm(),
                 QResource::NoCompression);
}

void IconsTest::listIconsAreTheirFiles()
{
    // Open: picture 2, its grey variant 3 (any pair shows the rule).
    QIcon expected;
    expected.addFile(QStringLiteral(":/icons/list/02.png"), QSize(), QIcon::Normal);
    expected.addFile(QStringLiteral(":/icons/list/03.png"), QSize(), QIcon::Disabled);
    const QIcon icon = ui::ImageList::icon(ui::ImageList::OpenPicture, ui::ImageList::OpenGrey);
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
        QCOMPARE(icon.availableSizes(mode), expected.availableSizes(mode));
        const QPixmap got = icon.pixmap(QSize(16, 16), mode);
        QCOMPARE(got.devicePixelRatio(), 2.0); // the "@2x" picture
        QCOMPARE(image(got), image(expected.pixmap(QSize(16, 16), mode)));
    }
    // A copy draws the same.
    const QIcon copy = icon;
    QCOMPARE(image(copy.pixmap(QSize(16, 16))), image(expected.pixmap(QSize(16, 16))));
}

void IconsTest::menuBarOverflowButtonKeepsItsPicture()
{
    const QString desktopStyle = QApplication::style()->name();
    QApplication::setStyle(ui::newAppStyle());
    auto bar = std::make_unique<QMenuBar>();
    auto* button = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    QVERIFY(button);
    QVERIFY(!button->icon().isNull());
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(desktopStyle));
    const QIcon expected = plain->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    QCOMPARE(button->icon().availableSizes(), expected.availableSizes());
    QCOMPARE(image(button->icon().pixmap(QSize(16, 16))), image(expected.pixmap(QSize(16, 16))));
    // The style's other pictures are its base style's, asked at once.
    QCOMPARE(image(QApplication::style()->standardIcon(QStyle::SP_DialogOkButton).pixmap(16)),
             image(plain->standardIcon(QStyle::SP_DialogOkButton).pixmap(16)));
}

QTEST_MAIN(IconsTest)
#include "icons_test.moc"
