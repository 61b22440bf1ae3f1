#pragma once
// The fields of a profile the editor names, one row each, in file order: what
// the window calls the field, the key of its line in the text form, where its
// bytes lie, what they hold, the range the window allows and the bytes written
// with it. The window's captions, the text form, the comparison, the history's
// step names, the game check's field names and vandrel-profile all read this
// table; adding a field is adding a row.
#include "impbuf.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <span>

namespace imp {

// Every named field, in the order of the table.
enum class FieldId {
    Voice,
    Portrait,
    FullName,
    ShortName,
    Pants,
    Vest,
    Skin,
    Head,
    Sex,
    BodyType,
    Medical,
    Strength,
    Health,
    OneHand, // the body sub-flags; the window shows the first byte
    Dexterity,
    Disability,
    Skill1,
    Explosives,
    Skill2,
    Leadership,
    Experience,
    Marksmanship,
    Wisdom,
    ItemStatus, // the three slot rows stand for 19 fields each
    ItemCount,
    Agility,
    Mechanical,
    ItemNumber,
    Attitude,
    MercStatus,
};

enum class FieldKind {
    Number,       // one unsigned byte
    Signed,       // one byte that the game reads as signed; shown as the byte
    Text,         // Windows-1251 characters, `width` of them at `stride`
    Named,        // a byte with a name for some of its values (`names`)
    List,         // a position in one of the trait lists (`list`)
    Portrait,     // the portrait number, read through the body type
    Voice,        // the voice number and base, read through the body type
    SlotItem,     // per slot: a little-endian word, the item number
    SlotQuantity, // per slot: one byte, the count
    SlotStatus,   // per slot: one byte, the item's condition in per cent
};

enum class TraitList { None, Skills, Disabilities, Attitudes };

// A name the window gives a value: a word for a byte (sex, build), or one
// entry of a palette list (the value is its position).
struct ValueName {
    int value;
    const char* name;
};

struct FieldRow {
    FieldId id;
    const char* caption; // as the window shows it, without the colon; %1 the slot
    const char* key;     // the text form's key, %1 the slot; nullptr: the caption
    int offset;          // the first byte; for a slot row, slot 1's
    int width;           // characters of a text, else 1 (a byte) or 2 (a word)
    int stride;          // between a text's characters; between the slots of a slot row
    FieldKind kind;
    int low; // the range the window's control allows
    int high;
    int copy;            // a byte the window writes with the same value, or -1
    const char* control; // the window's control for the field (object name), %1 the slot
    TraitList list;
    std::span<const ValueName> names;
};

constexpr int NoCopy = -1;

// Every row, in file order.
std::span<const FieldRow> fieldTable();
const FieldRow& fieldRow(FieldId id);

// The caption with the slot put in: "Сила", "Слот 3: количество".
QString fieldCaption(FieldId id, int slot = 0);
// The caption as a label beside a control shows it: "Сила:".
QString fieldLabel(FieldId id);
// The object name of the window's control for the field; empty when none.
QString fieldControl(FieldId id, int slot = 0);
// The offsets of one field (slot 1..19 for a slot row), the copy included.
QList<int> rowBytes(const FieldRow& row, int slot = 0);
// A slot row's first byte for a slot.
int slotOffset(const FieldRow& row, int slot);

// The palette names of a text row (HeadBox, SkinBox, ...), in list order;
// empty for any other row.
QStringList paletteNames(FieldId id);
// The word for a byte of a Named row, or the number.
QString valueName(const FieldRow& row, int value);

} // namespace imp
