#pragma once
// A whole-number field with up/down buttons whose text is the value.
//
// - Every change of the text, by the user or the program, runs onChange at once
//   (setting the text it already shows runs nothing).
// - Typing accepts digits, and a sign only as the first character (or when it
//   replaces the whole text); anything else is refused with a beep. Pasted text
//   is taken as one line (keepOnOneLine) and not filtered further.
// - Up/Down keys, the buttons and the wheel step by 1; Page Up/Down and
//   Ctrl+wheel by 10; a step starts from the number in the text (0 if none) and
//   is clamped to the range.
// - On losing the focus the text is read as a number (value(): none counts as
//   0, a fraction is rounded), clamped and shown. A context menu or another window
//   taking the focus for a while is not leaving the field.
// - Text the program sets is shown as it is, also outside the range.
#include <QString>
#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;
class QWheelEvent;

namespace ui {

class SpinEdit : public QWidget {
    Q_OBJECT
public:
    SpinEdit(int minimum, int maximum, QWidget* parent = nullptr);

    QString text() const;
    // Program change: runs onChange, directly, when the text differs; a
    // failure in it goes to the caller.
    void setText(const QString& text);
    void setValue(int value) { setText(QString::number(value)); }
    // Shows a value the document already holds: as setValue, but runs nothing.
    void showValue(int value);
    // The number in the text as imp::numberOrZero reads it (0 when there is
    // none, a fraction rounded, not limited to the range); the slot rules read
    // the fields through this too.
    qint64 value() const;
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }

    // Steps by `steps` units of 1 and commits, as the user's keys do. Both run
    // as a handler of their own (runHandler), nested when called from one.
    void stepBy(int steps);
    // Reads, clamps and shows the text, as losing the focus does.
    void commit();

    QLineEdit* lineEdit() const { return m_edit; }
    void setAlignment(Qt::Alignment alignment);

    QSize sizeHint() const override;

    std::function<void()> onChange;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void userEdited();
    void changeText(const QString& text);
    bool refusesTyping(const QString& typed) const;
    void wheelTurned(const QWheelEvent& event);
    // The field is known to assistive tools by this widget's accessible name,
    // or else by the text of the label whose buddy it is.
    void syncAccessibleName();

    int m_min;
    int m_max;
    QLineEdit* m_edit;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_wheelRemainder = 0;
};

} // namespace ui
