// The save-game core on made-up saves of both layouts and on a real save:
// listing, byte-exact read and write, edits reaching the profile and the
// soldier, names, and the files it refuses.
#include "failure.h"
#include "impexchange.h"
#include "savefixture.h"
#include "savegame.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace imp;
using namespace imp::save;

namespace {

QByteArray realSave()
{
    QFile file(QStringLiteral(VANDREL_SHARED_DIR "/savegame/SaveGame09.sav"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
    return file.readAll();
}

// The refusal's text, or "" when the file reads.
QString refusal(const QByteArray& file)
{
    try {
        SaveGame save(file);
    } catch (const Failure& failure) {
        return failure.text();
    }
    return {};
}

struct Case {
    const char* name;
    fixture::Layout layout;
};
const Case Layouts[] = {{"two-byte", fixture::Two}, {"four-byte", fixture::Four}};

class BothLayouts : public testing::TestWithParam<Case> {
protected:
    const fixture::Layout& L() const { return GetParam().layout; }
};
INSTANTIATE_TEST_SUITE_P(Save, BothLayouts, testing::ValuesIn(Layouts), [](const auto& param) {
    return std::string(param.param.name) == "two-byte" ? "two" : "four";
});

TEST_P(BothLayouts, ListsTheImpSlots)
{
    const SaveGame save(fixture::save(L()));
    EXPECT_EQ(save.layout().charSize, L().charSize);
    EXPECT_EQ(save.header().description, u8("Тестовая игра"));
    EXPECT_EQ(save.header().day, 2u);
    EXPECT_EQ(save.cipherRowNumber(), 19);
    const QList<ImpSlot> slots = save.impSlots();
    ASSERT_EQ(slots.size(), 6);
    for (int i : {0, 1, 4, 5})
        EXPECT_EQ(slots[i].state, ImpState::Unused) << slots[i].id;
    EXPECT_EQ(slots[2].id, 53);
    EXPECT_EQ(slots[2].state, ImpState::Hired);
    EXPECT_EQ(slots[2].name, u8("Лео Иванов"));
    EXPECT_EQ(slots[2].nickname, u8("Лео"));
    EXPECT_EQ(slots[2].level, 2);
    EXPECT_EQ(slots[2].soldier, 0);
    EXPECT_EQ(slots[3].state, ImpState::Created);
    EXPECT_EQ(slots[3].name, u8("Anna Berg"));
    EXPECT_EQ(slots[3].soldier, -1);
    EXPECT_EQ(save.characters(), (QList<int>{53, 54}));
}

// The player's soldier is on team 0 and of the player-character kind: a
// soldier of another team holding the profile does not make it hired.
TEST_P(BothLayouts, OnlyThePlayersSoldierHoldsTheCharacter)
{
    QByteArray file = fixture::save(L());
    const int at = fixture::soldierAt(L());
    std::vector<std::uint8_t> plain(static_cast<std::size_t>(L().soldier));
    std::uint8_t last = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(file[at + static_cast<int>(i)]);
        plain[i] = static_cast<std::uint8_t>(c - last - fixture::Row19[i % 49]);
        last = c;
    }
    for (int team : {1, 0}) {
        plain[static_cast<std::size_t>(L().s(752))] = static_cast<std::uint8_t>(team);
        const std::vector<std::uint8_t> cipher = fixture::encipher(plain);
        file.replace(at, L().soldier,
                     QByteArray(reinterpret_cast<const char*>(cipher.data()), L().soldier));
        EXPECT_EQ(SaveGame(file).impSlot(53).state,
                  team == 0 ? ImpState::Hired : ImpState::Created);
    }
}

// Below version 87 every record is under the old 46-byte row, whatever the
// header says; it reads, and writes back byte for byte after an edit's undo.
TEST_P(BothLayouts, ReadsTheOldCipher)
{
    const QByteArray file = fixture::save(L(), u8("Лео Иванов"), 80);
    SaveGame save(file);
    EXPECT_EQ(save.cipherRowNumber(), -1);
    EXPECT_EQ(save.impSlot(53).state, ImpState::Hired);
    ImpBuf image = save.character(53);
    image.setByte(304, 76);
    save.setCharacter(53, image);
    EXPECT_EQ(SaveGame(save.written()).character(53).byte(304), 76);
    image.setByte(304, 75);
    save.setCharacter(53, image);
    EXPECT_EQ(save.written(), file);
    // The same records under the row the header would pick do not verify.
    QByteArray relabelled = fixture::save(L());
    relabelled[0] = 80;
    EXPECT_TRUE(refusal(relabelled).contains(u8("профиль 0")));
}

// A German build's save: the row its rule picks, found by profile 0's checksum.
TEST_P(BothLayouts, ReadsAGermanBuildsSave)
{
    const QByteArray file = fixture::save(L(), u8("Лео Иванов"), 99, true);
    SaveGame save(file);
    EXPECT_EQ(save.cipherRowNumber(), 23);
    EXPECT_TRUE(save.germanRule());
    ImpBuf image = save.character(53);
    image.setByte(304, 76);
    save.setCharacter(53, image);
    const SaveGame back(save.written());
    EXPECT_EQ(back.character(53).byte(304), 76);
    EXPECT_EQ(back.cipherRowNumber(), 23);
}

TEST(SaveGameReal, ListsLeoInSlot53)
{
    const SaveGame save(realSave());
    EXPECT_EQ(save.layout().charSize, 2);
    EXPECT_EQ(save.cipherRowNumber(), 177);
    EXPECT_EQ(save.soldierCount(), 6);
    const ImpSlot leo = save.impSlot(53);
    EXPECT_EQ(leo.state, ImpState::Hired);
    EXPECT_EQ(leo.name, u8("Leo"));
    EXPECT_EQ(leo.level, 2);
    EXPECT_EQ(leo.soldier, 0);
    EXPECT_EQ(save.characters(), QList<int>{53});
}

// Read, take each character back unchanged, write: the same file.
TEST(SaveGameRoundTrip, WritesTheSameBytes)
{
    for (const QByteArray& file :
         {fixture::save(fixture::Two), fixture::save(fixture::Four), realSave()}) {
        SaveGame save(file);
        for (int id : save.characters())
            save.setCharacter(id, save.character(id));
        EXPECT_FALSE(save.changed());
        EXPECT_EQ(save.written(), file);
    }
}

// The profile as IMP.dat holds it: header of slot and portrait, names as
// Windows-1251 codes, the rest as in the record.
TEST_P(BothLayouts, GivesTheCharacterAsAProfile)
{
    const SaveGame save(fixture::save(L()));
    const ImpBuf image = save.character(53);
    const std::uint8_t header[8] = {53, 0, 0, 0, 6, 0, 0, 0};
    EXPECT_TRUE(std::equal(header, header + 8, image.bytes.begin()));
    // "Лео": Л 0xCB, е 0xE5, о 0xEE.
    EXPECT_EQ(image.word(8), 0xCB);
    EXPECT_EQ(image.word(10), 0xE5);
    EXPECT_EQ(image.word(12), 0xEE);
    EXPECT_EQ(image.word(14), 0x20);
    EXPECT_EQ(image.word(68), 0xCB);
    EXPECT_EQ(image.word(74), 0);
    EXPECT_EQ(image.byte(116), 206);
    EXPECT_EQ(image.byte(305), 85);
    EXPECT_EQ(image.byte(415), 0x5A);
    EXPECT_EQ(image.word(424), 161);
    EXPECT_EQ(image.byte(660), 0xFF);
    EXPECT_EQ(image.byte(704), 0x9E);
}

struct Duplicated {
    int dat;     // IMP.dat offset
    int soldier; // offset in the 2328-byte soldier record
    int value;
};
const Duplicated DuplicatedFields[] = {
    {342, 868, 50},  {305, 917, 90}, {413, 880, 70},  {343, 840, 71}, {304, 886, 72},
    {363, 841, 73},  {349, 895, 74}, {361, 1377, 75}, {419, 916, 76}, {269, 1372, 77},
    {347, 1378, 78}, {360, 849, 5},  {268, 2, 0},     {345, 832, 4},  {348, 833, 6}};

// A profile record and a soldier record of an edited save, read back.
struct Records {
    std::vector<std::uint8_t> profile, soldier;
};
Records records(const QByteArray& file)
{
    const SaveGame save(file);
    const auto p = save.profile(53);
    const auto s = save.soldier(0);
    return {{p.begin(), p.end()}, {s.begin(), s.end()}};
}

// The offsets at which two records differ.
std::vector<int> differences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    std::vector<int> at;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            at.push_back(static_cast<int>(i));
    return at;
}

TEST_P(BothLayouts, EachDuplicatedFieldReachesBothRecords)
{
    const QByteArray file = fixture::save(L());
    const Records before = records(file);
    for (const Duplicated& field : DuplicatedFields) {
        SCOPED_TRACE(field.dat);
        SaveGame save(file);
        ImpBuf image = save.character(53);
        image.setByte(field.dat, field.value);
        save.setCharacter(53, image);
        const QByteArray written = save.written();
        const Records after = records(written); // verifies both checksums
        const int p = L().p(field.dat - 8);
        const int s = L().s(field.soldier);
        EXPECT_EQ(after.profile[static_cast<std::size_t>(p)], field.value);
        EXPECT_EQ(after.soldier[static_cast<std::size_t>(s)], field.value);
        // Nothing else but the checksums.
        for (int at : differences(before.profile, after.profile))
            EXPECT_TRUE(at == p || (at >= L().p(696) && at < L().p(696) + 4)) << at;
        for (int at : differences(before.soldier, after.soldier))
            EXPECT_TRUE(at == s || (at >= L().s(2208) && at < L().s(2208) + 4)) << at;
        // Outside the two records, the file as it was.
        const int profileAt = fixture::profilesAt(L()) + 53 * L().profile;
        const int soldierAt = fixture::soldierAt(L());
        for (int i = 0; i < file.size(); ++i) {
            const bool inRecords = (i >= profileAt && i < profileAt + L().profile) ||
                                   (i >= soldierAt && i < soldierAt + L().soldier);
            if (!inRecords && file[i] != written[i]) {
                ADD_FAILURE() << "file byte " << i << " changed";
                break;
            }
        }
    }
}

TEST_P(BothLayouts, NicknamePalettesAndBodyFlagsReachTheSoldier)
{
    SaveGame save(fixture::save(L()));
    ImpBuf image = save.character(53);
    // "Лёша": Л 0xCB, ё 0xB8, ш 0xF8, а 0xE0, over "Лео".
    const int nick[] = {0xCB, 0xB8, 0xF8, 0xE0};
    for (int i = 0; i < 4; ++i)
        image.PutWord(68 + 2 * i, nick[i]);
    image.PutChars("BLONDHEAD", 30, 207, 1);
    image.setByte(336, 3);
    save.setCharacter(53, image);
    const Records after = records(save.written());
    const std::uint32_t expected[] = {0x041B, 0x0451, 0x0448, 0x0430, 0};
    for (int i = 0; i < 5; ++i) {
        std::uint32_t unit = 0;
        for (int b = L().charSize - 1; b >= 0; --b)
            unit = unit << 8 |
                   after.soldier[static_cast<std::size_t>(L().s(730) + i * L().charSize + b)];
        EXPECT_EQ(unit, expected[i]) << i;
    }
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(
                  &after.soldier[static_cast<std::size_t>(L().s(924))])),
              QByteArray("BLONDHEAD"));
    EXPECT_EQ(after.soldier[static_cast<std::size_t>(L().s(1852))], 3);
    // Health was not edited: the soldier keeps its own current health.
    EXPECT_EQ(after.soldier[static_cast<std::size_t>(L().s(868))], 60);
    EXPECT_EQ(SaveGame(save.written()).impSlot(53).nickname, u8("Лёша"));
}

