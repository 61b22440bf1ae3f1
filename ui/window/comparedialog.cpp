/*
 * Shows where the document's profile differs from another one and copies single values across.
 * compare() keeps the other profile and the names; refresh() rebuilds the rows from these and from
 * what current() returns at that moment. A row's button leads to take(), which changes a copy of
 * the document's profile, hands it to apply() and refreshes again. Both callbacks have to be set
 * from outside: current before compare(), apply before a button is pressed.
 */
#include "comparedialog.h"

#include "handler.h"
#include "profilecompare.h"
#include "utf8.h"
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ui {

CompareDialog::CompareDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CompareDialog"));
    resize(560, 420);
    auto* layout = new QVBoxLayout(this);

    m_equal = new QLabel(u8("Профили совпадают."), this);
    m_equal->setObjectName(QStringLiteral("EqualNote"));
    layout->addWidget(m_equal);

    m_table = new QTableWidget(0, 4, this);
    m_table->setObjectName(QStringLiteral("Differences"));
    m_table->setHorizontalHeaderLabels({u8("Поле"), u8("Этот профиль"), u8("Другой"), QString()});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    // Every column inside the window, the buttons' too: the two values share
    // the width the field names and the buttons leave, a long one cut with
    // its whole text in the tool tip.
    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    header->setStretchLastSection(false);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_table);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(u8("Закрыть"));
    // Close has the reject role in a button box, so its click arrives as rejected().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CompareDialog::compare(const imp::ImpBuf& theirs, const QString& name,
                            const imp::ProfileNames& names)
{
    m_theirs = theirs;
    m_names = names;
    setWindowTitle(u8("Сравнение с %1").arg(name));
    refresh();
}

void CompareDialog::refresh()
{
    const QList<imp::FieldDifference> differences =
        imp::compareProfiles(current(), m_theirs, m_names);
    // Exactly one of the note and the table is visible. With no differences the row count becomes
    // 0 and the loop below does not run.
    m_equal->setVisible(differences.isEmpty());
    m_table->setVisible(!differences.isEmpty());
    m_table->setRowCount(static_cast<int>(differences.size()));
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const imp::FieldDifference& d = differences[row];
        // In the order of the first three headers; the fourth column holds the button.
        const QString cells[] = {d.key, d.ours, d.theirs};
        for (int column = 0; column < 3; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setToolTip(cells[column]);
            m_table->setItem(row, column, item);
        }
        auto* button = new QPushButton(u8("Взять"), m_table);
        button->setObjectName(QStringLiteral("Take%1").arg(row));
        // Every button reads the same on screen, so the field's key tells them apart for a screen
        // reader.
        button->setAccessibleName(u8("Взять значение другого профиля: %1").arg(d.key));
        // Copied out because `d` refers into a list that is gone by the time the button is
        // clicked. The field's number is kept rather than the row, as row numbers shift when a
        // difference goes away.
        const int field = d.field;
        connect(button, &QPushButton::clicked, this,
                [this, field] { runHandler(this, [this, field] { take(field); }); });
        m_table->setCellWidget(row, 3, button);
    }
}

void CompareDialog::take(int field)
{
    // The document may have changed since the rows were made: the row is
    // found again by its field.
    imp::ImpBuf image = current();
    // If the field has come to match in the meantime, nothing is found, apply() is not called and
    // the refresh below just drops the row. With rows for fields 3 and 7, taking 3 leaves 7 as row
    // 0, and its new button still carries 7.
    for (const imp::FieldDifference& d : imp::compareProfiles(image, m_theirs, m_names)) {
        if (d.field != field)
            continue;
        imp::takeDifference(d, m_theirs, image);
        apply(image, u8("Взять значение: %1").arg(d.key));
        break;
    }
    refresh();
}

} // namespace ui
