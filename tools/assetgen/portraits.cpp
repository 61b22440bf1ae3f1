// Portraits for the identity panel: m1..m8 and f1..f8, 106 x 122, baseline
// JPEG. Simple drawn busts of our own; each number differs in background,
// skin, hair and clothing, and carries its number in the lower right corner.
#include "assetgen.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace assetgen {

namespace {

// Several coordinates below, such as the centre line x = 53, are written out for this canvas, so
// changing Width or Height alone would move the right shoulder and the number but not the head.
constexpr int Width = 106;
constexpr int Height = 122;

// Long, Bob and Ponytail are painted in two layers, by hairBehind() and hairOnTop(). A new style
// needs its own case in hairOnTop(), otherwise the path there stays empty and no hair is drawn
// over the forehead.
enum class Hair { Short, SidePart, Crew, Bald, Long, Bob, Ponytail, Bun };

// Each flag is a separate bit, so one look can combine several: Glasses | Moustache is 4 | 1 = 5,
// and extras() tests each bit on its own.
enum Extra : unsigned {
    Moustache = 1u << 0,
    Beard = 1u << 1,
    Glasses = 1u << 2,
    Sunglasses = 1u << 3,
    Beret = 1u << 4,
    Headband = 1u << 5,
    Scar = 1u << 6,
    Earrings = 1u << 7,
};

// The tables below fill this by position, so the order of the fields matters. The accent colours
// the headband, the beret and the earrings, and stays 0 in looks that have none of them.
struct Look {
    QRgb bgTop, bgBottom, skin, hair, eyes, shirt, accent;
    Hair hair_style;
    unsigned extras;
};

// Skins and hair colours, named after the appearance lists of the editor.
constexpr QRgb PinkSkin = 0xf2c4a6, TanSkin = 0xd9a273, DarkSkin = 0xa36a42, BlackSkin = 0x6b4329;
// face() compares a look's hair with White by exact value to choose grey eyebrows, so white hair
// has to use this constant.
constexpr QRgb Brown = 0x6b4423, Blond = 0xe0c070, Black = 0x242020, Red = 0xb0482a,
               DirtBlond = 0xa88a58, White = 0xd8d8d0, DarkBrown = 0x3e2a1c;

// The index is the portrait number less one: Male[0] becomes m1.jpg and Male[7] becomes m8.jpg.
const Look Male[8] = {
    {0x6f8fb0, 0x2f4a66, PinkSkin, Brown, 0x5a3a1a, 0x2f5fb0, 0, Hair::Short, 0},
    {0x8a9a5a, 0x4a5a2a, TanSkin, Blond, 0x3a6ab0, 0x4a7a3a, 0, Hair::SidePart, Moustache},
    {0xa05048, 0x502020, DarkSkin, Black, 0x3a2410, 0x262626, 0, Hair::Crew, Beard},
    {0x9a9a9a, 0x505050, PinkSkin, Brown, 0x4a4a4a, 0xd0d0d0, 0, Hair::Bald, Sunglasses},
    {0x4a9a90, 0x1f4a45, PinkSkin, Red, 0x3a7a3a, 0x7a5030, 0, Hair::Short, Scar},
    {0x7a5a9a, 0x3a2a50, BlackSkin, Black, 0x2a1a0a, 0xd8b830, 0xc02020, Hair::Crew, Headband},
    {0xb0a070, 0x6a5a30, TanSkin, DirtBlond, 0x6a7a8a, 0x4a6a9a, 0x7a1a2a, Hair::Short, Beret},
    {0x3a4a7a, 0x181f3a, PinkSkin, White, 0x4a6a8a, 0xa02a2a, 0, Hair::SidePart,
     Glasses | Moustache},
};

const Look Female[8] = {
    {0xd09aa8, 0x804858, PinkSkin, Brown, 0x3a7a4a, 0xf0f0f0, 0, Hair::Long, 0},
    {0x90c0e0, 0x40709a, PinkSkin, Blond, 0x3a6ab0, 0x7a3a9a, 0, Hair::Bob, 0},
    {0x8a9a5a, 0x4a5a2a, TanSkin, Black, 0x4a2a10, 0x3a7a3a, 0, Hair::Ponytail, 0},
    {0x4a9a90, 0x1f4a45, PinkSkin, Red, 0x2a8a4a, 0x202020, 0xe0c040, Hair::Long, Earrings},
    {0xb0a0d0, 0x5a4a80, DarkSkin, DarkBrown, 0x3a2410, 0xe0c030, 0, Hair::Bun, 0},
    {0x7a8a9a, 0x3a4450, BlackSkin, Black, 0x2a1a0a, 0xb02a2a, 0xe0c040, Hair::Bob, Earrings},
    {0xb0a070, 0x6a5a30, PinkSkin, DirtBlond, 0x5a7a5a, 0x7a5030, 0x4a5a2a, Hair::Long, Beret},
    {0x2a6a6a, 0x123a3a, TanSkin, White, 0x4a6a8a, 0x2f5fb0, 0, Hair::Bob, Glasses},
};

QColor shade(QRgb rgb, int factor) // factor > 100 darker, < 100 lighter
{
    // QColor::lighter() also counts from 100, so the factor is mirrored around it: 80 becomes
    // lighter(120), one fifth brighter, while 100 leaves the colour unchanged.
    return factor >= 100 ? QColor(rgb).darker(factor) : QColor(rgb).lighter(200 - factor);
}

// 3 x 5 digits for the corner number, one row a line, bit 2 = left column.
constexpr unsigned char Digits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// Paints the digit as filled squares of `scale` pixels, 6 x 10 pixels at scale 2. The digit
// indexes the table directly and must be 0..9. The mask 4 >> col runs 4, 2, 1 from the left column
// to the right.
void drawDigit(QPainter& p, int digit, int x, int y, int scale, const QColor& colour)
{
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
            if (Digits[digit][row] & (4 >> col))
                p.fillRect(x + col * scale, y + row * scale, scale, scale, colour);
}

// Draws one bust onto an image it does not own. The inner QPainter stays active on that image for
// as long as this object lives, so the image must outlive it and should be read only afterwards.
class Painter {
public:
    Painter(QImage& image, const Look& look, bool female) : p_(&image), look_(look), female_(female)
    {
        p_.setRenderHint(QPainter::Antialiasing);
        // Both head boxes are centred on x = 53 (34 + 38 / 2 and 32 + 42 / 2), which the neck and
        // collar rely on. Nearly all features are placed relative to this box, so they follow the
        // smaller female head.
        head_ = female ? QRectF(34, 27, 38, 50) : QRectF(32, 25, 42, 54);
    }

