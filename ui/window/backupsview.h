#pragma once
// "Резервные копии…": the list of the document's backups, made on first use
// and listed again each time it is shown; what it restores or opens is the
// document's to show.
#include <QObject>

namespace ui {

class BackupsDialog;
class OpenDocument;

class BackupsView : public QObject {
public:
    BackupsView(QWidget* window, OpenDocument& document);

    void show();

private:
    QWidget* m_window;
    OpenDocument& m_document;
    BackupsDialog* m_dialog = nullptr;
};

} // namespace ui
