#pragma once
// The groups "Характеристики" (experience level and the ten attributes) and
// "Особенности" (two skills, attitude, disability).
#include <QList>
#include <QObject>
#include <array>

class QGroupBox;
class QLabel;
class QWidget;
namespace imp {
class ImpBuf;
struct FieldRow;
} // namespace imp

namespace ui {

struct Document;
class DropDownList;
class SpinEdit;

class AttributesPanel : public QObject {
    Q_OBJECT
public:
    AttributesPanel(QWidget* page, Document& doc);

    // Refills the skill and disability boxes for a profile at `profilePath`.
    void LoadTraitLists(const QString& profilePath);
    // Shows every control's value from the profile's bytes, the lists those
    // of a profile at `profilePath`; runs none of the user's handlers.
    void showDocument(const QString& profilePath);
    // Each attribute field writes its byte (the health also its copy) as soon
    // as its text is a number the byte holds; this throws when a field's text
    // is no whole number or one that its byte cannot hold.
    void checkFields() const;

    // "Очки создания: N из 40": the points of the game's character creation
    // the ten fields spend as typed; red above the creation's 40.
    QLabel* PointsLabel = nullptr;
    QGroupBox* CharGroup;
    QGroupBox* TraitGroup;
    DropDownList* Exp_Box;
    SpinEdit* Zdr_Edit;
    SpinEdit* Pdv_Edit;
    SpinEdit* Lvk_Edit;
    SpinEdit* Sil_Edit;
    SpinEdit* Mzg_Edit;
    SpinEdit* Ldr_Edit;
    SpinEdit* Mtk_Edit;
    SpinEdit* Vzr_Edit;
    SpinEdit* Meh_Edit;
    SpinEdit* Med_Edit;
    DropDownList* SkillBox1;
    DropDownList* SkillBox2;
    DropDownList* CharBox;
    DropDownList* BehBox;

private:
    void showPoints();
    void storeAttribute(const SpinEdit* field, const imp::FieldRow& row);

    struct AttributeByte {
        SpinEdit* field;
        const imp::FieldRow* row;
    };
    Document& m_doc;
    std::array<AttributeByte, 10> m_attributeBytes{};
};

} // namespace ui
