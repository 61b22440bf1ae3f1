#include "linedframe.h"

#include <QPainter>

namespace ui {

LinedFrame::LinedFrame(int sides, QWidget* parent) : QFrame(parent), m_sides(sides) {}

void LinedFrame::paintEvent(QPaintEvent* /*event*/)
{
    // Filled, smoothed one-pixel strips, as Qt draws a one-pixel border: at any
    // display scale, fractional ones too, they colour the same device pixels.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Mid));
    const qreal w = width();
    const qreal h = height();
    if (m_sides & Bottom)
        painter.drawRect(QRectF(0, h - 1, w, 1));
    if (m_sides & Left)
        painter.drawRect(QRectF(0, 0, 1, h));
    if (m_sides & Top)
        painter.drawRect(QRectF(0, 0, w, 1));
    if (m_sides & Right)
        painter.drawRect(QRectF(w - 1, 0, 1, h));
}

} // namespace ui
