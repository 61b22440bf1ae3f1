// The profile on screen as bytes, and a whole profile put on screen as one edit
// of the document.
#include "mainwindow.h"

#include "failure.h"
#include "gameitemnames.h"
#include "gamepaths.h"
#include "inventorypanel.h"

std::optional<imp::ImpBuf> TForm1::currentImage() const
{
    try {
        checkFields();
    } catch (const imp::Failure&) {
        return std::nullopt; // a field holds no storable number yet
    }
    return m_doc.ImpBuf;
}

imp::ImpBuf TForm1::savedImage() const
{
    checkFields();
    return m_doc.ImpBuf;
}

QString TForm1::profilePath() const
{
    // An untitled profile came from the template: its catalogs are looked up
    // from there, as when it was read.
    return imp::namesLookupPath(m_curFile, m_doc.AppDir);
}

void TForm1::applyProfileImage(const imp::ImpBuf& image, const QString& label)
{
    // As a read puts a profile into the controls, except that the document
    // keeps its file; the whole change is one step of the history.
    const QString path = profilePath();
    QList<QByteArray> catalog = imp::gameItemNames(path, m_doc.AppDir);
    m_inventory->checkLoad(catalog, image);
    applyUserEdit(label, [&] { showProfile(path, image, std::move(catalog)); });
}
