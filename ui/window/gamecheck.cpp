// The check of the profile on screen against the game: run after every change,
// shown by the status bar's sign, by markers at the fields and in the list
// window (from the sign or the "?" menu), where a finding's fix is applied.
#include "mainwindow.h"

#include "attributespanel.h"
#include "catalogmodel.h"
#include "checkcontrols.h"
#include "cp1251.h"
#include "creationview.h"
#include "dropdownlist.h"
#include "failure.h"
#include "fieldmarkers.h"
#include "gamecheck.h"
#include "gamechecklist.h"
#include "gamechecksign.h"
#include "handler.h"
#include "identitypanel.h"
#include "inventorypanel.h"
#include "prompt.h"
#include "spinedit.h"
#include <QLineEdit>
#include <QTabWidget>

using inout::GameField;

void TForm1::scheduleGameCheck()
{
    // Several changes in one event (a read runs every rule) make one check.
    if (m_gameCheckQueued)
        return;
    m_gameCheckQueued = true;
    QMetaObject::invokeMethod(this, &TForm1::runGameCheck, Qt::QueuedConnection);
}

void TForm1::runGameCheck()
{
    m_gameCheckQueued = false;
    // The profile as a save would write it now.
    inout::ImpBuf image = m_doc.ImpBuf;
    try {
        storeProfile(image, SlotWidgets::Shown);
    } catch (const inout::Failure&) {
        return; // a field holds no storable number yet: the findings stand
    }
    const QList<inout::GameFinding> findings = inout::checkForGame(image);
    m_gameSign->setFindings(findings);
    if (m_gameList) {
        m_gameList->setFindings(findings);
        m_gameList->setProfile(image, m_inventory->catalog()->names());
    }
    if (findings.isEmpty() && !m_markers)
        return; // nothing to mark, nothing marked yet
    if (!m_markers)
        m_markers = new ui::FieldMarkers(PageControl);
    // The slots' markers wait for the inventory page's widgets, made after
    // the first picture; its tab is marked at once.
    QList<ui::FieldMarkers::Mark> marks;
    for (const inout::GameFinding& f : m_gameSign->findings()) {
        const bool slotMade = f.slot == 0 || f.slot <= m_inventory->madeSlots().size();
        marks.append(
            {&f, slotMade ? fieldWidget(f.field, f.slot) : nullptr, f.slot > 0 ? Tab2 : Tab1});
    }
    m_markers->show(marks);
}

ui::GameCheckList* TForm1::gameList()
{
    if (!m_gameList) {
        m_gameList = new ui::GameCheckList(this);
        m_gameList->setFindings(m_gameSign->findings());
        runGameCheck(); // the hiring page's profile
        m_gameList->onChoose = [this](const inout::GameFinding& finding) {
            ui::runHandler(this, [this, &finding] { focusFinding(finding); });
        };
        m_gameList->onFix = [this](const inout::GameFinding& finding) {
            ui::runHandler(this, [this, &finding] { applyGameFix(finding); });
        };
        m_gameList->creation()->onFix = [this](ui::CreationView::Part part) {
            ui::runHandler(this, [this, part] { applyCreationFix(part); });
        };
    }
    return m_gameList;
}

void TForm1::mGameCheckExecute()
{
    // The window opens even without findings: its summary says so, and its
    // creation page tells whether the game's own creation could have made
    // the profile.
    runGameCheck();
    gameList()->showBeside();
}

QWidget* TForm1::fieldWidget(GameField field, int slot)
{
    // The control the field table names; the sex and build are marked at the
    // radio button that is checked.
    const QString name = inout::fieldControl(field, slot);
    if (name.isEmpty())
        return nullptr; // no field of the window holds it
    if (name == m_identity->SexM->objectName() && m_identity->SexF->isChecked())
        return m_identity->SexF;
    return PageControl->findChild<QWidget*>(name);
}

void TForm1::focusFinding(const inout::GameFinding& finding)
{
    QWidget* field = fieldWidget(finding.field, finding.slot);
    if (!field)
        return;
    // The field's page first, so that the focus can go to it; the main
    // window comes forward from the list window.
    PageControl->setCurrentWidget(Tab2->isAncestorOf(field) ? Tab2 : Tab1);
    activateWindow();
    field->setFocus(Qt::OtherFocusReason);
}

void TForm1::applyGameFix(const inout::GameFinding& finding)
{
    if (!finding.fix.available())
        return;
    // The step is named after the fix: "Исправление: опыт 1".
    QString label = finding.fix.label;
    const QString verb = QString::fromUtf8("Исправить: ");
    if (label.startsWith(verb))
        label = QString::fromUtf8("Исправление: ") + label.mid(verb.size());
    applyUserEdit(label, [this, &finding] { putGameFix(finding); });
}

void TForm1::applyCreationFix(ui::CreationView::Part part)
{
    // The profile as a save would write it, with that part as creation makes
    // it; one step of the history, named after the fix.
    inout::ImpBuf image = m_doc.ImpBuf;
    storeProfile(image, SlotWidgets::Shown);
    ui::CreationView::applyFix(part, image);
    applyProfileImage(image, ui::CreationView::fixLabel(part));
}

void TForm1::putGameFix(const inout::GameFinding& finding)
{
    const auto value = int(finding.fix.value);
    switch (finding.field) {
    case GameField::Experience:
        m_attributes->Exp_Box->setPosition(m_attributes->Exp_Box->findText(QString::number(value)));
        if (m_attributes->Exp_Box->onSelect)
            m_attributes->Exp_Box->onSelect();
        return;
    case GameField::ShortName:
        m_identity->ShortName->setText(m_identity->ShortName->text().left(value));
        return;
    case GameField::ItemCount:
        m_inventory->slots().value(finding.slot - 1).count->setText(QString::number(value));
        return;
    case GameField::Vest:
        // The game's spelling of a vest palette, which the list does not hold.
        m_doc.EditState.setVestText(finding.fix.text);
        m_identity->VestBox->setShownText(inout::cp1251::toUnicode(finding.fix.text));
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
