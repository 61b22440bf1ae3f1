#include "gamecheck.h"

#include "cp1251.h"
#include "creationrules.h"
#include "gameitems.h"
#include "hirefindings.h"
#include "hiring.h"

#include <algorithm>
#include <cstring>

namespace imp {

namespace {

// How the game reads a field.
enum class Read {
    Byte,   // unsigned byte
    Signed, // signed byte: 128..255 are negative
    Word,   // 16-bit little-endian
    Dword,  // 32-bit little-endian
    Units,  // a name: 16-bit units up to the first zero unit, at most `param`
    Text,   // a palette name: bytes up to the first zero, at most PaletteLength
};

constexpr int PaletteLength = 30;

// What a rule looks at: the whole image (some rules depend on another field),
// the field's position and its value as read.
struct Probe {
    const ImpBuf& image;
    int offset;
    int slot; // 1..19 for a slot rule, else 0
    int param;
    qint64 value;
};

// A rule's judgement of a field. `says` is UTF-8 text behind the field's caption, with %1 for
// the value, %2 for `arg`, %3 for the byte as stored and %4 for `arg2`. `fix`,
// where set, is the fix's label with %1 for `fixValue`.
struct Judgement {
    bool flagged = false;
    GameSeverity severity = GameSeverity::Remark;
    const char* says = nullptr;
    qint64 arg = 0;
    qint64 arg2 = 0;
    const char* fix = nullptr;
    qint64 fixValue = 0;
    const char* fixText = nullptr; // a name the fix writes

