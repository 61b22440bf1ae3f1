#include "dropdownlist.h"

#include "handler.h"
#include "prompt.h"
#include "sharedstyle.h"
#include "typedtext.h"

#include <QApplication>
#include <QChildEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListView>
#include <QProxyStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

namespace ui {

namespace {

qint64 monotonicMsecs()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

// The application's style, with the list opening below the box as a plain
// drop-down list. Styles that lay the popup over the box (Fusion) measure the
// text of every entry each time it opens, which thousands of entries make slow.
class DropBelowStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
    // A narrow arrow button leaves the text the room the layout was made for.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override
    {
        if (control == CC_ComboBox && (sub == SC_ComboBoxArrow || sub == SC_ComboBoxEditField)) {
            constexpr int Arrow = 15;
            const QRect r = option->rect;
            if (sub == SC_ComboBoxArrow)
                return QRect(r.right() - Arrow, r.top() + 1, Arrow, r.height() - 2);
            return QRect(r.left() + 2, r.top() + 2, r.width() - Arrow - 3, r.height() - 4);
        }
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }
};

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

bool isTyping(const QKeyEvent& event)
{
    const QString text = event.text();
    return !(event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier)) &&
           isPrintable(text);
}

} // namespace

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    // The item lists share a model of thousands of entries: nothing may walk
    // all of them to size a box or lay out its popup. The boxes are placed by
    // hand, so nothing asks their size hint; the popup's list is made on first
    // need (see childEvent), not here: the window has thirty boxes.
    m_settingStyle = true;
    setStyle(sharedStyle<DropBelowStyle>());
    m_settingStyle = false;

    // activated comes only from the user: a pick in the popup (also of the
    // entry already shown), the keys, the wheel and the box's own keyboard
    // search (these three only for a change).
    connect(this, &QComboBox::activated, this, &DropDownList::userChose);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            setOutside(QString());
    });
}

void DropDownList::setEntries(const QStringList& entries)
{
    clear();
    addItems(entries);
    setPosition(-1);
}

void DropDownList::clearEntries()
{
    clear();
    setOutside(QString());
    update();
}

void DropDownList::setShownText(const QString& text)
{
    const int found = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    setCurrentIndex(found);
    setOutside(found < 0 ? text : QString());
    update();
}

void DropDownList::setOutsideText(const QString& text)
{
    setCurrentIndex(-1);
    setOutside(text);
    update();
}

void DropDownList::setPosition(int index)
{
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
    setOutside(QString());
    update();
}

void DropDownList::setOutside(const QString& text)
{
    m_outsideText = text;
    // Qt's own interface for a list names it on the accessibility bus by the
    // entry it shows (its label goes there as the "labelled by" relation of
    // the label whose buddy it is), and falls back on the accessible name
    // when no entry is selected: a text from outside the list is heard
    // through that. Setting the name tells the bus at once.
    if (accessibleName() != text)
        setAccessibleName(text);
}

QString DropDownList::shownText() const
{
    return currentIndex() >= 0 ? currentText() : m_outsideText;
}

void DropDownList::paintEvent(QPaintEvent* /*event*/)
{
    // As QComboBox paints itself, with the text from outside the list in
    // place of the missing selection.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    if (currentIndex() < 0)
        option.currentText = m_outsideText;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void DropDownList::showPopup()
{
    m_positionAtPopup = currentIndex();
    QComboBox::showPopup();
}

void DropDownList::keyPressEvent(QKeyEvent* event)
{
    m_positionAtPopup.reset(); // a new choice, not one from the open list
    if (!m_typeToSelect || isModifierKey(event->key())) {
        QComboBox::keyPressEvent(event);
        return;
    }
    if (!isTyping(*event)) {
        m_typed.clear();
        QComboBox::keyPressEvent(event);
        return;
    }

    event->accept();
    const qint64 now = monotonicMsecs();
    if (now - m_typedAt >= QApplication::keyboardInputInterval())
        m_typed.clear();
    const QString candidate = m_typed + event->text();
    const int found = firstStartingWith(candidate);
    if (found < 0) {
        beep();
        return;
    }
    m_typed = candidate;
    m_typedAt = now;
    if (found != currentIndex()) {
        setCurrentIndex(found);
        userChose(found);
    }
}

void DropDownList::wheelEvent(QWheelEvent* event)
{
    m_positionAtPopup.reset();
    QComboBox::wheelEvent(event);
}

void DropDownList::changeEvent(QEvent* event)
{
    // QComboBox answers a change of style by making its popup, to refresh it.
    // A new box has no popup yet, nor any size or line edit to refresh; the
    // popup made later takes the style it finds.
    if (m_settingStyle && event->type() == QEvent::StyleChange) {
        QWidget::changeEvent(event); // NOLINT(bugprone-parent-virtual-call): past QComboBox's
        return;
    }
    QComboBox::changeEvent(event);
}

void DropDownList::childEvent(QChildEvent* event)
{
    // Qt makes the popup, a frame holding a list view, when it is first needed
    // (opening, typing, view()). The frame comes in here while it is being
    // made; the list then comes into the frame, whole, and is set up there.
    if (event->added() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
    QComboBox::childEvent(event);
}

bool DropDownList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        if (auto* list = qobject_cast<QListView*>(static_cast<QChildEvent*>(event)->child())) {
            list->setUniformItemSizes(true);
            watched->removeEventFilter(this);
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void DropDownList::focusOutEvent(QFocusEvent* event)
{
    m_typed.clear();
    QComboBox::focusOutEvent(event);
}

void DropDownList::userChose(int index)
{
    // The open list reports every pick; the keys, the wheel and typing only
    // changes. A text from outside the list, or no selection, is position -1,
    // so any pick changes it.
    if (std::exchange(m_positionAtPopup, std::nullopt) == index)
        return;
    setOutside(QString());
    runHandler(this, onSelect);
}

int DropDownList::firstStartingWith(const QString& prefix) const
{
    const QAbstractItemModel* entries = model();
    const QModelIndex root = rootModelIndex();
    const int column = modelColumn();
    const int rows = entries->rowCount(root);
    for (int row = 0; row < rows; ++row) {
        const QString text = entries->index(row, column, root).data(Qt::DisplayRole).toString();
        if (text.startsWith(prefix, Qt::CaseInsensitive))
            return row;
    }
    // Letters also find an entry "12. name" by its name.
    if (prefix.isEmpty() || prefix[0].isDigit())
        return -1;
    for (int row = 0; row < rows; ++row) {
        const QString text = entries->index(row, column, root).data(Qt::DisplayRole).toString();
        const qsizetype dot = text.indexOf(QLatin1String(". "));
        if (dot > 0 && text.mid(dot + 2).startsWith(prefix, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

} // namespace ui
