// The data that ships beside the editor in files/ (template profile, fallback
// item catalogs, portraits, voice samples) and the icon set in ui/drawing/resources/:
// everything the editor opens by a fixed name must be there, in the format the
// editor reads, and consistent with itself.
#include "cp1251.h"
#include "gamecheck.h"
#include "gameitems.h"
#include "impbuf.h"
#include "profilefile.h"

#include <QString>
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

const fs::path SourceDir = VANDREL_SOURCE_DIR;
const fs::path FilesDir = SourceDir / "files";
const fs::path ResourcesDir = SourceDir / "ui" / "drawing" / "resources";

constexpr std::size_t ProfileSize = 724;
constexpr std::size_t RecordSize = 800;
constexpr std::size_t CatalogEntries = 351; // item numbers 0..350, the number field's range
constexpr int Slots = 19;

// The name the catalogs give every number under which the game has no item.
const char* const UndefinedName = "Нет такого предмета";

Bytes readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The rule by which the editor accepts a file as a profile.
bool acceptedAsProfile(const Bytes& file)
{
    return file.size() == ProfileSize && file[0] != 0 && file[1] == 0 && file[2] == 0 &&
           file[3] == 0 && file[4] <= 15 && file[5] == 0 && file[6] == 0 && file[7] == 0;
}

// Text of a profile field: up to `limit` bytes at offset, offset + stride, ...,
// ending at the first zero.
std::string fieldText(const Bytes& p, std::size_t offset, std::size_t limit, std::size_t stride)
{
    std::string s;
    for (std::size_t i = 0; i < limit; ++i) {
        const std::uint8_t b = p[offset + i * stride];
        if (b == 0)
            break;
        s.push_back(static_cast<char>(b));
    }
    return s;
}

int slotItem(const Bytes& p, int slot) { return p[422 + 2 * slot] | (p[423 + 2 * slot] << 8); }
int slotCount(const Bytes& p, int slot) { return p[384 + slot]; }

// One catalog record's name as Windows-1251 bytes. `ok` turns false when the
// record has no ending zero unit or a unit that no Windows-1251 byte encodes
// (b + 1 for a byte b from 1 to 255, or 32 for a space).
struct Name {
    std::string bytes;
    bool ok = true;
};
Name recordName(const Bytes& file, std::size_t record)
{
    Name name;
    const std::uint8_t* r = file.data() + record * RecordSize;
    for (std::size_t i = 0; i < RecordSize; i += 2) {
        const unsigned unit = r[i] | (r[i + 1] << 8);
        if (unit == 0)
            return name;
        if (unit == 32)
            name.bytes.push_back(' ');
        else if (unit >= 2 && unit <= 256)
            name.bytes.push_back(static_cast<char>((unit - 1) & 0xFF));
        else
            name.ok = false;
    }
    name.ok = false; // no ending unit inside the record
    return name;
}

// --- the template profile ---------------------------------------------------

class TemplateProfile : public ::testing::Test {
protected:
    void SetUp() override
    {
        profile = readAll(FilesDir / "IMP_default.dat");
        ASSERT_EQ(profile.size(), ProfileSize)
            << "files/IMP_default.dat is missing or not 724 bytes";
    }
    Bytes profile;
};

TEST_F(TemplateProfile, PassesTheAcceptanceRule)
{
    EXPECT_TRUE(acceptedAsProfile(profile));
    // And the reader's own check agrees.
    EXPECT_TRUE(imp::isProfile(qint64(profile.size()), profile.data()));
}

TEST_F(TemplateProfile, SexPortraitAndVoiceAgree)
{
    const int body = profile[268];
    ASSERT_TRUE(body == 0 || body == 1 || body == 3) << "body type " << body;
    const bool female = body > 2;
    // Portrait codes 0..7 are the male pictures 1..8, 8..15 the female ones.
    EXPECT_EQ(profile[4] >= 8, female) << "portrait code " << int(profile[4]);
    // Voice codes 51..53 are the male voices, 54..56 the female ones.
    const int voice = profile[0];
    EXPECT_TRUE(female ? voice >= 54 && voice <= 56 : voice >= 51 && voice <= 53)
        << "voice code " << voice;
    // The portrait and voice that the template names ship as files.
    const std::string letter = female ? "f" : "m";
    EXPECT_TRUE(fs::exists(FilesDir / (letter + std::to_string(profile[4] % 8 + 1) + ".jpg")));
    EXPECT_TRUE(
        fs::exists(FilesDir / (letter + std::to_string(voice - (female ? 53 : 50)) + ".wav")));
}

