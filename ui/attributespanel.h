#pragma once
// The groups "Характеристики" (experience level and the ten attributes) and
// "Особенности" (two skills, attitude, disability).
#include <QList>
#include <QObject>

class QGroupBox;
class QWidget;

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
    Document& m_doc;
};

} // namespace ui