// Fields the soldier has no copy of change the profile alone: the soldier's
// enciphered bytes stay as they were.
TEST_P(BothLayouts, ProfileOnlyFieldsLeaveTheSoldier)
{
    const QByteArray file = fixture::save(L());
    const int soldierAt = fixture::soldierAt(L());
    for (int dat : {237, 116, 557, 344, 660}) {
        SCOPED_TRACE(dat);
        SaveGame save(file);
        ImpBuf image = save.character(53);
        image.setByte(dat, image.byte(dat) ^ 1);
        save.setCharacter(53, image);
        const QByteArray written = save.written();
        EXPECT_NE(written, file);
        EXPECT_EQ(written.mid(soldierAt, L().soldier), file.mid(soldierAt, L().soldier));
        EXPECT_EQ(records(written).profile[static_cast<std::size_t>(L().p(dat - 8))],
                  static_cast<std::uint8_t>(image.byte(dat)));
    }
}

// The header's portrait is the face the game shows; its voice is the slot.
TEST_P(BothLayouts, PortraitBecomesTheFaceAndTheVoiceStays)
{
    SaveGame save(fixture::save(L()));
    ImpBuf image = save.character(53);
    image.setByte(4, 3);
    save.setCharacter(53, image);
    EXPECT_EQ(SaveGame(save.written()).profile(53)[static_cast<std::size_t>(L().p(108))], 203);
    image.setByte(0, 52);
    EXPECT_THROW(save.setCharacter(53, image), Failure);
    image = save.character(53);
    image.setByte(4, 16);
    EXPECT_THROW(save.setCharacter(53, image), Failure);
}

