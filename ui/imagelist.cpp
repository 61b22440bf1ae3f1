#include "imagelist.h"

#include <QIconEngine>
#include <QPainter>
#include <QString>

// The pictures live in the ui library's resources; a static library's
// resources must be registered by hand before the first use.
static void registerPictures()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    (void)registered;
}

namespace ui::ImageList {

namespace {

QString path(int index)
{
    registerPictures();
    return QStringLiteral(":/icons/list/%1.png").arg(index, 2, 10, QLatin1Char('0'));
}

} // namespace

// Built through QIcon, which also takes the "@2x" file beside each picture
// where the display's scale asks for it (QPixmap alone would not).
QPixmap pixmap(int index) { return QIcon(path(index)).pixmap(QSize(16, 16)); }

namespace {

// Reads its two pictures when it is first drawn or asked about, not when it is
// made: the grey pictures of enabled commands and those of the hidden service
// menu are never drawn, and none is drawn before the window is on screen.
// Each call goes on to the engine of an icon built as before; a pixmap at a
// scale is asked for at that scale, so the "@2x" picture is taken where the
// scale asks for it.
class ListIconEngine : public QIconEngine {
public:
    ListIconEngine(int normal, int disabled) : m_normal(normal), m_disabled(disabled) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().pixmap(size, 1.0, mode, state);
    }
    // `size` in device pixels, as QIcon asks.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return loaded().pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return pixmap(size, mode, state).size();
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().availableSizes(mode, state);
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("ui::ListIconEngine"); }
    QIconEngine* clone() const override { return new ListIconEngine(*this); }

private:
    const QIcon& loaded()
    {
        if (m_icon.isNull()) {
            m_icon.addFile(path(m_normal), QSize(), QIcon::Normal);
            m_icon.addFile(path(m_disabled), QSize(), QIcon::Disabled);
        }
        return m_icon;
    }

    int m_normal;
    int m_disabled;
    QIcon m_icon;
};

} // namespace

QIcon icon(int normal, int disabled) { return QIcon(new ListIconEngine(normal, disabled)); }

QIcon windowIcon()
{
    registerPictures();
    return QIcon(QStringLiteral(":/icons/vandrel32.png"));
}

} // namespace ui::ImageList
