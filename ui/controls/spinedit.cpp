/*
 * Holds a whole number as the text of a line edit and changes it by typing, keys, buttons and
 * wheel. Steps and commits work out a clamped number from the current text and pass it to
 * changeText, which runs onChange if the text differs; typing reaches onChange through userEdited
 * instead. The event filter sits on the edit and both buttons, where it turns keys and wheel into
 * steps, refuses unfit characters and commits when the focus leaves. User actions run inside
 * runHandler, so a failure in onChange is reported there or by the outermost handler.
 */
#include "spinedit.h"

#include "handler.h"
#include "numtext.h"
#include "prompt.h"
#include "singleline.h"
#include "typedtext.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <limits>

namespace ui {

namespace {

// One notch of an ordinary mouse wheel.
constexpr int WheelNotch = 120;
constexpr int PageStep = 10;

// A label's text as a name: mnemonic markers removed, "&&" kept as "&".
QString withoutMnemonic(const QString& text)
{
    QString name;
    name.reserve(text.size());
    // Skips a marker and copies the next character unseen: "&Width" gives "Width" and "A && B"
    // gives "A & B". An ampersand at the very end marks nothing and is kept.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        name.append(text[i]);
    }
    return name;
}

// Clamps in 64 bits before narrowing, so the cast cannot cut the value. The minimum must not be
// above the maximum.
int clampTo(qint64 value, int minimum, int maximum)
{
    return static_cast<int>(std::clamp<qint64>(value, minimum, maximum));
}

} // namespace

SpinEdit::SpinEdit(int minimum, int maximum, QWidget* parent)
    : QWidget(parent), m_min(minimum), m_max(maximum), m_edit(new QLineEdit(this)),
      m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    m_edit->setText(QStringLiteral("0"));
    // The wheel turns the number, so it may as well bring the focus, as in
    // Qt's own spin boxes.
    m_edit->setFocusPolicy(Qt::WheelFocus);
    setFocusPolicy(m_edit->focusPolicy());
    // Focus given to this widget goes to the edit, so focus events are watched there.
    setFocusProxy(m_edit);
    // Qt runs the filter installed last first, so keepOnOneLine's filter handles pastes and cleans
    // key text before this widget's filter sees them. Swapping the two lines would reverse that.
    m_edit->installEventFilter(this);
    keepOnOneLine(m_edit);

    const struct {
        QToolButton* button;
        Qt::ArrowType arrow;
        int step;
        QString name;
    } buttons[] = {{m_up, Qt::UpArrow, 1, QStringLiteral("Больше")},
                   {m_down, Qt::DownArrow, -1, QStringLiteral("Меньше")}};
    for (const auto& b : buttons) {
        b.button->setArrowType(b.arrow);
        b.button->setAutoRepeat(true);
        // A click on a button leaves the focus in the edit; otherwise it would count as leaving
        // the field and commit first.
        b.button->setFocusPolicy(Qt::NoFocus);
        b.button->setAccessibleName(b.name);
        b.button->installEventFilter(this);
        // Copied because the handler outlives the local table.
        const int step = b.step;
        connect(b.button, &QToolButton::clicked, this, [this, step] { stepBy(step); });
    }
    // textEdited is not emitted by setText(), so changes made by the program do not come this way.
    connect(m_edit, &QLineEdit::textEdited, this, &SpinEdit::userEdited);
}

QString SpinEdit::text() const { return m_edit->text(); }

void SpinEdit::setText(const QString& text) { changeText(text); }

void SpinEdit::showValue(int value)
{
    const QSignalBlocker blocker(m_edit);
    m_edit->setText(QString::number(value));
}

qint64 SpinEdit::value() const { return imp::numberOrZero(m_edit->text()); }

void SpinEdit::stepBy(int steps)
{
    runHandler(this, [this, steps] {
        // Held to 32 bits first, so the sum cannot overflow; that far outside
        // the range the step makes no difference to the clamped result.
        const qint64 start = std::clamp<qint64>(value(), std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max());
        // With a range of 0 to 100, 95 plus 10 is 105 and shows as 100. A further step up gives
        // the same text, so onChange does not run.
        changeText(QString::number(clampTo(start + steps, m_min, m_max)));
    });
}

void SpinEdit::commit()
{
    runHandler(this, [this] { changeText(QString::number(clampTo(value(), m_min, m_max))); });
}

void SpinEdit::setAlignment(Qt::Alignment alignment) { m_edit->setAlignment(alignment); }

