/*
 * Writes, reads and lists the records that tie a backup to the file it was made from. Writing
 * escapes the path into one line under a header; reading takes a regular file of bounded size and
 * hands its bytes to the parser, which refuses what fits neither form. listBackups() pairs each
 * backup with its origin and sorts them, and pruneBackups() relies on that order.
 */
#include "backuporigin.h"

#include "backups.h"
#include "fileops.h"
#include "nativepath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace imp {

namespace {
// A path is far shorter; more is no origin file of ours.
constexpr qint64 OriginLimit = 65536;
const QByteArray OriginHeader = QByteArrayLiteral("vandrel-from 2\n");

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool isAbsolute(const QString& path) { return path.startsWith(QLatin1Char('/')); }

// Undoes the escapes of originFileBytes(). A raw blank or control byte is refused, because the
// writer would have escaped it; bytes from 0x80 up pass unchanged.
std::optional<QByteArray> unescape(const QByteArray& line)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c <= 0x20 || c == 0x7F)
            return std::nullopt;
        if (c != '\\') {
            bytes += line[i];
            continue;
        }
        if (i + 1 < line.size() && line[i + 1] == '\\') {
            bytes += '\\';
            ++i;
            continue;
        }
        if (i + 3 >= line.size())
            return std::nullopt;
        const int high = hexDigit(line[i + 2]);
        const int low = hexDigit(line[i + 3]);
        if (line[i + 1] != 'x' || high < 0 || low < 0)
            return std::nullopt;
        // "\x20" has the digits 2 and 0: 2 * 16 + 0 = 32, a space. The loop's own ++i then passes
        // the fourth byte.
        bytes += static_cast<char>(high * 16 + low);
        i += 3;
    }
    return bytes;
}

} // namespace

QString originFilePath(const QString& backupPath) { return backupPath + QStringLiteral(".from"); }

QByteArray originFileBytes(const QString& origin)
{
    QByteArray line;
    // Stray bytes escaped one by one; the rest UTF-8 as the name holds it.
    const QString name = decodePath(encodePath(origin));
    for (const QChar c : name) {
        const char16_t unit = c.unicode();
        // Less 0xDC00 this is 0x80..0xFF, two digits as it stands: 0xDCE9 gives "\xE9". The
        // control bytes below can have one digit and are padded: a tab gives "\x09".
        if (unit >= 0xDC80 && unit <= 0xDCFF)
            line += "\\x" + QByteArray::number(unit - 0xDC00, 16).toUpper();
        else if (unit == u'\\')
            line += "\\\\";
        else if (unit <= 0x20 || unit == 0x7F)
            line += "\\x" + QByteArray::number(unit, 16).rightJustified(2, '0').toUpper();
        else
            line += QString(c).toUtf8();
    }
    return OriginHeader + line + '\n';
}

std::optional<QString> parseOriginFile(const QByteArray& bytes)
{
    // The header brings a line feed of its own, hence two with it and one without. A header with
    // no path line after it fails here too.
    if (!bytes.endsWith('\n') || bytes.count('\n') != (bytes.startsWith(OriginHeader) ? 2 : 1))
        return std::nullopt;
    if (bytes.startsWith(OriginHeader)) {
        const std::optional<QByteArray> raw = unescape(bytes.mid(OriginHeader.size()).chopped(1));
        if (!raw || raw->isEmpty() || raw->contains('\0'))
            return std::nullopt;
        const QString path = decodePath(*raw);
        return isAbsolute(path) ? std::optional<QString>(path) : std::nullopt;
    }
    // The first form: one line of UTF-8, taken as it stands.
    const QByteArray line = bytes.chopped(1);
    const QString path = QString::fromUtf8(line);
    if (path.toUtf8() != line || path.contains(QChar(0xFFFD)) || line.contains('\r') ||
        line.contains('\0') || !isAbsolute(path))
        return std::nullopt;
    return path;
}

bool writeBackupOrigin(const QString& backupPath, const QString& origin)
{
    QSaveFile file(originFilePath(backupPath));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The result needs no check here: QSaveFile remembers a failed write, and commit() then
    // returns false and leaves an earlier file as it was.
    file.write(originFileBytes(origin));
    return file.commit();
}

QString readBackupOrigin(const QString& backupPath)
{
    // O_NONBLOCK keeps a FIFO from holding the open, so that fstat() gets to see what was opened.
    const int fd = ::open(encodePath(originFilePath(backupPath)).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= OriginLimit) {
        // One byte more than the size: if a valid file has grown since fstat(), the extra byte
        // spoils its ending or its line feed count, and the parser refuses it.
        bytes.resize(static_cast<qsizetype>(info.st_size) + 1);
        const ssize_t got = ::read(fd, bytes.data(), static_cast<size_t>(bytes.size()));
        bytes.resize(got < 0 ? 0 : static_cast<qsizetype>(got));
    }
    ::close(fd);
    return parseOriginFile(bytes).value_or(QString());
}

QList<BackupEntry> listBackups(const QStringList& folders)
{
    QList<BackupEntry> entries;
    QStringList seen;
    for (const QString& folder : folders) {
        // Empty for a folder that does not exist, and the same for two spellings or links of one
        // folder, whose backups are thus listed once.
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (canonical.isEmpty() || seen.contains(canonical))
            continue;
        seen << canonical;
        const QString absolute = QFileInfo(folder).absoluteFilePath();
        for (const QString& name : folderNames(folder)) {
            const QString path = absolute + QStringLiteral("/") + name;
            struct stat info {};
            if (!isBackupName(name) || ::stat(encodePath(path).constData(), &info) != 0 ||
                !S_ISREG(info.st_mode))
                continue;
            entries.append({path, readBackupOrigin(path),
                            QDateTime::fromSecsSinceEpoch(info.st_mtim.tv_sec)
                                .addMSecs(info.st_mtim.tv_nsec / 1000000)});
        }
    }
    // pruneBackups() removes from index `keep` on, so reversing this order would delete the newest
    // backups. Equal times fall back to the file name, the greater first.
    std::sort(entries.begin(), entries.end(), [](const BackupEntry& a, const BackupEntry& b) {
        return a.when != b.when ? a.when > b.when
                                : QFileInfo(a.path).fileName() > QFileInfo(b.path).fileName();
    });
    return entries;
}

} // namespace imp
