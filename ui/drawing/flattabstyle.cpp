#include "flattabstyle.h"

#include "sharedstyle.h"
#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionTab>

namespace ui {

namespace {

constexpr int TabHeight = 22;
constexpr int Padding = 8; // either side of the caption

// The application's style with the tabs drawn flat. Written as code rather than
// a style sheet: a style sheet brings Qt's whole style-sheet machinery into
// the start-up for three lines of looks.
class FlatTabStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override
    {
        switch (metric) {
        case PM_TabBarTabHSpace:
        case PM_TabBarTabVSpace:
        case PM_TabBarTabShiftHorizontal:
        case PM_TabBarTabShiftVertical:
            return 0;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    // `size` holds the caption in the bar's font; the chosen tab's is bold.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
        if (type != CT_TabBarTab || !tab)
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        int width = size.width();
        if (tab->state & State_Selected)
            width += boldExtra(widget ? widget->font() : QApplication::font(), tab->text);
        return {width + 2 * Padding, TabHeight};
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
        if (element == CE_TabBarTabShape && tab)
            return; // no shape: the caption alone
        if (element == CE_TabBarTabLabel && tab) {
            QStyleOptionTab caption(*tab);
            caption.rect = tab->rect.adjusted(Padding, 0, -Padding, 0);
            caption.state &= ~State_HasFocus; // no focus frame
            painter->save();
            if (tab->state & State_Selected)
                painter->setFont(boldOf(painter->font()));
            QProxyStyle::drawControl(element, &caption, painter, widget);
            painter->restore();
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    static QFont boldOf(QFont font)
    {
        font.setBold(true);
        return font;
    }

    // How much wider `text` is in bold; the tab bar asks many times over.
    int boldExtra(const QFont& font, const QString& text) const
    {
        const QString key = font.key() + QLatin1Char('\n') + text;
        auto known = m_boldExtra.constFind(key);
        if (known == m_boldExtra.cend()) {
            const int extra = QFontMetrics(boldOf(font)).size(Qt::TextShowMnemonic, text).width() -
                              QFontMetrics(font).size(Qt::TextShowMnemonic, text).width();
            known = m_boldExtra.insert(key, extra);
        }
        return *known;
    }

    mutable QHash<QString, int> m_boldExtra;
};

} // namespace

QStyle* flatTabStyle() { return sharedStyle<FlatTabStyle>(); }

} // namespace ui
