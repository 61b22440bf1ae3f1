/*
 * Measures a profile against the game's character creation and shows the result as a summary, a
 * list of departures and three fix buttons. setProfile() works everything out from the image it is
 * given and keeps no copy of it. A button changes nothing here: it passes its part to onFix, and
 * the view shows the outcome only when setProfile() is called again with the new image.
 */
#include "creationview.h"

#include "creation.h"
#include "utf8.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

CreationView::CreationView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CreationView"));
    auto* layout = new QVBoxLayout(this);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("CreationSummary"));
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);
    m_departures = new QListWidget(this);
    m_departures->setObjectName(QStringLiteral("CreationDepartures"));
    m_departures->setAccessibleName(u8("Отличия от создания персонажа в игре"));
    layout->addWidget(m_departures);

    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    row->addWidget(new QLabel(u8("Как в игре:"), this));
    // `part` is captured by value, as the connection outlives this call. onFix is looked up at
    // each press, so it can be set after construction; while it is unset, a press does nothing.
    const auto button = [this, row](Part part, const char* text, const char* name,
                                    const char* description) {
        auto* b = new QPushButton(u8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleDescription(u8(description));
        row->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, part] {
            if (onFix)
                onFix(part);
        });
        return b;
    };
    m_looks = button(Part::Looks, "Кожа и волосы", "CreationLooks",
                     "Ставит кожу и волосы, которые игра даёт выбранному портрету");
    m_body = button(Part::Body, "Сложение", "CreationBody",
                    "Ставит сложение, которое игра даёт по полу, портрету и силе");
    m_kit = button(Part::Kit, "Начальный набор", "CreationKit",
                   "Кладёт в слоты начальный набор, который игра даёт по характеристикам и "
                   "навыкам");
    row->addStretch();
}

QPushButton* CreationView::fixButton(Part part) const
{
    switch (part) {
    case Part::Looks:
        return m_looks;
    case Part::Body:
        return m_body;
    case Part::Kit:
        return m_kit;
    }
    // Reached only by a value outside the three parts.
    return nullptr;
}

void CreationView::setProfile(const imp::ImpBuf& image)
{
    QList<imp::CreationDeparture> departures = imp::creationDepartures(image);
    // Applied before the summary is composed, so the count, the choice of wording and the list all
    // follow the adjusted departures. The points come from the image alone.
    if (inContext)
        departures = inContext(std::move(departures));
    const int points = imp::creationPoints(image);
    // Each arg() fills the lowest marker left, so the order of the calls matters: 2 departures and
    // 12 points put 2 in %1, 12 in %2 and the pool in %3.
    m_summary->setText(
        departures.isEmpty()
            ? u8("Такого персонажа могла создать сама игра. Очки создания: %1 из %2.")
                  .arg(points)
                  .arg(imp::CreationPool)
            : u8("Создание персонажа в игре дало бы другое, отличий: %1. Очки создания: %2 из "
                 "%3.")
                  .arg(departures.size())
                  .arg(points)
                  .arg(imp::CreationPool));
    // Without this the departures of the profile shown before would stay above the new ones.
    m_departures->clear();
    for (const imp::CreationDeparture& d : departures)
        m_departures->addItem(d.text);
    m_departures->setVisible(!departures.isEmpty());
    // A fix is offered only while its part differs from what creation gives. This is asked of the
    // image itself, so what inContext does to the list has no effect on the buttons.
    m_looks->setEnabled(!imp::hasCreationLooks(image));
    m_body->setEnabled(!imp::hasCreationBody(image));
    m_kit->setEnabled(!imp::hasStartingKit(image));
}

} // namespace ui
