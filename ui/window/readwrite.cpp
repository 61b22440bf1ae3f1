// Reading a profile into the window and writing it back.
#include "mainwindow.h"

#include "attributespanel.h"
#include "checkcontrols.h"
#include "cp1251.h"
#include "dropdownlist.h"
#include "failure.h"
#include "gameitemnames.h"
#include "gamepaths.h"
#include "identitypanel.h"
#include "inventorypanel.h"
#include "itemcatalog.h"
#include "numtext.h"
#include "profileroad.h"
#include "prompt.h"
#include "spinedit.h"
#include "statuspane.h"
#include <QLineEdit>

using namespace inout;

namespace {

// The four palette names: the edited value, its bytes in the profile and the
// list that shows it.
struct Palette {
    QByteArray EditState::*text;
    int offset;
    int limit;
    ui::DropDownList* ui::IdentityPanel::*box;
};
constexpr Palette Palettes[] = {
    {&EditState::PantsText, ImpPants, PantsLimit, &ui::IdentityPanel::PantsBox},
    {&EditState::VestText, ImpVest, VestLimit, &ui::IdentityPanel::VestBox},
    {&EditState::HeadText, ImpHead, HeadLimit, &ui::IdentityPanel::HeadBox},
    {&EditState::SkinText, ImpSkin, SkinLimit, &ui::IdentityPanel::SkinBox},
};

} // namespace

bool TForm1::ReadImp(const QString& path)
{
    // Everything that can fail is checked before anything changes, so a failed
    // read leaves the previous profile whole: on screen, in the image, and as
    // the file a plain Save writes to.
    OpenedProfile opened;
    switch (inout::openProfile(path, m_doc.AppDir, opened)) {
    case ReadOutcome::OpenFailed:
        ui::Prompt::error(this, QString::fromUtf8("Проблема чтения файла ") + path);
        return false;
    case ReadOutcome::NotProfile:
        ui::Prompt::error(this,
                          QString::fromUtf8("Выбранный файл не соответствует формату IMP.dat"));
        return false;
    case ReadOutcome::Ok:
        break;
    }
    if (!opened.catalogRefused.isEmpty())
        ui::Prompt::error(this, opened.catalogRefused);
    // The slot rules that run while the slots are filled can fail too (a count
    // field left holding a lone sign): those failures are raised here. The
    // steps before the slots cannot fail.
    m_inventory->checkLoad(opened.catalog, opened.image);
    showProfile(path, opened.image, std::move(opened.catalog));
    m_itemsNote = opened.catalogNote;
    return true;
}

void TForm1::showProfile(const QString& path, const ImpBuf& image, QList<QByteArray> catalog)
{
    ui::IdentityPanel& id = *m_identity;
    ui::AttributesPanel& at = *m_attributes;
    EditState& st = m_doc.EditState;
    m_doc.ImpBuf = image;
    m_shownPath = path;
    const ImpBuf& b = m_doc.ImpBuf;

    // Sex and build. The controls' own handlers run as for a click; whatever
    // they store, the file's values stand at the end.
    const std::uint8_t body = b.byte(ImpBodyType);
    const bool big = body == 1 || body == 2;
    if (isFemale(body)) {
        id.SexF->setCheckedRun(true);
        id.BigCheck->setCheckedRun(false);
        id.BigCheck->setEnabled(false);
        id.OneHandCheck->setCheckedRun(false);
        id.OneHandCheck->setEnabled(false);
    } else {
        id.SexM->setCheckedRun(true);
        id.BigCheck->setEnabled(true);
        id.BigCheck->setCheckedRun(big);
        id.OneHandCheck->setEnabled(big);
        id.OneHandCheck->setCheckedRun(big && b.byte(ImpOneHand) == 3);
    }
    st.BodyType = body;
    st.OneHand = big ? b.byte(ImpOneHand) : 0;
    st.Sex = b.byte(ImpSex);

    st.PictNo = pictFromByte(b.byte(ImpPortrait), body);
    id.PictBox->setShownText(QString::number(st.PictNo));
    id.LoadFace();

    const Voice voice = voiceFromByte(b.byte(ImpVoice), body);
    st.VoiceBase = voice.base;
    st.VoiceNo = voice.number;
    id.VoiceBox->setShownText(QString::number(st.VoiceNo));

    st.FullNameText = b.chars(ImpFullName, FullNameLimit, 2);
    id.FullName->setText(cp1251::toUnicode(st.FullNameText));
    st.ShortNameText = b.chars(ImpShortName, ShortNameLimit, 2);
    id.ShortName->setText(cp1251::toUnicode(st.ShortNameText));

    for (const Palette& palette : Palettes) {
        st.*palette.text = b.chars(palette.offset, palette.limit, 1);
        (id.*palette.box)->setShownText(cp1251::toUnicode(st.*palette.text));
    }

    at.LoadTraitLists(path);
    st.Skill1Index = b.byte(ImpSkill1);
    at.SkillBox1->setPosition(st.Skill1Index);
    st.Skill2Index = b.byte(ImpSkill2);
    at.SkillBox2->setPosition(st.Skill2Index);
    st.AttitudeIndex = b.byte(ImpAttitude);
    at.CharBox->setPosition(st.AttitudeIndex);
    st.DisabilityIndex = b.byte(ImpDisability);
    at.BehBox->setPosition(st.DisabilityIndex);

    st.ExpLevel = b.byte(ImpExpLevel);
    at.Exp_Box->setShownText(QString::number(st.ExpLevel));

    at.showAttributes(b);
    m_inventory->load(std::move(catalog), b);
}

void TForm1::WriteImp(const QString& path)
{
    // A save ends the edit in the field that has the focus.
    commitEdit(true);
    storeProfile(m_doc.ImpBuf, SlotWidgets::Make);
    EditState& st = m_doc.EditState;
    st.FullNameText = cp1251::fromUnicode(m_identity->FullName->text());
    st.ShortNameText = cp1251::fromUnicode(m_identity->ShortName->text());
    const QString backupNote = saveWithBackup(path, m_doc.ImpBuf.toByteArray());
    ClearChanged();
    setStatusCaption(backupNote.isEmpty() ? path : path + QStringLiteral("  ") + backupNote);
}

void TForm1::storeProfile(ImpBuf& b, SlotWidgets slotWidgets) const
{
    const EditState& st = m_doc.EditState;
    b.setByte(ImpVoice, voiceByte(st.VoiceNo, st.VoiceBase, st.BodyType));
    b.setByte(ImpPortrait, pictByte(st.PictNo, st.BodyType));
    b.setByte(ImpSkill1, st.Skill1Index);
    b.setByte(ImpSkill2, st.Skill2Index);
    b.setByte(ImpAttitude, st.AttitudeIndex);
    b.setByte(ImpDisability, st.DisabilityIndex);
    b.setByte(ImpExpLevel, st.ExpLevel);

    m_attributes->storeAttributes(b);

    b.setByte(ImpSex, st.Sex);
    b.setByte(ImpBodyType, st.BodyType);
    b.setByte(ImpOneHand, st.OneHand);

    b.PutChars(cp1251::fromUnicode(m_identity->FullName->text()), FullNameLimit - 1, ImpFullName,
               2);
    b.PutChars(cp1251::fromUnicode(m_identity->ShortName->text()), ShortNameLimit - 1, ImpShortName,
               2);
    for (const Palette& palette : Palettes)
        b.PutChars(st.*palette.text, palette.limit - 1, palette.offset, 1);

    if (slotWidgets == SlotWidgets::Make)
        m_inventory->store(b);
    else
        m_inventory->storeShown(b);
}
