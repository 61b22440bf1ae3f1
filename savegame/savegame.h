#pragma once
// A save game as one buffer: the file's bytes as read, and beside them the
// deciphered profile and soldier records, as views into which an edit writes.
// Writing enciphers only the records an edit changed into a copy of the
// file's bytes; everything else stays as it was read.
//
// Reading walks the file up to the soldier records and the three
// length-prefixed files after them, checking every count against the bytes
// left before anything is taken, deciphers the records and verifies every
// profile and soldier checksum, as the game does when it loads. A file that
// does not pass is refused with a Failure naming the section and record.
#include "impbuf.h"
#include "savelayout.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

namespace imp::save {

struct SaveHeader {
    std::uint32_t version = 0;
    QByteArray build;    // up to its first zero
    QString description; // up to its first zero
    std::uint32_t day = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::int16_t sectorX = 0;
    std::int16_t sectorY = 0;
    std::int8_t sectorZ = 0;
    std::uint8_t mercs = 0;
    std::int32_t balance = 0;
    std::uint8_t alternateSector = 0;
    std::uint8_t loadScreen = 0;
    std::uint8_t gunNut = 0;
    std::uint8_t sciFi = 0;
    std::uint8_t difficulty = 0;
    std::uint32_t random = 0;
};

// The header in the layout `layout`; false when the bytes are too few.
bool parseHeader(const QByteArray& bytes, const SaveLayout& layout, SaveHeader& header);
// The game's own test: day not 0, balance not negative, sector 1..16, 1..16,
// 0..3 or (0, 0, -1).
bool headerValid(const SaveHeader& header);
// The layout the game reads the file in: the 4-byte one where its header is
// valid, else the 2-byte one. False when neither header is valid.
bool detectLayout(const QByteArray& bytes, SaveLayout& layout, SaveHeader& header);

// True when the start of a file (at least its first 688 bytes, or all of a
// shorter one) is a save's header and the file, `size` bytes, is long enough
// to hold one's profiles: a test that keeps IMP.dat and other files out
// without reading the whole file.
bool looksLikeSave(const QByteArray& start, qint64 size);

enum class ImpState { Unused, Created, Hired };

struct ImpSlot {
    int id = 0; // 51..56
    ImpState state = ImpState::Unused;
    QString name;
    QString nickname;
    int level = 0;
    int soldier = -1; // the soldier slot that holds the character, or -1
};

// "не занят", "создан", "нанят".
QString impStateName(ImpState state);

class SaveGame {
public:
    // Reads and verifies `file`. Throws Failure.
    explicit SaveGame(QByteArray file);

    const SaveLayout& layout() const { return m_layout; }
    const SaveHeader& header() const { return m_header; }
    // The file's bytes as read.
    const QByteArray& fileBytes() const { return m_file; }
    int cipherRowNumber() const { return m_row; } // -1 for the old 46-byte row
    bool germanRule() const { return m_german; }
    int soldierCount() const { return static_cast<int>(m_soldiers.size()); }

    QList<ImpSlot> impSlots() const;
    ImpSlot impSlot(int id) const;
    // The IMP slots an editor can open: created or hired.
    QList<int> characters() const;

    // Plain records.
    std::span<const std::uint8_t> profile(int id) const;
    // The soldier record of soldier slot `slot`; empty when that slot is not active.
    std::span<const std::uint8_t> soldier(int slot) const;
    // The soldier slot of the player's soldier holding profile `id`, or -1.
    int soldierOf(int id) const;

    // The character of IMP slot `id` as the editor's 724-byte profile: a
    // header of the slot and the portrait, then the 716 bytes, names in the
    // IMP.dat rule. Throws Failure for an unused slot and for a name with a
    // character that rule cannot hold.
    ImpBuf character(int id) const;

    // Takes the character back: every byte of 8..723 that differs from
    // character(id) goes into the profile (names converted back unit by unit),
    // the soldier's copies of the fields that changed follow, and both
    // checksums are set. A new portrait in the header becomes the face (200 +
    // portrait); the voice is the slot's, and a new one is refused. Throws
    // Failure as character() does, and for those; nothing changes then.
    void setCharacter(int id, const ImpBuf& image);

    bool changed() const;
    // The file with the changed records enciphered into it.
    QByteArray written() const;

private:
    struct Record {
        int fileOffset;
        int plainOffset;
        int size;
        bool dirty = false;
    };

    void walk();
    void decipherAll();
    void verify() const;
    std::span<const std::uint8_t> cipher() const;
    std::uint8_t* plain(const Record& record) { return m_plain.data() + record.plainOffset; }
    const std::uint8_t* plain(const Record& record) const
    {
        return m_plain.data() + record.plainOffset;
    }
    const Record* soldierRecord(int slot) const;
    Record* soldierRecord(int slot);
    void checkCharacter(int id) const;
    // Writes into the soldier the duplicated fields that differ between the
    // profile `before` and `next`, and sets its checksum.
    void copyToSoldier(Record& soldier, const std::vector<std::uint8_t>& before,
                       const std::vector<std::uint8_t>& next);

    QByteArray m_file;
    SaveLayout m_layout = TwoByteLayout;
    SaveHeader m_header;
    int m_row = 0;
    bool m_german = false;
    std::vector<Record> m_profiles;
    struct Soldier {
        int slot;
        Record record;
    };
    std::vector<Soldier> m_soldiers;
    std::vector<std::uint8_t> m_plain;
};

// Checksums of plain records, as the game computes them.
std::uint32_t profileChecksum(const std::uint8_t* record, const SaveLayout& layout);
std::uint32_t soldierChecksum(const std::uint8_t* record, const SaveLayout& layout);

} // namespace imp::save
