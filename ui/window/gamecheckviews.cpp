#include "gamecheckviews.h"

#include "checkcontrols.h"
#include "creationview.h"
#include "fieldmarkers.h"
#include "gamechecklist.h"
#include "gamecheckrunner.h"
#include "gamechecksign.h"
#include "handler.h"
#include "identitypanel.h"
#include "inventorypanel.h"
#include <QTabWidget>

using imp::GameField;

namespace ui {

GameCheckViews::GameCheckViews(QWidget* window, GameCheckRunner& runner, GameCheckSign* sign,
                               const Fields& fields)
    : QObject(window), m_window(window), m_runner(runner), m_sign(sign), m_fields(fields)
{
    setObjectName(QStringLiteral("GameCheckViews"));
    m_sign->onOpenList = [this] { list()->showBeside(); };
    connect(&m_runner, &GameCheckRunner::checked, this, &GameCheckViews::showFindings);
}

void GameCheckViews::slotsMade()
{
    if (m_markers)
        m_runner.schedule();
}

void GameCheckViews::showFindings()
{
    const QList<imp::GameFinding>& findings = m_runner.findings();
    m_sign->setFindings(findings);
    if (m_list) {
        m_list->setFindings(findings);
        m_list->setProfile(m_runner.checkedImage(), m_runner.itemNames());
    }
    if (findings.isEmpty() && !m_markers)
        return; // nothing to mark, nothing marked yet
    if (!m_markers)
        m_markers = new FieldMarkers(m_fields.pages);
    // The slots' markers wait for the inventory page's widgets, made after
    // the first picture; its tab is marked at once.
    QList<FieldMarkers::Mark> marks;
    for (const imp::GameFinding& f : m_sign->findings()) {
        const bool slotMade = f.slot == 0 || f.slot <= m_fields.inventory->madeSlots().size();
        marks.append({&f, slotMade ? fieldWidget(f.field, f.slot) : nullptr,
                      f.slot > 0 ? m_fields.inventoryPage : m_fields.identityPage});
    }
    m_markers->show(marks);
}

GameCheckList* GameCheckViews::list()
{
    if (!m_list) {
        m_list = new GameCheckList(m_window);
        m_list->setFindings(m_sign->findings());
        m_list->creation()->inContext = [this](QList<imp::CreationDeparture> departures) {
            return m_runner.departuresInContext(std::move(departures));
        };
        m_runner.run(); // the hiring page's profile
        m_list->onChoose = [this](const imp::GameFinding& finding) {
            runHandler(m_window, [this, &finding] { focusFinding(finding); });
        };
        m_list->onFix = [this](const imp::GameFinding& finding) {
            runHandler(m_window, [this, &finding] { m_runner.applyFix(finding); });
        };
        m_list->creation()->onFix = [this](CreationView::Part part) {
            runHandler(m_window, [this, part] { m_runner.applyCreationFix(part); });
        };
    }
    return m_list;
}

void GameCheckViews::showList()
{
    m_runner.run();
    list()->showBeside();
}

QWidget* GameCheckViews::fieldWidget(GameField field, int slot) const
{
    // The control the field table names; the sex and build are marked at the
    // radio button that is checked.
    const QString name = imp::fieldControl(field, slot);
    if (name.isEmpty())
        return nullptr; // no field of the window holds it
    const IdentityPanel& id = *m_fields.identity;
    if (name == id.SexM->objectName() && id.SexF->isChecked())
        return id.SexF;
    return m_fields.pages->findChild<QWidget*>(name);
}

void GameCheckViews::focusFinding(const imp::GameFinding& finding)
{
    QWidget* field = fieldWidget(finding.field, finding.slot);
    if (!field)
        return;
    // The field's page first, so that the focus can go to it; the main
    // window comes forward from the list window.
    m_fields.pages->setCurrentWidget(m_fields.inventoryPage->isAncestorOf(field)
                                         ? m_fields.inventoryPage
                                         : m_fields.identityPage);
    m_window->activateWindow();
    field->setFocus(Qt::OtherFocusReason);
}

} // namespace ui
