/*
 * Builds the page's controls for the level, the attributes, the creation points and the traits,
 * and ties them to the document. An attribute edit is stored as a byte, marks the document changed
 * and recounts the points, while a list choice goes to EditState. showDocument carries the values
 * the other way, from the document into the controls. The loops that count, show and check
 * attributes share m_attributeBytes, which pairs each field with its table row. Text that cannot
 * be stored leaves the old byte standing, so checkFields must run before the profile is taken.
 */
#include "attributespanel.h"

#include "creation.h"

#include "document.h"
#include "dropdownlist.h"
#include "fieldtable.h"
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

// Returns the box and hands back in `inner` a widget covering all of it, which is to be the parent
// of the fields. Children placed straight in the box would inherit its bold 13-pixel font.
// Positions inside `inner` count from the box's own corner, caption included.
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
void rightLabel(QWidget* parent, imp::FieldId field, int right, int top, QWidget* buddy)
{
    auto* label = new QLabel(imp::fieldLabel(field), parent);
    // The label must take its final size before it is moved: with `right` at 84, a caption 50
    // pixels wide starts at 34.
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
    rightLabel(chars, imp::FieldId::Experience, 84, 28, Exp_Box);
    // Attached after the first entry is chosen, so that filling the list cannot mark the document
    // changed.
    Exp_Box->onSelect = [this] {
        // Stores the number shown, 1 to 9, not the list position, 0 to 8.
        m_doc.EditState.setExpLevel(static_cast<std::uint8_t>(Exp_Box->shownText().toInt()));
        m_doc.SetChanged();
    };

    // The attribute fields, top to bottom; their names, captions, ranges and
    // bytes come from the field table.
    using imp::FieldId;
    // The order must match the two arrays of tops below: Health is first, with its field at 54 and
    // its label at 59. Each entry holds the address of a member pointer, which the loop fills.
    const std::pair<SpinEdit**, FieldId> attributes[] = {
        {&Zdr_Edit, FieldId::Health},       {&Pdv_Edit, FieldId::Agility},
        {&Lvk_Edit, FieldId::Dexterity},    {&Sil_Edit, FieldId::Strength},
        {&Mzg_Edit, FieldId::Wisdom},       {&Ldr_Edit, FieldId::Leadership},
        {&Mtk_Edit, FieldId::Marksmanship}, {&Vzr_Edit, FieldId::Explosives},
        {&Meh_Edit, FieldId::Mechanical},   {&Med_Edit, FieldId::Medical},
    };
    const int fieldTops[] = {54, 84, 114, 144, 174, 204, 234, 264, 294, 324};
    const int labelTops[] = {59, 88, 118, 148, 178, 208, 238, 268, 298, 328};
    for (int i = 0; i < 10; ++i) {
        const auto [slot, id] = attributes[i];
        // The handler and m_attributeBytes both keep referring to this row after the constructor
        // ends, so fieldRow must return a lasting row, not a temporary one.
        const imp::FieldRow& row = imp::fieldRow(id);
        auto* field = new SpinEdit(row.low, row.high, chars);
        field->setObjectName(imp::fieldControl(id));
        field->setGeometry(96, fieldTops[i], 45, 21);
        field->setText(QStringLiteral("0"));
        rightLabel(chars, id, 84, labelTops[i], field);
        // Attached after the "0" is set, so that building the field does not overwrite the
        // document's byte.
        field->onChange = [this, field, &row] {
            storeAttribute(field, row);
            m_doc.SetChanged();
            showPoints();
        };
        *slot = field;
        m_attributeBytes[static_cast<std::size_t>(i)] = {field, &row};
    }

    PointsLabel = new QLabel(page);
    PointsLabel->setObjectName(QStringLiteral("PointsLabel"));
    PointsLabel->setGeometry(9, 190, 194, 17);
    PointsLabel->setAlignment(Qt::AlignCenter);
    PointsLabel->setFont(uiFont(11));
    // Comes after the loop because the points are counted from the fields' texts, all "0" at this
    // time.
    showPoints();

    QWidget* traits = nullptr;
    TraitGroup = group(page, "TraitGroup", "Особенности", QRect(9, 221, 194, 145), &traits);
    struct Trait {
        DropDownList** box;
        FieldId field;
        int top;
        int labelTop;
        void (imp::EditState::*store)(std::int32_t);
    };
    const Trait boxes[] = {
        {&SkillBox1, FieldId::Skill1, 26, 29, &imp::EditState::setSkill1Index},
        {&SkillBox2, FieldId::Skill2, 55, 58, &imp::EditState::setSkill2Index},
        {&CharBox, FieldId::Attitude, 84, 88, &imp::EditState::setAttitudeIndex},
        {&BehBox, FieldId::Disability, 114, 117, &imp::EditState::setDisabilityIndex},
    };
    for (const Trait& trait : boxes) {
        auto* box = new DropDownList(traits);
        box->setObjectName(imp::fieldControl(trait.field));
        box->setGeometry(73, trait.top, 114, 21);
        rightLabel(traits, trait.field, 67, trait.labelTop, box);
        // Copied out of the table because the handler outlives `boxes`, which is local to the
        // constructor.
        const auto store = trait.store;
        box->onSelect = [this, box, store] {
            (m_doc.EditState.*store)(box->position());
            m_doc.SetChanged();
        };
        *trait.box = box;
    }
    // As laid out: empty skill lists showing "Нет", the standard disability
    // list on its first entry, and the attitude list showing "Норма" with no
    // entry chosen (a profile read chooses one).
    SkillBox1->setShownText(QString::fromUtf8("Нет"));
    SkillBox2->setShownText(QString::fromUtf8("Нет"));
    CharBox->setEntries(imp::AttitudeNames());
    CharBox->setOutsideText(QString::fromUtf8("Норма"));
    BehBox->setEntries(imp::DisabilityNames(false));
    BehBox->setPosition(0);
}

