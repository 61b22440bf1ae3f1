#pragma once
// A drop-down list that accepts no free text. The program may show a text that
// is not in the list (the list then has no selection). onSelect runs only when
// the user changes the choice (mouse, keyboard, wheel), never for the program's
// changes; picking from the open list the entry it already shows runs nothing.
//
// With typeToSelect on, typing selects the first entry that begins with the
// characters typed so far, like a pick ("3" then "5" selects 3, then 35); typed
// letters that begin no entry find an entry "12. name" by its name; a
// character with which no entry begins is refused with a beep.
//
// The list opens below the box as a plain drop-down list, whatever the style:
// styles that lay it over the box measure every entry each time it opens, too
// slow for a shared model of thousands of entries. Boxes sharing a model get it
// through setModel(); none of them copies it.
//
// Screen readers get Qt's own interface for a combo box: the shown text as the
// list's name, its label through the label whose buddy it is, the open list's
// entries as its children. The accessible name is the list's own (it carries
// a text from outside the list): give a list no other name.
#include <QComboBox>
#include <functional>
#include <optional>

namespace ui {

class DropDownList : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownList(QWidget* parent = nullptr);

    // Program changes; none of them runs onSelect.
    // These two change the list's own entries; a list given a model that
    // other lists share through setModel() must have that model changed instead.
    void setEntries(const QStringList& entries); // the text shown is cleared
    void clearEntries();                         // entries and shown text
    // Shows `text`; selects the entry with exactly that text if there is one.
    void setShownText(const QString& text);
    // Shows `text` with nothing selected, even when an entry has that text.
    void setOutsideText(const QString& text);
    // Selects position `index`, or nothing (and shows no text) when it lies
    // outside the list.
    void setPosition(int index);

    QString shownText() const;
    int position() const { return currentIndex(); }

    // A typed character that selects an entry other than the current one runs
    // onSelect; one that leaves the selection where it is runs nothing. The
    // characters typed so far are forgotten on leaving the list, on any key
    // that is not a character, and after the platform's keyboard input
    // interval. Letters match without regard to case.
    void setTypeToSelect(bool on) { m_typeToSelect = on; }

    std::function<void()> onSelect;

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void userChose(int index);
    void setOutside(const QString& text);
    // Position of the first entry that begins with `prefix`, else (for a prefix
    // not starting with a digit) of the first whose text after "N. " does; -1
    // when none does.
    int firstStartingWith(const QString& prefix) const;

    QString m_outsideText;
    // The position when the open list was shown: picking it again is no change.
    std::optional<int> m_positionAtPopup;
    bool m_typeToSelect = false;
    bool m_settingStyle = false;
    QString m_typed;
    qint64 m_typedAt = 0;
};

} // namespace ui