QSize SpinEdit::sizeHint() const
{
    const QSize edit = m_edit->sizeHint();
    return {edit.width() + m_up->sizeHint().width(), edit.height()};
}

bool SpinEdit::event(QEvent* event)
{
    // A label can be made this field's buddy after the constructor has run, so the name is looked
    // up when the field is shown.
    if (event->type() == QEvent::Show)
        syncAccessibleName();
    return QWidget::event(event);
}

bool SpinEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Covers the wheel over the edit and over the buttons. The event is consumed even when no
    // whole notch is reached, so it does not also scroll something around the field.
    if (event->type() == QEvent::Wheel && isEnabled()) {
        wheelTurned(*static_cast<QWheelEvent*>(event));
        return true;
    }
    if (watched != m_edit)
        return QWidget::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
            // Returning true keeps the key from the edit; the same goes for the other step keys.
            stepBy(1);
            return true;
        case Qt::Key_Down:
            stepBy(-1);
            return true;
        case Qt::Key_PageUp:
            stepBy(PageStep);
            return true;
        case Qt::Key_PageDown:
            stepBy(-PageStep);
            return true;
        default:
            break;
        }
        // Shortcuts (paste among them) go their own way; only typing is held
        // to the number's shape.
        if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier) ||
            key->matches(QKeySequence::Paste) || !isPrintable(key->text()))
            break;
        if (refusesTyping(key->text())) {
            beep();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        // Looked up again to pick up a label text that changed while the field was on show.
        syncAccessibleName();
        break;
    case QEvent::FocusOut: {
        // A context menu or another window taking over is not leaving the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            commit();
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void SpinEdit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    // Three quarters of the height, held to 10 to 16 pixels: a height of 20 gives 15, 24 gives 16
    // and 12 gives 10.
    const int buttonWidth = std::clamp(h * 3 / 4, 10, 16);
    m_edit->setGeometry(0, 0, w - buttonWidth, h);
    m_up->setGeometry(w - buttonWidth, 0, buttonWidth, h / 2);
    // The lower button takes the odd pixel: a height of 25 splits into 12 and 13.
    m_down->setGeometry(w - buttonWidth, h / 2, buttonWidth, h - h / 2);
}

// The edit already holds the new text, and runHandler returns at once when onChange is empty.
void SpinEdit::userEdited() { runHandler(this, onChange); }

void SpinEdit::changeText(const QString& text)
{
    // Also ends a chain in which onChange sets the text the field already shows.
    if (text == m_edit->text())
        return;
    {
        // The block ends before onChange runs, so the edit's signals work again for whatever
        // onChange does.
        const QSignalBlocker blocker(m_edit);
        m_edit->setText(text);
    }
    if (onChange)
        onChange();
}

bool SpinEdit::refusesTyping(const QString& typed) const
{
    // Builds the text the key would lead to and judges that as a whole: "-" typed at the start of
    // "12" gives "-12", while after the 1 it gives "1-2", which is refused.
    QString result = m_edit->text();
    if (m_edit->hasSelectedText())
        result.replace(m_edit->selectionStart(), m_edit->selectedText().size(), typed);
    else
        result.insert(m_edit->cursorPosition(), typed);
    return !imp::isSignedDigits(result);
}

void SpinEdit::wheelTurned(const QWheelEvent& event)
{
    // Fine-grained wheels send fractions of a notch; only whole notches step.
    m_wheelRemainder += event.angleDelta().y();
    // Division rounds toward zero, so both directions work alike: moves of 50, 50 and 50 add up to
    // 150, one step with 30 kept, and -130 is one step down with -10 kept.
    const int notches = m_wheelRemainder / WheelNotch;
    m_wheelRemainder -= notches * WheelNotch;
    if (notches != 0)
        stepBy(event.modifiers() & Qt::ControlModifier ? notches * PageStep : notches);
}

void SpinEdit::syncAccessibleName()
{
    // A name set on this widget goes before any label's; without one, the first label found with
    // this field as buddy is used.
    QString name = accessibleName();
    if (name.isEmpty()) {
        const auto labels = window()->findChildren<QLabel*>();
        for (const QLabel* label : labels) {
            if (label->buddy() == this) {
                name = withoutMnemonic(label->text());
                break;
            }
        }
    }
    if (!name.isEmpty() && m_edit->accessibleName() != name)
        m_edit->setAccessibleName(name);
}

} // namespace ui
