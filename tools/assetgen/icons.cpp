// The 16 x 16 image list shared by the tool bar, the status pane and the voice
// button, and the 32 x 32 window icon. Where the Tango theme (public domain) has
// a fitting picture it is used; the diamond, the hammer, the play triangle and
// the window icon are drawn here. Every picture that has a disabled variant is
// followed by a grey copy of itself.
#include "assetgen.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

QImage blank(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

class Tango {
  public:
    explicit Tango(QString dir) : dir_(std::move(dir)) {}

    QImage icon(int size, const QString& name) const {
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
QImage grey(const QImage& source) {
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
QImage yellowed(const QImage& source) {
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

// Two stacked floppies: the theme's floppy at half of its 24-pixel size, twice.
QImage floppyPair(const Tango& tango) {
    const QImage small = tango.icon(24, QStringLiteral("devices/media-floppy"))
                             .scaled(12, 12, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage image = blank(16);
    QPainter p(&image);
    p.drawImage(4, 0, small);
    p.drawImage(0, 4, small);
    return image;
}

QLinearGradient blueFill(qreal from, qreal to) {
    QLinearGradient g(from, from, to, to);
    g.setColorAt(0, QColor(0x8ab8f0));
    g.setColorAt(1, QColor(0x1f55b0));
    return g;
}

QImage infoDiamond() {
    QImage image = blank(16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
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

QImage playTriangle() {
    QImage image = blank(16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPolygonF triangle{{3.5, 1.5}, {14.5, 8}, {3.5, 14.5}};
    p.setPen(QPen(QColor(0x173f80), 1, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    p.setBrush(blueFill(3, 13));
    p.drawPolygon(triangle);
    return image;
}

QImage hammer() {
    QImage image = blank(16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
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

// The window icon: a bust on an olive badge.
QImage windowIcon() {
    QImage image = blank(32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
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

QByteArray png(const QImage& image) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG"))
        throw Error("cannot encode a PNG picture");
    return data;
}

} // namespace

void writeIcons(const QString& resourcesDir, const QString& tangoDir) {
    const Tango tango(tangoDir);
    const QImage sheet = tango.icon(16, QStringLiteral("actions/document-new"));
    const QImage folder = yellowed(tango.icon(16, QStringLiteral("actions/document-open")));
    const QImage floppy = tango.icon(16, QStringLiteral("devices/media-floppy"));
    const QImage floppies = floppyPair(tango);
    const QImage info = infoDiamond();
    const QImage help = tango.icon(16, QStringLiteral("apps/help-browser"));
    const QImage tool = hammer();
    const QImage play = playTriangle();
    const QImage mouse = tango.icon(16, QStringLiteral("devices/input-mouse"));
    const QImage speaker = tango.icon(16, QStringLiteral("status/audio-volume-high"));

    // Positions are fixed by the actions, tool buttons and status pane that use them.
    const QImage list[20] = {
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

    if (!QDir().mkpath(resourcesDir + QStringLiteral("/list")))
        throw Error("cannot create the icon folder");
    QString qrc = QStringLiteral("<RCC>\n  <qresource prefix=\"/icons\">\n");
    for (int i = 0; i < 20; ++i) {
        const QString name = QStringLiteral("list/%1.png").arg(i, 2, 10, QLatin1Char('0'));
        writeFile(resourcesDir + u'/' + name, png(list[i]));
        qrc += QStringLiteral("    <file>%1</file>\n").arg(name);
    }
    writeFile(resourcesDir + QStringLiteral("/vandrel32.png"), png(windowIcon()));
    qrc += QStringLiteral("    <file>vandrel32.png</file>\n  </qresource>\n</RCC>\n");
    writeFile(resourcesDir + QStringLiteral("/icons.qrc"), qrc.toUtf8());
}

} // namespace assetgen
