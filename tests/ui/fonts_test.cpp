// The editor's font: "MS Sans Serif" where it is installed, else the closest
// sans at the same pixel heights. Whatever the editor names to Qt, the text
// must come out in the font that the whole list of candidates resolves to.
#include "fonts.h"
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>
#include <QtTest>

class FontsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sameFontAsTheWholeList_data();
    void sameFontAsTheWholeList();
};

void FontsTest::sameFontAsTheWholeList_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::newRow("controls") << 11 << false;
    QTest::newRow("tabs, description") << 13 << false;
    QTest::newRow("group captions") << 13 << true;
    QTest::newRow("author") << 11 << true;
}

void FontsTest::sameFontAsTheWholeList()
{
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFont whole;
    whole.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                       QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    whole.setPixelSize(pixels);
    whole.setBold(bold);
    const QFont font = ui::uiFont(pixels, bold);

    QCOMPARE(QFontInfo(font).family(), QFontInfo(whole).family());
    QCOMPARE(QFontInfo(font).styleName(), QFontInfo(whole).styleName());
    QCOMPARE(QFontInfo(font).pixelSize(), pixels);
    for (const auto script : {QFontDatabase::Latin, QFontDatabase::Cyrillic}) {
        QCOMPARE(QRawFont::fromFont(font, script).familyName(),
                 QRawFont::fromFont(whole, script).familyName());
    }
    const QString sample = QString::fromUtf8("Снаряжение: Vandrel 0123 №");
    QCOMPARE(QFontMetrics(font).horizontalAdvance(sample),
             QFontMetrics(whole).horizontalAdvance(sample));
}

QTEST_MAIN(FontsTest)
#include "fonts_test.moc"
