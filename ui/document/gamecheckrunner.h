#pragma once
// The check of the document's profile against the game: run once after each
// batch of changes (a user's action runs several rules in one event), a save
// game's character checked in its context. A finding's fix, and a part of the
// profile made as the game's own creation would make it, go into the document
// as one step of the history. The window shows what a run found.
#include "creation.h"
#include "gamecheck.h"
#include "impbuf.h"
#include <QByteArray>
#include <QList>
#include <QObject>

namespace ui {

class OpenDocument;

class GameCheckRunner : public QObject {
    Q_OBJECT
public:
    explicit GameCheckRunner(OpenDocument& document);

    // Several changes in one event make one check.
    void schedule();
    // Checks the profile as a save would write it now; while a field holds
    // no storable value the findings stand and nothing is reported.
    void run();

    const QList<imp::GameFinding>& findings() const { return m_findings; }
    // The profile the findings are of, and the item names it is shown with.
    const imp::ImpBuf& checkedImage() const { return m_image; }
    QStringList itemNames() const;
    // The departures from the game's creation in the document's context: a
    // save game's character keeps what the game sets on hiring.
    QList<imp::CreationDeparture>
    departuresInContext(QList<imp::CreationDeparture> departures) const;

    // The bytes take the game's value for the finding, as the check proved it.
    // Throws imp::Failure where a field's text cannot be stored.
    void applyFix(const imp::GameFinding& finding);
    // One part of the profile as the game's creation would make it.
    void applyCreationFix(imp::CreationPart part);

Q_SIGNALS:
    // A run is done: findings() and checkedImage() are its results.
    void checked();

private:
    OpenDocument& m_document;
    QList<imp::GameFinding> m_findings;
    imp::ImpBuf m_image;
    bool m_queued = false;
};

} // namespace ui
