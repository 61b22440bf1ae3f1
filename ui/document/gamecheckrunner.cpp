#include "gamecheckrunner.h"

#include "opendocument.h"
#include "savecheck.h"
#include "savegame.h"
#include "utf8.h"

namespace ui {

GameCheckRunner::GameCheckRunner(OpenDocument& document) : QObject(&document), m_document(document)
{
    setObjectName(QStringLiteral("GameCheckRunner"));
}

void GameCheckRunner::schedule()
{
    if (m_queued)
        return;
    m_queued = true;
    QMetaObject::invokeMethod(this, &GameCheckRunner::run, Qt::QueuedConnection);
}

void GameCheckRunner::run()
{
    m_queued = false;
    const std::optional<imp::ImpBuf> image = m_document.currentImage();
    if (!image)
        return; // a field holds no storable number yet: the findings stand
    QList<imp::GameFinding> findings = imp::checkForGame(*image);
    // A save game's character: what the game sets itself draws no finding.
    const imp::save::SaveGame* game = m_document.saveGame();
    if (game && m_document.source().isSaveSlot())
        findings = imp::save::findingsInContext(std::move(findings),
                                                game->impSlot(m_document.source().slot).state);
    m_findings = std::move(findings);
    m_image = *image;
    Q_EMIT checked();
}

QStringList GameCheckRunner::itemNames() const { return m_document.itemNames(); }

QList<imp::CreationDeparture>
GameCheckRunner::departuresInContext(QList<imp::CreationDeparture> departures) const
{
    const imp::save::SaveGame* game = m_document.saveGame();
    if (!game || !m_document.source().isSaveSlot())
        return departures;
    return imp::save::departuresInContext(std::move(departures),
                                          game->impSlot(m_document.source().slot).state);
}

void GameCheckRunner::applyFix(const imp::GameFinding& finding)
{
    if (!finding.fix.available())
        return;
    // The step is named after the fix: "Исправление: опыт 1".
    QString label = finding.fix.label;
    const QString verb = u8("Исправить: ");
    if (label.startsWith(verb))
        label = u8("Исправление: ") + label.mid(verb.size());
    m_document.applyImage(imp::withGameFix(m_document.savedImage(), finding), label);
}

void GameCheckRunner::applyCreationFix(imp::CreationPart part)
{
    // The profile as a save would write it, with that part as creation makes it.
    imp::ImpBuf image = m_document.savedImage();
    imp::setCreationPart(part, image);
    m_document.applyImage(image, imp::creationFixLabel(part));
}

} // namespace ui