TEST_F(TemplateProfile, NamesAndPalettesAreFilled)
{
    struct Field {
        const char* what;
        std::size_t offset, limit, stride;
        std::vector<std::string> allowed; // empty: any non-empty text
    };
    const Field fields[] = {
        {"full name", 8, 29, 2, {}},
        {"short name", 68, 10, 2, {}},
        {"pants",
         117,
         12,
         1,
         {"BEIGEPANTS", "BLACKPANTS", "BLUEPANTS", "GREENPANTS", "JEANPANTS", "TANPANTS"}},
        {"vest",
         147,
         13,
         1,
         {"BLACKSHIRT", "BLUEVEST", "BROWNVEST", "GREENVEST", "GREYVEST", "JEANVEST", "PURPLESHIRT",
          "REDVEST", "WHITEVEST", "YELLOWSHIRT", "YELLOWVEST"}},
        {"skin", 177, 11, 1, {"BLACKSKIN", "DARKSKIN", "PINKSKIN", "TANSKIN"}},
        {"head",
         207,
         11,
         1,
         {"BLACKHEAD", "BLONDHEAD", "BROWNHEAD", "DIRTBLNDE", "REDHBROWN", "REDHEAD", "WHITEHEAD"}},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.what);
        const std::string text = fieldText(profile, f.offset, f.limit, f.stride);
        EXPECT_FALSE(text.empty());
        if (!f.allowed.empty()) {
            EXPECT_NE(std::find(f.allowed.begin(), f.allowed.end(), text), f.allowed.end()) << text;
        }
        // A shorter text is followed by zeros up to the field's limit.
        for (std::size_t i = text.size(); i < f.limit; ++i)
            EXPECT_EQ(profile[f.offset + i * f.stride], 0) << "position " << i;
    }
    // The names are stored one character a 16-bit unit, in its low byte.
    for (std::size_t i = 0; i < 29; ++i)
        EXPECT_EQ(profile[9 + 2 * i], 0) << "full name unit " << i;
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(profile[69 + 2 * i], 0) << "short name unit " << i;
}

TEST_F(TemplateProfile, TraitsAndAttributesAreInRange)
{
    // Positions in the editor's lists: 16 skills, 8 disabilities, 10 attitudes.
    EXPECT_LT(profile[345], 16);
    EXPECT_LT(profile[348], 16);
    EXPECT_LT(profile[344], 8);
    EXPECT_LT(profile[557], 10);
    EXPECT_GE(profile[360], 1);
    EXPECT_LE(profile[360], 9);
    EXPECT_EQ(profile[336], 0) << "one-handed needs the big build";
    EXPECT_EQ(profile[342], profile[305]) << "the two copies of health differ";

    struct Attribute {
        const char* name;
        std::size_t offset;
    };
    const Attribute attributes[] = {
        {"health", 305},     {"agility", 413},    {"dexterity", 343},    {"strength", 304},
        {"wisdom", 363},     {"leadership", 349}, {"marksmanship", 361}, {"explosives", 347},
        {"mechanical", 419}, {"medical", 269},
    };
    for (const Attribute& a : attributes) {
        EXPECT_GE(profile[a.offset], 1) << a.name;
        EXPECT_LE(profile[a.offset], 100) << a.name;
    }
}

TEST_F(TemplateProfile, InventoryNamesCatalogItems)
{
    const Bytes catalogs[] = {readAll(FilesDir / "Itemdesc.edt"),
                              readAll(FilesDir / "Itmdsc25.edt")};
    for (const Bytes& c : catalogs)
        ASSERT_EQ(c.size(), CatalogEntries * RecordSize);

    int filled = 0;
    for (int slot = 1; slot <= Slots; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const int item = slotItem(profile, slot);
        const int count = slotCount(profile, slot);
        EXPECT_LT(item, int(CatalogEntries));
        EXPECT_LE(count, 4);
        // A slot holds an item exactly when its count is above 0.
        EXPECT_EQ(item > 0, count > 0) << "item " << item << ", count " << count;
        if (item > 0 && item < int(CatalogEntries)) {
            ++filled;
            for (const Bytes& c : catalogs)
                EXPECT_FALSE(recordName(c, std::size_t(item)).bytes.empty()) << "item " << item;
        }
    }
    EXPECT_GT(filled, 0) << "the template carries no items";
}

