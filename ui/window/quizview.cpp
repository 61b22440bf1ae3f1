/*
 * Tells the user how to reach a given profile through the game's character creation: a summary
 * with the chance, a table of choices by page, and notes. The widget keeps no profile; each call
 * works out a new plan from the image and refills all three parts.
 */
#include "quizview.h"

#include "quiz.h"
#include "utf8.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ui {

namespace {

QString summaryText(const imp::QuizAnswers& a)
{
    // Impossibility is tested first, so the chance is read only for a possible profile.
    if (!a.possible) {
        QString reason = a.reason;
        // The reason continues a sentence after a colon, hence the small first letter; an empty
        // one has no character to change.
        if (!reason.isEmpty())
            reason[0] = reason[0].toLower();
        return u8("Так в игре не получить: %1.").arg(reason);
    }
    if (a.chance.certain())
        return u8("Вероятность: 1. Навыки, характер и поведение выйдут как в профиле "
                  "наверняка.");
    // Both values go in with one arg call, so a percent sign inside the chance text cannot be
    // taken for a placeholder.
    return u8("Вероятность: %1 (%2).").arg(a.chance.text(), a.luck);
}

} // namespace

QuizView::QuizView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("QuizView"));
    auto* layout = new QVBoxLayout(this);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("QuizSummary"));
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);
    m_steps = new QTreeWidget(this);
    m_steps->setObjectName(QStringLiteral("QuizSteps"));
    m_steps->setAccessibleName(u8("Что выбрать при создании персонажа в игре"));
    m_steps->setRootIsDecorated(false);
    m_steps->setWordWrap(true);
    m_steps->setHeaderLabels({u8("Страница создания"), u8("Что выбрать")});
    m_steps->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_steps->header()->setStretchLastSection(true);
    layout->addWidget(m_steps, 1);
    m_notes = new QLabel(this);
    m_notes->setObjectName(QStringLiteral("QuizNotes"));
    m_notes->setWordWrap(true);
    layout->addWidget(m_notes);
    layout->addStretch(); // keeps the texts at the top while the steps are hidden
}

void QuizView::setProfile(const imp::ImpBuf& image)
{
    const imp::QuizPlan plan = imp::quizPlan(image);
    m_summary->setText(summaryText(plan.answers));
    m_steps->clear();
    // A page with several choices is named on its first line only.
    QString page;
    for (const imp::QuizStep& step : imp::quizSteps(plan)) {
        new QTreeWidgetItem(m_steps, {step.page == page ? QString() : step.page, step.choice});
        // Remembers the step's real page, not the blank shown: pages A, A, B appear as A, blank,
        // B.
        page = step.page;
    }
    // Without a possible result the table is hidden, and the layout's closing stretch takes up its
    // room.
    m_steps->setVisible(plan.answers.possible);
    QStringList notes;
    for (const QString& text : plan.unchoosable)
        notes << u8("При создании так не выбрать: %1.").arg(text);
    // The plan's own notes need a possible result, while the unchoosable values above are listed
    // either way.
    if (plan.answers.possible)
        notes << plan.answers.notes;
    m_notes->setText(notes.join(u8("\n")));
    m_notes->setVisible(!notes.isEmpty());
}

} // namespace ui
