/*
 * Simulates the hiring of a profile and lists the outcome in three columns: the place, the
 * profile's own content and the result. Each setProfile call computes the hiring anew and rebuilds
 * every line, so no line or item pointer outlives the next call.
 */
#include "hiringview.h"

#include "hiring.h"
#include "hiringtext.h"
#include "profiletextfields.h"
#include "slotnames.h"
#include "utf8.h"

#include <QHeaderView>

namespace ui {

namespace {

// The profile's own slot: "9 "MP5K" × 1, 100%", or "—" for an empty one.
QString profileSlot(const imp::ImpBuf& image, int slot, const QStringList& names)
{
    const int item = image.slotItem(slot);
    if (item == 0)
        return u8("—");
    // The number is shown even without a name: item 400 in a catalog of 351 names gives just
    // "400".
    QString text = QString::number(item);
    if (item < names.size() && !names[item].isEmpty())
        text += QLatin1Char(' ') + imp::quoteName(names[item]);
    // The numbers are filled in before the name is joined on, so a "%1" inside a name stays as
    // text. The last percent sign has no digit after it and is kept: count 1 and status 100 give "
    // × 1, 100%".
    return text +
           u8(" × %1, %2%").arg(image.slotCount(slot)).arg(image.byte(imp::statusOffset(slot)));
}

} // namespace

HiringView::HiringView(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("GameCheckHiring"));
    setAccessibleName(u8("Как игра разложит снаряжение"));
    setAccessibleDescription(
        u8("Снаряжение после найма: что игра положит в каждый слот и что она потеряет"));
    setRootIsDecorated(false);
    setAllColumnsShowFocus(true);
    setHeaderLabels({u8("Слот"), u8("В профиле"), u8("После найма")});
    header()->setStretchLastSection(true);
}

void HiringView::setProfile(const imp::ImpBuf& image, const QStringList& names)
{
    const imp::Hiring hiring = imp::hire(image);
    clear();
    for (int slot = 1; slot <= imp::SlotCount; ++slot) {
        // Slots count from 1 and places from 0, so slot 1 reads places[0].
        const imp::HiredPlace& place = hiring.places[slot - 1];
        const QString after = place.taken() ? imp::hiredPlaceText(place, names) : u8("—");
        const QString where = u8("%1 (%2)").arg(slot).arg(imp::slotPlaceName(slot));
        auto* line = new QTreeWidgetItem(this, {where, profileSlot(image, slot, names), after});
        line->setToolTip(2, after);
    }
    for (const imp::HireLoss& loss : hiring.lost) {
        const QString text = imp::hireLossText(loss, names);
        auto* line = new QTreeWidgetItem(this, {u8("Потеряно"), QString(), text});
        line->setToolTip(2, text);
    }
    const QString letter = imp::hireLetterText(hiring);
    auto* line = new QTreeWidgetItem(this, {u8("Письмо"), QString(), letter});
    line->setToolTip(2, letter);
    // Fitted once the lines are in, since the widths come from their text; the last column takes
    // the rest.
    resizeColumnToContents(0);
    resizeColumnToContents(1);
}

} // namespace ui