TEST_F(TemplateProfile, IsAProfileTheGameCouldHaveWritten)
{
    imp::ImpBuf image;
    ASSERT_EQ(imp::readProfileFile(QString::fromStdString((FilesDir / "IMP_default.dat").string()),
                                   image),
              imp::ReadOutcome::Ok);
    for (const imp::GameFinding& f : imp::checkForGame(image))
        ADD_FAILURE() << (f.severity == imp::GameSeverity::Warning ? "warning: " : "remark: ")
                      << f.text.toStdString();

    // What the game's creation writes beyond the checked fields.
    EXPECT_EQ(profile[116], 200 + profile[4]) << "face index";
    EXPECT_EQ(profile[237], profile[268] == 3 ? 1 : 0) << "sex byte";
    EXPECT_EQ(profile[360], 1) << "experience level";
    EXPECT_EQ(profile[660], 0) << "merc status";
    for (int slot = 1; slot <= Slots; ++slot)
        EXPECT_EQ(profile[365 + slot], 100) << "status of slot " << slot;
    int points = 0;
    for (std::size_t offset : {305, 413, 343, 304, 363, 349, 361, 347, 419, 269}) {
        EXPECT_GE(profile[offset], 35) << "attribute at " << offset;
        EXPECT_LE(profile[offset], 85) << "attribute at " << offset;
        points += profile[offset];
    }
    EXPECT_EQ(points, 10 * 55 + 40) << "creation starts each at 55 and hands out 40 more";
}

// --- the item catalogs --------------------------------------------------------

class Catalog : public ::testing::TestWithParam<const char*> {};

TEST_P(Catalog, HoldsOneNamedRecordPerItemNumber)
{
    const Bytes file = readAll(FilesDir / GetParam());
    ASSERT_EQ(file.size(), CatalogEntries * RecordSize);

    const std::string undefined =
        imp::cp1251::fromUnicode(QString::fromUtf8(UndefinedName)).toStdString();
    std::set<std::string> seen;
    for (std::size_t k = 0; k < CatalogEntries; ++k) {
        SCOPED_TRACE("record " + std::to_string(k));
        const Name name = recordName(file, k);
        EXPECT_TRUE(name.ok) << "unterminated name or a unit outside the encoding";
        if (k == 0)
            continue; // the empty slot; any name will do
        EXPECT_FALSE(name.bytes.empty());
        EXPECT_NE(name.bytes.front(), ' ');
        EXPECT_NE(name.bytes.back(), ' ');
        // Only the numbers without an item share their name.
        if (name.bytes != undefined) {
            EXPECT_TRUE(seen.insert(name.bytes).second) << "the name is used twice";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, Catalog, ::testing::Values("Itemdesc.edt", "Itmdsc25.edt"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                             std::string n = p.param;
                             return n.substr(0, n.find('.'));
                         });

// One row of the game's item table, tools/assetgen/items.tsv.
struct TableRow {
    std::string kind;
    int perPocket = 0;
    std::string notes;
    std::string identifier;
};

std::vector<TableRow> readItemTable()
{
    std::ifstream in(SourceDir / "tools" / "assetgen" / "items.tsv");
    std::vector<TableRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> cells;
        std::stringstream cellStream(line);
        std::string cell;
        while (std::getline(cellStream, cell, '\t'))
            cells.push_back(cell);
        cells.resize(5);
        if (std::stoul(cells[0]) != rows.size())
            return {}; // numbers out of order
        rows.push_back({cells[1], cells[3].empty() ? 0 : std::stoi(cells[3]), cells[4], cells[2]});
    }
    return rows;
}

TEST(ItemTable, TheCoreKnowsEveryNumberAsTheGameDoes)
{
    const std::map<std::string, imp::ItemKind> kinds = {
        {"none", imp::ItemKind::None},           {"weapon", imp::ItemKind::Weapon},
        {"magazine", imp::ItemKind::Magazine},   {"explosive", imp::ItemKind::Explosive},
        {"armour", imp::ItemKind::Armour},       {"item", imp::ItemKind::Item},
        {"undefined", imp::ItemKind::Undefined},
    };
    const std::vector<TableRow> rows = readItemTable();
    ASSERT_EQ(rows.size(), CatalogEntries);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE("item " + std::to_string(k));
        ASSERT_EQ(kinds.count(rows[k].kind), 1u) << rows[k].kind;
        const imp::GameItem item = imp::gameItem(int(k));
        EXPECT_EQ(item.kind, kinds.at(rows[k].kind));
        EXPECT_EQ(item.perPocket, rows[k].perPocket);
        // Guns are the weapons of the types the game keeps one to a slot.
        bool gun = false;
        for (const char* type :
             {"PISTOL", "M_PISTOL", "SMG", "RIFLE", "SN_RIFLE", "ASRIFLE", "SHOTGUN", "LMG"})
            gun |= rows[k].kind == "weapon" &&
                   (" " + rows[k].notes + " ").find(std::string(" type=") + type + " ") !=
                       std::string::npos;
        EXPECT_EQ(item.gun, gun);
    }
    EXPECT_EQ(rows[std::size_t(imp::MoneyItem)].identifier, "MONEY");
    EXPECT_EQ(imp::gameItem(351).kind, imp::ItemKind::Undefined);
}

