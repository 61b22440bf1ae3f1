// The check of the profile on screen against the game: run after every change,
// shown by the status bar's sign, by markers at the fields and in the list
// window (from the sign or the "?" menu), where a finding's fix is applied.
#include "mainwindow.h"

#include "attributespanel.h"
#include "catalogmodel.h"
#include "checkcontrols.h"
#include "cp1251.h"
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
        marks.append({&f, slotMade ? fieldWidget(f.field, f.slot) : nullptr,
                      f.slot > 0 ? Tab2 : Tab1});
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
    }
    return m_gameList;
}

void TForm1::mGameCheckExecute()
{
    runGameCheck();
    if (m_gameSign->findings().isEmpty() && !(m_gameList && m_gameList->isVisible())) {
        ui::Prompt::box(this, ui::Prompt::Icon::Information, QStringLiteral("Vandrel"),
                        QString::fromUtf8("Замечаний нет: игра примет профиль таким, как он есть."),
                        QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    gameList()->showBeside();
}

QWidget* TForm1::fieldWidget(GameField field, int slot)
{
    ui::IdentityPanel& id = *m_identity;
    ui::AttributesPanel& at = *m_attributes;
    switch (field) {
    case GameField::Voice:
        return id.VoiceBox;
    case GameField::Portrait:
        return id.PictBox;
    case GameField::FullName:
        return id.FullName;
    case GameField::ShortName:
        return id.ShortName;
    case GameField::Pants:
        return id.PantsBox;
    case GameField::Vest:
        return id.VestBox;
    case GameField::Skin:
        return id.SkinBox;
    case GameField::Head:
        return id.HeadBox;
    case GameField::Sex:
    case GameField::BodyType:
        return id.SexF->isChecked() ? static_cast<QWidget*>(id.SexF) : id.SexM;
    case GameField::OneHand:
        return id.BigCheck;
    case GameField::Experience:
        return at.Exp_Box;
    case GameField::Health:
        return at.Zdr_Edit;
    case GameField::Agility:
        return at.Pdv_Edit;
    case GameField::Dexterity:
        return at.Lvk_Edit;
    case GameField::Strength:
        return at.Sil_Edit;
    case GameField::Wisdom:
        return at.Mzg_Edit;
    case GameField::Leadership:
        return at.Ldr_Edit;
    case GameField::Marksmanship:
        return at.Mtk_Edit;
    case GameField::Explosives:
        return at.Vzr_Edit;
    case GameField::Mechanical:
        return at.Meh_Edit;
    case GameField::Medical:
        return at.Med_Edit;
    case GameField::Skill1:
        return at.SkillBox1;
    case GameField::Skill2:
        return at.SkillBox2;
    case GameField::Attitude:
        return at.CharBox;
    case GameField::Disability:
        return at.BehBox;
    case GameField::MercStatus:
        return nullptr; // no field of the window holds it
    case GameField::ItemNumber:
    case GameField::ItemStatus:
        return m_inventory->slots().value(slot - 1).id;
    case GameField::ItemCount:
        return m_inventory->slots().value(slot - 1).count;
    }
    return nullptr;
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
        m_doc.EditState.VestText = finding.fix.text;
        m_identity->VestBox->setShownText(inout::cp1251::toUnicode(finding.fix.text));
        m_doc.SetChanged();
        return;
    case GameField::Sex:
        // The sex byte is kept apart from the body type's choice.
        m_doc.EditState.Sex = static_cast<std::uint8_t>(value);
        m_doc.SetChanged();
        return;
    default:
        // The merc status and the item status: no control holds them.
        m_doc.ImpBuf.setByte(finding.offset, value);
        m_doc.SetChanged();
        return;
    }
}
