/*
 * Turns the game check's findings into small pictures beside the fields and on the page tabs.
 * show() takes the full current list at each call: it gathers the findings by control and by page,
 * hides markers no longer needed, makes or updates the others and then brings the tab icons in
 * line. Labels stay in m_markers for reuse until their control is destroyed, and m_tabFlagged
 * remembers between calls which tabs carry a picture.
 */
#include "fieldmarkers.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QTabWidget>

namespace ui {

namespace {

constexpr int MarkerSize = 12;

QIcon severityIcon(bool warning)
{
    return qApp->style()->standardIcon(warning ? QStyle::SP_MessageBoxWarning
                                               : QStyle::SP_MessageBoxInformation);
}

} // namespace

FieldMarkers::FieldMarkers(QTabWidget* pages) : QObject(pages), m_pages(pages) {}

QLabel* FieldMarkers::marker(QWidget* control) const
{
    const auto found = m_markers.find(control);
    return found == m_markers.end() ? nullptr : found->second;
}

QLabel* FieldMarkers::makeMarker(QWidget* control)
{
    // A sibling of the control, so control->geometry() and move() use the same coordinates; the
    // parent widget owns the label.
    auto* label = new QLabel(control->parentWidget());
    label->setObjectName(control->objectName() + QStringLiteral("_GameMark"));
    label->setFixedSize(MarkerSize, MarkerSize);
    // Beside the control's right edge, or its left one where the right has
    // no room inside its group.
    const QRect at = control->geometry();
    const int parentWidth = control->parentWidget()->width();
    // With a right edge of 100 the marker covers 102 to 113 and needs a parent at least 114 wide.
    // Otherwise, with a left edge of 50, it covers 37 to 48.
    const int x =
        at.right() + 2 + MarkerSize <= parentWidth ? at.right() + 2 : at.left() - MarkerSize - 1;
    label->move(x, at.center().y() - MarkerSize / 2);
    // Drops the entry with its control, so show() does not walk over a pointer to a destroyed
    // widget.
    connect(control, &QObject::destroyed, this, [this, control] { m_markers.erase(control); });
    m_markers[control] = label;
    return label;
}

void FieldMarkers::show(const QList<Mark>& marks)
{
    struct Shown {
        bool warning = false;
        QStringList texts;
    };
    std::map<QWidget*, Shown> shown;
    std::vector<bool> tabFlagged(std::size_t(m_pages->count()), false);
    std::vector<bool> tabWarning(tabFlagged.size(), false);
    for (const Mark& mark : marks) {
        const bool warning = mark.finding->severity == imp::GameSeverity::Warning;
        const int page = m_pages->indexOf(mark.page);
        // A finding about a byte no control holds marks no page.
        if (page >= 0 && mark.control) {
            tabFlagged[std::size_t(page)] = true;
            // One warning among a page's findings gives the tab the warning picture, whatever
            // their order.
            tabWarning[std::size_t(page)] = tabWarning[std::size_t(page)] || warning;
        }
        if (page >= 0 && !mark.control && mark.finding->slot > 0) {
            tabFlagged[std::size_t(page)] = true; // the slots are not made yet
            tabWarning[std::size_t(page)] = tabWarning[std::size_t(page)] || warning;
        }
        if (!mark.control)
            continue;
        // Findings for the same control share one marker: their texts become lines of one tooltip,
        // and one warning outweighs the rest.
        Shown& s = shown[mark.control];
        s.warning |= warning;
        s.texts << imp::gameSeverityName(mark.finding->severity) + QStringLiteral(": ") +
                       mark.finding->text;
    }
    for (auto& [control, label] : m_markers)
        if (!shown.count(control))
            label->hide();
    for (const auto& [control, s] : shown) {
        QLabel* label = marker(control);
        if (!label)
            label = makeMarker(control);
        label->setPixmap(severityIcon(s.warning).pixmap(MarkerSize, MarkerSize));
        const QString text = s.texts.join(QLatin1Char('\n'));
        label->setToolTip(text);
        label->setAccessibleName(s.warning ? QString::fromUtf8("Опасно для игры")
                                           : QString::fromUtf8("Замечание для игры"));
        label->setAccessibleDescription(text);
        label->show();
        label->raise();
    }
    // The tabs change only when their state does: an unflagged start-up
    // reads no picture.
    m_tabFlagged.resize(tabFlagged.size(), false);
    for (int page = 0; page < m_pages->count(); ++page) {
        const auto p = std::size_t(page);
        // A tab flagged last time but not now goes on, to lose its icon and tooltip; one still
        // flagged is set again, as its severity may have changed.
        if (!tabFlagged[p] && !m_tabFlagged[p])
            continue;
        m_pages->setTabIcon(page, tabFlagged[p] ? severityIcon(tabWarning[p]) : QIcon());
        m_pages->setTabToolTip(page, tabFlagged[p] ? QString::fromUtf8("На странице есть "
                                                                       "замечания для игры")
                                                   : QString());
        m_tabFlagged[p] = tabFlagged[p];
    }
}

} // namespace ui
