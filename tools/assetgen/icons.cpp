// The 16 x 16 image list shared by the tool bar, the status pane and the voice
// button, and the 32 x 32 window icon, each also at twice the size (the "@2x"
// files that Qt picks on large displays), plus the 16 x 16 launcher icon.
// Where the Tango theme (public domain) has a fitting picture it is used, the
// large variant from the theme's larger size; the diamond, the hammer, the play
// triangle, the arrow over the open folder and the window icon are drawn here,
// on a canvas of 16 (32) units scaled to the size wanted. Every picture that has
// a disabled variant is followed by a grey copy of itself.
#include "assetgen.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>

namespace assetgen {

namespace {

QImage blank(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

class Tango {
public:
    explicit Tango(QString dir) : dir_(std::move(dir)) {}

    QImage icon(int size, const QString& name) const
    {
        const QString path = QStringLiteral("%1/%2x%2/%3.png").arg(dir_).arg(size).arg(name);
        QImage image;
        if (!image.load(path))
            throw Error("cannot read the Tango icon " + path.toStdString());
        if (image.width() != size || image.height() != size)
            throw Error("unexpected size of " + path.toStdString());
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }

private:
    QString dir_;
};

// Disabled look: the luminance, squeezed into a light band of greys.
QImage grey(const QImage& source)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            const int luma = (qRed(c) * 77 + qGreen(c) * 150 + qBlue(c) * 29) >> 8;
            const int g = 72 + luma * 128 / 255;
            line[x] = qRgba(g, g, g, qAlpha(c));
        }
    }
    return image;
}

// The theme's folders are blue; the open-folder picture is turned yellow by
// moving every clearly blue pixel to an amber hue, keeping its saturation and
// brightness (the white sheet and the dark outline stay as they are).
QImage yellowed(const QImage& source)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(line[x]);
            const int hue = c.hsvHue();
            if (hue >= 180 && hue <= 260 && c.hsvSaturation() > 40) {
                const QColor amber = QColor::fromHsv(44, std::min(255, c.hsvSaturation() + 60),
                                                     std::min(255, c.value() + 30), c.alpha());
                line[x] = amber.rgba();
            }
        }
    }
    return image;
}