    // Paints from back to front, each step covering part of the one before: the head hides the top
    // of the neck, the fringe lies on the forehead, and hats and glasses go over hair and eyes.
    // The corner comes last because it changes a render hint for good.
    void draw(int number)
    {
        background();
        if (look_.hair_style == Hair::Long || look_.hair_style == Hair::Bob ||
            look_.hair_style == Hair::Ponytail)
            hairBehind();
        body();
        face();
        hairOnTop();
        extras();
        corner(number);
    }

private:
    void background()
    {
        QLinearGradient g(0, 0, 0, Height);
        g.setColorAt(0, QColor(look_.bgTop));
        g.setColorAt(1, QColor(look_.bgBottom));
        p_.fillRect(QRect(0, 0, Width, Height), g);
        // A soft light behind the head.
        QRadialGradient halo(53, 50, 48);
        halo.setColorAt(0, QColor(255, 255, 255, 60));
        halo.setColorAt(1, QColor(255, 255, 255, 0));
        p_.fillRect(QRect(0, 0, Width, Height), halo);
    }

    void hairBehind()
    {
        p_.setPen(QPen(shade(look_.hair, 140), 1));
        p_.setBrush(QColor(look_.hair));
        QPainterPath path;
        const qreal l = head_.left() - 6, r = head_.right() + 6;
        // Long hair reaches down to y = 104, below the shoulder line at 90, so body() covers part
        // of it; the other two styles end at 80.
        const qreal bottom = look_.hair_style == Hair::Long ? 104 : 80;
        path.moveTo(l, bottom);
        path.lineTo(l, head_.top() + 22);
        // Qt counts angles counter-clockwise from three o'clock, so starting at 180 and sweeping
        // -180 runs from the left side over the top to the right. The caps in hairOnTop() use the
        // same arc.
        path.arcTo(QRectF(l, head_.top() - 5, r - l, 52), 180, -180);
        path.lineTo(r, bottom);
        path.quadTo((l + r) / 2, bottom + 6, l, bottom);
        p_.drawPath(path);
        if (look_.hair_style == Hair::Ponytail) {
            // The tail hangs from the right side of the head. Its path is left open: the fill
            // closes it, but no outline is drawn across the root, which the head and fringe partly
            // cover.
            QPainterPath tail;
            tail.moveTo(r - 4, head_.top() + 14);
            tail.cubicTo(r + 16, head_.top() + 20, r + 10, head_.top() + 58, r + 2,
                         head_.top() + 70);
            tail.cubicTo(r + 2, head_.top() + 50, r - 2, head_.top() + 30, r - 8, head_.top() + 22);
            p_.drawPath(tail);
        }
    }