TEST_P(BothLayouts, CyrillicNamesGoInAsUnicode)
{
    SaveGame save(fixture::save(L()));
    ImpBuf image = save.character(53);
    // "Пётр" in Windows-1251: П 0xCF, ё 0xB8, т 0xF2, р 0xF0.
    image.PutChars(QByteArray("\xCF\xB8\xF2\xF0"), 29, 8, 2);
    save.setCharacter(53, image);
    const SaveGame back(save.written());
    EXPECT_EQ(back.impSlot(53).name, u8("Пётр"));
    const auto p = back.profile(53);
    const std::uint32_t expected[] = {0x041F, 0x0451, 0x0442, 0x0440, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p[static_cast<std::size_t>(i * L().charSize)] |
                      p[static_cast<std::size_t>(i * L().charSize + 1)] << 8,
                  static_cast<int>(expected[i]));
}

TEST_P(BothLayouts, RefusesANameWindows1251CannotHold)
{
    // Ω (U+03A9) has no Windows-1251 byte.
    const SaveGame save(fixture::save(L(), u8("Лео Ω")));
    try {
        save.character(53);
        ADD_FAILURE() << "the name was converted";
    } catch (const Failure& failure) {
        EXPECT_TRUE(failure.text().contains(u8("U+03A9"))) << qPrintable(failure.text());
    }
    // The other way: a unit above 0xFF before the name's end.
    SaveGame anna(fixture::save(L()));
    ImpBuf image = anna.character(54);
    image.PutWord(8, 0x0410);
    EXPECT_THROW(anna.setCharacter(54, image), Failure);
    EXPECT_FALSE(anna.changed());
}

