#pragma once
// "Как получить в игре": how the game's own creation makes the profile's
// skills, attitude and disability. The creation's pages in their order with
// what to choose on each (the sex, the sixteen answers of the personality
// quiz, the attributes, the portrait and voice), the chance that the rolls
// come out as the profile has them and what is left to luck; or why no
// answers can.
#include "impbuf.h"
#include <QWidget>

class QLabel;
class QTreeWidget;

namespace ui {

class QuizView : public QWidget {
    Q_OBJECT
public:
    explicit QuizView(QWidget* parent);

    void setProfile(const imp::ImpBuf& image);

    QLabel* summary() const { return m_summary; }
    QTreeWidget* steps() const { return m_steps; }
    QLabel* notes() const { return m_notes; }

private:
    QLabel* m_summary = nullptr;
    QTreeWidget* m_steps = nullptr;
    QLabel* m_notes = nullptr;
};

} // namespace ui
