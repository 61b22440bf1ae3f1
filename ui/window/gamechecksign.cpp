/*
 * Turns a list of findings into one status bar button. Each call of setFindings replaces the
 * stored list and derives the tooltip, the accessible texts, the icon and the visibility from it,
 * so they change together. A click goes out through a callback that the owner sets.
 */
#include "gamechecksign.h"

#include "lazyicon.h"
#include <QApplication>
#include <QStyle>

namespace ui {

GameCheckSign::GameCheckSign(QWidget* parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("GameCheckSign"));
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(16, 16));
    // The style's pictures, read only once a finding is shown.
    m_warning = lazyIcon([] { return qApp->style()->standardIcon(QStyle::SP_MessageBoxWarning); });
    m_remark =
        lazyIcon([] { return qApp->style()->standardIcon(QStyle::SP_MessageBoxInformation); });
    hide();
    connect(this, &QToolButton::clicked, this, [this] {
        // Until an owner sets the callback, a click does nothing; calling an empty std::function
        // would throw.
        if (onOpenList)
            onOpenList();
    });
}

void GameCheckSign::setFindings(QList<imp::GameFinding> findings)
{
    m_findings = std::move(findings);
    QStringList lines;
    for (const imp::GameFinding& finding : m_findings)
        lines << imp::gameSeverityName(finding.severity) + QStringLiteral(": ") + finding.text;
    const QString report = lines.join(QLatin1Char('\n'));
    setToolTip(report);
    setAccessibleDescription(report);
    const bool warning = imp::hasWarning(m_findings);
    setIcon(warning ? m_warning : m_remark);
    setAccessibleName(warning ? QString::fromUtf8("Профиль опасен для игры")
                              : QString::fromUtf8("Замечания для игры: %1").arg(m_findings.size()));
    // An empty list has by now cleared the tooltip and picked the remark icon, and here it hides
    // the button.
    setVisible(!m_findings.isEmpty());
}

} // namespace ui