// Whether `text` holds the number `n` as a whole, with no digit on either side.
bool holdsNumber(const QString& text, int n)
{
    const QString digits = QString::number(n);
    for (qsizetype at = text.indexOf(digits); at >= 0; at = text.indexOf(digits, at + 1)) {
        const qsizetype end = at + digits.size();
        if ((at == 0 || !text[at - 1].isDigit()) && (end == text.size() || !text[end].isDigit()))
            return true;
    }
    return false;
}

class CatalogKinds : public ::testing::TestWithParam<const char*> {};

TEST_P(CatalogKinds, NameEveryNumberAsTheGameHoldsIt)
{
    const Bytes file = readAll(FilesDir / GetParam());
    ASSERT_EQ(file.size(), CatalogEntries * RecordSize);
    const std::vector<TableRow> rows = readItemTable();
    ASSERT_EQ(rows.size(), CatalogEntries);
    const QString undefined = QString::fromUtf8(UndefinedName);
    const QString magazine = QString::fromUtf8("Магазин");

    auto nameOf = [&](std::size_t k) {
        return imp::cp1251::toUnicode(QByteArray::fromStdString(recordName(file, k).bytes));
    };
    for (std::size_t k = 1; k < CatalogEntries; ++k) {
        const QString name = nameOf(k);
        SCOPED_TRACE("item " + std::to_string(k) + " " + name.toStdString());
        const imp::ItemKind kind = imp::gameItem(int(k)).kind;
        EXPECT_EQ(kind == imp::ItemKind::Undefined, name == undefined);
        EXPECT_EQ(kind == imp::ItemKind::Magazine, name.startsWith(magazine));
        if (kind == imp::ItemKind::Magazine) {
            // The magazine's rounds, from the table's "size=N".
            const std::size_t at = rows[k].notes.find("size=");
            ASSERT_NE(at, std::string::npos);
            EXPECT_TRUE(holdsNumber(name, std::stoi(rows[k].notes.substr(at + 5))));
        }
    }
    // A few numbers by name: the game's numbering, not one of our own.
    EXPECT_EQ(nameOf(1), QString::fromUtf8("Glock 17"));
    EXPECT_EQ(nameOf(9), QString::fromUtf8("H&K MP5K"));
    EXPECT_EQ(nameOf(71), QString::fromUtf8("Магазин 9 мм, 15 патронов"));
    EXPECT_EQ(nameOf(201), QString::fromUtf8("Аптечка"));
}

INSTANTIATE_TEST_SUITE_P(Files, CatalogKinds, ::testing::Values("Itemdesc.edt", "Itmdsc25.edt"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                             std::string n = p.param;
                             return n.substr(0, n.find('.'));
                         });

