// Reading a profile and writing it back, which the document does, and showing
// it, which the window's panels do.
#include "mainwindow.h"

#include "attributespanel.h"
#include "dropdownlist.h"
#include "gamecheckrunner.h"
#include "identitypanel.h"
#include "inventorypanel.h"
#include "savegame.h"
#include "spinedit.h"
#include <QLabel>

bool TForm1::ReadImp(const QString& path) { return m_document->ReadImp(path); }

void TForm1::WriteImp(const QString& path) { m_document->WriteImp(path); }

void TForm1::NewProfile() { m_document->NewProfile(); }

void TForm1::showDocument(const QString& path, const QStringList& names)
{
    m_identity->showDocument();
    m_attributes->showDocument(path);
    m_inventory->load(names);
    m_gameCheck->schedule();
}

void TForm1::showSourceLimits()
{
    // Safe to call again for every document: the voice box, the note and the slots are each set
    // both ways, so nothing stays locked after a hired character's profile gives way to another.
    const ui::OpenDocument& document = *m_document;
    const bool save = document.source().isSaveSlot();
    const imp::save::SaveGame* game = document.saveGame();
    // The slot is looked up only for a save slot whose game is present; a negative soldier index
    // means not hired.
    const bool hired = save && game && game->soldierOf(document.source().slot) >= 0;
    // The save keys the voice by the character's slot: shown, not chosen.
    m_identity->VoiceBox->setEnabled(!save);
    // Made on the first hired character and reused after that, so the pointer stays null until
    // then and the visibility call below has to test it.
    if (hired && !m_kitNote) {
        m_kitNote = new QLabel(QString::fromUtf8("Нанятый персонаж носит снаряжение своего "
                                                 "солдата; здесь только комплект профиля."),
                               Tab2);
        m_kitNote->setObjectName(QStringLiteral("KitNote"));
        m_kitNote->setGeometry(22, 352, 520, 21);
    }
    if (m_kitNote)
        m_kitNote->setVisible(hired);
    lockInventory(hired);
}

void TForm1::lockInventory(bool locked)
{
    // The flag is kept besides the widgets' state because the loop reaches only the slots already
    // made.
    m_inventoryLocked = locked;
    for (const ui::InventoryPanel::Slot& slot : m_inventory->madeSlots()) {
        slot.id->setEnabled(!locked);
        slot.item->setEnabled(!locked);
        slot.count->setEnabled(!locked);
    }
}

void TForm1::checkFields() const
{
    m_attributes->checkFields();
    m_inventory->checkFields();
}
