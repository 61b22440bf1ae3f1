#include "inifile.h"

#include "failure.h"
#include "numtext.h"
#include "profilefile.h"

#include <QFile>
#include <QStringDecoder>
#include <limits>

namespace inout {

namespace {

// "[Name]" gives Name; other lines give nothing.
std::optional<QString> sectionName(const QString& line)
{
    const QString text = line.trimmed();
    if (!text.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = text.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return text.mid(1, close - 1).trimmed();
}

bool isComment(const QString& line)
{
    const QString text = line.trimmed();
    return text.startsWith(u';') || text.startsWith(u'#');
}

// The key of a "key=value" line, or nothing.
std::optional<QString> keyName(const QString& line)
{
    if (isComment(line))
        return std::nullopt;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    return line.left(eq).trimmed();
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString decodeLine(QByteArrayView bytes)
{
    // A byte-order mark inside the file belongs to the text: only the file's
    // first one is dropped, before the lines are split.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8(bytes);
    // A line that is not UTF-8 (a hand-edited file in an old code page) still
    // reads as something instead of replacement marks.
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

std::optional<int> parseHex(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : digits) {
        const int digit = c.isDigit() && c.unicode() <= u'9' ? c.unicode() - u'0'
                          : (c >= u'a' && c <= u'f')        ? c.unicode() - u'a' + 10
                          : (c >= u'A' && c <= u'F')        ? c.unicode() - u'A' + 10
                                                            : -1;
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + digit;
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    return static_cast<int>(value);
}

} // namespace

QByteArray IniFile::defaultEol()
{
#ifdef Q_OS_WIN
    return QByteArrayLiteral("\r\n");
#else
    return QByteArrayLiteral("\n");
#endif
}

void IniFile::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        parse({});
        return;
    }
    parse(file.readAll());
}

void IniFile::parse(const QByteArray& text)
{
    m_lines.clear();
    m_eol = defaultEol();
    QByteArrayView rest(text);
    // Byte-order marks before the first line are markers, however many an
    // editor left there; a rewritten file starts with none.
    while (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    bool eolSeen = false;
    while (!rest.isEmpty()) {
        qsizetype end = rest.indexOf('\n');
        const bool last = end < 0;
        if (last)
            end = rest.size();
        QByteArrayView line = rest.first(end);
        const bool crlf = line.endsWith('\r');
        if (crlf)
            line.chop(1);
        if (!last && !eolSeen) {
            m_eol = crlf ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
            eolSeen = true;
        }
        m_lines.append(decodeLine(line));
        rest = last ? QByteArrayView() : rest.sliced(end + 1);
    }
}

QByteArray IniFile::serialize() const
{
    QByteArray text;
    for (const QString& line : m_lines)
        text += line.toUtf8() + m_eol;
    return text;
}

bool IniFile::save(const QString& path) const
{
    try {
        writeFileReplacing(path, serialize());
        return true;
    } catch (const Failure&) {
        return false;
    }
}

qsizetype IniFile::findSection(const QString& section) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const auto name = sectionName(m_lines[i]);
        if (name && sameName(*name, section))
            return i;
    }
    return -1;
}

qsizetype IniFile::findKey(qsizetype start, const QString& key) const
{
    for (qsizetype i = start + 1; i < m_lines.size(); ++i) {
        if (sectionName(m_lines[i]))
            break;
        const auto name = keyName(m_lines[i]);
        if (name && sameName(*name, key))
            return i;
    }
    return -1;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const
{
    const qsizetype start = findSection(section);
    if (start < 0)
        return std::nullopt;
    const qsizetype at = findKey(start, key);
    if (at < 0)
        return std::nullopt;
    const QString& line = m_lines[at];
    return line.mid(line.indexOf(u'=') + 1).trimmed();
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    return value(section, key).value_or(def);
}

std::optional<int> IniFile::readInteger(const QString& section, const QString& key) const
{
    const auto text = value(section, key);
    return text ? parseIniInteger(*text) : std::nullopt;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    // A line break inside the value would split it into lines of its own.
    QString flat = value;
    flat.replace(u'\r', u' ').replace(u'\n', u' ');

    const qsizetype start = findSection(section);
    if (start < 0) {
        m_lines.append(u'[' + section + u']');
        m_lines.append(key + u'=' + flat);
        return;
    }
    const qsizetype at = findKey(start, key);
    if (at >= 0) {
        // The key keeps the spelling the file gave it.
        m_lines[at] = *keyName(m_lines[at]) + u'=' + flat;
        return;
    }
    // After the section's last non-blank line, so a blank line that separates
    // it from the next section stays in place.
    qsizetype insertAt = start + 1;
    for (qsizetype i = start + 1; i < m_lines.size() && !sectionName(m_lines[i]); ++i) {
        if (!m_lines[i].trimmed().isEmpty())
            insertAt = i + 1;
    }
    m_lines.insert(insertAt, key + u'=' + flat);
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

std::optional<int> parseIniInteger(const QString& text)
{
    const QString t = text.trimmed();
    if (t.startsWith(u'$'))
        return parseHex(QStringView(t).sliced(1));
    if (t.startsWith(QLatin1String("0x")) || t.startsWith(QLatin1String("0X")))
        return parseHex(QStringView(t).sliced(2));
    return parseInteger(t);
}

} // namespace inout
