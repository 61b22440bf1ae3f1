/*
 * Turns a save file into checked, editable records and back into a file. The constructor picks the
 * layout from the header, walk() notes where each record lies, decipherAll() fills m_plain and
 * verify() checks it, and each step needs the one before. From then on reads and edits go to
 * m_plain through the offsets in Record, while m_file keeps the bytes as read. setCharacter()
 * changes a profile, passes the change on to the matching soldier through copyToSoldier() and
 * marks what it touched as dirty; written() uses those marks to decide what to encipher.
 */
#include "savegame.h"

#include "failure.h"
#include "savecipher.h"
#include "savenames.h"
#include "utf8.h"

#include <algorithm>
#include <cstring>

namespace imp::save {

namespace {

// Values are put together byte by byte, so neither the alignment of the pointer nor the byte order
// of the machine matters.
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t le32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
void put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i, v >>= 8)
        p[i] = static_cast<std::uint8_t>(v & 0xFF);
}
const std::uint8_t* bytesOf(const QByteArray& a)
{
    return reinterpret_cast<const std::uint8_t*>(a.constData());
}

// The sections as a refusal names them.
const char* const Sections[] = {
    "заголовок",       "тактическое состояние", "игровые часы", "события стратегии",
    "данные ноутбука", "профили наёмников",     "солдаты",      "файл финансов",
    "файл истории",    "файл файлов ноутбука"};
// These values index Sections, so both lists must keep the same order and length.
enum Section {
    Header,
    Tactical,
    Clock,
    Events,
    Laptop,
    Profiles,
    Soldiers,
    Finances,
    History,
    Files
};

// It does not return, so walk() can use an offset right after the check without testing for
// failure.
[[noreturn]] void endsEarly(Section section, const QString& record = {})
{
    QString text =
        u8("файл сохранения кончается раньше времени: раздел «%1»").arg(u8(Sections[section]));
    if (!record.isEmpty())
        text += u8(", ") + record;
    throw Failure(text);
}

// The sum both checksums begin with: the ten attributes and the level,
// signed bytes, in unsigned 32-bit arithmetic.
std::uint32_t statSum(const std::uint8_t* r, const int (&at)[10])
{
    // The sign is extended before the cast: byte 0xFF becomes 0xFFFFFFFF, and 1 + v then wraps to
    // 0. In a multiplied place that clears the whole sum so far.
    auto v = [r](int offset) {
        return static_cast<std::uint32_t>(static_cast<std::int8_t>(r[offset]));
    };
    // Adding and multiplying alternate, so the order of the offsets in `at` is part of the result.
    // With all ten bytes zero the five additions give 1 + 5 = 6 and the multiplications change
    // nothing.
    std::uint32_t s = 1;
    s += 1 + v(at[0]);
    s *= 1 + v(at[1]);
    s += 1 + v(at[2]);
    s *= 1 + v(at[3]);
    s += 1 + v(at[4]);
    s *= 1 + v(at[5]);
    s += 1 + v(at[6]);
    s *= 1 + v(at[7]);
    s += 1 + v(at[8]);
    s *= 1 + v(at[9]);
    return s;
}

} // namespace

// The sum covers ten attributes, the 19 item numbers and the 19 item counts. Names, wisdom,
// leadership, skills and looks are outside it, so editing only those leaves the checksum as it
// was. The checksum field is outside it too, so it may hold an old value during the computation.
std::uint32_t profileChecksum(const std::uint8_t* r, const SaveLayout& L)
{
    const int at[10] = {L.p(PLife),      L.p(PLifeMax),      L.p(PAgility), L.p(PDexterity),
                        L.p(PStrength),  L.p(PMarksmanship), L.p(PMedical), L.p(PMechanical),
                        L.p(PExplosive), L.p(PExpLevel)};
    std::uint32_t s = statSum(r, at);
    for (int i = 0; i < InvSlots; ++i)
        s += le16(r + L.p(PInv) + 2 * i);
    for (int i = 0; i < InvSlots; ++i)
        s += r[L.p(PInvNumber) + i];
    return s;
}

