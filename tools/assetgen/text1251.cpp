/*
 * Turns generated text into single Windows-1251 bytes and saves finished data to disk. Both
 * functions throw Error on failure, so a caller needs no return code.
 */
#include "assetgen.h"

#include <QFile>
#include <QSaveFile>

namespace assetgen {

namespace {

// The non-ASCII characters the generated texts may use, besides the 64 letters
// А..я, which lie in one block in both Unicode and Windows-1251.
struct Extra {
    char16_t unicode;
    unsigned char byte;
};
constexpr Extra Extras[] = {
    {u'Ё', 0xA8}, {u'ё', 0xB8}, {u'№', 0xB9}, {u'«', 0xAB},
    {u'»', 0xBB}, {u'–', 0x96}, {u'—', 0x97},
};

} // namespace

QByteArray to1251(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        // Control characters, line breaks included, match no branch and throw.
        if (c >= 0x20 && c < 0x7F) {
            out.append(static_cast<char>(c));
        } else if (c >= u'А' && c <= u'я') {
            // Both blocks have the same order, so the distance from А carries over: Б is one
            // further and becomes 0xC1.
            out.append(static_cast<char>(0xC0 + (c - u'А')));
        } else {
            bool found = false;
            for (const Extra& e : Extras) {
                if (e.unicode == c) {
                    out.append(static_cast<char>(e.byte));
                    found = true;
                    break;
                }
            }
            if (!found)
                throw Error("no Windows-1251 byte for U+" + QString::number(c, 16).toStdString() +
                            " in \"" + text.toStdString() + "\"");
        }
    }
    return out;
}

void writeFile(const QString& path, const QByteArray& data)
{
    // QSaveFile writes to a temporary file and replaces the target on commit(), so a failed write
    // leaves an existing file unchanged.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw Error("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
}

} // namespace assetgen
