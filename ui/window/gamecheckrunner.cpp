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

using inout::GameField;

namespace ui {

GameCheckRunner::GameCheckRunner(QWidget* window, GameCheckSign* sign, Document& doc,
                                 const Fields& fields)
    : QObject(window), m_window(window), m_sign(sign), m_doc(doc), m_fields(fields)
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
    const std::optional<inout::ImpBuf> image = current();
    if (!image)
        return; // a field holds no storable number yet: the findings stand
    const QList<inout::GameFinding> findings = inout::checkForGame(*image);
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
    for (const inout::GameFinding& f : m_sign->findings()) {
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
        run(); // the hiring page's profile
        m_list->onChoose = [this](const inout::GameFinding& finding) {
            runHandler(m_window, [this, &finding] { focusFinding(finding); });
        };
        m_list->onFix = [this](const inout::GameFinding& finding) {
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
    const QString name = inout::fieldControl(field, slot);
    if (name.isEmpty())
        return nullptr; // no field of the window holds it
    const IdentityPanel& id = *m_fields.identity;
    if (name == id.SexM->objectName() && id.SexF->isChecked())
        return id.SexF;
    return m_fields.pages->findChild<QWidget*>(name);
}

void GameCheckRunner::focusFinding(const inout::GameFinding& finding)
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

void GameCheckRunner::applyFix(const inout::GameFinding& finding)
{
    if (!finding.fix.available())
        return;
    // The step is named after the fix: "Исправление: опыт 1".
    QString label = finding.fix.label;
    const QString verb = QString::fromUtf8("Исправить: ");
    if (label.startsWith(verb))
        label = QString::fromUtf8("Исправление: ") + label.mid(verb.size());
    applyEdit(label, [this, &finding] { putFix(finding); });
}

void GameCheckRunner::applyCreationFix(CreationView::Part part)
{
    // The profile as a save would write it, with that part as creation makes
    // it; one step of the history, named after the fix.
    inout::ImpBuf image = saved();
    CreationView::applyFix(part, image);
    applyImage(image, CreationView::fixLabel(part));
}

void GameCheckRunner::putFix(const inout::GameFinding& finding)
{
    const auto value = int(finding.fix.value);
    AttributesPanel& at = *m_fields.attributes;
    IdentityPanel& id = *m_fields.identity;
    switch (finding.field) {
    case GameField::Experience:
        at.Exp_Box->setPosition(at.Exp_Box->findText(QString::number(value)));
        if (at.Exp_Box->onSelect)
            at.Exp_Box->onSelect();
        return;
    case GameField::ShortName:
        id.ShortName->setText(id.ShortName->text().left(value));
        return;
    case GameField::ItemCount:
        m_fields.inventory->slots().value(finding.slot - 1).count->setText(QString::number(value));
        return;
    case GameField::ItemNumber:
        m_fields.inventory->slots().value(finding.slot - 1).id->setText(QString::number(value));
        return;
    case GameField::Vest:
        // The game's spelling of a vest palette, which the list does not hold.
        m_doc.EditState.setVestText(finding.fix.text);
        id.VestBox->setShownText(inout::cp1251::toUnicode(finding.fix.text));
        m_doc.SetChanged();
        return;
    case GameField::Sex:
        // The sex byte is kept apart from the body type's choice.
        m_doc.EditState.setSex(static_cast<std::uint8_t>(value));
        m_doc.SetChanged();
        return;
    default:
        // The merc status and the item status: no control holds them.
        m_doc.ImpBuf.setByte(finding.offset, value);
        m_doc.SetChanged();
        return;
    }
}

} // namespace ui