void AttributesPanel::showPoints()
{
    if (PointsLabel == nullptr)
        return;
    // The fields as typed; text that is no number yet counts as 0 until it is.
    imp::ImpBuf typed;
    // The texts go into a scratch buffer so that the core can count them like a profile without
    // touching the document. An emptied field therefore counts as 0 here while the document keeps
    // its last stored byte.
    for (const AttributeByte& attribute : m_attributeBytes) {
        if (attribute.field != nullptr)
            typed.setByte(attribute.row->offset, attribute.field->text().toInt());
    }
    const int points = imp::creationPoints(typed);
    PointsLabel->setText(
        QString::fromUtf8("Очки создания: %1 из %2").arg(points).arg(imp::CreationPool));
    // Marked where the game's creation could not come to these points: over
    // the pool, or below what its least values spend.
    const QString problem = imp::creationPointsProblem(typed);
    QPalette palette = PointsLabel->palette();
    // The ordinary colour is taken from the parent, since the label's own palette may still hold
    // the red of an earlier call.
    palette.setColor(QPalette::WindowText,
                     !problem.isEmpty()
                         ? QColor(Qt::red)
                         : PointsLabel->parentWidget()->palette().color(QPalette::WindowText));
    PointsLabel->setPalette(palette);
    PointsLabel->setToolTip(problem);
}

void AttributesPanel::LoadTraitLists(const QString& profilePath)
{
    const bool variant = imp::useVariantLists(profilePath);
    // The attitude list is not refilled here: its names do not depend on the variant.
    SkillBox1->setEntries(imp::SkillNames(variant));
    SkillBox2->setEntries(imp::SkillNames(variant));
    BehBox->setEntries(imp::DisabilityNames(variant));
}

void AttributesPanel::showDocument(const QString& profilePath)
{
    const imp::EditState& st = m_doc.EditState;
    // The lists come first, because the positions set next refer to their entries and the
    // constructor leaves the skill boxes empty.
    LoadTraitLists(profilePath);
    SkillBox1->setPosition(st.Skill1Index());
    SkillBox2->setPosition(st.Skill2Index());
    CharBox->setPosition(st.AttitudeIndex());
    BehBox->setPosition(st.DisabilityIndex());
    Exp_Box->setShownText(QString::number(st.ExpLevel()));
    for (const AttributeByte& attribute : m_attributeBytes)
        attribute.field->showValue(m_doc.ImpBuf.byte(attribute.row->offset));
    // Runs once every field has its new text; an earlier count would mix two profiles.
    showPoints();
}

void AttributesPanel::storeAttribute(const SpinEdit* field, const imp::FieldRow& row)
{
    // Text that is no number the byte holds yet ("", "-", "300") leaves the
    // byte as it was; checkFields() refuses it when the profile is taken.
    const std::optional<int> value = imp::storableNumber(field->text(), 255);
    if (!value)
        return;
    // Where the row has a copy offset, typing "80" puts 80 in both bytes, so the two stay equal.
    m_doc.ImpBuf.setByte(row.offset, *value);
    // The game keeps the current health beside the health attribute.
    if (row.copy != imp::NoCopy)
        m_doc.ImpBuf.setByte(row.copy, *value);
}

// The converted numbers are dropped; the calls matter for their refusal, which is given the
// field's caption. The limit is the byte's 255, not the row's own range. Each entry's field is
// used without a null test, so the constructor must have filled them all.
void AttributesPanel::checkFields() const
{
    for (const AttributeByte& attribute : m_attributeBytes)
        imp::storedNumber(attribute.field->text(), 255, imp::fieldCaption(attribute.row->id));
}

} // namespace ui
