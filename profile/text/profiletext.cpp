/*
 * Writes a profile image as lines of text and reads such text back into an image. The reader first
 * gathers: it finds the header, sorts the lines into field values and hidden bytes, and notes an
 * error per bad line. Only then does it apply, on a copy of the image, the bytes first and the
 * fields after them in parseOrder, and it hands the copy back when no error was noted. The file
 * and byte-array entry points add checks of size, ending and encoding before that same reader, and
 * setFieldText feeds it a two-line text.
 */
#include "profiletext.h"
#include "utf8.h"

#include "failure.h"
#include "regularfile.h"

#include <QFile>

#include "slotnames.h"

#include <QHash>
#include <QMap>
#include <QStringDecoder>

#include <algorithm>

namespace imp {

namespace {

const char* const HeaderStart = "IMP-профиль Vandrel, текст ";
constexpr int Version = 1;
constexpr int BytesPerLine = 16;
// A byte of a bytes line that a field shows.
const QString ShownByte = QStringLiteral("--");

QString bytesKey() { return u8("Байты"); }

// A wrong line in a message, cut where it would make the message unreadable.
QString lineMessage(int number, const QString& line, const QString& reason)
{
    const QString shown = line.size() > 60 ? line.left(57) + u8("…") : line;
    // The line and the reason go in with one call, so a "%1" the user typed stays as typed; a
    // further arg call would fill it in.
    return u8("строка %1: «%2»: %3").arg(number).arg(shown, reason);
}

bool isHidden(int offset)
{
    // The binary search needs the offsets in ascending order, which is how makeHidden collects
    // them.
    const QList<int>& hidden = hiddenBytes();
    return std::binary_search(hidden.begin(), hidden.end(), offset);
}

// "Байты 64 = -- 00 -- 00 ...": the bytes from the offset on, "--" standing
// for a byte that a field shows. Read into `bytes`.
QString readBytesLine(const QString& key, const QString& value, QMap<int, int>& bytes)
{
    bool ok = false;
    const QString start = key.mid(bytesKey().size()).trimmed();
    const int offset = start.toInt(&ok);
    if (!ok || offset < 0 || offset >= ImpSize || start.startsWith(u'+'))
        return u8("после «Байты» нужно смещение от 0 до %1").arg(ImpSize - 1);
    const QStringList hex = value.split(u' ', Qt::SkipEmptyParts);
    if (hex.isEmpty())
        return u8("нет ни одного байта");
    // The line's bytes wait here until all of it has passed, so a refused line adds nothing to
    // `bytes`. A repeat can only come from an earlier line, as offsets within one line keep
    // rising.
    QMap<int, int> line;
    for (qsizetype i = 0; i < hex.size(); ++i) {
        const int at = offset + static_cast<int>(i);
        if (at >= ImpSize)
            return u8("байты выходят за конец профиля (%1 байта)").arg(ImpSize);
        if (hex[i] == ShownByte) {
            if (isHidden(at))
                return u8("байт %1 не показан полем: нужно его значение").arg(at);
            continue;
        }
        // Two characters are not enough of a test: toInt reads "+5" as 5 and "-0" as 0, hence the
        // look at the sign.
        const int byte = hex[i].size() == 2 ? hex[i].toInt(&ok, 16) : -1;
        if (byte < 0 || !ok || hex[i].startsWith(u'+') || hex[i].startsWith(u'-'))
            return u8("«%1» не байт: нужны две шестнадцатеричные цифры или %2")
                .arg(hex[i], ShownByte);
        if (!isHidden(at))
            return u8("байт %1 задаёт поле, а не строка байтов: нужно %2").arg(at).arg(ShownByte);
        if (bytes.contains(at))
            return u8("байт %1 уже задан").arg(at);
        // Reached only by hidden bytes, so of the first eight those that a field shows are not
        // held to 00.
        if (at < 8 && byte != 0)
            return u8("байт %1 заголовка профиля должен быть 00").arg(at);
        line.insert(at, byte);
    }
    bytes.insert(line);
    return {};
}

const TextField* findField(const QString& key)
{
    // Keys compare without regard to case; built once, as every line asks.
    static const QHash<QString, qsizetype> byKey = [] {
        QHash<QString, qsizetype> keys;
        const QList<TextField>& fields = textFields();
        for (qsizetype i = 0; i < fields.size(); ++i) {
            // A field's own key is stored outright and an alias only where its text is still free,
            // so an alias never takes a line from a field's key.
            keys.insert(fieldKey(fields[i]).toLower(), i);
            // A slot is also named by its place: "Рука", "Слот 6 (рука)".
            if (const int slot = fields[i].slot; slot > 0) {
                for (const QString& alias :
                     {slotPlaceName(slot).toLower(), slotKeyWithPlace(slot).toLower()})
                    if (!keys.contains(alias))
                        keys.insert(alias, i);
            }
        }
        return keys;
    }();
    // The pointer is into the static list of textFields(), so it stays valid and the caller can
    // turn it back into an index.
    const qsizetype at = byKey.value(key.toLower(), -1);
    return at < 0 ? nullptr : &textFields()[at];
}

// The line the header is looked for in: the first that holds anything but
// blanks and a byte order mark.
qsizetype headerIndex(const QStringList& lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!QString(lines[i]).remove(QChar(0xFEFF)).trimmed().isEmpty())
            return i;
    return 0;
}

qsizetype bodyTypeIndex()
{
    const QList<TextField>& fields = textFields();
    const auto body = std::find_if(fields.begin(), fields.end(), [](const TextField& f) {
        return f.row->id == FieldId::BodyType;
    });
    // The field table must hold a body type row: the reader uses this as an index without a test
    // for the end.
    return body - fields.begin();
}

// The fields in the order they are read: the portrait and the voice last, as
// their numbers are read through the body type.
const QList<qsizetype>& parseOrder()
{
    static const QList<qsizetype> order = [] {
        QList<qsizetype> first;
        QList<qsizetype> last;
        const QList<TextField>& fields = textFields();
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const FieldKind kind = fields[i].row->kind;
            (kind == FieldKind::Portrait || kind == FieldKind::Voice ? last : first).append(i);
        }
        return first + last;
    }();
    return order;
}

