/*
 * Pulls install folders out of three kinds of launcher text: Valve key-value, JSON and YAML. The
 * readers share no state; each turns the bytes it is given into a result of its own. The key-value
 * reader draws tokens one at a time and tracks the open blocks itself, the JSON reader works
 * through a queue of values, and the YAML reader goes line by line with a flag for the current
 * section. Folders are passed on without a check that they exist, and trouble in the input comes
 * back as text in the result.
 */
#include "installlists.h"
#include "utf8.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

namespace imp {

namespace {

// Valve's key-value text: quoted or bare tokens, braces, "//" comments.
class VdfTokens {
public:
    // End is a stop between tokens; Broken means the text ran out inside quotes.
    enum class Kind { Text, Open, Close, End, Broken };
    explicit VdfTokens(const QByteArray& text) : m_text(text) {}

    // `token` is meaningful only after Text: braces and End leave it untouched, and Broken leaves
    // the part read so far. Blanks, braces and quotes are dealt with before the bare-token loop,
    // so that loop takes at least one byte and repeated calls reach the end.
    Kind next(QByteArray& token)
    {
        skipBlanks();
        if (m_at >= m_text.size())
            return Kind::End;
        const char c = m_text[m_at];
        if (c == '{' || c == '}') {
            ++m_at;
            return c == '{' ? Kind::Open : Kind::Close;
        }
        token.clear();
        if (c == '"') {
            for (++m_at; m_at < m_text.size(); ++m_at) {
                char d = m_text[m_at];
                if (d == '"') {
                    ++m_at;
                    return Kind::Text;
                }
                if (d == '\n')
                    ++m_line;
                // A backslash takes the next byte with it, so an escaped quote does not close the
                // text and a doubled backslash in a Windows path comes out single.
                if (d == '\\' && m_at + 1 < m_text.size()) {
                    d = m_text[++m_at];
                    d = d == 'n' ? '\n' : d == 't' ? '\t' : d;
                }
                token += d;
            }
            return Kind::Broken; // a quote never closed
        }
        // The byte that stops a bare token is left for the next call: path{ gives Text, then Open.
        // A "//" inside the token stays part of it, because comments are recognised only between
        // tokens.
        while (m_at < m_text.size() && !isBlank(m_text[m_at]) &&
               QByteArrayView("{}\"").indexOf(m_text[m_at]) < 0)
            token += m_text[m_at++];
        return Kind::Text;
    }
    int line() const { return m_line; }

private:
    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    void skipBlanks()
    {
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '\n')
                ++m_line;
            if (isBlank(c)) {
                ++m_at;
            } else if (c == '/' && m_at + 1 < m_text.size() && m_text[m_at + 1] == '/') {
                // Stops on the line feed without taking it, so that the outer loop counts the
                // line.
                while (m_at < m_text.size() && m_text[m_at] != '\n')
                    ++m_at;
            } else {
                break;
            }
        }
    }

    // Held by reference: the bytes must outlive the tokenizer.
    const QByteArray& m_text;
    qsizetype m_at = 0;
    int m_line = 1;
};

