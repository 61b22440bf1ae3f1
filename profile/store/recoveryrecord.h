#pragma once
// The recovery record: while the profile on screen has unsaved changes, the
// editor keeps it in a file of its own so that the next start can bring it
// back after a close or a crash: the profile's bytes, the file it belongs to,
// what that file was when last read or written, and the history of changes.
//
// The file: the 16 bytes "VandrelRecovery\n", a 32-bit version (1), the body
// (Qt's data stream, big-endian, Qt 6.0 encoding):
//   profile bytes (724); file path (empty: untitled); the file's stamp: exists,
//   size, SHA-256 (empty when it did not exist); the history's index and the
//   index of its step that matches the file (-1: none); the number of steps,
//   and for each its label and the profile before and after (724 bytes each)
// and last the SHA-256 of everything before it, so a damaged record is known.
#include "impbuf.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace imp {

// What a file was at one moment, to tell later whether it has changed.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    QByteArray sha256; // of its bytes; empty when it did not exist
    bool operator==(const FileStamp&) const = default;
};

// Reads the file at `path` now; a missing or unreadable file does not exist.
FileStamp stampFile(const QString& path);

struct RecoveryStep {
    QString label;
    ImpBuf before;
    ImpBuf after;
};

struct RecoveryRecord {
    ImpBuf profile;  // as a save would write it
    QString file;    // the file it belongs to; empty for an untitled profile
    FileStamp stamp; // that file when last read or written
    QList<RecoveryStep> steps;
    int index = 0;       // steps before it are done, the rest undone
    int cleanIndex = -1; // the index at which the profile matched the file; -1: none
};

constexpr quint32 RecoveryVersion = 1;

QByteArray writeRecoveryRecord(const RecoveryRecord& record);
// Empty when the bytes are not a whole, consistent record of this version.
std::optional<RecoveryRecord> readRecoveryRecord(const QByteArray& data);

} // namespace imp
