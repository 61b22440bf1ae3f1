#pragma once
// The fields of a profile as its text form names them: one table, shared by the
// writer, the reader and the comparison. Each field has the window's caption as
// its key and shows its value as the window does; the bytes no field covers are
// carried in the text as hex.
#include "impbuf.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace inout {

enum class TextKind {
    Name,     // Windows-1251 text in quotes; `width` characters at `stride`
    Number,   // one byte, 0..255
    Sex,      // the game's sex byte: "мужчина", "женщина" or a number
    Body,     // body type: "обычное", "качок", "женское" or a number
    OneHand,  // "да" (3), "нет" (0) or a number
    Portrait, // the portrait number, by the portrait rule
    Voice,    // the voice number by the voice rule, and its base when 112
    Skill,    // a list position and, for reading only, its name in quotes
    Attitude,
    Disability,
    Slot, // item number, name, count and status; `offset` is the slot 1..19
};

struct TextField {
    const char* key; // the window's caption without its colon
    int offset;
    int width;
    int stride;
    TextKind kind;
};

// Every field, in the order the text lists them.
const QList<TextField>& textFields();
// The key of a field as text ("Слот 3" for a slot).
QString fieldKey(const TextField& field);
// The offsets a field's value covers.
QList<int> fieldBytes(const TextField& field);
// The offsets no field covers, ascending.
const QList<int>& hiddenBytes();

// The names the text shows beside list positions and item numbers. They are
// only shown: reading takes the number.
struct ProfileNames {
    QStringList skills;
    QStringList disabilities;
    QStringList attitudes;
    QList<QByteArray> items; // Windows-1251, by item number; may be empty
};
// The standard lists without an item catalog.
ProfileNames standardNames();
// The lists and the item catalog the window would load for a profile at
// `path`; an item catalog that cannot be read leaves the items empty.
ProfileNames namesForProfile(const QString& path, const QString& appDir);

// The field's value as the text shows it.
QString formatField(const TextField& field, const ImpBuf& image, const ProfileNames& names);
// Stores `value` into the field's bytes. Returns the reason in Russian when the
// value does not fit the field, with `image` unchanged.
QString parseField(const TextField& field, const QString& value, ImpBuf& image);

// A name as the text quotes it: control bytes, the zero, '"' and '\' escaped,
// so every byte of the field comes back.
QString quoteName(const QByteArray& bytes);

} // namespace inout
