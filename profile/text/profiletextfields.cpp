/*
 * Converts between the bytes of a profile and the value text of one field. textFields() builds the
 * list of fields once from the field table, and hiddenBytes() is what their bytes leave over, so
 * the two split the image between them. formatField and parseField choose by the row's kind and
 * mirror each other, with quoteName and readQuoted as the matching pair for names. Parsers return
 * an error message, or an empty string after writing the image. Portrait and voice are converted
 * through the body type in the image, so that byte has to be set before they are parsed.
 */
#include "profiletextfields.h"

#include "cp1251.h"
#include "failure.h"
#include "gameitemnames.h"
#include "gameitems.h"
#include "gamepaths.h"
#include "itemcatalog.h"
#include "printable.h"
#include "traitlists.h"
#include "utf8.h"

#include <optional>

namespace imp {

namespace {

QList<TextField> makeFields()
{
    QList<TextField> fields;
    for (const FieldRow& row : fieldTable()) {
        // A slot's count and condition are written on its item's line.
        if (row.kind == FieldKind::SlotQuantity || row.kind == FieldKind::SlotStatus)
            continue;
        if (row.kind != FieldKind::SlotItem) {
            // Slot 0 marks a field outside the slots; fieldKey, fieldBytes and the text writer
            // tell the two sorts apart by it.
            fields.append({&row, 0});
            continue;
        }
        for (int slot = 1; slot <= SlotCount; ++slot)
            fields.append({&row, slot});
    }
    return fields;
}

QList<int> makeHidden()
{
    // Marks the bytes that fields show and collects the rest in ascending order, which isHidden's
    // binary search relies on. It calls textFields() while hiddenBytes() is being built, so
    // makeFields must not ask for the hidden bytes in turn.
    QList<bool> shown(ImpSize, false);
    for (const TextField& field : textFields())
        for (const int at : fieldBytes(field))
            shown[at] = true;
    QList<int> hidden;
    for (int at = 0; at < ImpSize; ++at)
        if (!shown[at])
            hidden.append(at);
    return hidden;
}

// Plain ASCII digits, nothing else; no value for anything above `largest`.
std::optional<int> digits(const QString& text, int largest)
{
    // Nine digits stay below the limit of int (999999999), so the sum cannot overflow before it is
    // compared. Leading zeros count towards the nine, and a sign or blank is refused.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value > largest)
        return std::nullopt;
    return value;
}

QString rangeError(int largest) { return u8("поле хранит числа от 0 до %1").arg(largest); }

// A number the file could hold but the window's control would not take: the
// text writes only what the window writes.
QString windowRangeError(int low, int high)
{
    return u8("в окне это поле принимает числа от %1 до %2").arg(low).arg(high);
}

std::optional<int> parseWordOrNumber(const FieldRow& row, const QString& text)
{
    for (const ValueName& w : row.names)
        if (text.compare(u8(w.name), Qt::CaseInsensitive) == 0)
            return w.value;
    return digits(text, 255);
}

QString wordList(const FieldRow& row)
{
    QStringList list;
    for (const ValueName& w : row.names)
        list << u8("«%1»").arg(u8(w.name));
    return list.join(u8(", "));
}

// Reads a quoted name starting at `pos` (which holds '"'); on success `pos`
// is just past the closing quote.
QString readQuoted(const QString& text, qsizetype& pos, QByteArray* out)
{
    // Walks the text with `pos` and returns an error, or an empty string at the closing quote.
    // With `out` null the name is only checked for form, which serves the names beside numbers;
    // otherwise its Windows-1251 bytes are added to `out`.
    ++pos;
    while (pos < text.size()) {
        const QChar c = text[pos++];
        if (c == u'"')
            return {};
        if (c != u'\\') {
            if (out == nullptr)
                continue;
            if (!cp1251::hasByte(c))
                return u8("знака «%1» нет в кодировке Windows-1251").arg(c);
            *out += cp1251::fromUnicode(QString(c));
            continue;
        }
        if (pos >= text.size())
            break;
        const QChar e = text[pos++];
        if (e == u'"' || e == u'\\') {
            if (out != nullptr)
                *out += static_cast<char>(e.unicode());
        } else if ((e == u'x' || (e == u'u' && out == nullptr)) &&
                   pos + (e == u'x' ? 2 : 4) <= text.size()) {
            // "\u" and four digits only in a name that is shown, not stored.
            const qsizetype width = e == u'x' ? 2 : 4;
            bool ok = false;
            const int code = text.mid(pos, width).toInt(&ok, 16);
            // toInt reads "+5" as a number, so a sign in the first place is refused separately.
            if (!ok || text[pos] == u'+' || text[pos] == u'-')
                return e == u'x' ? u8("после \\x нужны две шестнадцатеричные цифры")
                                 : u8("после \\u нужны четыре шестнадцатеричные цифры");
            // The code goes in as a raw byte without conversion, so "\x98" or "\x00" can be stored
            // though they have no printable character.
            if (out != nullptr)
                *out += static_cast<char>(code);
            pos += width;
        } else {
            return u8("неизвестная последовательность \\%1").arg(e);
        }
    }
    return u8("нет закрывающей кавычки");
}

// A value that is one quoted name (at its start) and nothing more.
QString readQuotedValue(const QString& value, QByteArray& bytes)
{
    qsizetype pos = 0;
    if (const QString error = readQuoted(value, pos, &bytes); !error.isEmpty())
        return error;
    if (!value.mid(pos).trimmed().isEmpty())
        return u8("после имени в кавычках ничего не должно быть");
    return {};
}

// An optional quoted name after a number; the name itself is not used.
QString skipName(const QString& rest)
{
    if (rest.isEmpty())
        return {};
    if (!rest.startsWith(u'"'))
        return u8("после числа может стоять только имя в кавычках");
    qsizetype pos = 0;
    QString error = readQuoted(rest, pos, nullptr);
    if (error.isEmpty() && !rest.mid(pos).trimmed().isEmpty())
        error = u8("после имени в кавычках ничего не должно быть");
    return error;
}

// The number at the start of `text`, and the rest after it, trimmed.
QString leadingNumber(const QString& text, QString& rest)
{
    // With no digit at the start the result is empty, which digits() refuses, so callers need no
    // test of their own. "72 "name" × 2" gives "72" and the rest from the quote on.
    qsizetype end = 0;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
        ++end;
    rest = text.mid(end).trimmed();
    return text.left(end);
}

QString listName(const QStringList& list, int position)
{
    // A position past the list, possible as the byte goes up to 255, shows the number without a
    // name.
    return position < list.size() ? u8(" ") + quoteName(cp1251::fromUnicode(list[position]))
                                  : QString();
}

// The lists a list field's names come from: the usual one, then the other
// edition's.
QList<QStringList> namesOfList(TraitList list)
{
    switch (list) {
    case TraitList::Skills:
        // The usual list comes first because parseListName stops at the first match: a name that
        // stands in both lists gets its place in the usual one.
        return {SkillNames(false), SkillNames(true)};
    case TraitList::Disabilities:
        return {DisabilityNames(false), DisabilityNames(true)};
    case TraitList::Attitudes:
        return {AttitudeNames()};
    case TraitList::None:
        break;
    }
    return {};
}

// A list field given by its name alone: "Навык 1 = "Автоматчик"".
QString parseListName(const FieldRow& row, const QString& value, ImpBuf& image)
{
    QByteArray bytes;
    if (const QString error = readQuotedValue(value, bytes); !error.isEmpty())
        return error;
    const QString name = cp1251::toUnicode(bytes);
    for (const QStringList& names : namesOfList(row.list)) {
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (names[i].compare(name, Qt::CaseInsensitive) == 0) {
                image.setByte(row.offset, static_cast<int>(i));
                return {};
            }
        }
    }
    return u8("«%1» нет в списке: нужно число от 0 до 255 или имя из списка").arg(name);
}

int slotByte(FieldId id, int slot, const ImpBuf& image)
{
    return image.byte(slotOffset(fieldRow(id), slot));
}

QString formatSlot(int slot, const ImpBuf& image, const ProfileNames& names)
{
    const int item = image.word(slotOffset(fieldRow(FieldId::ItemNumber), slot));
    QString text = QString::number(item);
    // Item 0 is written without a name even where the catalog has one.
    if (item != 0 && item < names.items.size() && !names.items[item].isEmpty())
        text += u8(" ") + quoteName(names.items[item]);
    return text + u8(" × %1, %2%")
                      .arg(slotByte(FieldId::ItemCount, slot, image))
                      .arg(slotByte(FieldId::ItemStatus, slot, image));
}

// "72 "name" × 2, 100%": the item number first; the name, the count and the
// status may each be left out, and then keep their values.
QString parseSlot(int slot, const QString& value, ImpBuf& image, ItemLimit itemLimit,
                  TextBounds bounds)
{
    // For "72 "name" × 2, 100%" the rest shrinks part by part: ""name" × 2, 100%", then "× 2,
    // 100%", then ", 100%", then empty. Each part is looked for only at its front, so the order is
    // fixed.
    QString rest;
    const std::optional<int> item = digits(leadingNumber(value, rest), 0xFFFF);
    if (!item)
        return u8("номер предмета хранится числом от 0 до 65535");
    const FieldRow& itemRow = fieldRow(FieldId::ItemNumber);
    const QString refusal = itemLimit.refusal(*item);
    // When both would refuse the number, the item limit's message wins over the window's.
    if (bounds == TextBounds::Window && *item > itemRow.high && refusal.isEmpty())
        return u8("номер предмета: ") + windowRangeError(itemRow.low, itemRow.high);
    if (!refusal.isEmpty())
        return refusal;
    if (rest.startsWith(u'"')) {
        qsizetype pos = 0;
        if (const QString error = readQuoted(rest, pos, nullptr); !error.isEmpty())
            return error;
        rest = rest.mid(pos).trimmed();
    }
    std::optional<int> count;
    // The multiplication sign, the Latin x, the Cyrillic х and the asterisk all pass, as the two
    // letters look alike.
    if (!rest.isEmpty() &&
        (rest[0] == u'×' || rest[0] == u'x' || rest[0] == u'х' || rest[0] == u'*')) {
        QString after;
        count = digits(leadingNumber(rest.mid(1).trimmed(), after), 255);
        // The sign without a number after it, as in "72 ×", ends here too.
        if (!count)
            return u8("количество: ") + rangeError(255);
        const FieldRow& countRow = fieldRow(FieldId::ItemCount);
        if (bounds == TextBounds::Window && *count > countRow.high)
            return u8("количество: ") + windowRangeError(countRow.low, countRow.high);
        rest = after;
    }
    std::optional<int> status;
    if (rest.startsWith(u',')) {
        QString after;
        status = digits(leadingNumber(rest.mid(1).trimmed(), after), 255);
        if (!status)
            return u8("состояние: ") + rangeError(255);
        if (after.startsWith(u'%'))
            after = after.mid(1).trimmed();
        rest = after;
    }
    if (!rest.isEmpty())
        return u8("слот пишется так: номер \"имя\" × количество, состояние%");
    // The image is first touched here, after the whole value has passed, so a wrong status does
    // not leave a new item number behind.
    image.PutWord(slotOffset(fieldRow(FieldId::ItemNumber), slot), *item);
    if (count)
        image.setByte(slotOffset(fieldRow(FieldId::ItemCount), slot), *count);
    if (status)
        image.setByte(slotOffset(fieldRow(FieldId::ItemStatus), slot), *status);
    return {};
}

QString parseVoice(const QString& value, ImpBuf& image)
{
    QString rest;
    const std::optional<int> number = digits(leadingNumber(value, rest), 255);
    if (!number)
        return rangeError(255);
    int base = 0;
    if (!rest.isEmpty()) {
        const QString prefix = u8(", база ");
        const std::optional<int> given =
            rest.startsWith(prefix) ? digits(rest.mid(prefix.size()).trimmed(), 255) : std::nullopt;
        // Bases 0 and 112 are the two accepted here, and a written "база 0" means the same as
        // none.
        if (!given || (*given != 0 && *given != 112))
            return u8("голос пишется так: номер или номер, база 112");
        base = *given;
    }
    const std::uint8_t body = image.byte(ImpBodyType);
    const std::uint8_t code =
        voiceByte(static_cast<std::uint8_t>(*number), static_cast<std::uint8_t>(base), body);
    const Voice back = voiceFromByte(code, body);
    // The code is turned back and compared, because a number and base may have no byte under this
    // body type: a pair that would read differently afterwards is refused rather than stored. Code
    // 0 is refused whatever it reads as.
    if (code == 0 || back.base != base || back.number != *number)
        return u8("голос %1 с базой %2 профиль не хранит").arg(*number).arg(base);
    image.setByte(ImpVoice, code);
    return {};
}

// "70", or "70, текущее 50" where the byte written with the field differs:
// a value alone sets the copy too, as the window does.
QString parseNumber(const FieldRow& row, const QString& value, ImpBuf& image, TextBounds bounds)
{
    QString rest;
    const std::optional<int> number = digits(leadingNumber(value, rest), 255);
    if (!number || (row.copy == NoCopy && !rest.isEmpty()))
        return rangeError(255);
    int copy = *number;
    if (!rest.isEmpty()) {
        const QString prefix = u8(", текущее ");
        const std::optional<int> given =
            rest.startsWith(prefix) ? digits(rest.mid(prefix.size()).trimmed(), 255) : std::nullopt;
        if (!given)
            return u8("поле пишется так: число или число, текущее число");
        copy = *given;
    }
    // Both values are tested before either is written, so a copy outside the window's range keeps
    // the field from changing as well.
    if (bounds == TextBounds::Window)
        for (const int stored : {*number, copy})
            if (stored < row.low || stored > row.high)
                return windowRangeError(row.low, row.high);
    image.setByte(row.offset, *number);
    if (row.copy != NoCopy)
        image.setByte(row.copy, copy);
    return {};
}

} // namespace