// Unlike the profile's sum, this one mixes in the profile number and takes item and count from the
// inventory objects themselves. Object 2, for instance, starts at 12 + 36 * 2 = 84, with its item
// in bytes 84 and 85 and its count in byte 86.
std::uint32_t soldierChecksum(const std::uint8_t* r, const SaveLayout& L)
{
    const int at[10] = {L.s(SLife),      L.s(SLifeMax),      L.s(SAgility), L.s(SDexterity),
                        L.s(SStrength),  L.s(SMarksmanship), L.s(SMedical), L.s(SMechanical),
                        L.s(SExplosive), L.s(SExpLevel)};
    std::uint32_t s = statSum(r, at);
    s += 1u + r[L.s(SProfile)];
    for (int i = 0; i < InvSlots; ++i) {
        const std::uint8_t* object = r + L.s(SInv) + ObjectSize * i;
        s += le16(object) + std::uint32_t(object[2]);
    }
    return s;
}

bool parseHeader(const QByteArray& bytes, const SaveLayout& L, SaveHeader& h)
{
    // This one test covers every read below. The last field ends 44 bytes after `b`, at 320 of 432
    // bytes in the 2-byte layout and at 576 of 688 in the 4-byte one.
    if (bytes.size() < L.header)
        return false;
    const std::uint8_t* d = bytesOf(bytes);
    h.version = le32(d);
    h.build = QByteArray(reinterpret_cast<const char*>(d + 4), 16);
    // A build text that fills all 16 bytes has no zero and is kept whole.
    h.build.truncate(h.build.indexOf('\0') < 0 ? 16 : h.build.indexOf('\0'));
    h.description = unitText(d + 20, 128, L.charSize);
    // The description is the only part whose width depends on the layout, so the fields after it
    // are counted from here: 20 + 256 = 276 or 20 + 512 = 532.
    const std::uint8_t* b = d + 20 + 128 * L.charSize;
    h.day = le32(b + 4);
    h.hour = b[8];
    h.minute = b[9];
    h.sectorX = static_cast<std::int16_t>(le16(b + 10));
    h.sectorY = static_cast<std::int16_t>(le16(b + 12));
    // The sign matters: byte 0xFF must read as -1 for headerValid() to accept the (0, 0, -1)
    // sector.
    h.sectorZ = static_cast<std::int8_t>(b[14]);
    h.mercs = b[15];
    h.balance = static_cast<std::int32_t>(le32(b + 16));
    h.alternateSector = b[24];
    h.loadScreen = b[26];
    h.gunNut = b[27];
    h.sciFi = b[28];
    h.difficulty = b[29];
    h.random = le32(b + 40);
    return true;
}

bool headerValid(const SaveHeader& h)
{
    if (h.day == 0 || h.balance < 0)
        return false;
    if (h.sectorX == 0 && h.sectorY == 0 && h.sectorZ == -1)
        return true;
    return h.sectorX >= 1 && h.sectorX <= 16 && h.sectorY >= 1 && h.sectorY <= 16 &&
           h.sectorZ >= 0 && h.sectorZ <= 3;
}

bool detectLayout(const QByteArray& bytes, SaveLayout& layout, SaveHeader& header)
{
    // Parsing goes into a local header, so the caller's `layout` and `header` stay untouched when
    // neither layout fits. A successful parse sets every field, so nothing of the first attempt is
    // left in the second.
    SaveHeader h;
    if (parseHeader(bytes, FourByteLayout, h) && headerValid(h)) {
        layout = FourByteLayout;
        header = h;
        return true;
    }
    // A file of 432 to 687 bytes is too short for the first attempt and can still match here.
    if (parseHeader(bytes, TwoByteLayout, h) && headerValid(h)) {
        layout = TwoByteLayout;
        header = h;
        return true;
    }
    return false;
}

bool looksLikeSave(const QByteArray& start, qint64 size)
{
    SaveLayout layout;
    SaveHeader header;
    if (!detectLayout(start, layout, header))
        return false;
    // The least size counts no events, no laptop orders or payouts, and one flag byte for each
    // soldier slot. That makes 130135 bytes in the 2-byte layout and 144035 in the 4-byte one. The
    // three length-prefixed files at the end are left out, so passing this test does not mean that
    // walk() will succeed.
    const qint64 least = layout.header + layout.tactical + 5 + 62 + 4 + 7440 +
                         qint64(ProfileCount) * layout.profile + SoldierSlots;
    return size >= least;
}

QString impStateName(ImpState state)
{
    switch (state) {
    case ImpState::Unused:
        return u8("не занят");
    case ImpState::Created:
        return u8("создан");
    case ImpState::Hired:
        return u8("нанят");
    }
    return {};
}