QString checkHeader(const QString& line)
{
    const QString start = u8(HeaderStart);
    if (!line.startsWith(start))
        return u8("это не профиль в виде текста: первая строка должна быть «%1»")
            .arg(profileTextHeader());
    if (line.mid(start.size()).trimmed() != QString::number(Version))
        return u8("эта версия текста не читается; читается версия %1").arg(Version);
    return {};
}

} // namespace

QString profileTextHeader() { return u8(HeaderStart) + QString::number(Version); }

QString writeProfileText(const ImpBuf& image, const ProfileNames& names)
{
    QString text = profileTextHeader() + u8("\n");
    for (const TextField& field : textFields()) {
        // A slot's line names its place too; the reader takes both keys.
        const QString key = field.slot > 0 ? slotKeyWithPlace(field.slot) : fieldKey(field);
        text += key + u8(" = ") + formatField(field, image, names) + u8("\n");
    }
    text += u8("# Байты, которых окно не показывает (%1 — байт поля)\n").arg(ShownByte);
    for (int line = 0; line < ImpSize; line += BytesPerLine) {
        // The line runs to its last hidden byte and is left out when it has none. With 65 and 67
        // hidden out of 64 to 79 it reads "Байты 64 = -- 00 -- 1F".
        int last = -1;
        for (int at = line; at < line + BytesPerLine && at < ImpSize; ++at)
            if (isHidden(at))
                last = at;
        if (last < 0)
            continue;
        text += bytesKey() + u8(" %1 =").arg(line);
        for (int at = line; at <= last; ++at)
            text += u8(" ") + (isHidden(at)
                                   ? u8("%1").arg(image.byte(at), 2, 16, QLatin1Char('0')).toUpper()
                                   : ShownByte);
        text += u8("\n");
    }
    return text;
}

