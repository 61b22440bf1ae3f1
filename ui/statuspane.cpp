/*
 * Draws an image beside a caption and lets the widget's own enabled state choose the image.
 * Callers switch it with setEnabled(), and changeEvent then refreshes the picture; the caption
 * text is set separately.
 */
#include "statuspane.h"

#include "imagelist.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace ui {

StatusPane::StatusPane(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Status"));
    setFrameStyle(QFrame::Panel | QFrame::Plain);
    setLineWidth(1);
    m_image = new QLabel(this);
    m_image->setFixedSize(16, 16);
    m_caption = new QLabel(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(4);
    layout->addWidget(m_image);
    layout->addWidget(m_caption, 1);
    // No change event has chosen the first image yet.
    updateImage();
}

void StatusPane::setCaption(const QString& caption) { m_caption->setText(caption); }

QString StatusPane::caption() const { return m_caption->text(); }

void StatusPane::changeEvent(QEvent* event)
{
    // isEnabled() already returns the new state when this event arrives.
    if (event->type() == QEvent::EnabledChange)
        updateImage();
    QFrame::changeEvent(event);
}

void StatusPane::updateImage() { m_image->setPixmap(ImageList::pixmap(imageIndex())); }

} // namespace ui
