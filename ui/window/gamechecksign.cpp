#include "gamechecksign.h"

#include "lazyicon.h"
#include <QApplication>
#include <QMenu>
#include <QStyle>

namespace ui {

GameCheckSign::GameCheckSign(QWidget* parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("GameCheckSign"));
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(16, 16));
    // The style's warning picture, read only once a warning is shown.
    setIcon(lazyIcon([] { return qApp->style()->standardIcon(QStyle::SP_MessageBoxWarning); }));
    setAccessibleName(QString::fromUtf8("Профиль опасен для игры"));
    hide();
    connect(this, &QToolButton::clicked, this, [this] { showList(mapToGlobal(QPoint(0, 0))); });
}

void GameCheckSign::setFindings(QList<inout::GameFinding> findings)
{
    m_findings = std::move(findings);
    QStringList lines;
    for (const inout::GameFinding& finding : m_findings)
        lines << finding.text;
    setToolTip(lines.join(QLatin1Char('\n')));
    setVisible(inout::hasWarning(m_findings));
}

bool GameCheckSign::showList(QPoint where)
{
    if (m_findings.isEmpty())
        return false;
    delete m_list;
    m_list = new QMenu(this);
    m_list->setObjectName(QStringLiteral("GameCheckList"));
    for (const inout::GameFinding& finding : m_findings) {
        const bool warning = finding.severity == inout::GameSeverity::Warning;
        QAction* item = m_list->addAction(
            (warning ? QString::fromUtf8("Опасно: ") : QString::fromUtf8("Замечание: ")) +
            finding.text);
        connect(item, &QAction::triggered, this, [this, finding] {
            if (onChoose)
                onChoose(finding);
        });
    }
    // Opened upwards from the status bar, so that it stays on the screen.
    const QPoint corner = isVisible() ? mapToGlobal(QPoint(width(), 0)) : where;
    m_list->popup(corner - QPoint(m_list->sizeHint().width(), m_list->sizeHint().height()));
    return true;
}

} // namespace ui