const QList<TextField>& textFields()
{
    // Built once and kept for the run: findField hands out pointers into this list, and the
    // indexes in FieldDifference count along it.
    static const QList<TextField> fields = makeFields();
    return fields;
}

QString fieldKey(const TextField& field)
{
    // A row without a key of its own goes by its caption, and for a slot arg() puts the number
    // into the text.
    const char* key = field.row->key ? field.row->key : field.row->caption;
    const QString text = u8(key);
    return field.slot > 0 ? text.arg(field.slot) : text;
}

QList<int> fieldBytes(const TextField& field)
{
    if (field.slot == 0)
        return rowBytes(*field.row);
    // A slot's line stands for three rows, so its bytes are those of the item, the count and the
    // status together. That keeps the count and status out of the hidden bytes though makeFields
    // skips their rows.
    return rowBytes(fieldRow(FieldId::ItemNumber), field.slot) +
           rowBytes(fieldRow(FieldId::ItemCount), field.slot) +
           rowBytes(fieldRow(FieldId::ItemStatus), field.slot);
}

const QList<int>& hiddenBytes()
{
    static const QList<int> hidden = makeHidden();
    return hidden;
}

ProfileNames standardNames()
{
    return {SkillNames(false), DisabilityNames(false), AttitudeNames(), {}};
}

