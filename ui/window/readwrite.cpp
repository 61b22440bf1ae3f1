// Reading a profile into the window and writing it back.
#include "mainwindow.h"

#include "attributespanel.h"
#include "checkcontrols.h"
#include "cp1251.h"
#include "dropdownlist.h"
#include "failure.h"
#include "gamecheckrunner.h"
#include "gameitemnames.h"
#include "gamepaths.h"
#include "identitypanel.h"
#include "inventorypanel.h"
#include "itemcatalog.h"
#include "numtext.h"
#include "oldprofile.h"
#include "profileroad.h"
#include "prompt.h"
#include "spinedit.h"
#include "statuspane.h"
#include <QLineEdit>

using namespace inout;

bool TForm1::ReadImp(const QString& path)
{
    // Everything that can fail is checked before anything changes, so a failed
    // read leaves the previous profile whole: on screen, in the image, and as
    // the file a plain Save writes to.
    OpenedProfile opened;
    switch (inout::openProfile(path, m_doc.AppDir, opened)) {
    case ReadOutcome::OpenFailed:
        ui::Prompt::error(this, QString::fromUtf8("Проблема чтения файла ") + path);
        return false;
    case ReadOutcome::NotProfile: {
        // The older layout is named, with the way to convert it.
        const QString note = inout::oldProfileNote(path);
        ui::Prompt::error(this,
                          QString::fromUtf8("Выбранный файл не соответствует формату IMP.dat") +
                              (note.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + note));
        return false;
    }
    case ReadOutcome::Ok:
        break;
    }
    if (!opened.catalogRefused.isEmpty())
        ui::Prompt::error(this, opened.catalogRefused);
    inout::applyReadRules(opened.image, opened.catalog.size());
    showProfile(path, opened.image, std::move(opened.catalog));
    m_itemsNote = opened.catalogNote;
    // A slot whose item the catalog lacks is shown marked, to be mended; the
    // message comes once the profile is on screen.
    if (!opened.unknownItem.isEmpty())
        ui::Prompt::report(this, opened.unknownItem);
    return true;
}

void TForm1::showProfile(const QString& path, const ImpBuf& image, QList<QByteArray> catalog)
{
    // The bytes become the document; the controls only show them.
    m_doc.ImpBuf = image;
    m_shownPath = path;
    m_identity->showDocument();
    m_attributes->showDocument(path);
    m_inventory->load(std::move(catalog));
    m_gameCheck->schedule();
}

void TForm1::WriteImp(const QString& path)
{
    // A save ends the edit in the field that has the focus.
    commitEdit(true);
    checkFields();
    const QString backupNote = saveWithBackup(path, m_doc.ImpBuf.toByteArray());
    ClearChanged();
    setStatusCaption(backupNote.isEmpty() ? path : path + QStringLiteral("  ") + backupNote);
}

void TForm1::checkFields() const
{
    m_attributes->checkFields();
    m_inventory->checkFields();
}
