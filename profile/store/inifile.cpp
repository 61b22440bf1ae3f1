#include "inifile.h"

#include "failure.h"
#include "numtext.h"
#include "profilefile.h"
#include "regularfile.h"

#include <QFile>
#include <QStringDecoder>
#include <limits>

namespace imp {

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

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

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

// Blanks at either end would be lost to the trimming of the reader: the quotes
// keep them. A value that is quoted already gets a pair of its own.
QString quotedIfNeeded(const QString& value)
{
    const bool quoted = value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"');
    if (quoted || value.trimmed().size() != value.size())
        return u'"' + value + u'"';
    return value;
}

std::optional<int> parseHex(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : digits) {
        const int digit = c.isDigit() && c.unicode() <= u'9' ? c.unicode() - u'0'
                          : (c >= u'a' && c <= u'f')         ? c.unicode() - u'a' + 10
                          : (c >= u'A' && c <= u'F')         ? c.unicode() - u'A' + 10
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
    if (!openRegularFile(file)) {
        parse({});
        return;
    }
    parse(file.readAll());
}

void IniFile::parse(const QByteArray& text)
{
    m_lines.clear();
    m_marks.clear();
    m_eol = defaultEol();
    QByteArrayView rest(text);
    // Byte-order marks before the first line are markers, however many an
    // editor left there: not part of the first line's text, but kept.
    while (rest.startsWith("\xEF\xBB\xBF")) {
        m_marks += rest.first(3);
        rest = rest.sliced(3);
    }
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
        const QByteArray eol = QByteArray(crlf ? "\r" : "") + QByteArray(last ? "" : "\n");
        if (!last && !eolSeen) {
            m_eol = eol;
            eolSeen = true;
        }
        m_lines.append({line.toByteArray(), decodeLine(line), eol});
        rest = last ? QByteArrayView() : rest.sliced(end + 1);
    }
}

QByteArray IniFile::serialize() const
{
    QByteArray text = m_marks;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        // A last line without a line feed gets one when lines follow it now.
        if (i + 1 == m_lines.size() || line.eol.endsWith('\n'))
            text += line.bytes + line.eol;
        else
            text += line.bytes + (line.eol.isEmpty() ? m_eol : line.eol + '\n');
    }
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
        const auto name = sectionName(m_lines[i].text);
        if (name && sameName(*name, section))
            return i;
    }
    return -1;
}

qsizetype IniFile::findKey(qsizetype start, const QString& key) const
{
    for (qsizetype i = start + 1; i < m_lines.size(); ++i) {
        if (sectionName(m_lines[i].text))
            break;
        const auto name = keyName(m_lines[i].text);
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
    const QString& line = m_lines[at].text;
    const QString text = line.mid(line.indexOf(u'=') + 1).trimmed();
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        return text.mid(1, text.size() - 2);
    return text;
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
    flat = quotedIfNeeded(flat);

    const qsizetype start = findSection(section);
    if (start < 0) {
        insertLine(m_lines.size(), u'[' + section + u']');
        insertLine(m_lines.size(), key + u'=' + flat);
        return;
    }
    const qsizetype at = findKey(start, key);
    if (at >= 0) {
        // The key keeps the spelling the file gave it, the line its ending.
        Line& line = m_lines[at];
        line.text = *keyName(line.text) + u'=' + flat;
        line.bytes = line.text.toUtf8();
        return;
    }
    // After the section's last non-blank line, so a blank line that separates
    // it from the next section stays in place.
    qsizetype insertAt = start + 1;
    for (qsizetype i = start + 1; i < m_lines.size() && !sectionName(m_lines[i].text); ++i) {
        if (!m_lines[i].text.trimmed().isEmpty())
            insertAt = i + 1;
    }
    insertLine(insertAt, key + u'=' + flat);
}

void IniFile::insertLine(qsizetype at, const QString& text)
{
    m_lines.insert(at, {text.toUtf8(), text, m_eol});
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

} // namespace imp
