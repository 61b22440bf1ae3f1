#include "checkcontrols.h"

#include "handler.h"

#include <QSignalBlocker>

namespace ui {

// Both buttons follow toggled rather than clicked: a click on the checked
// radio button of a group still emits clicked, but changes nothing. The program
// changes them through setCheckedRun with the signal blocked and runs onClick
// itself, so that it nests inside the program's own handler.

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
    connect(this, &QCheckBox::toggled, this, [this] { runHandler(this, onClick); });
}

void CheckBox::setCheckedRun(bool checked)
{
    if (isChecked() == checked)
        return;
    {
        const QSignalBlocker blocker(this);
        setChecked(checked);
    }
    if (onClick)
        onClick();
}

void CheckBox::showChecked(bool checked)
{
    const QSignalBlocker blocker(this);
    setChecked(checked);
}

RadioButton::RadioButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent)
{
    connect(this, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            runHandler(this, onClick);
    });
}

void RadioButton::setCheckedRun(bool checked)
{
    if (isChecked() == checked)
        return;
    showChecked(checked);
    if (checked && onClick)
        onClick();
}

void RadioButton::showChecked(bool checked)
{
    const QSignalBlocker blocker(this);
    if (!checked && autoExclusive()) {
        // Qt keeps one button of a group checked; the program may clear it.
        setAutoExclusive(false);
        setChecked(false);
        setAutoExclusive(true);
    } else {
        setChecked(checked);
    }
}

} // namespace ui