SaveGame::SaveGame(QByteArray file) : m_file(std::move(file))
{
    if (!detectLayout(m_file, m_layout, m_header)) {
        // A file shorter than the smaller header is reported as cut off; a longer one with no
        // valid header is reported as not being a save.
        if (m_file.size() < TwoByteLayout.header)
            endsEarly(Header);
        throw Failure(u8("это не сохранённая игра: заголовок не тот, что пишет игра"));
    }
    walk();
    decipherAll();
    verify();
}

// Moves through the file once, in file order, and stores offsets only; nothing is deciphered here.
// Since detectLayout() has accepted the header, `pos` starts within the file, and take() keeps it
// there.
void SaveGame::walk()
{
    const qint64 size = m_file.size();
    const std::uint8_t* d = bytesOf(m_file);
    qint64 pos = m_layout.header;
    // Takes `n` bytes of section `section`, or refuses a file that ends first.
    auto take = [&](qint64 n, Section section, const QString& record = {}) {
        // Comparing with the bytes left, in 64 bits, keeps a huge count from overflowing:
        // 4294967295 events of 28 bytes still fit in qint64 and are refused as too long.
        if (n > size - pos)
            endsEarly(section, record);
        const qint64 at = pos;
        pos += n;
        return at;
    };
    take(m_layout.tactical + 5, Tactical);
    take(62, Clock);
    // take() checks the four bytes before le32() reads them; the other counts and flags below
    // follow the same pattern.
    const std::uint32_t events = le32(d + take(4, Events));
    take(qint64(events) * 28, Events, u8("%1 событий").arg(events));
    const qint64 laptop = take(7440, Laptop);
    // Each optional list is present only when its flag is set, and the byte before the flag holds
    // its count. Orders come before payouts, so swapping the two steps would shift everything
    // after them when both are present with different lengths.
    if (d[laptop + 7277] != 0)
        take(qint64(d[laptop + 7276]) * 84, Laptop, u8("заказы Бобби Рэя"));
    if (d[laptop + 7285] != 0)
        take(qint64(d[laptop + 7284]) * 8, Laptop, u8("выплаты страховки"));

    // The next free offset in m_plain, where records lie one after another without the data that
    // separates them in the file. In the 2-byte layout the first soldier lands at 170 * 716 =
    // 121720.
    int plainAt = 0;
    m_profiles.reserve(ProfileCount);
    // Profiles are stored in id order without gaps, so the index into m_profiles is the id.
    for (int id = 0; id < ProfileCount; ++id) {
        const qint64 at = take(m_layout.profile, Profiles, u8("профиль %1").arg(id));
        m_profiles.push_back({static_cast<int>(at), plainAt, m_layout.profile});
        plainAt += m_layout.profile;
    }
    for (int slot = 0; slot < SoldierSlots; ++slot) {
        const QString record = u8("солдат %1").arg(slot);
        // An inactive slot takes up just this flag byte. m_soldiers therefore holds active slots
        // only, and its index is not the slot number.
        if (d[take(1, Soldiers, record)] == 0)
            continue;
        const qint64 at = take(m_layout.soldier, Soldiers, record);
        m_soldiers.push_back({slot, {static_cast<int>(at), plainAt, m_layout.soldier}});
        plainAt += m_layout.soldier;
        // After the record come a path, as a count and 20 bytes for each point, and a flag that
        // says whether 128 bytes of keys follow. They must be stepped over to reach the next
        // slot's flag.
        const std::uint32_t nodes = le32(d + take(4, Soldiers, record));
        take(qint64(nodes) * 20, Soldiers, record + u8(", путь из %1 точек").arg(nodes));
        if (d[take(1, Soldiers, record)] != 0)
            take(128, Soldiers, record + u8(", связка ключей"));
    }
    // Bytes left after the third file are not an error; written() keeps them because it starts
    // from the whole file.
    for (Section section : {Finances, History, Files}) {
        const std::uint32_t length = le32(d + take(4, section));
        take(length, section, u8("%1 байт").arg(length));
    }
    // Pointers from plain() are valid only from here on. The class does not resize the buffer
    // again, so they hold during edits.
    m_plain.resize(static_cast<std::size_t>(plainAt));
}

