/*
 * Judges a profile image by a table of rules and turns what the game would mishandle, alter or
 * never write itself into a list of worded findings. Control starts in checkForGame(), which hands
 * the table's rows to apply(); there readValue() fetches the field, the row's judge function
 * returns a Verdict, and a flagged verdict becomes a GameFinding. The judges change nothing and
 * see the image only through the Probe, so a rule may consult a second field, such as the body
 * type, whatever the order of the rows. hasWarning() reduces a finished list to a yes or no, and
 * gameFieldCaption() supplies the words in front of each finding.
 */
#include "gamecheck.h"

#include "cp1251.h"
#include "gameitems.h"

#include <cstring>

namespace inout {

namespace {

// How the game reads a field.
enum class Read {
    Byte,   // unsigned byte
    Signed, // signed byte: 128..255 are negative
    Word,   // 16-bit little-endian
    Dword,  // 32-bit little-endian
    // For this kind and for Text the value read is a length, not the content; a judge that needs
    // the characters goes back to the image.
    Units,  // a name: 16-bit units up to the first zero unit, at most `param`
    Text,   // a palette name: bytes up to the first zero, at most `param`
};

// What a rule looks at: the whole image (some rules depend on another field),
// the field's position and its value as read.
struct Probe {
    const ImpBuf& image;
    int offset;
    int slot; // 1..19 for a slot rule, else 0
    int param;
    // Wide enough for an unsigned 32-bit field and for negative attributes alike, so judges
    // compare without caring how the field was stored.
    qint64 value;
};

// A rule's verdict. `says` is UTF-8 text behind the field's caption, with %1 for
// the value and %2 for `arg`.
struct Verdict {
    // While this is false the other members are not looked at; apply() drops the verdict.
    bool flagged = false;
    GameSeverity severity = GameSeverity::Remark;
    const char* says = nullptr;
    // Only shows up where `says` contains %2, as with the clamp limit in attributeRule().
    qint64 arg = 0;
};

constexpr Verdict Fine{};
constexpr Verdict remark(const char* says, qint64 arg = 0)
{
    return {true, GameSeverity::Remark, says, arg};
}
constexpr Verdict warning(const char* says, qint64 arg = 0)
{
    return {true, GameSeverity::Warning, says, arg};
}

int sexByte(const ImpBuf& b) { return b.byte(ImpSex); }
int bodyType(const ImpBuf& b) { return b.byte(ImpBodyType); }

// The game's creation gives a male the first half of the codes and a female
// the second; only the game's sex byte says which the character is.
Verdict otherSex(const Probe& p, qint64 femaleFrom, const char* says)
{
    // A sex byte above 1 says nothing about the character, so no comparison is made then;
    // sexRule() reports that byte itself. Example: voice 52 with femaleFrom 54 and sex 1 gives
    // false != true, hence a remark; voice 55 with sex 1 gives true != true, hence Fine.
    const int sex = sexByte(p.image);
    if (sex <= 1 && (p.value >= femaleFrom) != (sex == 1))
        return remark(says);
    return Fine;
}

// The voice code is the number of the game's profile that the file replaces:
// 51..56 are the six places kept for created characters.
Verdict voiceRule(const Probe& p)
{
    // The order of the tests matters: 163..168 would otherwise fall under the "not 51..56"
    // warning. Code 169 belongs to neither the first nor the second range and so ends in that
    // warning, as 50 and 57 do. Only 51..56 reach the comparison with the sex byte.
    const qint64 v = p.value;
    if (v >= 163 && v <= 168)
        return Fine; // the base-112 codes of another edition, whose table is unknown
    if (v >= 170)
        return warning("код %1 — игра запишет профиль за конец своей таблицы профилей "
                       "и испортит память");
    if (v < 51 || v > 56)
        return warning("код %1 — игра запишет профиль на место своего персонажа №%1 "
                       "и наймёт того вместо нового");
    return otherSex(p, 54, "код %1 — голос другого пола: создание персонажа в игре так не делает");
}

Verdict portraitRule(const Probe& p)
{
    // The range test comes first, so the comparison below sees only 0..15: 0..7 count as male and
    // 8..15 as female.
    if (p.value >= 16)
        return warning("код %1 — игра прочтёт положение лица за концом своих таблиц "
                       "(в них 16 строк)");
    return otherSex(p, 8, "код %1 — портрет другого пола: создание персонажа в игре так не делает");
}

Verdict fullNameRule(const Probe& p)
{
    // readValue() stops counting at `param`, so a length equal to it means that no zero unit was
    // found inside the field. With a `param` of 30, a name of 29 units passes and 30 is flagged.
    if (p.value >= p.param)
        return remark("%1 знаков без нуля в конце — игра прочтёт имя дальше его поля");
    return Fine;
}

Verdict shortNameRule(const Probe& p)
{
    // A length of 10 also exceeds 8, so this test has to precede the milder one. With a `param` of
    // 10, 9 units get the remark about creation and 8 or fewer pass.
    if (p.value >= p.param)
        return remark("%1 знаков — в поле игры на 10 знаков не останется нуля в конце");
    if (p.value > 8)
        return remark("%1 знаков — создание персонажа в игре даёт не больше 8");
    return Fine;
}

// The game's palette names; it looks a name up in one file for all four fields.
const char* const Palettes[] = {
    "BLACKHEAD", "BLONDHEAD",  "BROWNHEAD",   "DIRTBLNDE",  "REDHBROWN",  "REDHEAD",
    "WHITEHEAD", "BLACKSKIN",  "DARKSKIN",    "PINKSKIN",   "TANSKIN",    "BLACKSHIRT",
    "BLUEVEST",  "BROWNVEST",  "GREENVEST",   "GREYVEST",   "JEANVEST",   "PURPLESHIRT",
    "REDVEST",   "WHITEVEST",  "YELLOWSHIRT", "YELLOWVEST", "BEIGEPANTS", "BLACKPANTS",
    "BLUEPANTS", "GREENPANTS", "JEANPANTS",   "TANPANTS",
};

Verdict paletteRule(const Probe& p)
{
    // The bytes in the image need not end in a zero when the name fills its field, so the length
    // found by readValue() limits the comparison.
    const auto* name = reinterpret_cast<const char*>(p.image.bytes.data() + p.offset);
    const auto length = static_cast<std::size_t>(p.value);
    // Lengths are compared before bytes, which keeps memcmp() inside the known name and stops a
    // mere prefix such as "BLACK" from matching. Case counts, and an empty name matches no entry
    // and is therefore remarked on.
    for (const char* known : Palettes)
        if (std::strlen(known) == length && std::memcmp(known, name, length) == 0)
            return Fine;
    return remark("%1 — такой палитры в игре нет: цвета останутся прежними");
}

Verdict sexRule(const Probe& p)
{
    // Only body types 0..3 are held against the sex byte: 3 is the female build, 0..2 are male
    // ones. Higher types are left to bodyTypeRule(), so they cause no second finding here.
    const int body = bodyType(p.image);
    if (p.value > 1)
        return remark("%1 — создание персонажа в игре пишет 0 (мужчина) или 1 (женщина)");
    if (body == 3 && p.value == 0)
        return warning("0 (мужчина) при женском сложении — игра будет считать персонажа "
                       "мужчиной во всех текстах, заданиях и правилах морали");
    if (body <= 2 && p.value == 1)
        return warning("1 (женщина) при мужском сложении — игра будет считать персонажа "
                       "женщиной во всех текстах, заданиях и правилах морали");
    return Fine;
}

Verdict bodyTypeRule(const Probe& p)
{
    // Thresholds run from high to low, because 28 and above would also satisfy the next test and
    // lose the mention of the animation tables. Types 0, 1 and 3 pass.
    if (p.value >= 28)
        return warning("%1 — не человек: игра выйдет за свои таблицы фигур инвентаря "
                       "и анимации");
    if (p.value >= 4)
        return warning("%1 — не человек: игра выйдет за свою таблицу фигур инвентаря");
    if (p.value == 2)
        return remark("2 — «коренастый» мужчина: игра рисует его обычным, её создание "
                      "так не пишет");
    return Fine;
}

// The editor itself writes 3 for a one-handed big male (body type 1).
Verdict oneHandRule(const Probe& p)
{
    // The value 3 is accepted only together with body type 1. The same 3 with body type 0 goes on
    // to the next test and is reported as having no effect; the last return is left with body type
    // 1 and a value other than 0 or 3.
    if (p.value == 0 || (p.value == 3 && bodyType(p.image) == 1))
        return Fine;
    if (bodyType(p.image) != 1)
        return remark("%1 — флаги сложения действуют только на качка: игра их не заметит");
    return remark("%1 — создание персонажа в игре пишет 0, редактор для однорукого "
                  "качка — 3");
}

Verdict experienceRule(const Probe& p)
{
    // Zero is a warning while values above 10 are a remark, since the game itself corrects the
    // latter. 1..10 pass.
    if (p.value == 0)
        return warning("0 — игра разделит на ноль при первом обновлении характеристик "
                       "(после первой атаки отряда)");
    if (p.value > 10)
        return remark("%1 — игра урежет до 10 при первом обновлении характеристик");
    return Fine;
}

// `param` is the lowest value the game clamps the attribute to; where it is 0
// (the four skills) creation may also leave the attribute at 0.
Verdict attributeRule(const Probe& p)
{
    const qint64 v = p.value;
    // The zero exception depends on `param`: a marksmanship of 0 passes, while an agility of 0,
    // whose limit is 1, goes on and is reported as raised to 1.
    if ((v >= 35 && v <= 85) || (v == 0 && p.param == 0))
        return Fine;
    // Must stand before the comparison with `param`, which a negative number would satisfy too;
    // the separate text explains why a minus sign appears. A stored byte of 200 arrives here as
    // -56.
    if (v < 0)
        return remark("%1 — отрицательное число (байт больше 127): игра поднимет до %2 "
                      "при первом обновлении характеристик",
                      p.param);
    if (v < p.param)
        return remark("%1 — игра поднимет до %2 при первом обновлении характеристик", p.param);
    if (v > 100)
        return remark("%1 — игра урежет до 100 при первом обновлении характеристик");
    // What is left lies between the clamp limit and 100 but outside 35..85, for instance 20 or 90:
    // the game keeps it, though its creation would not produce it.
    return remark("%1 — создание персонажа в игре даёт от 35 до 85");
}

Verdict currentHealthRule(const Probe& p)
{
    // The field is read as signed, so bytes of 128 and above count as negative and are flagged as
    // well. The finding shares its caption with the health attribute, which is why the text itself
    // says that the current value is meant.
    if (p.value < 15)
        return remark("текущее %1 — меньше 15: игра не будет обновлять характеристики");
    return Fine;
}

// The game's skill names are a table of 17 entries, 0..16.
Verdict skillRule(const Probe& p)
{
    // Serves both skill bytes, one at a time; the two are not compared with each other.
    const qint64 v = p.value;
    if (v > 16)
        return warning("%1 — за концом таблицы навыков игры (0..16): игра возьмёт "
                       "название из чужой памяти");
    if (v == 16)
        return remark("16 — игра покажет вместо названия навыка «(Expert)»");
    if (v == 7 || v == 11 || v == 14 || v == 15)
        return remark("%1 — создание персонажа в игре этот навык не даёт");
    // Looks at the body type and not at the sex byte, so a profile whose two fields disagree is
    // judged by its build.
    if (v == 12 && bodyType(p.image) != 0)
        return remark("12 — создание персонажа в игре даёт этот навык только обычному "
                      "мужчине, остальным — навык 2");
    return Fine;
}

Verdict attitudeRule(const Probe& p)
{
    // Leaves 0..6, 8 and 9 as the values without a finding.
    if (p.value == 7 || p.value > 9)
        return remark("%1 — в письме о персонаже игра покажет не тот абзац");
    return Fine;
}

Verdict disabilityRule(const Probe& p)
{
    if (p.value != 0 && p.value != 7)
        return remark("%1 — создание персонажа в игре даёт 0 или 7; другое значение меняет "
                      "лишь абзац письма о персонаже");
    return Fine;
}

Verdict mercStatusRule(const Probe& p)
{
    if (p.value == 0)
        return Fine;
    // Both values appear in decimal in the finding, as 254 and 252, because apply() prints numbers
    // in base ten.
    if (p.value == 0xFE || p.value == 0xFC)
        return remark("%1 — найм пройдёт, но создание персонажа в игре пишет 0");
    return warning("%1 — игра не наймёт персонажа, а деньги за профиль всё равно спишет");
}

Verdict itemRule(const Probe& p)
{
    if (p.value == 0)
        return Fine;
    // Comes before the lookup because gameItem() answers Undefined for numbers outside its table
    // too; without this test 351 would get the text meant for a gap inside the table.
    if (p.value >= GameItemCount)
        return warning("%1 — у игры нет такого предмета: номера выше 350 она отвергает");
    if (gameItem(int(p.value)).kind == ItemKind::Undefined)
        return warning("%1 — у игры нет предмета с этим номером: её поздняя версия прервётся "
                       "с ошибкой");
    return Fine;
}

Verdict countRule(const Probe& p)
{
    // The count means nothing without an item, so an empty slot passes whatever its count byte
    // holds.
    const int item = p.image.slotItem(p.slot);
    if (item == 0)
        return Fine;
    // The item number may be out of range here, since itemRule() only reports it and does not stop
    // the other rules. The kind is then Undefined, and the tests for zero and for more than 8
    // still apply.
    const GameItem kind = gameItem(item);
    if (p.value == 0)
        return warning("0 при предмете — игра создаст предмет из нуля штук");
    if (p.value > 8)
        return warning("%1 — больше 8: игра остановится на проверке, затем урежет до 8");
    if (kind.kind == ItemKind::Weapon && p.value > 1)
        return warning("%1 — оружие лежит в слоте по одному: игра создаст неправильный "
                       "предмет");
    if (kind.kind != ItemKind::Undefined && p.value > 1 && p.value > kind.perPocket)
        return remark("%1 — в малый карман входит %2: игра разложит предметы заново, "
                      "и лишнее может пропасть",
                      kind.perPocket);
    return Fine;
}

Verdict statusRule(const Probe& p)
{
    // As with the count, the status byte of an empty slot is ignored.
    if (p.image.slotItem(p.slot) == 0 || (p.value >= 1 && p.value <= 100))
        return Fine;
    if (p.value == 0)
        return warning("0 — сломанный предмет: первый выпуск игры так его и оставит, "
                       "поздний поставит 70");
    // The field is an unsigned byte, so only 101..255 remain at this point.
    return warning("%1 — вне 1..100: игра получит испорченный предмет");
}

// One row of the table below: where a value lies, how to read it and which function judges it. A
// new check on an existing field needs only a judge and a row.
struct Rule {
    GameField field;
    int offset; // file offset; for a slot rule, that of slot 1
    // Also decides the pass in which checkForGame() runs the row: zero means once per image,
    // anything else once per slot.
    int stride; // for a slot rule the distance from one slot to the next, else 0
    Read read;
    // Its meaning depends on the row: the field's capacity for Units and Text, where readValue()
    // uses it as a bound, and the lowest clamped value for attributeRule(). The other judges do
    // not use it.
    int param;
    Verdict (*judge)(const Probe&);
};

// Every rule, in the order of the findings. Offsets are file offsets.
const Rule Rules[] = {
    {GameField::FullName, ImpFullName, 0, Read::Units, 30, fullNameRule},
    {GameField::ShortName, ImpShortName, 0, Read::Units, 10, shortNameRule},
    {GameField::Sex, ImpSex, 0, Read::Byte, 0, sexRule},
    {GameField::BodyType, ImpBodyType, 0, Read::Byte, 0, bodyTypeRule},
    {GameField::OneHand, ImpOneHand, 0, Read::Dword, 0, oneHandRule},
    {GameField::Portrait, ImpPortrait, 0, Read::Dword, 0, portraitRule},
    {GameField::Voice, ImpVoice, 0, Read::Dword, 0, voiceRule},
    {GameField::Head, ImpHead, 0, Read::Text, 30, paletteRule},
    {GameField::Skin, ImpSkin, 0, Read::Text, 30, paletteRule},
    {GameField::Vest, ImpVest, 0, Read::Text, 30, paletteRule},
    {GameField::Pants, ImpPants, 0, Read::Text, 30, paletteRule},
    {GameField::Experience, ImpExpLevel, 0, Read::Byte, 0, experienceRule},
    {GameField::Health, ImpHealth, 0, Read::Signed, 15, attributeRule},
    {GameField::Health, ImpHealthCopy, 0, Read::Signed, 15, currentHealthRule},
    {GameField::Agility, ImpAgility, 0, Read::Signed, 1, attributeRule},
    {GameField::Dexterity, ImpDexterity, 0, Read::Signed, 1, attributeRule},
    {GameField::Strength, ImpStrength, 0, Read::Signed, 1, attributeRule},
    {GameField::Wisdom, ImpWisdom, 0, Read::Signed, 1, attributeRule},
    {GameField::Leadership, ImpLeadership, 0, Read::Signed, 1, attributeRule},
    {GameField::Marksmanship, ImpMarksmanship, 0, Read::Signed, 0, attributeRule},
    {GameField::Explosives, ImpExplosives, 0, Read::Signed, 0, attributeRule},
    {GameField::Mechanical, ImpMechanical, 0, Read::Signed, 0, attributeRule},
    {GameField::Medical, ImpMedical, 0, Read::Signed, 0, attributeRule},
    {GameField::Skill1, ImpSkill1, 0, Read::Byte, 0, skillRule},
    {GameField::Skill2, ImpSkill2, 0, Read::Byte, 0, skillRule},
    {GameField::Attitude, ImpAttitude, 0, Read::Byte, 0, attitudeRule},
    {GameField::Disability, ImpDisability, 0, Read::Byte, 0, disabilityRule},
    {GameField::MercStatus, ImpMercStatus, 0, Read::Byte, 0, mercStatusRule},
    {GameField::ItemNumber, ImpItems, 2, Read::Word, 0, itemRule},
    {GameField::ItemCount, ImpCounts, 1, Read::Byte, 0, countRule},
    {GameField::ItemStatus, ImpStatus, 1, Read::Byte, 0, statusRule},
};

// Turns a field into the one number a judge works with. For names this is the count of characters
// before the terminator, so 0 stands for an empty name and `param` for one without a terminator.
qint64 readValue(const ImpBuf& b, int offset, Read read, int param)
{
    switch (read) {
    case Read::Byte:
        return b.byte(offset);
    case Read::Signed:
        // The cast makes the upper half of the byte range negative, so 255 becomes -1.
        return static_cast<std::int8_t>(b.byte(offset));
    case Read::Word:
        return b.word(offset);
    case Read::Dword:
        // The low word comes first in the file. Words 0x0034 and 0x0001 give 0x10034, which is
        // 65588; widening before the shift keeps the high word from overflowing.
        return qint64(b.word(offset)) | (qint64(b.word(offset + 2)) << 16);
    case Read::Units: {
        int n = 0;
        // The bound is tested before the read, so a field without a zero is not read past its end.
        // `param` counts units here, hence the doubled step in bytes.
        while (n < param && b.word(offset + 2 * n) != 0)
            ++n;
        return n;
    }
    case Read::Text: {
        int n = 0;
        while (n < param && b.byte(offset + n) != 0)
            ++n;
        return n;
    }
    }
    // Reached by none of the listed kinds, each of which returns inside the switch.
    return 0;
}

// `says` with each %1 replaced by `value` and each %2 by `arg`, in one pass, so
// neither replacement is looked at again.
QString fill(const char* says, const QString& value, const QString& arg)
{
    // A single pass matters because a palette name comes from the file and may itself contain
    // "%2"; chained QString::arg() calls would then replace that text as if it were a marker.
    const QString text = QString::fromUtf8(says);
    QString out;
    out.reserve(text.size() + value.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A percent sign at the end of the text, or one not followed by 1 or 2, is copied as it
        // stands.
        if (text[i] == QLatin1Char('%') && i + 1 < text.size() &&
            (text[i + 1] == QLatin1Char('1') || text[i + 1] == QLatin1Char('2'))) {
            out += text[i + 1] == QLatin1Char('1') ? value : arg;
            // Steps over the digit, which would otherwise be copied behind the replacement.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void apply(const Rule& rule, const ImpBuf& image, int slot, QList<GameFinding>& out)
{
    // Slots count from 1 and the row's offset is that of slot 1. For the item numbers, with a
    // stride of 2, slot 3 therefore lies 4 bytes further on.
    const int offset = rule.offset + rule.stride * (slot > 0 ? slot - 1 : 0);
    const qint64 value = readValue(image, offset, rule.read, rule.param);
    const Verdict verdict = rule.judge(Probe{image, offset, slot, rule.param, value});
    if (!verdict.flagged)
        return;
    // Only palette fields show their content, converted from Windows-1251 and put in quotation
    // marks. Full and short names are read as Units, so their findings show the length, which is
    // what their texts speak of.
    const QString shown = rule.read == Read::Text
                              ? QString::fromUtf8("«") +
                                    cp1251::toUnicode(image.chars(offset, int(value), 1)) +
                                    QString::fromUtf8("»")
                              : QString::number(value);
    const QString text = gameFieldCaption(rule.field, slot) + QLatin1Char(' ') +
                         fill(verdict.says, shown, QString::number(verdict.arg));
    // The stored value is the number as read, so for a palette or a name it is the length and not
    // the text.
    out.append(GameFinding{verdict.severity, rule.field, slot, value, text});
}

} // namespace

QList<GameFinding> checkForGame(const ImpBuf& image)
{
    QList<GameFinding> findings;
    for (const Rule& rule : Rules)
        if (rule.stride == 0)
            apply(rule, image, 0, findings);
    // The slot loop is the outer one, so the findings for the number, count and status of one slot
    // stand together instead of being grouped by field.
    for (int slot = 1; slot <= SlotCount; ++slot)
        for (const Rule& rule : Rules)
            if (rule.stride != 0)
                apply(rule, image, slot, findings);
    return findings;
}

bool hasWarning(const QList<GameFinding>& findings)
{
    // Remarks alone do not count, and an empty list gives false.
    for (const GameFinding& f : findings)
        if (f.severity == GameSeverity::Warning)
            return true;
    return false;
}

QString gameFieldCaption(GameField field, int slot)
{
    // Stays in place for a field value that no case names, which yields an empty caption.
    const char* caption = "";
    switch (field) {
    case GameField::Voice:
        caption = "Голос:";
        break;
    case GameField::Portrait:
        caption = "Портрет:";
        break;
    case GameField::FullName:
        caption = "Полное имя:";
        break;
    case GameField::ShortName:
        caption = "Короткое имя:";
        break;
    case GameField::Pants:
        caption = "Штаны:";
        break;
    case GameField::Vest:
        caption = "Майка:";
        break;
    case GameField::Skin:
        caption = "Кожа:";
        break;
    case GameField::Head:
        caption = "Голова:";
        break;
    case GameField::Sex:
        caption = "Пол (Мужчина/Женщина):";
        break;
    case GameField::BodyType:
        caption = "Сложение (Качок):";
        break;
    case GameField::OneHand:
        caption = "Однорукий:";
        break;
    case GameField::Experience:
        caption = "Опыт:";
        break;
    case GameField::Health:
        caption = "Здоровье:";
        break;
    case GameField::Agility:
        caption = "Подвижность:";
        break;
    case GameField::Dexterity:
        caption = "Ловкость:";
        break;
    case GameField::Strength:
        caption = "Сила:";
        break;
    case GameField::Wisdom:
        caption = "Мозги:";
        break;
    case GameField::Leadership:
        caption = "Лидерство:";
        break;
    case GameField::Marksmanship:
        caption = "Меткость:";
        break;
    case GameField::Explosives:
        caption = "Взрывчатка:";
        break;
    case GameField::Mechanical:
        caption = "Механика:";
        break;
    case GameField::Medical:
        caption = "Медицина:";
        break;
    case GameField::Skill1:
        caption = "Навык 1:";
        break;
    case GameField::Skill2:
        caption = "Навык 2:";
        break;
    case GameField::Attitude:
        caption = "Характер:";
        break;
    case GameField::Disability:
        caption = "Поведение:";
        break;
    case GameField::MercStatus:
        caption = "Состояние найма (байт 660):";
        break;
    case GameField::ItemNumber:
        caption = "Слот %1: предмет";
        break;
    case GameField::ItemCount:
        caption = "Слот %1: количество";
        break;
    case GameField::ItemStatus:
        caption = "Слот %1: состояние";
        break;
    }
    const QString text = QString::fromUtf8(caption);
    // Only the three item captions hold a %1 for the slot number. A caller must therefore pass a
    // slot from 1 up for those and 0 for the rest, as apply() does; with 0 an item caption would
    // keep its bare %1.
    return slot > 0 ? text.arg(slot) : text;
}

} // namespace inout
