// Any bytes as a settings file. The text up to the first zero byte is the
// file; what follows it, when there is a zero byte, names the key to write and
// the value: "<section choice><key>\0<value>". Every read must agree with the
// integer rule, and a written value must read back, also after the file has
// been turned into text and parsed again, while the other keys keep theirs.
// A file read and written back without a change comes back byte for byte.
#include "fuzzcheck.h"
#include "inifile.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

using namespace imp;

namespace {

const QString Keys[] = {QStringLiteral("WorkDir"), QStringLiteral("FTop"), QStringLiteral("FLeft"),
                        QStringLiteral("ftop"), QStringLiteral("Other")};
const QString Sections[] = {QStringLiteral("Config"), QStringLiteral("CONFIG"),
                            QStringLiteral("Extra")};

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The integer rule: after trimming, decimal with an optional sign, or
// hexadecimal after "$", "0x" or "0X"; in the range of int; else nothing.
std::optional<int> referenceInteger(const QString& raw)
{
    const QString text = raw.trimmed();
    qsizetype i = 0;
    int base = 10;
    bool negative = false;
    if (text.startsWith(u'$')) {
        base = 16;
        i = 1;
    } else if (text.startsWith(QLatin1String("0x")) || text.startsWith(QLatin1String("0X"))) {
        base = 16;
        i = 2;
    } else if (text.startsWith(u'+') || text.startsWith(u'-')) {
        negative = text.startsWith(u'-');
        i = 1;
    }
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (base == 10 ? !(c >= u'0' && c <= u'9') : !isHexDigit(c))
            return std::nullopt;
        const int digit = c.isDigit() ? c.unicode() - u'0' : (c.toLower().unicode() - u'a' + 10);
        value = value * base + digit;
        if (value > qint64(std::numeric_limits<int>::max()) + (negative ? 1 : 0))
            return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

// The key as the writer may use it: one line, no '=', trimmed, and not
// looking like a section or a comment.
std::optional<QString> usableKey(const QString& raw)
{
    QString key = raw;
    key.remove(u'\r').remove(u'\n').remove(u'=');
    key = key.trimmed();
    if (key.isEmpty() || key.startsWith(u'[') || key.startsWith(u';') || key.startsWith(u'#'))
        return std::nullopt;
    return key;
}

// Sentinel for "no value": a text no file line can give, as lines never hold
// a line feed.
const QString Missing = QStringLiteral("\nmissing");

QString read(const IniFile& ini, const QString& section, const QString& key)
{
    return ini.readString(section, key, Missing);
}

void checkReads(const IniFile& ini)
{
    for (const QString& section : Sections) {
        for (const QString& key : Keys) {
            const auto text = ini.value(section, key);
            FUZZ_CHECK(read(ini, section, key) == (text ? *text : Missing));
            FUZZ_CHECK(ini.readInteger(section, key) ==
                       (text ? referenceInteger(*text) : std::nullopt));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    const auto* zero = static_cast<const char*>(std::memchr(bytes, 0, size));
    const QByteArray text(bytes, zero ? zero - bytes : static_cast<qsizetype>(size));
    const QByteArray control = zero ? QByteArray(zero + 1, bytes + size - zero - 1) : QByteArray();

    // The integer rule on the raw text and on each of its lines.
    const QString whole = QString::fromUtf8(text);
    FUZZ_CHECK(parseIniInteger(whole) == referenceInteger(whole));
    for (const QString& line : whole.split(u'\n'))
        FUZZ_CHECK(parseIniInteger(line.mid(line.indexOf(u'=') + 1)) ==
                   referenceInteger(line.mid(line.indexOf(u'=') + 1)));

    IniFile ini;
    ini.parse(text);
    checkReads(ini);
    // Nothing written, nothing changed: every byte comes back.
    FUZZ_CHECK(ini.serialize() == text);

    // What to write.
    const int choice =
        control.isEmpty() ? static_cast<int>(size) : static_cast<unsigned char>(control[0]);
    const QString& section = Sections[choice % std::size(Sections)];
    const qsizetype split = control.indexOf('\0', 1);
    const QByteArray keyBytes = control.mid(1, split < 0 ? -1 : split - 1);
    const QString key =
        usableKey(QString::fromUtf8(keyBytes)).value_or(Keys[(choice / 3) % std::size(Keys)]);
    const QString value =
        split < 0 ? QStringLiteral("/tmp/a folder") : QString::fromUtf8(control.mid(split + 1));
    // A line break would make a second line: the writer flattens it. Blanks at
    // either end stay.
    const QString expected = QString(value).replace(u'\r', u' ').replace(u'\n', u' ');

    // Everything else that reads now must read the same after the write.
    struct Known {
        QString section, key, value;
    };
    QList<Known> others;
    for (const QString& s : Sections) {
        for (const QString& k : Keys) {
            if (s.compare(section, Qt::CaseInsensitive) != 0 ||
                k.compare(key, Qt::CaseInsensitive) != 0)
                others.append({s, k, read(ini, s, k)});
        }
    }

    IniFile written = ini;
    written.writeString(section, key, value);
    IniFile reparsed;
    reparsed.parse(written.serialize());
    for (const IniFile* file : {&written, &reparsed}) {
        FUZZ_CHECK(read(*file, section, key) == expected);
        for (const Known& other : others)
            FUZZ_CHECK(read(*file, other.section, other.key) == other.value);
        checkReads(*file);
    }

    // An integer written reads back as the same integer.
    const int number = static_cast<int>(qHash(control) ^ static_cast<std::size_t>(size));
    IniFile withNumber = ini;
    withNumber.writeInteger(section, key, number);
    FUZZ_CHECK(withNumber.readInteger(section, key) == number);
    IniFile numberReparsed;
    numberReparsed.parse(withNumber.serialize());
    FUZZ_CHECK(numberReparsed.readInteger(section, key) == number);
    return 0;
}