    constexpr Judgement fixedBy(const char* label, qint64 to) const
    {
        Judgement v = *this;
        v.fix = label;
        v.fixValue = to;
        return v;
    }
};

constexpr Judgement Fine{};
constexpr Judgement remark(const char* says, qint64 arg = 0, qint64 arg2 = 0)
{
    return {true, GameSeverity::Remark, says, arg, arg2};
}
constexpr Judgement warning(const char* says, qint64 arg = 0, qint64 arg2 = 0)
{
    return {true, GameSeverity::Warning, says, arg, arg2};
}

int sexByte(const ImpBuf& b) { return b.byte(ImpSex); }
int bodyType(const ImpBuf& b) { return b.byte(ImpBodyType); }

// The game's creation gives a male the first half of the codes and a female
// the second; only the game's sex byte says which the character is.
Judgement otherSex(const Probe& p, qint64 femaleFrom, const char* says)
{
    const int sex = sexByte(p.image);
    if (sex <= 1 && (p.value >= femaleFrom) != (sex == 1))
        return remark(says);
    return Fine;
}

// The voice code is the number of the game's profile that the file replaces:
// 51..56 are the six places kept for created characters.
Judgement voiceRule(const Probe& p)
{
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

Judgement portraitRule(const Probe& p)
{
    if (p.value >= 16)
        return warning("код %1 — игра прочтёт положение лица за концом своих таблиц "
                       "(в них 16 строк)");
    return otherSex(p, 8, "код %1 — портрет другого пола: создание персонажа в игре так не делает");
}

bool startsWithSpace(const Probe& p)
{
    return p.value > 0 && nameStartsWithSpace(p.image, p.offset);
}

Judgement fullNameRule(const Probe& p)
{
    if (p.value == 0)
        return warning("пусто — у персонажа не будет имени: создание персонажа в игре "
                       "пустого имени не допускает");
    if (p.value >= p.param)
        return remark("%1 знаков без нуля в конце — игра прочтёт имя дальше его поля "
                      "(создание персонажа даёт не больше 29)");
    if (startsWithSpace(p))
        return remark("начинается с пробела — создание персонажа в игре такого имени "
                      "не допускает");
    return Fine;
}

Judgement shortNameRule(const Probe& p)
{
    if (p.value == 0)
        return warning("пусто — персонаж останется без имени во всех списках игры");
    if (p.value >= p.param)
        return remark("%1 знаков — в поле игры на 10 знаков не останется нуля в конце: "
                      "игра прочтёт имя дальше его поля")
            .fixedBy("Исправить: обрезать до %1 знаков", 8);
    if (p.value > 8)
        return remark("%1 знаков — создание персонажа в игре даёт не больше 8")
            .fixedBy("Исправить: обрезать до %1 знаков", 8);
    if (startsWithSpace(p))
        return remark("начинается с пробела — создание персонажа в игре такого имени "
                      "не допускает");
    return Fine;
}

// The part of the body a palette colours; the game takes it from the palette,
// not from the field that names it.
enum Part { Hair, SkinPart, VestPart, PantsPart };

// The game's palette names are the window's lists but for the two vest names
// below; the game looks a name up in one file for all four fields.
constexpr FieldId PartLists[] = {FieldId::Head, FieldId::Skin, FieldId::Vest, FieldId::Pants};

// The editor's vest list spells two of the game's vest palettes its own way.
struct Respelt {
    const char* editor;
    const char* game;
    const char* says;
    const char* fix;
};
const Respelt Respelled[] = {
    {"GREYVEST", "greyVEST",
     "%1 — игра знает эту палитру как «greyVEST» (имя сверяется с учётом регистра): цвета "
     "останутся прежними",
     "Исправить: «greyVEST»"},
    {"YELLOWSHIRT", "GYELLOWSHIRT",
     "%1 — игра знает эту палитру как «GYELLOWSHIRT»: цвета останутся прежними",
     "Исправить: «GYELLOWSHIRT»"},
};

// `param` is the part the field is for.
Judgement paletteRule(const Probe& p)
{
    const auto* name = reinterpret_cast<const char*>(p.image.bytes.data() + p.offset);
    const auto length = static_cast<std::size_t>(p.value);
    const auto is = [&](const char* known) {
        return std::strlen(known) == length && std::memcmp(known, name, length) == 0;
    };
    for (const Respelt& r : Respelled)
        if (is(r.editor)) {
            Judgement v = remark(r.says).fixedBy(r.fix, 0);
            v.fixText = r.game;
            return v;
        }
    for (int part = Hair; part <= PantsPart; ++part) {
        const std::span<const ValueName> names = fieldRow(PartLists[part]).names;
        const bool listed =
            std::any_of(names.begin(), names.end(),
                        [&](const ValueName& n) { return is(n.name); }) ||
            (part == VestPart && std::any_of(std::begin(Respelled), std::end(Respelled),
                                             [&](const Respelt& r) { return is(r.game); }));
        if (!listed)
            continue;
        if (part == p.param)
            return Fine;
        switch (part) {
        case Hair:
            return remark("%1 — палитра волос: игра перекрасит волосы, а не эту часть");
        case SkinPart:
            return remark("%1 — палитра кожи: игра перекрасит кожу, а не эту часть");
        case VestPart:
            return remark("%1 — палитра майки: игра перекрасит майку, а не эту часть");
        case PantsPart:
            return remark("%1 — палитра штанов: игра перекрасит штаны, а не эту часть");
        }
    }
    return remark("%1 — такой палитры в игре нет: цвета останутся прежними");
}

// The fix for the sex byte: the one the body type stands for.
Judgement bySex(Judgement v, int body)
{
    return body == 3 ? v.fixedBy("Исправить: пол по сложению (женщина)", 1)
                     : v.fixedBy("Исправить: пол по сложению (мужчина)", 0);
}

Judgement sexRule(const Probe& p)
{
    const int body = bodyType(p.image);
    if (p.value > 1)
        return bySex(remark("%1 — создание персонажа в игре пишет 0 (мужчина) или 1 (женщина): "
                            "игра сочтёт персонажа женщиной в текстах, заданиях и морали"),
                     body);
    if (body == 3 && p.value == 0)
        return bySex(remark("0 (мужчина) при женском сложении — в текстах, заданиях и правилах "
                            "морали игра будет считать персонажа мужчиной"),
                     body);
    if (body <= 2 && p.value == 1)
        return bySex(remark("1 (женщина) при мужском сложении — в текстах, заданиях и правилах "
                            "морали игра будет считать персонажа женщиной"),
                     body);
    return Fine;
}

Judgement bodyTypeRule(const Probe& p)
{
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
Judgement oneHandRule(const Probe& p)
{
    if (p.value == 0 || (p.value == 3 && bodyType(p.image) == 1))
        return Fine;
    if (bodyType(p.image) != 1)
        return remark("%1 — флаги сложения действуют только на качка: игра их не заметит");
    return remark("%1 — создание персонажа в игре пишет 0, редактор для однорукого "
                  "качка — 3");
}

Judgement experienceRule(const Probe& p)
{
    if (p.value == 0)
        return warning("0 — игра разделит на ноль при первом обновлении характеристик "
                       "(после первой атаки отряда)")
            .fixedBy("Исправить: опыт %1", 1);
    if (p.value < 0)
        return warning("%3 — игра прочтёт этот байт как %1: персонаж будет воевать на уровне %1, "
                       "пока первое обновление характеристик не поднимет его до 1");
    if (p.value > 10)
        return remark("%1 — игра урежет до 10 при первом обновлении характеристик");
    return Fine;
}

// `param` is the lowest value the game clamps the attribute to; where it is 0
// (the four skills) creation may also leave the attribute at 0.
Judgement attributeRule(const Probe& p)
{
    const qint64 v = p.value;
    if ((v >= 35 && v <= 85) || (v == 0 && p.param == 0))
        return Fine;
    if (v < 0)
        return warning("%3 — игра прочтёт этот байт как %1 и при первом обновлении "
                       "характеристик поставит %2: самое слабое значение вместо сильного",
                       p.param);
    if (v < p.param)
        return remark("%1 — игра поднимет до %2 при первом обновлении характеристик", p.param);
    if (v > 100)
        return remark("%1 — игра урежет до 100 при первом обновлении характеристик");
    return remark("%1 — создание персонажа в игре даёт от 35 до 85");
}

// Below 15 the character arrives dying, and nothing in the game raises it.
Judgement healthRule(const Probe& p)
{
    if (p.value < 0)
        return warning("%3 — игра прочтёт этот байт как %1: персонаж прибудет умирающим, "
                       "будет истекать кровью каждый ход, пока его не вылечат, и не будет "
                       "расти в характеристиках");
    if (p.value < 15)
        return warning("%1 — меньше 15: персонаж прибудет умирающим, будет истекать кровью "
                       "каждый ход, пока его не вылечат, и не будет расти в характеристиках");
    return attributeRule(p);
}

// The editor writes the copy equal to the health; only a copy of a file
// written elsewhere can differ.
Judgement currentHealthRule(const Probe& p)
{
    const auto health = static_cast<std::int8_t>(p.image.byte(ImpHealth));
    if (p.value < 15 && health >= 15)
        return warning("текущее %1 — меньше 15: персонаж прибудет умирающим и будет истекать "
                       "кровью каждый ход, пока его не вылечат");
    return Fine;
}

// `param` is the offset of the other skill byte.
Judgement skillRule(const Probe& p)
{
    const qint64 v = p.value;
    if (v < 0)
        return warning("%3 — игра прочтёт этот байт как %1: вне таблицы навыков игры (0..16), "
                       "название она возьмёт из чужой памяти");
    if (v > 16)
        return warning("%1 — за концом таблицы навыков игры (0..16): игра возьмёт "
                       "название из чужой памяти");
    if (v == 16)
        return remark("16 — игра покажет вместо названия навыка «(Expert)»");
    if (v == HeavyWeapons || v == 11 || v == 14 || v == 15)
        return remark("%1 — создание персонажа в игре этот навык не даёт");
    const int body = bodyType(p.image);
    if (v == MartialArts && (body == 1 || body == 3 || sexByte(p.image) == 1))
        return remark("12 — своих приёмов каратэ у качка и у женщины в игре нет; создание "
                      "персонажа даёт им вместо этого навык 2");
    if (v == Electronics && skillAtZero(p.image, ImpMechanical))
        return remark("3 — создание персонажа в игре не даёт электронику при механике 0");
    if (v == AutoWeapons && skillAtZero(p.image, ImpMarksmanship))
        return remark("8 — создание персонажа в игре не даёт автоматическое оружие при "
                      "меткости 0");
    // The pair is judged once, at the second byte.
    if (p.offset == ImpSkill2 && (v == Electronics || v == Ambidextrous) &&
        p.image.byte(p.param) == v)
        return remark("%1 дважды — создание персонажа в игре не даёт этот навык дважды");
    return Fine;
}

Judgement attitudeRule(const Probe& p)
{
    if (p.value == 7 || p.value > 9)
        return remark("%1 — игра не выберет по нему ни текста письма, ни правила морали");
    return Fine;
}

Judgement disabilityRule(const Probe& p)
{
    // The traits 1..6 as the game plays them; its creation leaves them out
    // because a created character has no spoken lines for them.
    static const char* const Traits[] = {
        "%1 — «непереносимость жары»: игра будет разыгрывать эту черту, но без реплик персонажа",
        "%1 — «нервозность»: игра будет разыгрывать эту черту, но без реплик персонажа",
        "%1 — «клаустрофобия»: игра будет разыгрывать эту черту, но без реплик персонажа",
        "%1 — «не умеет плавать»: игра будет разыгрывать эту черту, но без реплик персонажа",
        "%1 — «боязнь насекомых»: игра будет разыгрывать эту черту, но без реплик персонажа",
        "%1 — «забывчивость»: игра будет разыгрывать эту черту, но без реплик персонажа",
    };
    if (p.value >= 1 && p.value <= 6)
        return remark(Traits[p.value - 1]);
    if (p.value > 7)
        return remark("%1 — такой черты в игре нет: она не выберет никакой");
    return Fine;
}

// The creation hires the character before it writes the file (0xFC); a
// profile not yet hired holds 0.
Judgement mercStatusRule(const Probe& p)
{
    if (p.value == 0 || p.value == 0xFE || p.value == 0xFC)
        return Fine;
    return warning("%1 — игра не наймёт персонажа, а деньги за профиль всё равно спишет")
        .fixedBy("Исправить: состояние найма %1", 0);
}

Judgement itemRule(const Probe& p)
{
    if (p.value == 0)
        return Fine;
    if (p.value >= GameItemCount)
        return warning("%1 — у игры нет такого предмета: первый выпуск молча его выбросит, "
                       "поздний прервётся с ошибкой")
            .fixedBy("Исправить: пустой слот", 0);
    const GameItem item = gameItem(int(p.value));
    if (item.kind == ItemKind::Undefined)
        return warning("%1 — у игры нет предмета с этим номером: первый выпуск его потеряет, "
                       "поздний прервётся с ошибкой")
            .fixedBy("Исправить: пустой слот", 0);
    return Fine; // where hiring puts it, and what it loses, is the hiring's finding
}

Judgement statusRule(const Probe& p)
{
    const int number = p.image.slotItem(p.slot);
    if (number == 0 || (p.value >= 1 && p.value <= 100))
        return Fine;
    if (gameItem(number).kind == ItemKind::Magazine)
        return Fine; // the game makes every magazine full
    if (number == MoneyItem) {
        if (p.value < 0)
            return warning("%3 — у денег это сумма в единицах по 50, и игра прочтёт байт как "
                           "%1: сумма %2 $ отрицательная, и игра запишет %4 $",
                           p.value * 50, qint64(quint32(p.value * 50)));
        return p.value == 0 ? remark("0 — у денег это сумма в единицах по 50: игра создаст "
                                     "пустую пачку")
                            : Fine;
    }
    if (p.value == 0)
        return warning("0 — сломанный предмет: первый выпуск игры так его и оставит, "
                       "поздний поставит 70")
            .fixedBy("Исправить: состояние %1", 100);
    if (p.value < 0)
        return warning("%3 — игра прочтёт этот байт как %1: испорченный предмет")
            .fixedBy("Исправить: состояние %1", 100);
    return warning("%1 — вне 1..100: игра получит испорченный предмет")
        .fixedBy("Исправить: состояние %1", 100);
}

struct Rule {
    GameField field;
    int offset; // file offset; for a slot rule, that of slot 1
    int stride; // for a slot rule the distance from one slot to the next, else 0
    Read read;
    int param;
    Judgement (*judge)(const Probe&);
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
    {GameField::Head, ImpHead, 0, Read::Text, Hair, paletteRule},
    {GameField::Skin, ImpSkin, 0, Read::Text, SkinPart, paletteRule},
    {GameField::Vest, ImpVest, 0, Read::Text, VestPart, paletteRule},
    {GameField::Pants, ImpPants, 0, Read::Text, PantsPart, paletteRule},
    {GameField::Experience, ImpExpLevel, 0, Read::Signed, 0, experienceRule},
    {GameField::Health, ImpHealth, 0, Read::Signed, 15, healthRule},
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
    {GameField::Skill1, ImpSkill1, 0, Read::Signed, ImpSkill2, skillRule},
    {GameField::Skill2, ImpSkill2, 0, Read::Signed, ImpSkill1, skillRule},
    {GameField::Attitude, ImpAttitude, 0, Read::Byte, 0, attitudeRule},
    {GameField::Disability, ImpDisability, 0, Read::Byte, 0, disabilityRule},
    {GameField::MercStatus, ImpMercStatus, 0, Read::Byte, 0, mercStatusRule},
    {GameField::ItemNumber, ImpItems, 2, Read::Word, 0, itemRule},
    {GameField::ItemStatus, ImpStatus, 1, Read::Signed, 0, statusRule},
};

qint64 readValue(const ImpBuf& b, int offset, Read read, int param)
{
    switch (read) {
    case Read::Byte:
        return b.byte(offset);
    case Read::Signed:
        return static_cast<std::int8_t>(b.byte(offset));
    case Read::Word:
        return b.word(offset);
    case Read::Dword:
        return qint64(b.word(offset)) | (qint64(b.word(offset + 2)) << 16);
    case Read::Units:
        return nameLength(b, offset, param);
    case Read::Text: {
        int n = 0;
        while (n < PaletteLength && b.byte(offset + n) != 0)
            ++n;
        return n;
    }
    }
    return 0;
}

// `says` with each %N replaced by `args[N - 1]`, in one pass, so no
// replacement is looked at again.
QString fill(const char* says, const QString (&args)[4])
{
    const QString text = QString::fromUtf8(says);
    QString out;
    out.reserve(text.size() + args[0].size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t next = i + 1 < text.size() ? text[i + 1].unicode() : 0;
        if (text[i] == QLatin1Char('%') && next >= u'1' && next <= u'4') {
            out += args[next - u'1'];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void apply(const Rule& rule, const ImpBuf& image, int slot, QList<GameFinding>& out)
{
    const int offset = rule.offset + rule.stride * (slot > 0 ? slot - 1 : 0);
    const qint64 value = readValue(image, offset, rule.read, rule.param);
    const Judgement verdict = rule.judge(Probe{image, offset, slot, rule.param, value});
    if (!verdict.flagged)
        return;
    const QString shown = rule.read == Read::Text
                              ? QString::fromUtf8("«") +
                                    cp1251::toUnicode(image.chars(offset, int(value), 1)) +
                                    QString::fromUtf8("»")
                              : QString::number(value);
    const QString args[4] = {shown, QString::number(verdict.arg),
                             QString::number(image.byte(offset)), QString::number(verdict.arg2)};
    const QString text =
        gameFieldCaption(rule.field, slot) + QLatin1Char(' ') + fill(verdict.says, args);
    GameFix fix;
    if (verdict.fix) {
        const QString fixArgs[4] = {QString::number(verdict.fixValue), {}, {}, {}};
        fix = GameFix{fill(verdict.fix, fixArgs), verdict.fixValue,
                      verdict.fixText ? QByteArray(verdict.fixText) : QByteArray()};
    }
    out.append(GameFinding{verdict.severity, rule.field, slot, offset, value, text, fix});
}

// The findings before their fixes are proven.
QList<GameFinding> findingsOf(const ImpBuf& image)
{
    QList<GameFinding> findings;
    for (const Rule& rule : Rules)
        if (rule.stride == 0)
            apply(rule, image, 0, findings);
    const qsizetype slotsFrom = findings.size();
    for (int slot = 1; slot <= SlotCount; ++slot)
        for (const Rule& rule : Rules)
            if (rule.stride != 0)
                apply(rule, image, slot, findings);
    appendHireFindings(image, hire(image), findings);
    // Slot by slot, and in a slot item, count, status.
    std::stable_sort(findings.begin() + slotsFrom, findings.end(),
                     [](const GameFinding& a, const GameFinding& b) {
                         return a.slot != b.slot ? a.slot < b.slot : a.field < b.field;
                     });
    return findings;
}

// A fix holds when, applied, nothing is left to say about its field and no
// warning appears that was not there before.
bool fixHolds(const ImpBuf& image, const QList<GameFinding>& before, const GameFinding& f)
{
    const QList<GameFinding> after = findingsOf(withGameFix(image, f));
    for (const GameFinding& a : after) {
        if (a.field == f.field && a.slot == f.slot)
            return false;
        if (a.severity == GameSeverity::Warning &&
            std::none_of(before.begin(), before.end(),
                         [&a](const GameFinding& b) { return b.text == a.text; }))
            return false;
    }
    return true;
}

} // namespace

QList<GameFinding> checkForGame(const ImpBuf& image)
{
    QList<GameFinding> findings = findingsOf(image);
    for (GameFinding& f : findings)
        if (f.fix.available() && !fixHolds(image, findings, f))
            f.fix = {};
    return findings;
}

bool hasWarning(const QList<GameFinding>& findings)
{
    for (const GameFinding& f : findings)
        if (f.severity == GameSeverity::Warning)
            return true;
    return false;
}

QString gameSeverityName(GameSeverity severity)
{
    return severity == GameSeverity::Warning ? QString::fromUtf8("Опасно")
                                             : QString::fromUtf8("Замечание");
}

QString gameReport(const QList<GameFinding>& findings)
{
    QString report;
    for (const GameFinding& f : findings) {
        report += gameSeverityName(f.severity) + QStringLiteral(": ") + f.text;
        if (f.fix.available())
            report += QStringLiteral(" (") + f.fix.label + QLatin1Char(')');
        report += QLatin1Char('\n');
    }
    return report;
}

QString gameFieldCaption(GameField field, int slot)
{
    return slot > 0 ? fieldCaption(field, slot) : fieldLabel(field);
}

} // namespace imp