ProfileNames namesForProfile(const QString& path, const QString& appDir)
{
    const bool variant = useVariantLists(path);
    ProfileNames names{SkillNames(variant), DisabilityNames(variant), AttitudeNames(), {}};
    try {
        names.items = gameItemNames(path, appDir);
    } catch (const Failure&) {
        // The names are only shown beside the numbers; the text is whole without them.
    }
    return names;
}

QString quoteName(const QString& name)
{
    QString text = u8("\"");
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c == u'"' || c == u'\\') {
            text += u8("\\") + name[i];
        } else if (c < 0x20 || c == 0x7F || c == 0x98) {
            // A tab becomes \x09 and U+0098 becomes \x98, which readQuoted turns back into single
            // bytes of those values.
            text += u8("\\x") + QStringLiteral("%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
        } else if (QChar::isHighSurrogate(c) && i + 1 < name.size() &&
                   name[i + 1].isLowSurrogate()) {
            // A pair of surrogates is copied whole; a half without its partner goes on to the next
            // test.
            text += name[i];
            text += name[++i];
        } else if (needsUnicodeEscape(c)) {
            text += u8("\\u") + QStringLiteral("%1").arg(c, 4, 16, QLatin1Char('0')).toUpper();
        } else {
            text += name[i];
        }
    }
    return text + u8("\"");
}

