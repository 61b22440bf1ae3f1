// The check of the profile on screen against the game: run after every change,
// shown by the status bar's warning sign and listed from the "?" menu.
#include "mainwindow.h"

#include "attributespanel.h"
#include "checkcontrols.h"
#include "dropdownlist.h"
#include "failure.h"
#include "gamecheck.h"
#include "gamechecksign.h"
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
    m_gameSign->setFindings(inout::checkForGame(image));
}

void TForm1::mGameCheckExecute()
{
    runGameCheck();
    if (!m_gameSign->showList(mapToGlobal(rect().center())))
        ui::Prompt::box(this, ui::Prompt::Icon::Information, QStringLiteral("Vandrel"),
                        QString::fromUtf8("Замечаний нет: игра примет профиль таким, как он есть."),
                        QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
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
    // The field's page first, so that the focus can go to it.
    PageControl->setCurrentWidget(Tab2->isAncestorOf(field) ? Tab2 : Tab1);
    field->setFocus(Qt::OtherFocusReason);
}