    void body()
    {
        const QColor shirt(look_.shirt);
        // Neck.
        p_.setPen(Qt::NoPen);
        p_.setBrush(shade(look_.skin, 115));
        const qreal neckW = female_ ? 14 : 18;
        // The neck starts 12 pixels above the chin and runs 26 down, for the male head from y = 67
        // to 93. Both ends are meant to be overlapped, by the head and by the shirt that starts at
        // 90, so no gap shows.
        p_.drawRect(QRectF(53 - neckW / 2, head_.bottom() - 12, neckW, 26));
        // Shoulders.
        QPainterPath s;
        const qreal inset = female_ ? 10 : 2;
        // The outline starts and ends two pixels below the canvas, so its closing bottom edge is
        // not visible. A female inset of 10 against 2 makes the shoulders 16 pixels narrower in
        // all.
        s.moveTo(inset - 2, Height + 2);
        s.lineTo(inset, 108);
        s.cubicTo(inset + 4, 96, 30, 92, 44, 90);
        s.lineTo(62, 90);
        s.cubicTo(76, 92, Width - inset - 4, 96, Width - inset, 108);
        s.lineTo(Width - inset + 2, Height + 2);
        s.closeSubpath();
        QLinearGradient g(0, 90, 0, Height);
        g.setColorAt(0, shirt.lighter(115));
        g.setColorAt(1, shirt.darker(130));
        p_.setPen(QPen(shirt.darker(160), 1));
        p_.setBrush(g);
        p_.drawPath(s);
        // Open collar.
        QPainterPath v;
        v.moveTo(44, 90);
        v.lineTo(53, 104);
        v.lineTo(62, 90);
        v.closeSubpath();
        // The skin triangle has no outline, so its top edge blends into the neck; the two slanting
        // edges are then drawn separately as the collar.
        p_.setPen(Qt::NoPen);
        p_.setBrush(shade(look_.skin, 110));
        p_.drawPath(v);
        p_.setPen(QPen(shirt.darker(170), 1.5));
        p_.drawLine(QPointF(44, 90), QPointF(53, 104));
        p_.drawLine(QPointF(62, 90), QPointF(53, 104));
    }