std::span<const std::uint8_t> SaveGame::cipher() const
{
    // Row -1 stands for the old cipher; other values are indices for cipherRow().
    return m_row < 0 ? oldCipherRow() : cipherRow(m_row);
}

void SaveGame::decipherAll()
{
    const std::uint8_t* d = bytesOf(m_file);
    if (m_header.version < OldCipherVersion) {
        m_row = -1;
    } else {
        // A save does not say whether a German build wrote it: the row under
        // which the first profile verifies is the one.
        const CipherKey key{m_header.balance,    m_header.mercs,           m_header.sectorZ,
                            m_header.loadScreen, m_header.alternateSector, m_header.random,
                            m_header.day,        m_header.gunNut,          m_header.sciFi,
                            m_header.difficulty};
        m_row = cipherRowIndex(key, false);
        const Record& first = m_profiles.front();
        // The first profile is tried in a separate buffer, so m_plain is filled only once the row
        // is settled.
        std::vector<std::uint8_t> trial(static_cast<std::size_t>(first.size));
        decipher(d + first.fileOffset, trial.data(), first.size, cipherRow(m_row));
        // If the German row fails as well, m_row keeps the first choice and verify() then refuses
        // the file.
        if (le32(trial.data() + m_layout.p(PChecksum)) != profileChecksum(trial.data(), m_layout)) {
            const int german = cipherRowIndex(key, true);
            decipher(d + first.fileOffset, trial.data(), first.size, cipherRow(german));
            if (le32(trial.data() + m_layout.p(PChecksum)) ==
                profileChecksum(trial.data(), m_layout)) {
                m_row = german;
                m_german = true;
            }
        }
    }
    const auto row = cipher();
    for (const Record& r : m_profiles)
        decipher(d + r.fileOffset, plain(r), r.size, row);
    for (const Soldier& s : m_soldiers)
        decipher(d + s.record.fileOffset, plain(s.record), s.record.size, row);
}

// Stops at the first record that does not match. A wrong cipher row shows up here as well as
// damaged data.
void SaveGame::verify() const
{
    for (int id = 0; id < ProfileCount; ++id) {
        const std::uint8_t* r = plain(m_profiles[static_cast<std::size_t>(id)]);
        if (le32(r + m_layout.p(PChecksum)) != profileChecksum(r, m_layout))
            throw Failure(u8("контрольная сумма не сходится: раздел «%1», профиль %2")
                              .arg(u8(Sections[Profiles]))
                              .arg(id));
    }
    for (const Soldier& s : m_soldiers) {
        const std::uint8_t* r = plain(s.record);
        if (le32(r + m_layout.s(SChecksum)) != soldierChecksum(r, m_layout))
            throw Failure(u8("контрольная сумма не сходится: раздел «%1», солдат %2")
                              .arg(u8(Sections[Soldiers]))
                              .arg(s.slot));
    }
}

std::span<const std::uint8_t> SaveGame::profile(int id) const
{
    // at() throws std::out_of_range for an id outside 0..169; a negative id becomes a huge index
    // and ends the same way. The returned view points into m_plain, so it shows later edits and
    // must not outlive this object.
    const Record& r = m_profiles.at(static_cast<std::size_t>(id));
    return {plain(r), static_cast<std::size_t>(r.size)};
}

const SaveGame::Record* SaveGame::soldierRecord(int slot) const
{
    for (const Soldier& s : m_soldiers)
        if (s.slot == slot)
            return &s.record;
    return nullptr;
}

SaveGame::Record* SaveGame::soldierRecord(int slot)
{
    // The cast is valid because this overload runs on a non-const object, so the record found is
    // not const either.
    return const_cast<Record*>(std::as_const(*this).soldierRecord(slot));
}

std::span<const std::uint8_t> SaveGame::soldier(int slot) const
{
    const Record* r = soldierRecord(slot);
    if (!r)
        return {};
    return {plain(*r), static_cast<std::size_t>(r->size)};
}

int SaveGame::soldierOf(int id) const
{
    // The game's own test for the player's character: the profile, the
    // player's team, the player-character kind.
    for (const Soldier& s : m_soldiers) {
        const std::uint8_t* r = plain(s.record);
        // All three tests are needed, since the profile number alone would also accept a soldier
        // of another team or kind. The first match in slot order wins.
        if (r[m_layout.s(SProfile)] == id && r[m_layout.s(STeam)] == 0 && r[m_layout.s(SKind)] == 0)
            return s.slot;
    }
    return -1;
}