QString quoteName(const QByteArray& bytes) { return quoteName(cp1251::toUnicode(bytes)); }

QString formatField(const TextField& field, const ImpBuf& image, const ProfileNames& names)
{
    const FieldRow& row = *field.row;
    const int byte = image.byte(row.offset);
    const std::uint8_t body = image.byte(ImpBodyType);
    switch (row.kind) {
    case FieldKind::Text: {
        QByteArray bytes;
        for (const int at : fieldBytes(field))
            bytes += static_cast<char>(image.byte(at));
        // Only zeros at the end are dropped; one inside the name stays and is written out, so the
        // bytes 41 00 42 00 00 read "A\x00B".
        while (bytes.endsWith('\0'))
            bytes.chop(1);
        return quoteName(bytes);
    }
    case FieldKind::Number:
    case FieldKind::Signed: {
        // A copy the window writes with the field is shown only where it
        // differs, so that the text keeps it.
        QString text = QString::number(byte);
        if (row.copy != NoCopy && image.byte(row.copy) != byte)
            text += u8(", текущее %1").arg(image.byte(row.copy));
        return text;
    }
    case FieldKind::Named:
        return valueName(row, byte);
    case FieldKind::Portrait:
        return QString::number(pictFromByte(static_cast<std::uint8_t>(byte), body));
    case FieldKind::Voice: {
        const Voice voice = voiceFromByte(static_cast<std::uint8_t>(byte), body);
        const QString number = QString::number(voice.number);
        // A base of 0 is left unwritten, and parseVoice takes a missing base as 0.
        return voice.base == 0 ? number : number + u8(", база %1").arg(voice.base);
    }
    case FieldKind::List:
        return QString::number(byte) + listName(row.list == TraitList::Skills ? names.skills
                                                : row.list == TraitList::Attitudes
                                                    ? names.attitudes
                                                    : names.disabilities,
                                                byte);
    case FieldKind::SlotItem:
    case FieldKind::SlotQuantity:
    case FieldKind::SlotStatus:
        // textFields() holds only item rows for slots; the other two kinds are named so that the
        // switch covers them, and each of the three gives the whole slot.
        return formatSlot(field.slot, image, names);
    }
    return {};
}

