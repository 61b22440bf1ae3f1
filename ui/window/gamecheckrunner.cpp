#include "gamecheckrunner.h"

#include "attributespanel.h"
#include "catalogmodel.h"
#include "checkcontrols.h"
#include "cp1251.h"
#include "document.h"
#include "dropdownlist.h"
#include "fieldmarkers.h"
#include "gamecheck.h"
#include "gamechecklist.h"
#include "gamechecksign.h"
#include "handler.h"
#include "identitypanel.h"
#include "inventorypanel.h"
#include "spinedit.h"
#include <QLineEdit>
#include <QTabWidget>

using imp::GameField;

namespace ui {

GameCheckRunner::GameCheckRunner(QWidget* window, GameCheckSign* sign, const Fields& fields)
    : QObject(window), m_window(window), m_sign(sign), m_fields(fields)
{
    setObjectName(QStringLiteral("GameCheckRunner"));
    m_sign->onOpenList = [this] { list()->showBeside(); };
}

void GameCheckRunner::schedule()
{
    if (m_queued)
        return;
    m_queued = true;
    QMetaObject::invokeMethod(this, &GameCheckRunner::run, Qt::QueuedConnection);
}

void GameCheckRunner::slotsMade()
{
    if (m_markers)
        schedule();
}

void GameCheckRunner::run()
{
    m_queued = false;
    const std::optional<imp::ImpBuf> image = current();
    if (!image)
        return; // a field holds no storable number yet: the findings stand
    const QList<imp::GameFinding> findings =
        inContext ? inContext(imp::checkForGame(*image)) : imp::checkForGame(*image);
    m_sign->setFindings(findings);
    if (m_list) {
        m_list->setFindings(findings);
        m_list->setProfile(*image, m_fields.inventory->catalog()->names());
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

GameCheckList* GameCheckRunner::list()
{
    if (!m_list) {
        m_list = new GameCheckList(m_window);
        m_list->setFindings(m_sign->findings());
        m_list->creation()->inContext = [this](QList<imp::CreationDeparture> departures) {
            return departuresInContext ? departuresInContext(std::move(departures)) : departures;
        };
        run(); // the hiring page's profile
        m_list->onChoose = [this](const imp::GameFinding& finding) {
            runHandler(m_window, [this, &finding] { focusFinding(finding); });
        };
        m_list->onFix = [this](const imp::GameFinding& finding) {
            runHandler(m_window, [this, &finding] { applyFix(finding); });
        };
        m_list->creation()->onFix = [this](CreationView::Part part) {
            runHandler(m_window, [this, part] { applyCreationFix(part); });
        };
    }
    return m_list;
}

void GameCheckRunner::showList()
{
    run();
    list()->showBeside();
}

QWidget* GameCheckRunner::fieldWidget(GameField field, int slot) const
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

void GameCheckRunner::focusFinding(const imp::GameFinding& finding)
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

void GameCheckRunner::applyFix(const imp::GameFinding& finding)
{
    if (!finding.fix.available())
        return;
    // The step is named after the fix: "Исправление: опыт 1".
    QString label = finding.fix.label;
    const QString verb = QString::fromUtf8("Исправить: ");
    if (label.startsWith(verb))
        label = QString::fromUtf8("Исправление: ") + label.mid(verb.size());
    // The fix changes the bytes, as the check proved it; the panels show them.
    applyImage(imp::withGameFix(saved(), finding), label);
}

void GameCheckRunner::applyCreationFix(CreationView::Part part)
{
    // The profile as a save would write it, with that part as creation makes
    // it; one step of the history, named after the fix.
    imp::ImpBuf image = saved();
    CreationView::applyFix(part, image);
    applyImage(image, CreationView::fixLabel(part));
}

} // namespace ui