ImpSlot SaveGame::impSlot(int id) const
{
    // The id is checked only by profile(), so any profile can be described here; the limit to IMP
    // slots is in checkCharacter().
    const std::uint8_t* r = profile(id).data();
    const SaveLayout& L = m_layout;
    ImpSlot slot;
    slot.id = id;
    slot.name = unitText(r + L.p(PName), NameUnits, L.charSize);
    slot.nickname = unitText(r + L.p(PNickname), NicknameUnits, L.charSize);
    // The level is a signed byte in the game.
    const int level = r[L.p(PExpLevel)];
    // For example, byte 255 gives 255 - 256 = -1.
    slot.level = level < 128 ? level : level - 256;
    slot.soldier = soldierOf(id);
    const int face = r[L.p(PFaceIndex)];
    // A matching soldier decides first, so a hired character counts as hired even with an empty
    // name or a face outside 200..215.
    if (slot.soldier >= 0)
        slot.state = ImpState::Hired;
    else if (!slot.name.isEmpty() && face >= 200 && face < 216)
        slot.state = ImpState::Created;
    return slot;
}

QList<ImpSlot> SaveGame::impSlots() const
{
    QList<ImpSlot> slots;
    for (int id = FirstImp; id <= LastImp; ++id)
        slots.append(impSlot(id));
    return slots;
}

QList<int> SaveGame::characters() const
{
    QList<int> ids;
    for (const ImpSlot& slot : impSlots())
        if (slot.state != ImpState::Unused)
            ids.append(slot.id);
    return ids;
}

void SaveGame::checkCharacter(int id) const
{
    // The range is tested first, so an id with no profile gets this message and not the exception
    // from at().
    if (id < FirstImp || id > LastImp)
        throw Failure(u8("слот %1 — не слот персонажа игрока (это слоты 51–56)").arg(id));
    if (impSlot(id).state == ImpState::Unused)
        throw Failure(u8("слот %1 не занят: в нём нет созданного персонажа").arg(id));
}

namespace {

struct NameField {
    int offset; // in the 716-byte record
    int units;
    const char* caption;
};
// A palette name: 30 bytes, up to the first zero.
QByteArray paletteName(const std::uint8_t* field)
{
    // The length is capped at 30, so a field with no zero is taken whole and nothing beyond it is
    // read.
    const char* at = reinterpret_cast<const char*>(field);
    return QByteArray(at, static_cast<qsizetype>(qstrnlen(at, PaletteBytes)));
}

// Together the two fields cover bytes 0 to 79 of the 716-byte record, the only part where the
// layouts differ in character width.
constexpr NameField NameFields[] = {{PName, NameUnits, "Полное имя"},
                                    {PNickname, NicknameUnits, "Имя"}};

} // namespace

ImpBuf SaveGame::character(int id) const
{
    checkCharacter(id);
    const SaveLayout& L = m_layout;
    const std::uint8_t* r = profile(id).data();
    ImpBuf image;
    std::uint8_t* out = image.bytes.data();
    put32(out, static_cast<std::uint32_t>(id));
    const int face = r[L.p(PFaceIndex)];
    // Face 207 gives portrait 7; a face outside 200..215 gives 0. The face byte itself is also
    // copied below, so the original value is not lost.
    put32(out + 4, face >= 200 && face < 216 ? static_cast<std::uint32_t>(face - 200) : 0u);
    std::uint8_t* p716 = out + 8;
    // From byte 80 on the layouts differ only by a fixed shift, so one copy does: 636 bytes from
    // offset 80 or from 160, ending at 716 or 796.
    std::memcpy(p716 + 80, r + L.p(80), 716 - 80);
    for (const NameField& field : NameFields) {
        bool inName = true;
        for (int i = 0; i < field.units; ++i) {
            const std::uint32_t unit = unitAt(r + L.p(field.offset), i, L.charSize);
            // Once a zero has been met, the units after it are leftovers that no one reads as
            // text. They are copied as their low 16 bits, so an unconvertible one cannot make the
            // export fail.
            inName = inName && unit != 0;
            std::uint16_t value = static_cast<std::uint16_t>(unit & 0xFFFF);
            if (inName) {
                const std::optional<std::uint16_t> converted = impUnit(unit);
                if (!converted)
                    throw Failure(u8("%1 «%2» не перевести в IMP.dat: знака %3 нет в "
                                     "кодировке Windows-1251")
                                      .arg(u8(field.caption),
                                           unitText(r + L.p(field.offset), field.units, L.charSize),
                                           codePointName(unit)));
                value = *converted;
            }
            setUnitAt(p716 + field.offset, i, 2, value);
        }
    }
    return image;
}