    void face()
    {
        const QColor skin(look_.skin);
        const QColor edge = skin.darker(135);
        // Ears.
        p_.setPen(QPen(edge, 1));
        p_.setBrush(skin.darker(105));
        // The ears are painted before the head, which covers roughly their inner half, as each is
        // 8 wide and starts 4 outside or inside the head's edge.
        p_.drawEllipse(QRectF(head_.left() - 4, head_.top() + 22, 8, 13));
        p_.drawEllipse(QRectF(head_.right() - 4, head_.top() + 22, 8, 13));
        // Head.
        QRadialGradient g(head_.center().x() - 4, head_.top() + 22, head_.width() * 0.75);
        g.setColorAt(0, skin.lighter(108));
        g.setColorAt(1, skin.darker(112));
        p_.setBrush(g);
        p_.drawEllipse(head_);

        const qreal cx = head_.center().x();
        // extras() repeats this eye height to place glasses, scar, beard and moustache, so both
        // must change together.
        const qreal eyeY = head_.top() + 26;
        // Eyebrows.
        QColor brow = look_.hair == White ? QColor(0x9a9a94) : QColor(look_.hair).darker(130);
        // A bald look has no visible hair to match, so its brows get a fixed brown whatever its
        // hair colour says.
        if (look_.hair_style == Hair::Bald)
            brow = QColor(0x4a3a2a);
        p_.setPen(QPen(brow, female_ ? 1.3 : 2.2, Qt::SolidLine, Qt::RoundCap));
        p_.drawLine(QPointF(cx - 14, eyeY - 6), QPointF(cx - 5, eyeY - 7));
        p_.drawLine(QPointF(cx + 5, eyeY - 7), QPointF(cx + 14, eyeY - 6));
        // Eyes.
        for (int side : {-1, 1}) {
            // For cx = 53 the eyes sit at x = 43.5 and 62.5. White, iris and pupil share this
            // centre and shrink from one to the next, so they have to be drawn in this order.
            const QPointF c(cx + side * 9.5, eyeY);
            p_.setPen(QPen(edge.darker(130), 0.8));
            p_.setBrush(QColor(0xf8f8f4));
            p_.drawEllipse(c, 4.5, 2.6);
            p_.setPen(Qt::NoPen);
            p_.setBrush(QColor(look_.eyes));
            p_.drawEllipse(c, 2.2, 2.2);
            p_.setBrush(QColor(0x101010));
            p_.drawEllipse(c, 1.0, 1.0);
            if (female_) {
                p_.setPen(QPen(QColor(0x201010), 1.2));
                p_.drawLine(QPointF(c.x() - 5, c.y() - 1), QPointF(c.x() + 5, c.y() - 2.6));
            }
        }
        // Nose.
        p_.setPen(QPen(skin.darker(145), 1.2, Qt::SolidLine, Qt::RoundCap));
        // Without this the open nose path would be filled with the pupil colour left over from the
        // eyes.
        p_.setBrush(Qt::NoBrush);
        QPainterPath nose;
        nose.moveTo(cx, eyeY + 2);
        nose.lineTo(cx - 2.5, eyeY + 12);
        nose.lineTo(cx + 2, eyeY + 12.5);
        p_.drawPath(nose);
        mouth();
    }

    void mouth()
    {
        const qreal cx = head_.center().x();
        const qreal y = head_.top() + 44;
        if (female_) {
            p_.setPen(Qt::NoPen);
            p_.setBrush(QColor(0xc04a5a));
            QPainterPath lips;
            lips.moveTo(cx - 6, y);
            // A quadratic curve reaches only half way to its control point, so the lips rise 1.5
            // above y and sink 2 below it.
            lips.quadTo(cx, y - 3, cx + 6, y);
            lips.quadTo(cx, y + 4, cx - 6, y);
            p_.drawPath(lips);
        } else {
            p_.setPen(QPen(QColor(look_.skin).darker(170), 1.4, Qt::SolidLine, Qt::RoundCap));
            p_.setBrush(Qt::NoBrush);
            QPainterPath m;
            m.moveTo(cx - 6, y);
            m.quadTo(cx, y + 2.5, cx + 6, y);
            p_.drawPath(m);
        }
    }

