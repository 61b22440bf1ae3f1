#pragma once
// A check box and a radio button whose onClick runs for the user's click and,
// as the editor's rules expect, also when the program changes them. A radio
// button runs onClick only when it becomes checked.
//
// A user's click runs onClick as a handler of its own (runHandler). So does a
// plain setChecked() by the program; setCheckedRun() calls onClick directly
// instead, so a failure in it ends the program's own handler.
#include <QCheckBox>
#include <QRadioButton>
#include <functional>

namespace ui {

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    CheckBox(const QString& caption, QWidget* parent = nullptr);
    // Program change; runs onClick when the state changes.
    void setCheckedRun(bool checked);
    void showChecked(bool checked);
    std::function<void()> onClick;
};

class RadioButton : public QRadioButton {
    Q_OBJECT
public:
    RadioButton(const QString& caption, QWidget* parent = nullptr);
    // Program change; runs onClick when the button becomes checked. Unchecking
    // is allowed, and may leave no button of the group checked.
    void setCheckedRun(bool checked);
    void showChecked(bool checked);
    std::function<void()> onClick;
};

} // namespace ui