TEST(Catalogs, EncodeTheSameTextTheWayTheEditorDecodesIt)
{
    // Record 71 of the standard catalog (a magazine), read unit by unit: every
    // unit is a character's byte raised by one, a space stays 32.
    const Bytes file = readAll(FilesDir / "Itemdesc.edt");
    ASSERT_GE(file.size(), 72 * RecordSize);
    const std::uint8_t* r = file.data() + 71 * RecordSize;
    std::size_t units = 0;
    bool sawSpace = false, sawCyrillic = false;
    for (; units < RecordSize / 2; ++units) {
        const unsigned unit = r[2 * units] | (r[2 * units + 1] << 8);
        if (unit == 0)
            break;
        sawSpace |= unit == 32;
        sawCyrillic |= unit >= 0xC0 + 1 && unit <= 0xFF + 1; // А..я in Windows-1251
    }
    EXPECT_GT(units, 0u);
    EXPECT_TRUE(sawCyrillic) << "item names are Russian";
    EXPECT_TRUE(sawSpace);
    for (std::size_t i = (units + 1) * 2; i < RecordSize; ++i)
        ASSERT_EQ(r[i], 0) << "byte " << i << " behind the name";
}

// --- portraits ------------------------------------------------------------------

struct Picture {
    int width = 0, height = 0, components = 0;
    bool progressive = false;
    std::vector<std::uint8_t> pixels;
    std::string error;
};

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    char warning[JMSG_LENGTH_MAX];
};

void onJpegError(j_common_ptr cinfo)
{
    auto* e = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, e->message);
    std::longjmp(e->jump, 1);
}

// Keeps the first warning (level -1) and drops the trace messages.
void onJpegMessage(j_common_ptr cinfo, int level)
{
    auto* e = reinterpret_cast<JpegError*>(cinfo->err);
    if (level < 0 && e->mgr.num_warnings++ == 0)
        (*cinfo->err->format_message)(cinfo, e->warning);
}

// Decodes with libjpeg into RGB; a warning counts as a failure. No C++ object with a destructor
// lives between setjmp and a possible longjmp.
bool decodeJpeg(const Bytes& data, Picture& out, std::uint8_t* buffer, std::size_t bufferSize)
{
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = onJpegError;
    err.mgr.emit_message = onJpegMessage;
    err.message[0] = 0;
    err.warning[0] = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        out.error = err.message;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    out.progressive = cinfo.progressive_mode;
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    out.width = int(cinfo.output_width);
    out.height = int(cinfo.output_height);
    out.components = cinfo.num_components;
    const std::size_t stride = std::size_t(cinfo.output_width) * 3;
    if (stride * cinfo.output_height <= bufferSize) {
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = buffer + stride * cinfo.output_scanline;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
    } else {
        jpeg_abort_decompress(&cinfo);
    }
    // libjpeg only warns about a truncated or damaged stream and fills in grey.
    jpeg_destroy_decompress(&cinfo);
    if (err.mgr.num_warnings == 0)
        return true;
    out.error = err.warning;
    return false;
}

Picture loadPortrait(const std::string& name)
{
    Picture p;
    const Bytes data = readAll(FilesDir / name);
    if (data.empty()) {
        p.error = "missing or empty";
        return p;
    }
    std::vector<std::uint8_t> buffer(106 * 122 * 3);
    if (decodeJpeg(data, p, buffer.data(), buffer.size()) && p.width == 106 && p.height == 122)
        p.pixels = std::move(buffer);
    return p;
}

std::vector<std::string> portraitNames()
{
    std::vector<std::string> names;
    for (const char* sex : {"m", "f"})
        for (int n = 1; n <= 8; ++n)
            names.push_back(sex + std::to_string(n) + ".jpg");
    return names;
}

TEST(Portraits, DecodeAsBaselineJpegOfTheViewSize)
{
    for (const std::string& name : portraitNames()) {
        SCOPED_TRACE(name);
        const Picture p = loadPortrait(name);
        ASSERT_TRUE(p.error.empty()) << p.error;
        EXPECT_EQ(p.width, 106);
        EXPECT_EQ(p.height, 122);
        EXPECT_EQ(p.components, 3);
        EXPECT_FALSE(p.progressive);
    }
}

