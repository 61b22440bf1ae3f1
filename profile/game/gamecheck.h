#pragma once
// The profile against the game that hires the character. The game copies the
// profile into its table without any check, so a value outside what its own
// character creation writes either breaks the game or is clamped or ignored by
// it later. checkForGame lists every such value; it never changes the image.
#include "fieldtable.h"
#include "impbuf.h"

#include <QList>
#include <QString>

namespace imp {

enum class GameSeverity {
    Remark,  // the game clamps or ignores it, or its own creation would not make it
    Warning, // it breaks the game: a crash, memory corruption, a failed hire, ...
};

// The field a finding is about: a row of the field table.
using GameField = FieldId;

// The game's own value for a field, where it is plain: the field set to
// `value` (a name cut to `value` characters; a palette name set to `text`)
// clears the finding. A fix is offered only where, applied, it clears its
// finding and brings no new warning.
struct GameFix {
    QString label; // "Исправить: опыт 1"; empty where there is no fix
    qint64 value = 0;
    QByteArray text; // a palette name's fix: the name to write
    bool available() const { return !label.isEmpty(); }
};

struct GameFinding {
    GameSeverity severity;
    GameField field;
    int slot;     // 1..19 for the three slot fields, else 0
    int offset;   // the file offset of the field's first byte
    qint64 value; // the field's value as the game reads it
    QString text; // the field as the window names it, the value, what the game does
    GameFix fix;
};

// Every finding, fields in the window's order, slots last and slot by slot.
// The slots are judged by a simulation of the game's hiring (hiring.h).
// Cheap enough to run after every edit: no file access, and nothing is
// allocated for a profile without findings.
QList<GameFinding> checkForGame(const ImpBuf& image);

bool hasWarning(const QList<GameFinding>& findings);

// "Опасно" for a warning, "Замечание" for a remark.
QString gameSeverityName(GameSeverity severity);

// The findings as plain text, one line each: severity, text and fix.
QString gameReport(const QList<GameFinding>& findings);

// The field's name as the window shows it ("Сила:", "Слот 3: количество"),
// from the field table.
QString gameFieldCaption(GameField field, int slot = 0);

// `image` with the fix of `finding` applied, as the window applies it.
ImpBuf withGameFix(ImpBuf image, const GameFinding& finding);

} // namespace imp
