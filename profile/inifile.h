#pragma once
// A small INI file: "[Section]" lines and "key=value" lines. Section and key
// names match without regard to case; other sections, keys, comments and line
// order survive a rewrite. Text is UTF-8 so folder names of any script read back
// as written.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace inout {

class IniFile {
public:
    // Reads the file; a missing or unreadable file reads as empty.
    void load(const QString& path);
    void parse(const QByteArray& text);
    QByteArray serialize() const;
    // Writes the whole file; false when it cannot be written.
    bool save(const QString& path) const;

    std::optional<QString> value(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& def) const;
    // Decimal, or hexadecimal with "$", "0x" or "0X"; anything else is missing.
    std::optional<int> readInteger(const QString& section, const QString& key) const;
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);

private:
    // Index of the first "[section]" line that matches, or -1.
    qsizetype findSection(const QString& section) const;
    // Index of the key's line inside the section starting at `start`, or -1.
    qsizetype findKey(qsizetype start, const QString& key) const;

    QList<QString> m_lines;
    QByteArray m_eol = defaultEol(); // the file's own line ending is kept
    static QByteArray defaultEol();
};

// The integer reading rule on its own.
std::optional<int> parseIniInteger(const QString& text);

} // namespace inout
