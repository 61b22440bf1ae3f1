#include "attributespanel.h"

#include "document.h"
#include "dropdownlist.h"
#include "fonts.h"
#include "gamepaths.h"
#include "impbuf.h"
#include "numtext.h"
#include "spinedit.h"
#include "traitlists.h"
#include <QGroupBox>
#include <QLabel>

namespace ui {
namespace {

QGroupBox* group(QWidget* page, const char* name, const char* caption, QRect geometry,
                 QWidget** inner)
{
    auto* box = new QGroupBox(QString::fromUtf8(caption), page);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(geometry);
    box->setFont(uiFont(13, true));
    *inner = new QWidget(box); // the fields keep the 11-pixel font
    (*inner)->setGeometry(0, 0, geometry.width(), geometry.height());
    (*inner)->setFont(uiFont(11));
    return box;
}

// A label whose right edge is at `right`, pointing at its field.
void rightLabel(QWidget* parent, const char* text, int right, int top, QWidget* buddy)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->adjustSize();
    label->move(right - label->width(), top);
    label->setBuddy(buddy);
}

} // namespace

AttributesPanel::AttributesPanel(QWidget* page, Document& doc) : QObject(page), m_doc(doc)
{
    setObjectName(QStringLiteral("AttributesPanel"));

    QWidget* chars = nullptr;
    CharGroup = group(page, "CharGroup", "Характеристики", QRect(394, 12, 153, 355), &chars);

    Exp_Box = new DropDownList(chars);
    Exp_Box->setObjectName(QStringLiteral("Exp_Box"));
    Exp_Box->setGeometry(96, 25, 45, 21);
    QStringList levels;
    for (int i = 1; i <= 9; ++i)
        levels << QString::number(i);
    Exp_Box->setEntries(levels);
    Exp_Box->setPosition(0);
    rightLabel(chars, "Опыт:", 84, 28, Exp_Box);
    Exp_Box->onSelect = [this] {
        m_doc.EditState.ExpLevel = static_cast<std::uint8_t>(Exp_Box->shownText().toInt());
        m_doc.SetChanged();
    };

    // Each attribute's field, caption and byte in the profile, top to bottom.
    struct Attribute {
        SpinEdit** field;
        const char* name;
        const char* label;
        int offset;
    };
    const Attribute attributes[] = {
        {&Zdr_Edit, "Zdr_Edit", "Здоровье:", inout::ImpHealth},
        {&Pdv_Edit, "Pdv_Edit", "Подвижность:", inout::ImpAgility},
        {&Lvk_Edit, "Lvk_Edit", "Ловкость:", inout::ImpDexterity},
        {&Sil_Edit, "Sil_Edit", "Сила:", inout::ImpStrength},
        {&Mzg_Edit, "Mzg_Edit", "Мозги:", inout::ImpWisdom},
        {&Ldr_Edit, "Ldr_Edit", "Лидерство:", inout::ImpLeadership},
        {&Mtk_Edit, "Mtk_Edit", "Меткость:", inout::ImpMarksmanship},
        {&Vzr_Edit, "Vzr_Edit", "Взрывчатка:", inout::ImpExplosives},
        {&Meh_Edit, "Meh_Edit", "Механика:", inout::ImpMechanical},
        {&Med_Edit, "Med_Edit", "Медицина:", inout::ImpMedical},
    };
    const int fieldTops[] = {54, 84, 114, 144, 174, 204, 234, 264, 294, 324};
    const int labelTops[] = {59, 88, 118, 148, 178, 208, 238, 268, 298, 328};
    for (int i = 0; i < 10; ++i) {
        auto* field = new SpinEdit(0, 100, chars);
        field->setObjectName(QString::fromLatin1(attributes[i].name));
        field->setGeometry(96, fieldTops[i], 45, 21);
        field->setText(QStringLiteral("0"));
        rightLabel(chars, attributes[i].label, 84, labelTops[i], field);
        field->onChange = [this] { m_doc.SetChanged(); };
        *attributes[i].field = field;
        m_attributeBytes[static_cast<std::size_t>(i)] = {
            field, QString::fromUtf8(attributes[i].label).chopped(1), attributes[i].offset};
    }

    QWidget* traits = nullptr;
    TraitGroup = group(page, "TraitGroup", "Особенности", QRect(9, 221, 194, 145), &traits);
    struct Trait {
        DropDownList** box;
        const char* name;
        const char* label;
        int top;
        int labelTop;
        std::int32_t inout::EditState::*index;
    };
    const Trait boxes[] = {
        {&SkillBox1, "SkillBox1", "Навык 1:", 26, 29, &inout::EditState::Skill1Index},
        {&SkillBox2, "SkillBox2", "Навык 2:", 55, 58, &inout::EditState::Skill2Index},
        {&CharBox, "CharBox", "Характер:", 84, 88, &inout::EditState::AttitudeIndex},
        {&BehBox, "BehBox", "Поведение:", 114, 117, &inout::EditState::DisabilityIndex},
    };
    for (const Trait& trait : boxes) {
        auto* box = new DropDownList(traits);
        box->setObjectName(QString::fromLatin1(trait.name));
        box->setGeometry(73, trait.top, 114, 21);
        rightLabel(traits, trait.label, 67, trait.labelTop, box);
        const auto index = trait.index;
        box->onSelect = [this, box, index] {
            m_doc.EditState.*index = box->position();
            m_doc.SetChanged();
        };
        *trait.box = box;
    }
    // As laid out: empty skill lists showing "Нет", the standard disability
    // list on its first entry, and the attitude list showing "Норма" with no
    // entry chosen (a profile read chooses one).
    SkillBox1->setShownText(QString::fromUtf8("Нет"));
    SkillBox2->setShownText(QString::fromUtf8("Нет"));
    CharBox->setEntries(inout::AttitudeNames());
    CharBox->setOutsideText(QString::fromUtf8("Норма"));
    BehBox->setEntries(inout::DisabilityNames(false));
    BehBox->setPosition(0);
}

void AttributesPanel::LoadTraitLists(const QString& profilePath)
{
    const bool variant = inout::useVariantLists(profilePath);
    SkillBox1->setEntries(inout::SkillNames(variant));
    SkillBox2->setEntries(inout::SkillNames(variant));
    BehBox->setEntries(inout::DisabilityNames(variant));
}

void AttributesPanel::showAttributes(const inout::ImpBuf& image)
{
    for (const AttributeByte& attribute : m_attributeBytes)
        attribute.field->setValue(image.byte(attribute.offset));
}

void AttributesPanel::storeAttributes(inout::ImpBuf& image) const
{
    // A value typed and not yet committed is stored as typed, if its byte
    // holds it.
    for (const AttributeByte& attribute : m_attributeBytes)
        image.setByte(attribute.offset,
                      inout::storedNumber(attribute.field->text(), 255, attribute.caption));
    // The game keeps the current health beside the health attribute.
    image.setByte(inout::ImpHealthCopy, image.byte(inout::ImpHealth));
}

} // namespace ui