    // Builds one closed shape per style: an arc over the skull, then a lower edge back across the
    // forehead. The box is slightly larger than the head so that no skin shows above the hair.
    void hairOnTop()
    {
        const QColor hair(look_.hair);
        p_.setPen(QPen(hair.darker(140), 1));
        p_.setBrush(hair);
        const qreal l = head_.left() - 1, r = head_.right() + 1, t = head_.top() - 3;
        const qreal w = r - l;
        QPainterPath path;
        switch (look_.hair_style) {
        case Hair::Bald: {
            // Only a shine on the scalp.
            p_.setPen(Qt::NoPen);
            // Replaces the hair pen and brush set above, and returns early since there is no path
            // to draw.
            p_.setBrush(QColor(255, 255, 255, 70));
            p_.drawEllipse(QRectF(head_.left() + 10, head_.top() + 3, 14, 7));
            return;
        }
        case Hair::Crew:
            path.moveTo(l + 1, t + 22);
            path.arcTo(QRectF(l + 1, t + 2, w - 2, 36), 180, -180);
            path.quadTo(r - 8, t + 10, l + w / 2, t + 12);
            path.quadTo(l + 8, t + 10, l + 1, t + 22);
            break;
        case Hair::Short:
            path.moveTo(l, t + 28);
            path.arcTo(QRectF(l, t, w, 40), 180, -180);
            path.lineTo(r, t + 28);
            path.lineTo(r - 4, t + 18);
            path.quadTo(l + w * 0.75, t + 14, l + w * 0.55, t + 18);
            path.quadTo(l + w * 0.35, t + 12, l + 6, t + 18);
            path.lineTo(l, t + 28);
            break;
        case Hair::SidePart:
            path.moveTo(l, t + 30);
            path.arcTo(QRectF(l, t, w, 40), 180, -180);
            path.lineTo(r, t + 26);
            path.quadTo(r - 10, t + 12, l + w * 0.3, t + 14);
            path.quadTo(l + 6, t + 16, l, t + 30);
            break;
        case Hair::Long:
        case Hair::Bob:
        case Hair::Ponytail:
            // Fringe over the forehead, parted in the middle.
            path.moveTo(l - 1, t + 34);
            path.arcTo(QRectF(l - 1, t, w + 2, 40), 180, -180);
            path.lineTo(r + 1, t + 34);
            path.quadTo(r - 4, t + 16, l + w / 2, t + 12);
            path.quadTo(l + 4, t + 16, l - 1, t + 34);
            break;
        case Hair::Bun:
            // The knot goes first, so the cap drawn after the switch covers its lower part.
            p_.drawEllipse(QRectF(l + w / 2 - 10, t - 12, 20, 18));
            path.moveTo(l, t + 26);
            path.arcTo(QRectF(l, t, w, 40), 180, -180);
            path.lineTo(r, t + 26);
            path.quadTo(l + w / 2, t + 6, l, t + 26);
            break;
        }
        p_.drawPath(path);
    }

    void extras()
    {
        const qreal cx = head_.center().x();
        const qreal eyeY = head_.top() + 26;
        const QColor hair(look_.hair);
        if (look_.extras & Beard) {
            QPainterPath b;
            b.moveTo(head_.left() + 1, eyeY + 4);
            b.quadTo(head_.left() + 4, head_.bottom() + 4, cx, head_.bottom() + 3);
            b.quadTo(head_.right() - 4, head_.bottom() + 4, head_.right() - 1, eyeY + 4);
            b.quadTo(head_.right() - 6, eyeY + 20, cx, eyeY + 14);
            b.quadTo(head_.left() + 6, eyeY + 20, head_.left() + 1, eyeY + 4);
            p_.setPen(QPen(hair.darker(140), 1));
            p_.setBrush(hair);
            p_.drawPath(b);
            // The mouth shows through the beard.
            p_.setPen(QPen(QColor(0x7a3a30), 1.6, Qt::SolidLine, Qt::RoundCap));
            p_.drawLine(QPointF(cx - 5, head_.top() + 44), QPointF(cx + 5, head_.top() + 44));
        }
        if (look_.extras & Moustache) {
            QPainterPath m;
            // The shape fits between nose and mouth: its middle spans eyeY + 14.5 to eyeY + 16.5,
            // while the nose ends at 12.5 and the mouth lies at 18.
            m.moveTo(cx - 8, eyeY + 18);
            m.quadTo(cx, eyeY + 11, cx + 8, eyeY + 18);
            m.quadTo(cx, eyeY + 15, cx - 8, eyeY + 18);
            p_.setPen(QPen(hair.darker(130), 1));
            p_.setBrush(hair.darker(110));
            p_.drawPath(m);
        }
        if (look_.extras & Scar) {
            p_.setPen(QPen(QColor(look_.skin).darker(160), 1.2));
            p_.drawLine(QPointF(cx + 10, eyeY + 6), QPointF(cx + 15, eyeY + 14));
        }
        if (look_.extras & (Glasses | Sunglasses)) {
            // Both kinds share one frame, and Sunglasses wins if both bits are set. Dark lenses
            // are opaque and hide the eyes; clear ones have alpha 60 and let them show.
            const bool dark = look_.extras & Sunglasses;
            p_.setPen(QPen(QColor(0x202020), 1.4));
            p_.setBrush(dark ? QBrush(QColor(0x181818)) : QBrush(QColor(220, 235, 255, 60)));
            // Each lens is centred on its eye: cx - 16 plus half of 13 is cx - 9.5, the offset
            // used in face().
            p_.drawRoundedRect(QRectF(cx - 16, eyeY - 4, 13, 9), 3, 3);
            p_.drawRoundedRect(QRectF(cx + 3, eyeY - 4, 13, 9), 3, 3);
            p_.drawLine(QPointF(cx - 3, eyeY - 1), QPointF(cx + 3, eyeY - 1));
            p_.drawLine(QPointF(cx - 16, eyeY - 1), QPointF(head_.left(), eyeY - 2));
            p_.drawLine(QPointF(cx + 16, eyeY - 1), QPointF(head_.right(), eyeY - 2));
        }
        if (look_.extras & Headband) {
            p_.setPen(QPen(QColor(look_.accent).darker(150), 1));
            p_.setBrush(QColor(look_.accent));
            QPainterPath band;
            band.moveTo(head_.left() + 1, head_.top() + 14);
            band.quadTo(cx, head_.top() + 8, head_.right() - 1, head_.top() + 14);
            band.lineTo(head_.right() - 1, head_.top() + 19);
            band.quadTo(cx, head_.top() + 13, head_.left() + 1, head_.top() + 19);
            band.closeSubpath();
            p_.drawPath(band);
        }
        if (look_.extras & Beret) {
            const QColor c(look_.accent);
            p_.setPen(QPen(c.darker(150), 1));
            p_.setBrush(c);
            // The tilt applies to the crown alone. Without the restore, the band below and the
            // corner number would be rotated and shifted as well.
            p_.save();
            p_.translate(cx + 2, head_.top() + 2);
            p_.rotate(-12);
            p_.drawEllipse(QRectF(-26, -10, 50, 17));
            p_.restore();
            p_.setBrush(c.darker(120));
            p_.drawRect(QRectF(head_.left() + 1, head_.top() + 5, head_.width() - 2, 4));
        }
        if (look_.extras & Earrings) {
            p_.setPen(QPen(QColor(look_.accent).darker(140), 0.8));
            p_.setBrush(QColor(look_.accent));
            p_.drawEllipse(QPointF(head_.left() - 1, head_.top() + 38), 2, 2);
            p_.drawEllipse(QPointF(head_.right() + 1, head_.top() + 38), 2, 2);
        }
    }

