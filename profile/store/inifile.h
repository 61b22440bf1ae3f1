#pragma once
// A small INI file: "[Section]" lines and "key=value" lines. Section and key
// names match without regard to case. Every line the program does not write
// comes back byte for byte, in its place, with its own line ending and in
// whatever encoding it was. Values written are UTF-8, so folder names of any
// script read back as written; a value with blanks at either end is written
// in double quotes, which the reader takes off again.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace imp {

class IniFile {
public:
    // Reads the file; a missing or unreadable file, or anything but a regular
    // file, reads as empty.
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

    struct Line {
        QByteArray bytes; // as in the file, without its line ending
        QString text;     // what the names and values are read from
        QByteArray eol;   // its own ending; empty only for a last line without one
    };
    void insertLine(qsizetype at, const QString& text);

    QList<Line> m_lines;
    QByteArray m_marks;              // byte-order marks before the first line
    QByteArray m_eol = defaultEol(); // the file's first line ending, for new lines
    static QByteArray defaultEol();
};

// The integer reading rule on its own.
std::optional<int> parseIniInteger(const QString& text);

} // namespace imp
