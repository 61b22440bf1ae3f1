#pragma once
// The fields of a profile as its text form names them, one line each, taken
// from the field table: shared by the writer, the reader and the comparison.
// Each field shows its value as the window does; the bytes no field covers are
// carried in the text as hex.
#include "fieldtable.h"
#include "impbuf.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace imp {

// One line of the text: a row of the field table, and for the slot rows the
// slot (1..19); a slot's line holds its item number, count and condition.
struct TextField {
    const FieldRow* row;
    int slot; // 1..19 for a slot, else 0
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
    QStringList items; // by item number; may be empty
};
// The standard lists without an item catalog.
ProfileNames standardNames();
// The lists and the item catalog the window would load for a profile at
// `path`; an item catalog that cannot be read leaves the items empty.
ProfileNames namesForProfile(const QString& path, const QString& appDir);

// The field's value as the text shows it.
QString formatField(const TextField& field, const ImpBuf& image, const ProfileNames& names);
// The item numbers a text may put in a slot: those of the item catalog the
// profile is shown with (the editor opens no profile with another), or, where
// no catalog is found, the game's own items.
class ItemLimit {
public:
    // Numbers below `catalogEntries`; made from the catalog's size.
    constexpr ItemLimit(int catalogEntries) : m_entries(catalogEntries) {}
    // 0..350 less the numbers the game leaves undefined.
    static constexpr ItemLimit gameItems() { return ItemLimit(-1); }
    // Why `item` is not taken, in Russian; empty when it is.
    QString refusal(int item) const;

private:
    int m_entries; // -1: the game's items
};
// Every word is taken.
constexpr int AnyItem = 0x10000;

// The values a text may bring: any the file's bytes hold (a comparison), or
// only those the window's controls take (a text written into a profile).
enum class TextBounds { File, Window };

// Stores `value` into the field's bytes. Returns the reason in Russian when the
// value does not fit the field, with `image` unchanged.
QString parseField(const TextField& field, const QString& value, ImpBuf& image,
                   ItemLimit itemLimit = AnyItem, TextBounds bounds = TextBounds::File);

// A name as the text quotes it: control bytes, the zero, '"' and '\' escaped,
// so every byte of the field comes back.
QString quoteName(const QByteArray& bytes);
// The same for a name that is only shown (an item's, which may be any
// Unicode): also what a terminal would act on is escaped, as "\u" and its code.
QString quoteName(const QString& name);

} // namespace imp