    void corner(int number)
    {
        p_.setRenderHint(QPainter::Antialiasing, false);
        const int x = Width - 10, y = Height - 14;
        // The half-transparent shadow goes one pixel down and right, before the light digit, to
        // keep the number readable on any background. With it the number ends inside the canvas,
        // at x = 102 and y = 118.
        drawDigit(p_, number, x + 1, y + 1, 2, QColor(0, 0, 0, 160));
        drawDigit(p_, number, x, y, 2, QColor(0xf4f4f0));
    }

    QPainter p_;
    Look look_;
    bool female_;
    QRectF head_;
};

// Baseline JPEG through libjpeg, quality 92, no extra markers.
QByteArray encodeJpeg(const QImage& source)
{
    // RGB888 stores three bytes per pixel in the order red, green, blue, which is what JCS_RGB
    // with three components expects.
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. They also load standard
    // quality tables, so the chosen quality has to follow; its TRUE keeps the tables within
    // baseline limits.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 92, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Rows are fetched one by one because QImage pads them to four bytes: 106 pixels take 318
        // bytes but occupy 320. libjpeg only reads the row, though its type is not const.
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The buffer and size are final only after jpeg_finish_compress(). libjpeg allocates the
    // memory but leaves it to the caller, so it is copied here and then freed.
    QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return out;
}

} // namespace

// Writes m1..m8 and then f1..f8 into a folder that must already exist. A file that cannot be
// written makes writeFile() throw, which ends the run with the earlier portraits in place.
void writePortraits(const QString& filesDir)
{
    for (bool female : {false, true}) {
        for (int n = 1; n <= 8; ++n) {
            QImage image(Width, Height, QImage::Format_RGB32);
            image.fill(Qt::black);
            {
                // The inner block ends the painting before the image is encoded, since the painter
                // is released only when it goes out of scope.
                Painter painter(image, female ? Female[n - 1] : Male[n - 1], female);
                painter.draw(n);
            }
            const QString name = QStringLiteral("%1%2.jpg").arg(QChar(female ? u'f' : u'm')).arg(n);
            writeFile(filesDir + u'/' + name, encodeJpeg(image));
        }
    }
}

} // namespace assetgen
