/*
 * Turns a recovery record into bytes and back, and stamps a file so that a later change to it can
 * be noticed. Writer and reader share one stream setup and one field order, so a change to either
 * side needs the same change in the other. The reader checks the closing hash before it decodes
 * anything, then checks each decoded value, and gives back a whole record or none.
 */
#include "recoveryrecord.h"

#include "regularfile.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <algorithm>
#include <cstring>

namespace imp {

namespace {

constexpr char Magic[] = "VandrelRecovery\n";
// Leaves out the terminating zero that the array also holds.
constexpr int MagicSize = 16;
constexpr int HashSize = 32;
// Far more than any session makes; a count beyond it is damage.
constexpr quint32 MaxSteps = 1000000;
constexpr qsizetype MaxText = 32768;

void prepare(QDataStream& stream)
{
    // Pinned so that a build with a newer Qt still writes and reads the same layout.
    stream.setVersion(QDataStream::Qt_6_0);
    stream.setByteOrder(QDataStream::BigEndian);
}

QByteArray bytesOf(const ImpBuf& image) { return image.toByteArray(); }

bool toImage(const QByteArray& bytes, ImpBuf& image)
{
    // The copy below takes exactly ImpSize bytes, so any other length is refused first.
    if (bytes.size() != ImpSize)
        return false;
    std::memcpy(image.bytes.data(), bytes.constData(), ImpSize);
    return true;
}

} // namespace

FileStamp stampFile(const QString& path)
{
    FileStamp stamp;
    // Any name the system holds: QFile's own open would lose a byte that is
    // not UTF-8.
    QFile file(path);
    if (path.isEmpty() || !openRegularFile(file))
        return stamp;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A read that breaks off leaves the stamp as for a missing file, never with a partial hash.
    if (!hash.addData(&file))
        return stamp;
    stamp.exists = true;
    stamp.size = file.size();
    stamp.sha256 = hash.result();
    return stamp;
}

QByteArray writeRecoveryRecord(const RecoveryRecord& record)
{
    QByteArray data(Magic, MagicSize);
    {
        // Append keeps the magic already in `data`; WriteOnly alone would empty it.
        QDataStream out(&data, QIODevice::WriteOnly | QIODevice::Append);
        prepare(out);
        out << RecoveryVersion << bytesOf(record.profile) << record.file << record.stamp.exists
            << record.stamp.size << record.stamp.sha256 << qint32(record.index)
            << qint32(record.cleanIndex) << quint32(record.steps.size());
        for (const RecoveryStep& step : record.steps)
            out << step.label << bytesOf(step.before) << bytesOf(step.after);
    }
    // The hash covers the magic too, and is computed before it is appended.
    data += QCryptographicHash::hash(data, QCryptographicHash::Sha256);
    return data;
}

std::optional<RecoveryRecord> readRecoveryRecord(const QByteArray& data)
{
    // At least 16 + 4 + 32 = 52 bytes, so the cuts below stay within the data.
    if (data.size() < MagicSize + 4 + HashSize || !data.startsWith(QByteArray(Magic, MagicSize)))
        return std::nullopt;
    const QByteArray body = data.chopped(HashSize);
    if (QCryptographicHash::hash(body, QCryptographicHash::Sha256) != data.right(HashSize))
        return std::nullopt;

    QDataStream in(body.mid(MagicSize));
    prepare(in);
    quint32 version = 0;
    in >> version;
    if (version != RecoveryVersion)
        return std::nullopt;

    RecoveryRecord record;
    QByteArray profile;
    qint32 index = 0;
    qint32 cleanIndex = 0;
    quint32 count = 0;
    in >> profile >> record.file >> record.stamp.exists >> record.stamp.size >>
        record.stamp.sha256 >> index >> cleanIndex >> count;
    // The count is checked before the loop relies on it.
    if (in.status() != QDataStream::Ok || !toImage(profile, record.profile) ||
        record.file.size() > MaxText || count > MaxSteps)
        return std::nullopt;
    // A file that existed needs a 32-byte hash and a size of zero or more; one that did not must
    // have no hash.
    if (record.stamp.exists ? record.stamp.sha256.size() != HashSize || record.stamp.size < 0
                            : !record.stamp.sha256.isEmpty())
        return std::nullopt;
    for (quint32 i = 0; i < count; ++i) {
        QByteArray before;
        QByteArray after;
        RecoveryStep step;
        in >> step.label >> before >> after;
        // The first short read ends the loop, however large the count.
        if (in.status() != QDataStream::Ok || step.label.size() > MaxText ||
            !toImage(before, step.before) || !toImage(after, step.after))
            return std::nullopt;
        record.steps.append(step);
    }
    // Bytes left over after the last step also make the record invalid.
    if (!in.atEnd())
        return std::nullopt;
    const qint32 steps = static_cast<qint32>(record.steps.size());
    // With 3 steps, index may be 0 to 3, where 3 means all are done; cleanIndex may also be -1.
    if (index < 0 || index > steps || cleanIndex < -1 || cleanIndex > steps)
        return std::nullopt;
    record.index = index;
    record.cleanIndex = cleanIndex;
    return record;
}

} // namespace imp
