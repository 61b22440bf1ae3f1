// Reading a profile and writing it back, which the document does, and showing
// it, which the window's panels do.
#include "mainwindow.h"

#include "attributespanel.h"
#include "gamecheckrunner.h"
#include "identitypanel.h"
#include "inventorypanel.h"

bool TForm1::ReadImp(const QString& path) { return m_document->ReadImp(path); }

void TForm1::WriteImp(const QString& path) { m_document->WriteImp(path); }

void TForm1::NewProfile() { m_document->NewProfile(); }

void TForm1::showDocument(const QString& path, const QList<QByteArray>& names)
{
    m_identity->showDocument();
    m_attributes->showDocument(path);
    m_inventory->load(names);
    m_gameCheck->schedule();
}

void TForm1::checkFields() const
{
    m_attributes->checkFields();
    m_inventory->checkFields();
}
