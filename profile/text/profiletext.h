#pragma once
// A profile as plain text: a first line naming the form and its version, one
// line "поле = значение" per field the window shows, then the bytes the window
// does not show as hex lines. Written and read back, either way round, it is
// exact to the byte.
#include "impbuf.h"
#include "profiletextfields.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace imp {

// The first line of every text of this form.
QString profileTextHeader();

// The whole profile as text, lines ended with LF.
QString writeProfileText(const ImpBuf& image, const ProfileNames& names);

// Reads the text over `image`: lines in any order, a field without a line keeps
// the value it shows now, bytes lines when present cover every hidden byte.
// Returns one Russian message per wrong line ("строка 7: «Сила = 300»: поле
// хранит числа от 0 до 255"); `image` changes only when there are none.
// Item numbers at or above `itemLimit` are refused, as the editor refuses them.
// With TextBounds::Window a line's value must also lie within the range of the
// window's control for the field (a field without a line keeps what it holds).
QStringList readProfileText(const QString& text, ImpBuf& image, ItemLimit itemLimit = AnyItem,
                            TextBounds bounds = TextBounds::File);
// The same for a text file's bytes, which must be UTF-8 (a byte order mark is
// skipped).
QStringList readProfileText(const QByteArray& utf8, ImpBuf& image, ItemLimit itemLimit = AnyItem,
                            TextBounds bounds = TextBounds::File);

// The largest text file read, in the window and vandrel-profile alike: a
// whole profile's text is some 4 KB.
constexpr qint64 TextFileLimit = 1 << 20;

// The bytes of the text file at `path`, which must be a regular file of at
// most TextFileLimit bytes (judged before it is read); nullopt with `error`
// set for the user otherwise.
std::optional<QByteArray> readTextFile(const QString& path, QString& error);

// readProfileText for a text read from a file, which must end with a line
// feed: one that stops inside its last line was cut, and is refused with
// "текст обрывается на строке N".
QStringList readProfileTextFile(const QByteArray& utf8, ImpBuf& image,
                                ItemLimit itemLimit = AnyItem,
                                TextBounds bounds = TextBounds::File);

// True when the first line of `data` that holds anything is the form's first
// line (of any version), as the reader finds it: how a file is told from a
// profile file.
bool looksLikeProfileText(const QByteArray& data);

// Sets one field to the value `value` as the text shows it, the other fields
// keeping theirs; the error as readProfileText gives it.
QString setFieldText(const TextField& field, const QString& value, ImpBuf& image);

} // namespace imp