TEST(Portraits, DifferByNumberAndBySex)
{
    const std::vector<std::string> names = portraitNames();
    std::vector<Picture> pictures;
    for (const std::string& name : names) {
        pictures.push_back(loadPortrait(name));
        ASSERT_FALSE(pictures.back().pixels.empty()) << name << ": " << pictures.back().error;
    }
    // Mean difference per colour sample, 0..255. Two portraits with only a
    // different digit in the corner stay far below 4.
    for (std::size_t a = 0; a < pictures.size(); ++a) {
        for (std::size_t b = a + 1; b < pictures.size(); ++b) {
            long long sum = 0;
            for (std::size_t i = 0; i < pictures[a].pixels.size(); ++i)
                sum += std::abs(int(pictures[a].pixels[i]) - int(pictures[b].pixels[i]));
            const double mean = double(sum) / double(pictures[a].pixels.size());
            EXPECT_GT(mean, 4.0) << names[a] << " and " << names[b] << " look alike";
        }
    }
}

// --- voice samples ----------------------------------------------------------------

TEST(VoiceSamples, AreShortMonoPcmSpeech)
{
    for (const char* sex : {"m", "f"}) {
        for (int n = 1; n <= 3; ++n) {
            const std::string name = sex + std::to_string(n) + ".wav";
            SCOPED_TRACE(name);
            SF_INFO info{};
            SNDFILE* f = sf_open((FilesDir / name).c_str(), SFM_READ, &info);
            ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
            EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_WAV);
            EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16);
            EXPECT_EQ(info.channels, 1);
            EXPECT_GT(info.frames, 0);
            ASSERT_GT(info.samplerate, 0);
            const double seconds = double(info.frames) / info.samplerate;
            EXPECT_GE(seconds, 0.5);
            EXPECT_LE(seconds, 3.0);
            // Not silence: the loudest sample reaches a tenth of full scale.
            std::vector<float> samples(std::size_t(std::max<sf_count_t>(info.frames, 0)));
            const sf_count_t got = sf_readf_float(f, samples.data(), info.frames);
            EXPECT_EQ(got, info.frames);
            float peak = 0;
            for (float s : samples)
                peak = std::max(peak, std::fabs(s));
            EXPECT_GT(peak, 0.1f);
            sf_close(f);
        }
    }
}

// --- icon set -----------------------------------------------------------------------

// Width, height and colour type from a PNG file's header chunk.
struct PngHeader {
    bool valid = false;
    std::uint32_t width = 0, height = 0;
    int colourType = -1;
};
PngHeader pngHeader(const Bytes& data)
{
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PngHeader h;
    if (data.size() < 33 || !std::equal(std::begin(signature), std::end(signature), data.begin()) ||
        std::string(data.begin() + 12, data.begin() + 16) != "IHDR")
        return h;
    auto be32 = [&](std::size_t at) {
        return std::uint32_t(data[at]) << 24 | std::uint32_t(data[at + 1]) << 16 |
               std::uint32_t(data[at + 2]) << 8 | std::uint32_t(data[at + 3]);
    };
    h.valid = true;
    h.width = be32(16);
    h.height = be32(20);
    h.colourType = data[25];
    return h;
}

TEST(Icons, ListImagesAndWindowIconAreTransparentPngsInTheResourceFile)
{
    const Bytes qrcBytes = readAll(ResourcesDir / "icons.qrc");
    const std::string qrc(qrcBytes.begin(), qrcBytes.end());
    EXPECT_NE(qrc.find("prefix=\"/icons\""), std::string::npos);

    struct Icon {
        std::string file;
        std::uint32_t size;
    };
    std::vector<Icon> icons;
    // Each picture also at twice the size, for large displays.
    for (int i = 0; i < 20; ++i) {
        char name[20];
        std::snprintf(name, sizeof name, "list/%02d.png", i);
        icons.push_back({name, 16});
        std::snprintf(name, sizeof name, "list/%02d@2x.png", i);
        icons.push_back({name, 32});
    }
    icons.push_back({"vandrel32.png", 32});
    icons.push_back({"vandrel32@2x.png", 64});

    for (const Icon& icon : icons) {
        SCOPED_TRACE(icon.file);
        EXPECT_NE(qrc.find("<file>" + icon.file + "</file>"), std::string::npos);
        const PngHeader h = pngHeader(readAll(ResourcesDir / icon.file));
        ASSERT_TRUE(h.valid) << "missing or not a PNG file";
        EXPECT_EQ(h.width, icon.size);
        EXPECT_EQ(h.height, icon.size);
        EXPECT_TRUE(h.colourType == 4 || h.colourType == 6) << "no alpha channel";
    }
}

} // namespace