// Damage the game's load would refuse, each with the section and record named.
TEST_P(BothLayouts, RefusesDamagedFiles)
{
    const QByteArray file = fixture::save(L());
    const int profiles = fixture::profilesAt(L());
    const int soldierAt = fixture::soldierAt(L());
    struct Damage {
        const char* what;
        int at;   // flipped byte, or where the file is cut, or a count
        int kind; // 0 flip, 1 cut, 2 huge count at `at`
        const char* says;
    };
    const Damage damages[] = {
        {"health of profile 53", profiles + 53 * L().profile + L().p(297), 0, "профиль 53"},
        {"health of soldier 0", soldierAt + L().s(917), 0, "солдат 0"},
        {"a cut header", 200, 1, "заголовок"},
        {"a cut laptop", profiles - 100, 1, "данные ноутбука"},
        {"a cut profile", profiles + 53 * L().profile + 10, 1, "профиль 53"},
        {"a cut soldier", soldierAt + 100, 1, "солдат 0"},
        {"a cut last file", static_cast<int>(file.size()) - 1, 1, "файл файлов ноутбука"},
        {"a huge event count", L().header + L().tactical + 5 + 62, 2, "события стратегии"},
        {"a huge path", soldierAt + L().soldier, 2, "солдат 0"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        QByteArray bad = file;
        if (d.kind == 0)
            bad[d.at] = static_cast<char>(bad[d.at] ^ 0x10);
        else if (d.kind == 1)
            bad.truncate(d.at);
        else
            bad.replace(d.at, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));
        const QString text = refusal(bad);
        EXPECT_TRUE(text.contains(u8(d.says))) << qPrintable(text);
    }
    EXPECT_TRUE(refusal(QByteArray(724, '\0')).contains(u8("не сохранённая игра")));
}