QStringList readProfileText(const QString& text, ImpBuf& image, ItemLimit itemLimit,
                            TextBounds bounds)
{
    const QStringList lines = text.split(u'\n');
    const qsizetype head = headerIndex(lines);
    const QString first = lines.value(head).trimmed().remove(QChar(0xFEFF));
    if (const QString error = checkHeader(first); !error.isEmpty())
        return {lineMessage(static_cast<int>(head + 1), first, error)};

    // Every wrong line is reported, in the order of the lines.
    QMap<int, QStringList> byLine;
    const QList<TextField>& fields = textFields();
    // 0 stands for no line yet, which works because line numbers start at 1.
    QList<int> lineOf(fields.size(), 0);
    QList<QString> values(fields.size());
    QList<QString> lineText(fields.size());
    QMap<int, int> bytes;
    int firstBytesLine = 0;
    for (qsizetype i = head + 1; i < lines.size(); ++i) {
        const int number = static_cast<int>(i + 1);
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // The first "=" splits the line, so a quoted name may hold more of them.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) {
            byLine[number] << lineMessage(number, line,
                                          u8("нет знака «=» между полем и значением"));
            continue;
        }
        const QString key = line.left(eq).simplified();
        const QString value = line.mid(eq + 1).trimmed();
        if (key.startsWith(bytesKey(), Qt::CaseInsensitive)) {
            if (firstBytesLine == 0)
                firstBytesLine = number;
            if (const QString error = readBytesLine(key, value, bytes); !error.isEmpty())
                byLine[number] << lineMessage(number, line, error);
            continue;
        }
        const TextField* field = findField(key);
        if (field == nullptr) {
            byLine[number] << lineMessage(number, line, u8("нет такого поля"));
            continue;
        }
        const qsizetype at = field - fields.data();
        if (lineOf[at] != 0) {
            byLine[number] << lineMessage(number, line,
                                          u8("поле уже задано в строке %1").arg(lineOf[at]));
            continue;
        }
        lineOf[at] = number;
        values[at] = value;
        lineText[at] = line;
    }
    // Gaps are looked for only when no other line is wrong, since a refused bytes line leaves its
    // bytes missing and would be reported twice.
    if (firstBytesLine != 0 && byLine.isEmpty()) {
        QList<int> missing;
        for (const int at : hiddenBytes())
            if (!bytes.contains(at))
                missing.append(at);
        if (!missing.isEmpty())
            byLine[firstBytesLine]
                << lineMessage(firstBytesLine, lines[firstBytesLine - 1].trimmed(),
                               u8("строки байтов неполны: не хватает байтов с %1, всего %2")
                                   .arg(missing.first())
                                   .arg(missing.size()));
    }
    // The bytes and the fields can go in one after the other as they never overlap: readBytesLine
    // refuses a byte that a field shows.
    ImpBuf result = image;
    for (auto it = bytes.cbegin(); it != bytes.cend(); ++it)
        result.setByte(it.key(), it.value());
    // A field without a line keeps the value it shows now, also where another
    // line changes the body type its number is read through.
    const ProfileNames none;
    const qsizetype body = bodyTypeIndex();
    for (const qsizetype i : parseOrder()) {
        const bool given = lineOf[i] != 0;
        // Formatted from the old `image` but parsed into `result`: a portrait number shown under
        // the old body type becomes the code for the new one.
        const QString value = given ? values[i] : formatField(fields[i], image, none);
        // A value without a line is held to the file's range even under TextBounds::Window; the
        // item limit applies to it as well.
        const QString error =
            parseField(fields[i], value, result, itemLimit, given ? bounds : TextBounds::File);
        if (error.isEmpty())
            continue;
        // A field without a line can still fail, for instance when the new body type has no code
        // for the old portrait. The error then goes to the body type's line, or with none given to
        // key 0, ahead of the numbered lines.
        if (given)
            byLine[lineOf[i]] << lineMessage(lineOf[i], lineText[i], error);
        else if (lineOf[body] != 0)
            byLine[lineOf[body]] << lineMessage(lineOf[body], lineText[body],
                                                fieldKey(fields[i]) + u8(": ") + error);
        else
            byLine[0] << fieldKey(fields[i]) + u8(": ") + error;
    }
    QStringList errors;
    for (const QStringList& messages : std::as_const(byLine))
        errors << messages;
    if (!errors.isEmpty())
        return errors;
    image = result;
    return {};
}

QStringList readProfileText(const QByteArray& utf8, ImpBuf& image, ItemLimit itemLimit,
                            TextBounds bounds)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() only converts when its result becomes a QString, so the type must be spelled out
    // for hasError() below to know the outcome. Stateless makes a character cut off at the end an
    // error.
    const QString text = decoder.decode(utf8);
    if (decoder.hasError())
        return {u8("текст не в кодировке UTF-8")};
    return readProfileText(text, image, itemLimit, bounds);
}

std::optional<QByteArray> readTextFile(const QString& path, QString& error)
{
    QFile file;
    file.setFileName(path);
    if (!openRegularFile(file, &error))
        return std::nullopt;
    // Judged by the size before the read, and by what the read brings, so a
    // file that grows meanwhile is not read past the limit either.
    const QByteArray bytes =
        file.size() > TextFileLimit ? QByteArray() : file.read(TextFileLimit + 1);
    if (file.size() > TextFileLimit || bytes.size() > TextFileLimit) {
        error = u8("файл больше 1 МиБ (%1 байт): это не текст профиля").arg(TextFileLimit);
        return std::nullopt;
    }
    // read() gives an empty array both for an empty file and for a failure; the file's error tells
    // them apart.
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

QStringList readProfileTextFile(const QByteArray& utf8, ImpBuf& image, ItemLimit itemLimit,
                                TextBounds bounds)
{
    if (!utf8.isEmpty() && !utf8.endsWith('\n'))
        return {u8("текст обрывается на строке %1").arg(utf8.count('\n') + 1)};
    return readProfileText(utf8, image, itemLimit, bounds);
}

bool looksLikeProfileText(const QByteArray& data)
{
    // The reader's own test of the first line, on the text as it decodes it;
    // a profile file's bytes never start that way.
    const QStringList lines = QString::fromUtf8(data.left(4096)).split(u'\n');
    const QString first = lines.value(headerIndex(lines)).trimmed().remove(QChar(0xFEFF));
    // The start is trimmed because `first` is: a header without a version has lost the space at
    // its end.
    return first.startsWith(u8(HeaderStart).trimmed());
}

QString setFieldText(const TextField& field, const QString& value, ImpBuf& image)
{
    // Going through the reader gives one field the same checks and the same all-or-nothing result
    // as a whole text.
    const QStringList errors = readProfileText(
        profileTextHeader() + u8("\n") + fieldKey(field) + u8(" = ") + value, image);
    return errors.value(0);
}

} // namespace imp
