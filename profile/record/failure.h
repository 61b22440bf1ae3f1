#pragma once
// Errors raised by file, list and number-conversion operations. They are not
// handled where they occur: they end the whole user action that caused them and
// reach the general error report, which shows text() with a full stop added.
#include <QByteArray>
#include <QString>
#include <exception>
#include <utility>

namespace imp {

class Failure : public std::exception {
public:
    explicit Failure(QString text) : m_text(std::move(text)), m_utf8(m_text.toUtf8()) {}
    // For the fixed ASCII texts below.
    explicit Failure(const char* text) : Failure(QString::fromUtf8(text)) {}
    const QString& text() const noexcept { return m_text; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

// The texts the editor's users know from the game tools of the same era.
namespace texts {
inline const char* const FileNotFound = "File not found";
inline const char* const InvalidFilename = "Invalid filename";
inline const char* const FileAccessDenied = "File access denied";
inline const char* const ReadBeyondEnd = "Read beyond end of file";
inline const char* const DiskFull = "Disk full";
inline QString listIndexOutOfBounds(qint64 index)
{
    return QStringLiteral("List index out of bounds (%1)").arg(index);
}
inline QString notValidInteger(const QString& text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}
inline QString unableToWrite(const QString& path)
{
    return QStringLiteral("Unable to write to %1").arg(path);
}
// A number typed into a field that its bytes in the profile cannot hold.
inline QString doesNotFit(const QString& field, const QString& text, int largest)
{
    return QString::fromUtf8("Значение %1 поля «%2» не сохранить: в профиле это поле хранит "
                             "числа от 0 до %3.")
        .arg(text, field)
        .arg(largest);
}
} // namespace texts

// The text of a failed file operation, from the C library's errno value.
QString fileErrorText(int error);

// The text for a file at `path` that could not be opened, judged from what is
// on disk now: "Invalid filename" when its folder is missing, "File not found"
// when only the file is, else "File access denied".
QString openErrorText(const QString& path);

} // namespace imp