TEST(SaveGameReal, RefusesAFlippedChecksummedByte)
{
    QByteArray file = realSave();
    // Profile 53's health: profiles start at 13271.
    file[13271 + 53 * 716 + 297] = static_cast<char>(file[13271 + 53 * 716 + 297] ^ 1);
    EXPECT_TRUE(refusal(file).contains(u8("профиль 53"))) << qPrintable(refusal(file));
}

TEST_P(BothLayouts, ExportsAsCreationWritesIt)
{
    const SaveGame save(fixture::save(L()));
    const ImpBuf image = exportedCharacter(save, 53);
    EXPECT_TRUE(isProfile(724, image.bytes.data()));
    EXPECT_EQ(image.byte(0), 53);
    EXPECT_EQ(image.byte(4), 6);
    for (int o = 704; o < 708; ++o)
        EXPECT_EQ(image.byte(o), 0);
    EXPECT_EQ(image.byte(660), 0xFC);
    EXPECT_EQ(image.word(8), 0xCB);
}

TEST_P(BothLayouts, ImportKeepsTheSlotAndItsGameState)
{
    SaveGame save(fixture::save(L()));
    ImpBuf incoming = exportedCharacter(save, 53); // Лео, header slot 53
    incoming.setByte(304, 80);
    incoming.PutWord(424, 201); // kit: slot 1's item, status and count
    incoming.setByte(366, 77);
    incoming.setByte(385, 2);
    save.setCharacter(54, importedCharacter(save, 54, incoming));
    const SaveGame back(save.written());
    const ImpSlot slot = back.impSlot(54);
    EXPECT_EQ(slot.name, u8("Лео Иванов"));
    EXPECT_EQ(slot.state, ImpState::Created);
    const ImpBuf image = back.character(54);
    EXPECT_EQ(image.byte(0), 54);
    EXPECT_EQ(image.byte(304), 80);
    EXPECT_EQ(image.byte(660), 0xFC); // Anna's merc status, not the import's
    EXPECT_EQ(image.word(424), 201);  // a created character takes the kit
    EXPECT_EQ(image.byte(366), 77);
    EXPECT_EQ(image.byte(385), 2);
    // Slot 53 and its soldier are untouched.
    EXPECT_EQ(back.impSlot(53).name, u8("Лео Иванов"));
    EXPECT_EQ(back.soldierOf(54), -1);
}

// A hired character's soldier carries its own kit: the profile's stays as it
// was, the rest of the sheet is imported.
TEST_P(BothLayouts, ImportIntoAHiredCharacterKeepsItsKit)
{
    SaveGame save(fixture::save(L()));
    ASSERT_GE(save.soldierOf(53), 0);
    const ImpBuf before = save.character(53);
    ImpBuf incoming = before;
    incoming.setByte(304, 81);
    for (int o = 366; o < 404; ++o)
        incoming.setByte(o, std::uint8_t(o - 300));
    for (int o = 424; o < 462; o += 2)
        incoming.PutWord(o, 7);
    save.setCharacter(53, importedCharacter(save, 53, incoming));
    const ImpBuf image = SaveGame(save.written()).character(53);
    EXPECT_EQ(image.byte(304), 81);
    for (int o = 366; o < 404; ++o)
        EXPECT_EQ(image.byte(o), before.byte(o)) << o;
    for (int o = 424; o < 462; ++o)
        EXPECT_EQ(image.byte(o), before.byte(o)) << o;
}

TEST(SaveGameSlots, RefusesUnusedAndForeignSlots)
{
    const SaveGame save(fixture::save(fixture::Two));
    EXPECT_THROW(save.character(51), Failure);
    EXPECT_THROW(save.character(57), Failure);
    EXPECT_THROW(save.character(12), Failure);
}

} // namespace
