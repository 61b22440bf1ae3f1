#include "profiletextfields.h"

#include "cp1251.h"
#include "failure.h"
#include "gameitemnames.h"
#include "gamepaths.h"
#include "itemcatalog.h"
#include "traitlists.h"

#include <optional>

namespace inout {

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

QList<TextField> makeFields()
{
    QList<TextField> fields = {
        {"Полное имя", ImpFullName, FullNameLimit, 2, TextKind::Name},
        {"Короткое имя", ImpShortName, ShortNameLimit, 2, TextKind::Name},
        {"Пол", ImpSex, 1, 1, TextKind::Sex},
        // The body type comes before the portrait and the voice: their numbers
        // are read through it.
        {"Сложение", ImpBodyType, 1, 1, TextKind::Body},
        {"Однорукий", ImpOneHand, 1, 1, TextKind::OneHand},
        {"Портрет", ImpPortrait, 1, 1, TextKind::Portrait},
        {"Голос", ImpVoice, 1, 1, TextKind::Voice},
        {"Голова", ImpHead, HeadLimit, 1, TextKind::Name},
        {"Кожа", ImpSkin, SkinLimit, 1, TextKind::Name},
        {"Майка", ImpVest, VestLimit, 1, TextKind::Name},
        {"Штаны", ImpPants, PantsLimit, 1, TextKind::Name},
        {"Опыт", ImpExpLevel, 1, 1, TextKind::Number},
        {"Здоровье", ImpHealth, 1, 1, TextKind::Number},
        {"Подвижность", ImpAgility, 1, 1, TextKind::Number},
        {"Ловкость", ImpDexterity, 1, 1, TextKind::Number},
        {"Сила", ImpStrength, 1, 1, TextKind::Number},
        {"Мозги", ImpWisdom, 1, 1, TextKind::Number},
        {"Лидерство", ImpLeadership, 1, 1, TextKind::Number},
        {"Меткость", ImpMarksmanship, 1, 1, TextKind::Number},
        {"Взрывчатка", ImpExplosives, 1, 1, TextKind::Number},
        {"Механика", ImpMechanical, 1, 1, TextKind::Number},
        {"Медицина", ImpMedical, 1, 1, TextKind::Number},
        {"Навык 1", ImpSkill1, 1, 1, TextKind::Skill},
        {"Навык 2", ImpSkill2, 1, 1, TextKind::Skill},
        {"Характер", ImpAttitude, 1, 1, TextKind::Attitude},
        {"Поведение", ImpDisability, 1, 1, TextKind::Disability},
    };
    for (int slot = 1; slot <= SlotCount; ++slot)
        fields.append({"Слот %1", slot, 1, 1, TextKind::Slot});
    return fields;
}

// A byte is hidden when fieldBytes names it for no field, so each offset of the image comes under
// a field or in this list. The upward count leaves the list sorted, which isHidden relies on.
QList<int> makeHidden()
{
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

// A word of the window's for some values of a byte, else the number.
struct Word {
    int value;
    const char* text;
};
constexpr Word SexWords[] = {{0, "мужчина"}, {1, "женщина"}};
constexpr Word BodyWords[] = {{0, "обычное"}, {1, "качок"}, {3, "женское"}};
constexpr Word OneHandWords[] = {{0, "нет"}, {3, "да"}};

template <std::size_t N> QString wordOrNumber(const Word (&words)[N], int value)
{
    for (const Word& w : words)
        if (w.value == value)
            return u8(w.text);
    return QString::number(value);
}

// Plain ASCII digits, nothing else; no value for anything above `largest`.
std::optional<int> digits(const QString& text, int largest)
{
    // Nine digits at most fit an int, so the loop cannot overflow before `largest` is checked. The
    // length counts leading zeros too: "0000000001" is refused.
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

template <std::size_t N>
std::optional<int> parseWordOrNumber(const Word (&words)[N], const QString& text)
{
    for (const Word& w : words)
        if (text.compare(u8(w.text), Qt::CaseInsensitive) == 0)
            return w.value;
    return digits(text, 255);
}

template <std::size_t N> QString wordList(const Word (&words)[N])
{
    QStringList list;
    for (const Word& w : words)
        list << u8("«%1»").arg(u8(w.text));
    return list.join(u8(", "));
}

// Reads a quoted name starting at `pos` (which holds '"'); on success `pos`
// is just past the closing quote.
QString readQuoted(const QString& text, qsizetype& pos, QByteArray& out)
{
    // On an error `out` may already hold the start of the name, so callers use it only after an
    // empty result.
    ++pos;
    while (pos < text.size()) {
        const QChar c = text[pos++];
        if (c == u'"')
            return {};
        if (c != u'\\') {
            if (!cp1251::hasByte(c))
                return u8("знака «%1» нет в кодировке Windows-1251").arg(c);
            out += cp1251::fromUnicode(QString(c));
            continue;
        }
        // A backslash as the last character leaves the loop and is reported as a missing closing
        // quote.
        if (pos >= text.size())
            break;
        const QChar e = text[pos++];
        if (e == u'"' || e == u'\\') {
            out += static_cast<char>(e.unicode());
        } else if (e == u'x' && pos + 2 <= text.size()) {
            bool ok = false;
            const int byte = text.mid(pos, 2).toInt(&ok, 16);
            // toInt accepts a sign, so "\x+5" would pass as 5 without these two checks.
            if (!ok || text[pos] == u'+' || text[pos] == u'-')
                return u8("после \\x нужны две шестнадцатеричные цифры");
            out += static_cast<char>(byte);
            pos += 2;
        } else {
            return u8("неизвестная последовательность \\%1").arg(e);
        }
    }
    return u8("нет закрывающей кавычки");
}

// An optional quoted name after a number; the name itself is not used.
QString skipName(const QString& rest)
{
    // The name is still read to its end, so a broken quote or stray text after it is an error
    // although the name has no effect.
    if (rest.isEmpty())
        return {};
    if (!rest.startsWith(u'"'))
        return u8("после числа может стоять только имя в кавычках");
    qsizetype pos = 0;
    QByteArray ignored;
    QString error = readQuoted(rest, pos, ignored);
    if (error.isEmpty() && !rest.mid(pos).trimmed().isEmpty())
        error = u8("после имени в кавычках ничего не должно быть");
    return error;
}

// The number at the start of `text`, and the rest after it, trimmed.
QString leadingNumber(const QString& text, QString& rest)
{
    // Text that does not begin with a digit gives an empty string, for which digits() has no
    // value; callers need no check of their own.
    qsizetype end = 0;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
        ++end;
    rest = text.mid(end).trimmed();
    return text.left(end);
}

QString listName(const QStringList& list, int position)
{
    // A number past the end of the list is shown without a name. The name goes through
    // Windows-1251 bytes because quoteName escapes bytes, not characters.
    return position < list.size() ? u8(" ") + quoteName(cp1251::fromUnicode(list[position]))
                                  : QString();
}

QString formatSlot(int slot, const ImpBuf& image, const ProfileNames& names)
{
    const int item = image.slotItem(slot);
    QString text = QString::number(item);
    if (item != 0 && item < names.items.size() && !names.items[item].isEmpty())
        text += u8(" ") + quoteName(names.items[item]);
    return text + u8(" × %1, %2%").arg(image.slotCount(slot)).arg(image.byte(statusOffset(slot)));
}

// "72 "name" × 2, 100%": the item number first; the name, the count and the
// status may each be left out, and then keep their values.
QString parseSlot(int slot, const QString& value, ImpBuf& image)
{
    QString rest;
    const std::optional<int> item = digits(leadingNumber(value, rest), 0xFFFF);
    if (!item)
        return u8("номер предмета хранится числом от 0 до 65535");
    if (rest.startsWith(u'"')) {
        qsizetype pos = 0;
        QByteArray ignored;
        if (const QString error = readQuoted(rest, pos, ignored); !error.isEmpty())
            return error;
        rest = rest.mid(pos).trimmed();
    }
    std::optional<int> count;
    if (!rest.isEmpty() &&
        (rest[0] == u'×' || rest[0] == u'x' || rest[0] == u'х' || rest[0] == u'*')) {
        QString after;
        count = digits(leadingNumber(rest.mid(1).trimmed(), after), 255);
        if (!count)
            return u8("количество: ") + rangeError(255);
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
    image.PutWord(itemOffset(slot), *item);
    if (count)
        image.setByte(countOffset(slot), *count);
    if (status)
        image.setByte(statusOffset(slot), *status);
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
        if (!given || (*given != 0 && *given != 112))
            return u8("голос пишется так: номер или номер, база 112");
        base = *given;
    }
    // Taken from the image being written, not from the text; this is why the voice has to be
    // parsed after the body type.
    const std::uint8_t body = image.byte(ImpBodyType);
    const std::uint8_t code =
        voiceByte(static_cast<std::uint8_t>(*number), static_cast<std::uint8_t>(base), body);
    // The code is decoded again and compared, because not every pair of number and base has a
    // code: a pair that does not come back the same is refused, and so is code 0.
    const Voice back = voiceFromByte(code, body);
    if (code == 0 || back.base != base || back.number != *number)
        return u8("голос %1 с базой %2 профиль не хранит").arg(*number).arg(base);
    image.setByte(ImpVoice, code);
    return {};
}

} // namespace

const QList<TextField>& textFields()
{
    // Built on first use and not changed afterwards, so indexes and pointers into it stay valid
    // for the callers that keep them.
    static const QList<TextField> fields = makeFields();
    return fields;
}

QString fieldKey(const TextField& field)
{
    const QString key = u8(field.key);
    return field.kind == TextKind::Slot ? key.arg(field.offset) : key;
}

QList<int> fieldBytes(const TextField& field)
{
    QList<int> bytes;
    if (field.kind == TextKind::Slot) {
        const int slot = field.offset;
        bytes << itemOffset(slot) << itemOffset(slot) + 1 << countOffset(slot)
              << statusOffset(slot);
        return bytes;
    }
    for (int i = 0; i < field.width; ++i)
        bytes.append(field.offset + i * field.stride);
    return bytes;
}

const QList<int>& hiddenBytes()
{
    static const QList<int> hidden = makeHidden();
    return hidden;
}

ProfileNames standardNames()
{
    // The item list stays empty, so formatSlot writes item numbers without names.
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

QString quoteName(const QByteArray& bytes)
{
    QString text = u8("\"");
    for (const char c : bytes) {
        // Without the cast a signed char would make the bytes from 0x80 up negative, and the test
        // against 0x20 would escape every Cyrillic letter.
        const auto byte = static_cast<std::uint8_t>(c);
        if (c == '"' || c == '\\')
            text += u8("\\") + QLatin1Char(c);
        else if (byte < 0x20 || byte == 0x7F || byte == 0x98)
            text += u8("\\x") + QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
        else
            text += QChar(cp1251::charOf(byte));
    }
    return text + u8("\"");
}

QString formatField(const TextField& field, const ImpBuf& image, const ProfileNames& names)
{
    const int byte = image.byte(field.offset);
    const std::uint8_t body = image.byte(ImpBodyType);
    switch (field.kind) {
    case TextKind::Name: {
        QByteArray bytes;
        for (const int at : fieldBytes(field))
            bytes += static_cast<char>(image.byte(at));
        while (bytes.endsWith('\0'))
            bytes.chop(1);
        return quoteName(bytes);
    }
    case TextKind::Number:
        return QString::number(byte);
    case TextKind::Sex:
        return wordOrNumber(SexWords, byte);
    case TextKind::Body:
        return wordOrNumber(BodyWords, byte);
    case TextKind::OneHand:
        return wordOrNumber(OneHandWords, byte);
    case TextKind::Portrait:
        return QString::number(pictFromByte(static_cast<std::uint8_t>(byte), body));
    case TextKind::Voice: {
        const Voice voice = voiceFromByte(static_cast<std::uint8_t>(byte), body);
        const QString number = QString::number(voice.number);
        return voice.base == 0 ? number : number + u8(", база %1").arg(voice.base);
    }
    case TextKind::Skill:
        return QString::number(byte) + listName(names.skills, byte);
    case TextKind::Attitude:
        return QString::number(byte) + listName(names.attitudes, byte);
    case TextKind::Disability:
        return QString::number(byte) + listName(names.disabilities, byte);
    case TextKind::Slot:
        return formatSlot(field.offset, image, names);
    }
    return {};
}

QString parseField(const TextField& field, const QString& value, ImpBuf& image)
{
    switch (field.kind) {
    case TextKind::Name: {
        if (!value.startsWith(u'"'))
            return u8("имя пишется в кавычках");
        qsizetype pos = 0;
        QByteArray bytes;
        if (const QString error = readQuoted(value, pos, bytes); !error.isEmpty())
            return error;
        if (!value.mid(pos).trimmed().isEmpty())
            return u8("после имени в кавычках ничего не должно быть");
        if (bytes.size() > field.width)
            return u8("поле вмещает не больше %1 знаков").arg(field.width);
        image.PutChars(bytes, field.width - 1, field.offset, field.stride);
        return {};
    }
    case TextKind::Number:
    case TextKind::Portrait: {
        const std::optional<int> number = digits(value, 255);
        if (!number)
            return rangeError(255);
        if (field.kind == TextKind::Number) {
            image.setByte(field.offset, *number);
            return {};
        }
        const std::uint8_t code =
            pictByte(static_cast<std::uint8_t>(*number), image.byte(ImpBodyType));
        if (code > 15)
            return u8("портрета %1 при таком сложении нет: профиль хранит коды портретов от 0 "
                      "до 15")
                .arg(*number);
        image.setByte(ImpPortrait, code);
        return {};
    }
    case TextKind::Sex:
    case TextKind::Body:
    case TextKind::OneHand: {
        const std::optional<int> number =
            field.kind == TextKind::Sex    ? parseWordOrNumber(SexWords, value)
            : field.kind == TextKind::Body ? parseWordOrNumber(BodyWords, value)
                                           : parseWordOrNumber(OneHandWords, value);
        if (!number) {
            const QString words = field.kind == TextKind::Sex    ? wordList(SexWords)
                                  : field.kind == TextKind::Body ? wordList(BodyWords)
                                                                 : wordList(OneHandWords);
            return u8("нужно %1 или число от 0 до 255").arg(words);
        }
        image.setByte(field.offset, *number);
        return {};
    }
    case TextKind::Voice:
        return parseVoice(value, image);
    case TextKind::Skill:
    case TextKind::Attitude:
    case TextKind::Disability: {
        QString rest;
        const std::optional<int> number = digits(leadingNumber(value, rest), 255);
        if (!number)
            return rangeError(255);
        if (const QString error = skipName(rest); !error.isEmpty())
            return error;
        image.setByte(field.offset, *number);
        return {};
    }
    case TextKind::Slot:
        return parseSlot(field.offset, value, image);
    }
    return {};
}

} // namespace inout