void SaveGame::setCharacter(int id, const ImpBuf& image)
{
    // This call refuses an unusable slot, and its result is the baseline: only what differs from
    // it is taken as an edit.
    const ImpBuf given = character(id);
    const SaveLayout& L = m_layout;
    Record& record = m_profiles[static_cast<std::size_t>(id)];
    std::uint8_t* r = plain(record);
    std::vector<std::uint8_t> before(r, r + record.size);
    // All changes are made in this copy. Each refusal below comes before it is written back, so a
    // failed edit leaves the record as it was.
    std::vector<std::uint8_t> next = before;

    const std::uint8_t* in = image.bytes.data() + 8;
    const std::uint8_t* was = given.bytes.data() + 8;
    for (const NameField& field : NameFields) {
        bool inName = true;
        for (int i = 0; i < field.units; ++i) {
            const std::uint16_t unit = static_cast<std::uint16_t>(unitAt(in + field.offset, i, 2));
            // This must run before the skip below, or the end of the name would be missed when the
            // zero itself is unchanged.
            inName = inName && unit != 0;
            // Skipping equal units keeps the saved value exactly, including upper bits that the
            // 16-bit form of a leftover unit cannot carry.
            if (unit == unitAt(was + field.offset, i, 2))
                continue;
            std::uint32_t value = unit;
            if (inName) {
                const std::optional<std::uint32_t> converted = savedUnit(unit);
                if (!converted)
                    throw Failure(u8("%1 не записать в сохранение: в нём знак с кодом %2, "
                                     "которого нет в правиле IMP.dat")
                                      .arg(u8(field.caption))
                                      .arg(unit));
                value = *converted;
            }
            setUnitAt(next.data() + L.p(field.offset), i, L.charSize, value);
        }
    }
    // The image's checksum bytes, 696 to 699, are ignored, since the sum is computed anew below.
    for (int o = 80; o < 716; ++o)
        if (in[o] != was[o] && (o < PChecksum || o >= PChecksum + 4))
            next[static_cast<std::size_t>(L.p(o))] = in[o];
    // The header: the voice is the slot's and stays; a new portrait is the
    // face the game shows, 200 + the portrait.
    if (le32(image.bytes.data()) != le32(given.bytes.data()))
        throw Failure(
            u8("голос персонажа в сохранении задаёт его слот (%1): голос не изменить").arg(id));
    const std::uint32_t portrait = le32(image.bytes.data() + 4);
    // An edited face byte takes precedence: the portrait number is used only when the image leaves
    // that byte alone. Portrait 7 then becomes face 207.
    if (portrait != le32(given.bytes.data() + 4) && in[PFaceIndex] == was[PFaceIndex]) {
        if (portrait > 15)
            throw Failure(
                u8("портрет %1 не записать в сохранение: лица игрока — 0–15").arg(portrait));
        next[static_cast<std::size_t>(L.p(PFaceIndex))] = static_cast<std::uint8_t>(200 + portrait);
    }
    // This has to follow the last change to `next`, because the sum is taken over the edited
    // fields.
    put32(next.data() + L.p(PChecksum), profileChecksum(next.data(), L));
    // An image without edits ends here, with nothing marked dirty. The comparison works because
    // verify() has already shown the stored checksum to be right.
    if (next == before)
        return;
    std::copy(next.begin(), next.end(), r);
    record.dirty = true;

    const int slot = soldierOf(id);
    if (slot >= 0)
        copyToSoldier(*soldierRecord(slot), before, next);
}

