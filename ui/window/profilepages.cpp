/*
 * Builds the two tabs of the main window and passes work on to the three panels placed on them,
 * which share one document. Showing a profile refreshes the panels; showing its source then
 * decides which controls stay editable. The inventory's slots can appear after that decision, so
 * the lock is remembered here and applied again once they exist.
 */
#include "profilepages.h"

#include "attributespanel.h"
#include "dropdownlist.h"
#include "flattabstyle.h"
#include "fonts.h"
#include "identitypanel.h"
#include "inventorypanel.h"
#include "opendocument.h"
#include "savegame.h"
#include "spinedit.h"
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

namespace ui {

ProfilePages::ProfilePages(QWidget* client, Document& doc) : QObject(client)
{
    PageControl = new QTabWidget(client);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // In the 454-pixel client area the tabs end at 34 + 400 = 434, just above the status bar,
    // which starts at 454 - 19 = 435.
    PageControl->setGeometry(1, 34, 560, 400);
    PageControl->tabBar()->setFont(uiFont(13));
    PageControl->tabBar()->setStyle(flatTabStyle());
    PageControl->setFocusPolicy(Qt::TabFocus);

    // The pages start without a parent; addTab hands them to the tab widget, which then owns them.
    Tab1 = new QWidget;
    Tab1->setObjectName(QStringLiteral("Tab1"));
    Tab2 = new QWidget;
    Tab2->setObjectName(QStringLiteral("Tab2"));
    PageControl->addTab(Tab1, QString::fromUtf8("Личность"));
    PageControl->addTab(Tab2, QString::fromUtf8("Снаряжение"));

    identity = new IdentityPanel(Tab1, doc);
    attributes = new AttributesPanel(Tab1, doc);
    inventory = new InventoryPanel(Tab2, doc);
}

void ProfilePages::showDocument(const QString& path, const QStringList& names)
{
    identity->showDocument();
    attributes->showDocument(path);
    inventory->load(names);
}

void ProfilePages::showSourceLimits(const OpenDocument& document)
{
    const bool save = document.source().isSaveSlot();
    const imp::save::SaveGame* game = document.saveGame();
    // The slot is looked up only for a save slot whose game is loaded; a negative soldier index
    // means not hired.
    const bool hired = save && game && game->soldierOf(document.source().slot) >= 0;
    // The save keys the voice by the character's slot: shown, not chosen.
    identity->VoiceBox->setEnabled(!save);
    if (hired && !m_kitNote) {
        m_kitNote = new QLabel(QString::fromUtf8("Нанятый персонаж носит снаряжение своего "
                                                 "солдата; здесь только комплект профиля."),
                               Tab2);
        m_kitNote->setObjectName(QStringLiteral("KitNote"));
        m_kitNote->setGeometry(22, 352, 520, 21);
    }
    // A label added to a page already on screen stays hidden until shown, so this call also
    // reveals a new note.
    if (m_kitNote)
        m_kitNote->setVisible(hired);
    lockInventory(hired);
}

void ProfilePages::slotsMade() { lockInventory(m_inventoryLocked); }

void ProfilePages::lockInventory(bool locked)
{
    // Stored before the loop, since with no slots made yet the flag is the only trace of the lock.
    m_inventoryLocked = locked;
    for (const InventoryPanel::Slot& slot : inventory->madeSlots()) {
        slot.id->setEnabled(!locked);
        slot.item->setEnabled(!locked);
        slot.count->setEnabled(!locked);
    }
}

void ProfilePages::checkFields() const
{
    attributes->checkFields();
    inventory->checkFields();
}

} // namespace ui