// Two stacked floppies: the theme's 24-pixel floppy, at half its size for
// the small picture and as it is for the large one.
QImage floppyPair(const Tango& tango, int scale)
{
    QImage small = tango.icon(24, QStringLiteral("devices/media-floppy"));
    if (scale == 1)
        small = small.scaled(12, 12, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage image = blank(16 * scale);
    QPainter p(&image);
    p.drawImage(4 * scale, 0, small);
    p.drawImage(0, 4 * scale, small);
    return image;
}

// The open folder with a curved green arrow over it, rising from the folder's
// mouth and bending down to the right, as in "take something out".
QImage folderWithArrow(const QImage& folder, int scale)
{
    QImage image = folder.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    QPainterPath arc;
    arc.moveTo(4.5, 8.5);
    arc.cubicTo(4.5, 3.0, 8.5, 1.5, 11.5, 3.5);
    const QPolygonF head{{15.5, 7.5}, {9.0, 6.5}, {13.5, 0.5}};
    const QColor dark(0x2a5a0e), light(0x8ae234);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(dark, 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arc);
    p.setPen(QPen(dark, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    p.setBrush(light);
    p.drawPolygon(head);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(light, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arc);
    return image;
}

QLinearGradient blueFill(qreal from, qreal to)
{
    QLinearGradient g(from, from, to, to);
    g.setColorAt(0, QColor(0x8ab8f0));
    g.setColorAt(1, QColor(0x1f55b0));
    return g;
}

QImage infoDiamond(int scale)
{
    QImage image = blank(16 * scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    const QPolygonF diamond{{8, 0.5}, {15.5, 8}, {8, 15.5}, {0.5, 8}};
    p.setPen(QPen(QColor(0x173f80), 1));
    p.setBrush(blueFill(2, 14));
    p.drawPolygon(diamond);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(7, 3, 2, 2, Qt::white);  // the dot of the i
    p.fillRect(7, 6, 2, 6, Qt::white);  // its stem
    p.fillRect(6, 11, 4, 1, Qt::white); // and foot
    return image;
}

QImage playTriangle(int scale)
{
    QImage image = blank(16 * scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    const QPolygonF triangle{{3.5, 1.5}, {14.5, 8}, {3.5, 14.5}};
    p.setPen(QPen(QColor(0x173f80), 1, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    p.setBrush(blueFill(3, 13));
    p.drawPolygon(triangle);
    return image;
}

QImage hammer(int scale)
{
    QImage image = blank(16 * scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.translate(8, 8);
    p.rotate(45);
    // Handle: from the lower left up to the head.
    QLinearGradient wood(-1.5, 0, 1.5, 0);
    wood.setColorAt(0, QColor(0xc8904a));
    wood.setColorAt(1, QColor(0x7a4a1a));
    p.setPen(QPen(QColor(0x5a3410), 0.8));
    p.setBrush(wood);
    p.drawRoundedRect(QRectF(-1.5, -3, 3, 12), 1, 1);
    // Steel head across the top of the handle.
    QLinearGradient steel(0, -8, 0, -3);
    steel.setColorAt(0, QColor(0xe0e4e8));
    steel.setColorAt(1, QColor(0x70767c));
    p.setPen(QPen(QColor(0x3a3e42), 0.8));
    p.setBrush(steel);
    QPainterPath head;
    head.moveTo(-6.5, -7);
    head.lineTo(4, -7.5);
    head.lineTo(6.5, -6.5);
    head.lineTo(6.5, -3.5);
    head.lineTo(4, -2.5);
    head.lineTo(-6.5, -3);
    head.closeSubpath();
    p.drawPath(head);
    return image;
}

// The window icon: a bust on an olive badge, drawn on 32 units.
QImage windowIcon(int size)
{
    QImage image = blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    QLinearGradient badge(0, 0, 0, 32);
    badge.setColorAt(0, QColor(0x8a9a52));
    badge.setColorAt(1, QColor(0x3a4620));
    p.setPen(QPen(QColor(0x26300f), 1));
    p.setBrush(badge);
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3.5, 3.5, 25, 25), 4.5, 4.5);

    const QColor bust(0xeee4c0);
    p.setPen(QPen(QColor(0x26300f), 1));
    p.setBrush(bust);
    QPainterPath shoulders;
    shoulders.moveTo(6.5, 28.5);
    shoulders.cubicTo(6.5, 21, 11, 19, 16, 19);
    shoulders.cubicTo(21, 19, 25.5, 21, 25.5, 28.5);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    p.drawEllipse(QPointF(16, 12), 5.5, 6);
    return image;
}

QByteArray png(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG"))
        throw Error("cannot encode a PNG picture");
    return data;
}

// The picture's pixels as bytes R, G, B, A, row after row, not premultiplied:
// what the program reads without any image decoder.
QByteArray rgba(const QImage& image)
{
    const QImage pixels =
        image.convertToFormat(QImage::Format_ARGB32).convertToFormat(QImage::Format_RGBA8888);
    QByteArray data;
    for (int y = 0; y < pixels.height(); ++y)
        data.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), pixels.width() * 4);
    return data;
}

// The 20 list pictures at `scale` times 16 x 16 pixels.
std::array<QImage, 20> imageList(const Tango& tango, int scale)
{
    const int size = 16 * scale;
    const QImage sheet = tango.icon(size, QStringLiteral("actions/document-new"));
    const QImage folder =
        folderWithArrow(yellowed(tango.icon(size, QStringLiteral("actions/document-open"))), scale);
    const QImage floppy = tango.icon(size, QStringLiteral("devices/media-floppy"));
    const QImage floppies = floppyPair(tango, scale);
    const QImage info = infoDiamond(scale);
    const QImage help = tango.icon(size, QStringLiteral("apps/help-browser"));
    const QImage tool = hammer(scale);
    const QImage play = playTriangle(scale);
    const QImage mouse = tango.icon(size, QStringLiteral("devices/input-mouse"));
    const QImage speaker = tango.icon(size, QStringLiteral("status/audio-volume-high"));

    // Positions are fixed by the actions, tool buttons and status pane that use them.
    return {
        sheet,      grey(sheet),    //  0,  1: New
        folder,     grey(folder),   //  2,  3: Open
        floppy,     grey(floppy),   //  4,  5: Save
        floppies,   grey(floppies), //  6,  7: Save As
        info,       help,           //  8,  9: About, Help
        grey(help), grey(info),     // 10, 11: Help, About disabled
        tool,       grey(tool),     // 12, 13: the hidden configuration command
        play,       grey(play),     // 14, 15: unused
        mouse,      grey(mouse),    // 16, 17: status pane
        speaker,    grey(speaker),  // 18, 19: voice button
    };
}

} // namespace

void writeIcons(const QString& resourcesDir, const QString& tangoDir)
{
    const Tango tango(tangoDir);
    if (!QDir().mkpath(resourcesDir + QStringLiteral("/list")))
        throw Error("cannot create the icon folder");
    QString qrc = QStringLiteral("<RCC>\n  <qresource prefix=\"/icons\">\n");
    for (const int scale : {1, 2}) {
        const std::array<QImage, 20> list = imageList(tango, scale);
        const QString suffix = scale == 1 ? QString() : QStringLiteral("@2x");
        for (int i = 0; i < 20; ++i) {
            const QString name =
                QStringLiteral("list/%1%2.png").arg(i, 2, 10, QLatin1Char('0')).arg(suffix);
            writeFile(resourcesDir + u'/' + name, png(list[i]));
            qrc += QStringLiteral("    <file>%1</file>\n").arg(name);
        }
    }
    writeFile(resourcesDir + QStringLiteral("/vandrel32.png"), png(windowIcon(32)));
    writeFile(resourcesDir + QStringLiteral("/vandrel32@2x.png"), png(windowIcon(64)));
    // The window icon again as raw pixels, stored uncompressed: the program
    // reads it before its window is shown, where a decoder would cost time.
    writeFile(resourcesDir + QStringLiteral("/vandrel32.rgba"), rgba(windowIcon(32)));
    writeFile(resourcesDir + QStringLiteral("/vandrel32@2x.rgba"), rgba(windowIcon(64)));
    qrc += QStringLiteral("    <file>vandrel32.png</file>\n    <file>vandrel32@2x.png</file>\n"
                          "    <file compression-algorithm=\"none\">vandrel32.rgba</file>\n"
                          "    <file compression-algorithm=\"none\">vandrel32@2x.rgba</file>\n"
                          "  </qresource>\n</RCC>\n");
    writeFile(resourcesDir + QStringLiteral("/icons.qrc"), qrc.toUtf8());
    // Outside the resources: only the desktop launcher uses it.
    writeFile(resourcesDir + QStringLiteral("/vandrel16.png"), png(windowIcon(16)));
}

} // namespace assetgen