bool isNumber(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Removes one matching pair of outer quotes. The size test keeps a lone quote, which is its own
// front and back, from being taken for a pair.
QString strip(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

} // namespace

// Keys and values alternate: a first Text waits as the key, and the next token shows whether it
// names a block or has a plain value. Folders found before an error stay in the result beside the
// problem.
ListedFolders steamLibraryFolders(const QByteArray& vdf)
{
    constexpr int DeepestBlock = 32;
    ListedFolders result;
    VdfTokens tokens(vdf);
    QList<QByteArray> blocks; // the keys of the blocks open now, outermost first
    QByteArray key;
    bool haveKey = false;
    for (;;) {
        QByteArray token;
        const VdfTokens::Kind kind = tokens.next(token);
        if (kind == VdfTokens::Kind::End) {
            if (!blocks.isEmpty() || haveKey)
                result.problem = u8("файл оборван");
            break;
        }
        if (kind == VdfTokens::Kind::Broken) {
            result.problem = u8("кавычка не закрыта (строка %1)").arg(tokens.line());
            break;
        }
        if (kind == VdfTokens::Kind::Open) {
            if (!haveKey || blocks.size() >= DeepestBlock) {
                result.problem = u8("лишняя «{» (строка %1)").arg(tokens.line());
                break;
            }
            // The waiting key becomes the block's name. In "libraryfolders" { "0" { "path"
            // "/games" } } the list holds libraryfolders and 0 when path gets its value, so /games
            // counts as the new form.
            blocks.append(key);
            haveKey = false;
        } else if (kind == VdfTokens::Kind::Close) {
            // A key still waiting for its value makes the brace as wrong as one with no block
            // open.
            if (blocks.isEmpty() || haveKey) {
                result.problem = u8("лишняя «}» (строка %1)").arg(tokens.line());
                break;
            }
            blocks.removeLast();
        } else if (!haveKey) {
            key = token;
            haveKey = true;
        } else {
            // A value: a library's folder where the block path says so.
            haveKey = false;
            const bool inList = !blocks.isEmpty() &&
                                blocks.first().compare("libraryfolders", Qt::CaseInsensitive) == 0;
            const bool oldForm = blocks.size() == 1 && isNumber(key);
            const bool newForm = blocks.size() == 2 && isNumber(blocks[1]) &&
                                 key.compare("path", Qt::CaseInsensitive) == 0;
            if (inList && (oldForm || newForm) && !token.isEmpty())
                result.folders.append(QString::fromUtf8(token));
        }
    }
    return result;
}

ListedFolders heroicInstallFolders(const QByteArray& json)
{
    ListedFolders result;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (doc.isNull()) {
        result.problem = u8("не JSON (%1, байт %2)").arg(error.errorString()).arg(error.offset);
        return result;
    }
    // Every "install_path" anywhere: the list's shape has changed between
    // versions ({"installed": [...]}, or the array alone).
    QList<QJsonValue> pending{doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object())};
    // Values are taken from the front and nested ones added at the back, so shallower folders are
    // listed before deeper ones and nesting costs no call stack.
    while (!pending.isEmpty()) {
        const QJsonValue value = pending.takeFirst();
        if (value.isArray()) {
            for (const auto& item : value.toArray())
                pending.append(item);
        } else if (value.isObject()) {
            const QJsonObject object = value.toObject();
            for (auto it = object.begin(); it != object.end(); ++it) {
                if (it.key() == QStringLiteral("install_path") && it.value().isString())
                    result.folders.append(it.value().toString());
                else if (it.value().isObject() || it.value().isArray())
                    pending.append(it.value());
            }
        }
    }
    return result;
}

LutrisGame lutrisGameFolders(const QByteArray& yaml)
{
    LutrisGame result;
    bool inGame = false;
    bool sawGame = false;
    QString exe, workingDir;
    for (const QByteArray& raw : yaml.split('\n')) {
        const QString line = QString::fromUtf8(raw).remove(u'\r');
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        // Any unindented line ends the section unless it is "game:" itself. Lines further in are
        // matched by key alone, whatever their depth, and a repeated key overwrites the earlier
        // value.
        const bool topLevel = !line.front().isSpace();
        if (topLevel) {
            inGame = trimmed == QStringLiteral("game:");
            sawGame = sawGame || inGame;
            continue;
        }
        if (!inGame)
            continue;
        // Only the first colon splits, so a value may hold colons of its own.
        const qsizetype colon = trimmed.indexOf(u':');
        if (colon <= 0)
            continue;
        const QString key = trimmed.left(colon);
        const QString value = strip(trimmed.mid(colon + 1));
        if (key == QStringLiteral("exe"))
            exe = value;
        else if (key == QStringLiteral("working_dir"))
            workingDir = value;
        else if (key == QStringLiteral("prefix"))
            result.prefix = value;
    }
    if (!sawGame) {
        result.problem = u8("нет раздела game");
        return result;
    }
    // With working_dir /games/ja2 and exe bin/a.exe the list becomes /games/ja2, then
    // /games/ja2/bin. An exe that is still relative after joining adds nothing, and the same
    // folder may be listed twice.
    if (!workingDir.isEmpty())
        result.folders.append(workingDir);
    if (!exe.isEmpty()) {
        // A relative exe is taken from the working folder.
        const QString full =
            QFileInfo(exe).isAbsolute() || workingDir.isEmpty() ? exe : workingDir + u'/' + exe;
        if (QFileInfo(full).isAbsolute())
            result.folders.append(QFileInfo(full).path());
    }
    return result;
}

} // namespace imp