void SaveGame::copyToSoldier(Record& soldierRec, const std::vector<std::uint8_t>& before,
                             const std::vector<std::uint8_t>& next)
{
    const SaveLayout& L = m_layout;
    std::uint8_t* s = plain(soldierRec);
    // The old bytes are kept to find out at the end whether this edit changed the soldier at all.
    std::vector<std::uint8_t> soldierBefore(s, s + soldierRec.size);
    // The fields the soldier took from the profile when it was made; each is
    // written only where this edit changed the profile's, since the soldier's
    // copy moves on in play (current health, animation flags).
    const std::pair<int, int> bytes[] = {{PLife, SLife},
                                         {PLifeMax, SLifeMax},
                                         {PAgility, SAgility},
                                         {PDexterity, SDexterity},
                                         {PStrength, SStrength},
                                         {PWisdom, SWisdom},
                                         {PLeadership, SLeadership},
                                         {PMarksmanship, SMarksmanship},
                                         {PMechanical, SMechanical},
                                         {PMedical, SMedical},
                                         {PExplosive, SExplosive},
                                         {PExpLevel, SExpLevel},
                                         {PBodyType, SBodyType},
                                         {PSkill1, SSkill1},
                                         {PSkill2, SSkill2}};
    for (const auto& [p, so] : bytes)
        if (before[static_cast<std::size_t>(L.p(p))] != next[static_cast<std::size_t>(L.p(p))])
            s[L.s(so)] = next[static_cast<std::size_t>(L.p(p))];
    const std::pair<int, int> palettes[] = {
        {PHair, SHeadPal}, {PPants, SPantsPal}, {PVest, SVestPal}, {PSkin, SSkinPal}};
    for (const auto& [p, so] : palettes) {
        // Names are compared up to their first zero, so a difference in the bytes after it does
        // not count as a change.
        const QByteArray name = paletteName(next.data() + L.p(p));
        if (paletteName(before.data() + L.p(p)) == name)
            continue;
        std::uint8_t* to = s + L.s(so);
        // Clearing the field first keeps the tail of a longer old name from staying behind a
        // shorter new one.
        std::fill(to, to + PaletteBytes, std::uint8_t(0));
        std::memcpy(to, name.constData(), static_cast<std::size_t>(name.size()));
    }
    // The four flag bytes are one value: a difference in any of them copies all four.
    if (!std::equal(before.begin() + L.p(PBodySubFlags), before.begin() + L.p(PBodySubFlags) + 4,
                    next.begin() + L.p(PBodySubFlags)))
        std::memcpy(s + L.s(SAnimSubFlags), next.data() + L.p(PBodySubFlags), 4);
    const QString oldNick = unitText(before.data() + L.p(PNickname), NicknameUnits, L.charSize);
    const QString newNick = unitText(next.data() + L.p(PNickname), NicknameUnits, L.charSize);
    if (oldNick != newNick) {
        // The soldier's name is the nickname up to its end, then zeros.
        bool inName = true;
        for (int i = 0; i < NicknameUnits; ++i) {
            const std::uint32_t unit = unitAt(next.data() + L.p(PNickname), i, L.charSize);
            inName = inName && unit != 0;
            // Profile and soldier use the same character width within one file, so units are
            // copied without conversion.
            setUnitAt(s + L.s(SName), i, L.charSize, inName ? unit : 0);
        }
    }
    // The soldier's own current values enter this sum, so it is computed from its record and not
    // taken from the profile.
    put32(s + L.s(SChecksum), soldierChecksum(s, L));
    // An edit to a field with no copy here, such as the full name, leaves the soldier clean.
    if (!std::equal(soldierBefore.begin(), soldierBefore.end(), s))
        soldierRec.dirty = true;
}

bool SaveGame::changed() const
{
    // The marks are not cleared by written(), and an edit that is later undone still counts as a
    // change.
    for (const Record& r : m_profiles)
        if (r.dirty)
            return true;
    for (const Soldier& s : m_soldiers)
        if (s.record.dirty)
            return true;
    return false;
}

QByteArray SaveGame::written() const
{
    QByteArray out = m_file;
    // Non-const data() gives `out` its own copy of the shared bytes, so m_file is not altered by
    // the writes below.
    std::uint8_t* d = reinterpret_cast<std::uint8_t*>(out.data());
    const auto row = cipher();
    for (const Record& r : m_profiles)
        if (r.dirty)
            encipher(plain(r), d + r.fileOffset, r.size, row);
    for (const Soldier& s : m_soldiers)
        if (s.record.dirty)
            encipher(plain(s.record), d + s.record.fileOffset, s.record.size, row);
    return out;
}

} // namespace imp::save