QString parseField(const TextField& field, const QString& value, ImpBuf& image, ItemLimit itemLimit,
                   TextBounds bounds)
{
    const FieldRow& row = *field.row;
    switch (row.kind) {
    case FieldKind::Text: {
        if (!value.startsWith(u'"'))
            return u8("имя пишется в кавычках");
        QByteArray bytes;
        if (const QString error = readQuotedValue(value, bytes); !error.isEmpty())
            return error;
        // Counted after the escapes are read, so "\x41" takes one place, not four.
        if (bytes.size() > row.width)
            return u8("поле вмещает не больше %1 знаков").arg(row.width);
        image.PutChars(bytes, row.width - 1, row.offset, row.stride);
        return {};
    }
    case FieldKind::Number:
    case FieldKind::Signed:
        return parseNumber(row, value, image, bounds);
    case FieldKind::Portrait: {
        const std::optional<int> number = digits(value, 255);
        if (!number)
            return rangeError(255);
        const std::uint8_t code =
            pictByte(static_cast<std::uint8_t>(*number), image.byte(ImpBodyType));
        // The shown number is converted with the body type before it is tested, so the same number
        // can pass for one build and fail for another.
        if (code > 15)
            return u8("портрета %1 при таком сложении нет: профиль хранит коды портретов от 0 "
                      "до 15")
                .arg(*number);
        image.setByte(row.offset, code);
        return {};
    }
    case FieldKind::Named: {
        const std::optional<int> number = parseWordOrNumber(row, value);
        if (!number)
            return u8("нужно %1 или число от 0 до 255").arg(wordList(row));
        image.setByte(row.offset, *number);
        return {};
    }
    case FieldKind::Voice:
        return parseVoice(value, image);
    case FieldKind::List: {
        // Three forms are taken: a number, a number with a name, and a name alone. With both, the
        // number decides and the name is not compared.
        if (value.startsWith(u'"'))
            return parseListName(row, value, image);
        QString rest;
        const std::optional<int> number = digits(leadingNumber(value, rest), 255);
        if (!number)
            return rangeError(255);
        if (const QString error = skipName(rest); !error.isEmpty())
            return error;
        image.setByte(row.offset, *number);
        return {};
    }
    case FieldKind::SlotItem:
    case FieldKind::SlotQuantity:
    case FieldKind::SlotStatus:
        return parseSlot(field.slot, value, image, itemLimit, bounds);
    }
    return {};
}

QString ItemLimit::refusal(int item) const
{
    // With a count of entries set, that count alone decides: for 351 entries item 350 passes and
    // 351 is refused. A negative count leaves the answer to the game's own table below.
    if (m_entries >= 0) {
        if (item < m_entries)
            return {};
        return u8("предмета %1 нет в каталоге предметов: в нём номера от 0 до %2")
            .arg(item)
            .arg(m_entries - 1);
    }
    // This test comes before gameItem, which is asked only for numbers below GameItemCount.
    if (item >= GameItemCount)
        return u8("предмета %1 в игре нет: её предметы — номера от 0 до %2")
            .arg(item)
            .arg(GameItemCount - 1);
    if (gameItem(item).kind == ItemKind::Undefined)
        return u8("предмета %1 в игре нет: этот номер у неё не занят").arg(item);
    return {};
}

} // namespace imp
