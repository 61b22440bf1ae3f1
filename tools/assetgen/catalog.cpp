// The fallback item catalogs. Every number is the game's own item number (the
// table in items.tsv); the names are of our own making, by the game's
// identifier of each item. Numbers the game leaves empty carry UndefinedName.
//
// Record layout: 800 bytes per item, no header, record k = item number k. The
// name is a run of 16-bit little-endian units at the start of the record, one
// per character, ended by a zero unit: a Windows-1251 byte b is stored as b + 1,
// a space as 32. The rest of the record is zero.
#include "assetgen.h"

#include <QHash>
#include <QSet>

namespace assetgen {

namespace {

// Pairs one item of the table with the name given to it. The order of the pairs does not matter,
// because catalogNames looks them up by identifier and takes the item order from the table rows. A
// new item therefore needs both a row in the table and a pair here; with only one of the two,
// catalogNames throws.
struct Named {
    // Must equal the row's identifier character for character, case included, since it serves as a
    // hash key. It is read as Latin-1.
    const char* identifier;
    // Read as UTF-8, so this source has to be saved and compiled as UTF-8 for the Cyrillic to
    // survive. checkNames sets the other rules: not empty, no space at either end, not used by
    // another item, at most NameLimit characters, and nothing outside Windows-1251.
    const char* name;
};

// Magazines are named "Магазин <calibre>, <rounds> <kind>"; armour treated with
// compound 18 or with the creatures' queen's blood carries "(С18)" or "(кровь)".
const Named Names[] = {
    {"(empty slot)", "Пусто"},
    // Weapons
    {"GLOCK_17", "Glock 17"},
    {"GLOCK_18", "Glock 18"},
    {"BERETTA_92F", "Beretta 92F"},
    {"BERETTA_93R", "Beretta 93R"},
    {"SW38", "Револьвер S&W .38"},
    {"BARRACUDA", "Револьвер Barracuda .357"},
    {"DESERTEAGLE", "Desert Eagle .357"},
    {"M1911", "Кольт M1911"},
    {"MP5K", "H&K MP5K"},
    {"MAC10", "MAC-10"},
    {"THOMPSON", "Томпсон M1A1"},
    {"COMMANDO", "Colt Commando"},
    {"MP53", "H&K MP53"},
    {"AKSU74", "АКС-74У"},
    {"P90", "FN P90"},
    {"TYPE85", "Пистолет-пулемёт Тип 85"},
    {"SKS", "Карабин СКС"},
    {"DRAGUNOV", "Снайперская винтовка СВД"},
    {"M24", "Снайперская винтовка M24"},
    {"AUG", "Steyr AUG"},
    {"G41", "H&K G41"},
    {"MINI14", "Ruger Mini-14"},
    {"C7", "Diemaco C7"},
    {"FAMAS", "FAMAS"},
    {"AK74", "АК-74"},
    {"AKM", "АКМ"},
    {"M14", "Винтовка M14"},
    {"FNFAL", "FN FAL"},
    {"G3A3", "H&K G3A3"},
    {"G11", "H&K G11"},
    {"M870", "Remington 870"},
    {"SPAS15", "SPAS-15"},
    {"CAWS", "Дробовик CAWS"},
    {"MINIMI", "Пулемёт FN Minimi"},
    {"RPK74", "Пулемёт РПК-74"},
    {"HK21E", "Пулемёт H&K 21E"},
    {"COMBAT_KNIFE", "Нож боевой"},
    {"THROWING_KNIFE", "Нож метательный"},
    {"ROCK", "Камень"},
    {"GLAUNCHER", "Гранатомёт 40 мм"},
    {"MORTAR", "Миномёт"},
    {"ROCK2", "Камень малый"},
    {"CREATURE_YOUNG_MALE_CLAWS", "Когти молодого самца твари"},
    {"CREATURE_OLD_MALE_CLAWS", "Когти старого самца твари"},
    {"CREATURE_YOUNG_FEMALE_CLAWS", "Когти молодой самки твари"},
    {"CREATURE_OLD_FEMALE_CLAWS", "Когти старой самки твари"},
    {"CREATURE_QUEEN_TENTACLES", "Щупальца королевы тварей"},
    {"CREATURE_QUEEN_SPIT", "Плевок королевы тварей"},
    {"BRASS_KNUCKLES", "Кастет"},
    {"UNDER_GLAUNCHER", "Подствольный гранатомёт"},
    {"ROCKET_LAUNCHER", "Реактивный гранатомёт LAW"},
    {"WILDCAT_CLAW_ATTACK", "Удар когтями дикой кошки"},
    {"WILDCAT_BITE", "Укус дикой кошки"},
    {"MACHETE", "Мачете"},
    {"ROCKET_RIFLE", "Ракетная винтовка"},
    {"AUTOMAG_III", "AutoMag III"},
    {"CREATURE_INFANT_SPIT", "Плевок детёныша твари"},
    {"CREATURE_YOUNG_MALE_SPIT", "Плевок молодого самца твари"},
    {"CREATURE_OLD_MALE_SPIT", "Плевок старого самца твари"},
    {"TANK_CANNON", "Танковая пушка"},
    {"DART_GUN", "Пистолет с дротиками"},
    {"BLOODY_THROWING_KNIFE", "Нож метательный в крови"},
    {"FLAMETHROWER", "Огнемёт"},
    {"CROWBAR", "Лом"},
    {"AUTO_ROCKET_RIFLE", "Автоматическая ракетная винтовка"},
    // Magazines
    {"CLIP9_15", "Магазин 9 мм, 15 патронов"},
    {"CLIP9_30", "Магазин 9 мм, 30 патронов"},
    {"CLIP9_15_AP", "Магазин 9 мм, 15 бронебойных"},
    {"CLIP9_30_AP", "Магазин 9 мм, 30 бронебойных"},
    {"CLIP9_15_HP", "Магазин 9 мм, 15 экспансивных"},
    {"CLIP9_30_HP", "Магазин 9 мм, 30 экспансивных"},
    {"CLIP38_6", "Магазин .38, 6 патронов"},
    {"CLIP38_6_AP", "Магазин .38, 6 бронебойных"},
    {"CLIP38_6_HP", "Магазин .38, 6 экспансивных"},
    {"CLIP45_7", "Магазин .45, 7 патронов"},
    {"CLIP45_30", "Магазин .45, 30 патронов"},
    {"CLIP45_7_AP", "Магазин .45, 7 бронебойных"},
    {"CLIP45_30_AP", "Магазин .45, 30 бронебойных"},
    {"CLIP45_7_HP", "Магазин .45, 7 экспансивных"},
    {"CLIP45_30_HP", "Магазин .45, 30 экспансивных"},
    {"CLIP357_6", "Магазин .357, 6 патронов"},
    {"CLIP357_9", "Магазин .357, 9 патронов"},
    {"CLIP357_6_AP", "Магазин .357, 6 бронебойных"},
    {"CLIP357_9_AP", "Магазин .357, 9 бронебойных"},
    {"CLIP357_6_HP", "Магазин .357, 6 экспансивных"},
    {"CLIP357_9_HP", "Магазин .357, 9 экспансивных"},
    {"CLIP545_30_AP", "Магазин 5,45 мм, 30 бронебойных"},
    {"CLIP545_30_HP", "Магазин 5,45 мм, 30 экспансивных"},
    {"CLIP556_30_AP", "Магазин 5,56 мм, 30 бронебойных"},
    {"CLIP556_30_HP", "Магазин 5,56 мм, 30 экспансивных"},
    {"CLIP762W_10_AP", "Магазин 7,62x39, 10 бронебойных"},
    {"CLIP762W_30_AP", "Магазин 7,62x39, 30 бронебойных"},
    {"CLIP762W_10_HP", "Магазин 7,62x39, 10 экспансивных"},
    {"CLIP762W_30_HP", "Магазин 7,62x39, 30 экспансивных"},
    {"CLIP762N_5_AP", "Магазин 7,62x51, 5 бронебойных"},
    {"CLIP762N_20_AP", "Магазин 7,62x51, 20 бронебойных"},
    {"CLIP762N_5_HP", "Магазин 7,62x51, 5 экспансивных"},
    {"CLIP762N_20_HP", "Магазин 7,62x51, 20 экспансивных"},
    {"CLIP47_50_SAP", "Магазин 4,7 мм, 50 полубронебойных"},
    {"CLIP57_50_AP", "Магазин 5,7 мм, 50 бронебойных"},
    {"CLIP57_50_HP", "Магазин 5,7 мм, 50 экспансивных"},
    {"CLIP12G_7", "Магазин 12 кал., 7 патронов"},
    {"CLIP12G_7_BUCKSHOT", "Магазин 12 кал., 7 с картечью"},
    {"CLIPCAWS_10_SAP", "Магазин CAWS, 10 полубронебойных"},
    {"CLIPCAWS_10_FLECH", "Магазин CAWS, 10 стреловидных"},
    {"CLIPROCKET_AP", "Магазин ракет, 5 бронебойных"},
    {"CLIPROCKET_HE", "Магазин ракет, 5 фугасных"},
    {"CLIPROCKET_HEAT", "Магазин ракет, 5 кумулятивных"},
    {"CLIPDART_SLEEP", "Магазин, 1 дротик со снотворным"},
    {"CLIPFLAME", "Магазин огнемёта, 5 зарядов"},
    // Explosives
    {"STUN_GRENADE", "Граната светошумовая"},
    {"TEARGAS_GRENADE", "Граната слезоточивая"},
    {"MUSTARD_GRENADE", "Граната с ипритом"},
    {"MINI_GRENADE", "Граната малая"},
    {"HAND_GRENADE", "Граната ручная"},
    {"RDX", "Гексоген"},
    {"TNT", "Тротил"},
    {"HMX", "Октоген"},
    {"C1", "Взрывчатка C1"},
    {"MORTAR_SHELL", "Мина миномётная"},
    {"MINE", "Мина"},
    {"C4", "Взрывчатка C4"},
    {"TRIP_FLARE", "Растяжка с осветительной ракетой"},
    {"TRIP_KLAXON", "Растяжка с сиреной"},
    {"SHAPED_CHARGE", "Кумулятивный заряд"},
    {"BREAK_LIGHT", "Химический светильник"},
    {"GL_HE_GRENADE", "Граната 40 мм фугасная"},
    {"GL_TEARGAS_GRENADE", "Граната 40 мм слезоточивая"},
    {"GL_STUN_GRENADE", "Граната 40 мм светошумовая"},
    {"GL_SMOKE_GRENADE", "Граната 40 мм дымовая"},
    {"SMOKE_GRENADE", "Граната дымовая"},
    {"TANK_SHELL", "Танковый снаряд"},
    {"STRUCTURE_IGNITE", "Поджог строения"},
    {"CREATURE_COCKTAIL", "Смесь тварей"},
    {"STRUCTURE_EXPLOSION", "Взрыв строения"},
    {"GREAT_BIG_EXPLOSION", "Большой взрыв"},
    {"BIG_TEAR_GAS", "Облако слезоточивого газа"},
    {"SMALL_CREATURE_GAS", "Газ тварей, малое облако"},
    {"LARGE_CREATURE_GAS", "Газ тварей, большое облако"},
    {"VERY_SMALL_CREATURE_GAS", "Газ тварей, клочок"},
    // Armour
    {"FLAK_JACKET", "Жилет противоосколочный"},
    {"FLAK_JACKET_18", "Жилет противоосколочный (С18)"},
    {"FLAK_JACKET_Y", "Жилет противоосколочный (кровь)"},
    {"KEVLAR_VEST", "Кевларовый бронежилет"},
    {"KEVLAR_VEST_18", "Кевларовый бронежилет (С18)"},
    {"KEVLAR_VEST_Y", "Кевларовый бронежилет (кровь)"},
    {"SPECTRA_VEST", "Бронежилет Spectra"},
    {"SPECTRA_VEST_18", "Бронежилет Spectra (С18)"},
    {"SPECTRA_VEST_Y", "Бронежилет Spectra (кровь)"},
    {"KEVLAR_LEGGINGS", "Кевларовые поножи"},
    {"KEVLAR_LEGGINGS_18", "Кевларовые поножи (С18)"},
    {"KEVLAR_LEGGINGS_Y", "Кевларовые поножи (кровь)"},
    {"SPECTRA_LEGGINGS", "Поножи Spectra"},
    {"SPECTRA_LEGGINGS_18", "Поножи Spectra (С18)"},
    {"SPECTRA_LEGGINGS_Y", "Поножи Spectra (кровь)"},
    {"STEEL_HELMET", "Каска стальная"},
    {"KEVLAR_HELMET", "Кевларовый шлем"},
    {"KEVLAR_HELMET_18", "Кевларовый шлем (С18)"},
    {"KEVLAR_HELMET_Y", "Кевларовый шлем (кровь)"},
    {"SPECTRA_HELMET", "Шлем Spectra"},
    {"SPECTRA_HELMET_18", "Шлем Spectra (С18)"},
    {"SPECTRA_HELMET_Y", "Шлем Spectra (кровь)"},
    {"CERAMIC_PLATES", "Керамические пластины"},
    {"CREATURE_INFANT_HIDE", "Шкура детёныша твари"},
    {"CREATURE_YOUNG_MALE_HIDE", "Шкура молодого самца твари"},
    {"CREATURE_OLD_MALE_HIDE", "Шкура старого самца твари"},
    {"CREATURE_QUEEN_HIDE", "Шкура королевы тварей"},
    {"LEATHER_JACKET", "Кожаная куртка"},
    {"LEATHER_JACKET_W_KEVLAR", "Кожаная куртка с кевларом"},
    {"LEATHER_JACKET_W_KEVLAR_18", "Кожаная куртка с кевларом (С18)"},
    {"LEATHER_JACKET_W_KEVLAR_Y", "Кожаная куртка с кевларом (кровь)"},
    {"CREATURE_YOUNG_FEMALE_HIDE", "Шкура молодой самки твари"},
    {"CREATURE_OLD_FEMALE_HIDE", "Шкура старой самки твари"},
    {"TSHIRT", "Футболка"},
    {"TSHIRT_2", "Футболка с рисунком"},
    {"KEVLAR2_VEST", "Кевларовый бронежилет 2"},
    {"KEVLAR2_VEST_18", "Кевларовый бронежилет 2 (С18)"},
    {"KEVLAR2_VEST_Y", "Кевларовый бронежилет 2 (кровь)"},
    // Other items
    {"FIRSTAIDKIT", "Аптечка"},
    {"MEDICKIT", "Медицинская сумка"},
    {"TOOLKIT", "Набор инструментов"},
    {"LOCKSMITHKIT", "Набор отмычек"},
    {"CAMOUFLAGEKIT", "Камуфляжный грим"},
    {"BOOBYTRAPKIT", "Набор минёра"},
    {"SILENCER", "Глушитель"},
    {"SNIPERSCOPE", "Оптический прицел"},
    {"BIPOD", "Сошки"},
    {"EXTENDEDEAR", "Усилитель слуха"},
    {"NIGHTGOGGLES", "Очки ночного видения"},
    {"SUNGOGGLES", "Солнцезащитные очки"},
    {"GASMASK", "Противогаз"},
    {"CANTEEN", "Фляга"},
    {"METALDETECTOR", "Металлоискатель"},
    {"COMPOUND18", "Состав 18"},
    {"JAR_QUEEN_CREATURE_BLOOD", "Банка с кровью королевы тварей"},
    {"JAR_ELIXIR", "Банка с эликсиром"},
    {"MONEY", "Деньги"},
    {"JAR", "Пустая банка"},
    {"JAR_CREATURE_BLOOD", "Банка с кровью твари"},
    {"ADRENALINE_BOOSTER", "Адреналин"},
    {"DETONATOR", "Детонатор"},
    {"REMDETONATOR", "Детонатор радиоуправляемый"},
    {"VIDEOTAPE", "Видеокассета"},
    {"DEED", "Купчая"},
    {"LETTER", "Письмо"},
    {"TERRORIST_INFO", "Досье на террористов"},
    {"CHALICE", "Чаша"},
    {"WILDCAT_CLAWS", "Когти дикой кошки"},
    {"WILDCAT_TEETH", "Зубы дикой кошки"},
    {"WILDCAT_PELT", "Шкура дикой кошки"},
    {"SWITCH", "Рубильник"},
    {"ACTION_ITEM", "Служебный предмет"},
    {"REGEN_BOOSTER", "Регенератор"},
    {"SYRINGE_3", "Шприц 3"},
    {"SYRINGE_4", "Шприц 4"},
    {"SYRINGE_5", "Шприц 5"},
    {"JAR_HUMAN_BLOOD", "Банка с кровью человека"},
    {"OWNERSHIP", "Право владения"},
    {"LASERSCOPE", "Лазерный прицел"},
    {"REMOTEBOMBTRIGGER", "Пульт подрыва"},
    {"WIRECUTTERS", "Кусачки"},
    {"DUCKBILL", "Насадка «утиный нос»"},
    {"ALCOHOL", "Спирт"},
    {"UVGOGGLES", "Ультрафиолетовые очки"},
    {"DISCARDED_LAW", "Пустая труба LAW"},
    {"HEAD_1", "Голова 1"},
    {"HEAD_2", "Голова 2"},
    {"HEAD_3", "Голова 3"},
    {"HEAD_4", "Голова 4"},
    {"HEAD_5", "Голова 5"},
    {"HEAD_6", "Голова 6"},
    {"HEAD_7", "Голова 7"},
    {"WINE", "Вино"},
    {"BEER", "Пиво"},
    {"PORNOS", "Журналы для взрослых"},
    {"VIDEO_CAMERA", "Видеокамера"},
    {"ROBOT_REMOTE_CONTROL", "Пульт управления роботом"},
    {"CREATURE_PART_CLAWS", "Когти твари"},
    {"CREATURE_PART_FLESH", "Плоть твари"},
    {"CREATURE_PART_ORGAN", "Орган твари"},
    {"REMOTETRIGGER", "Дистанционный пульт"},
    {"GOLDWATCH", "Золотые часы"},
    {"GOLFCLUBS", "Клюшки для гольфа"},
    {"WALKMAN", "Плеер"},
    {"PORTABLETV", "Переносной телевизор"},
    {"CIGARS", "Сигары"},
    {"KEY_1", "Ключ 1"},
    {"KEY_2", "Ключ 2"},
    {"KEY_3", "Ключ 3"},
    {"KEY_4", "Ключ 4"},
    {"KEY_5", "Ключ 5"},
    {"KEY_6", "Ключ 6"},
    {"KEY_7", "Ключ 7"},
    {"KEY_8", "Ключ 8"},
    {"KEY_9", "Ключ 9"},
    {"KEY_10", "Ключ 10"},
    {"KEY_11", "Ключ 11"},
    {"KEY_12", "Ключ 12"},
    {"KEY_13", "Ключ 13"},
    {"KEY_14", "Ключ 14"},
    {"KEY_15", "Ключ 15"},
    {"KEY_16", "Ключ 16"},
    {"KEY_17", "Ключ 17"},
    {"KEY_18", "Ключ 18"},
    {"KEY_19", "Ключ 19"},
    {"KEY_20", "Ключ 20"},
    {"KEY_21", "Ключ 21"},
    {"KEY_22", "Ключ 22"},
    {"KEY_23", "Ключ 23"},
    {"KEY_24", "Ключ 24"},
    {"KEY_25", "Ключ 25"},
    {"KEY_26", "Ключ 26"},
    {"KEY_27", "Ключ 27"},
    {"KEY_28", "Ключ 28"},
    {"KEY_29", "Ключ 29"},
    {"KEY_30", "Ключ 30"},
    {"KEY_31", "Ключ 31"},
    {"KEY_32", "Ключ 32"},
    {"SILVER_PLATTER", "Серебряный поднос"},
    {"DUCT_TAPE", "Изолента"},
    {"ALUMINUM_ROD", "Алюминиевый стержень"},
    {"SPRING", "Пружина"},
    {"SPRING_AND_BOLT_UPGRADE", "Пружина с затвором"},
    {"STEEL_ROD", "Стальной стержень"},
    {"QUICK_GLUE", "Суперклей"},
    {"GUN_BARREL_EXTENDER", "Удлинитель ствола"},
    {"STRING", "Бечёвка"},
    {"TIN_CAN", "Жестяная банка"},
    {"STRING_TIED_TO_TIN_CAN", "Банка на бечёвке"},
    {"MARBLES", "Стеклянные шарики"},
    {"LAME_BOY", "Игровая приставка"},
    {"COPPER_WIRE", "Медная проволока"},
    {"DISPLAY_UNIT", "Дисплей"},
    {"FUMBLE_PAK", "Вибромодуль"},
    {"XRAY_BULB", "Рентгеновская лампа"},
    {"CHEWING_GUM", "Жевательная резинка"},
    {"FLASH_DEVICE", "Вспышка"},
    {"BATTERIES", "Батарейки"},
    {"ELASTIC", "Резинка"},
    {"XRAY_DEVICE", "Рентгеновский аппарат"},
    {"SILVER", "Серебро"},
    {"GOLD", "Золото"},
    {"GAS_CAN", "Канистра бензина"},
};

// The longest name the inventory box shows without cutting it.
constexpr int NameLimit = 34;

// Throws on the first name that breaks a rule and changes nothing, so a list that comes back from
// here can be encoded as it stands. The index k in the first message is also the item number,
// because catalogNames adds one name for each row in table order.
void checkNames(const QStringList& names)
{
    const QString undefined = QString::fromUtf8(UndefinedName);
    // Holds the names met so far, so a repeat is found when its second bearer is reached, and the
    // message gives the shared name rather than the item number.
    QSet<QString> seen;
    for (int k = 0; k < names.size(); ++k) {
        const QString& n = names[k];
        // Both tests are needed: an empty name equals its own trimmed form and would pass the
        // second test alone, while a name made only of spaces is not empty but differs from its
        // trimmed form.
        if (n.isEmpty() || n.trimmed() != n)
            throw Error("item " + std::to_string(k) + ": empty or padded name");
        // The placeholder for empty numbers is exempt because several rows may carry it. Two real
        // items with one name could not be told apart by that name.
        if (n != undefined && seen.contains(n))
            throw Error("item name used twice: " + n.toStdString());
        seen.insert(n);
        // Counts UTF-16 units, not UTF-8 bytes, so a Cyrillic letter counts once although it takes
        // two bytes in this source. A name of exactly 34 passes; "Кожаная куртка с кевларом
        // (кровь)" has 33.
        if (n.size() > NameLimit)
            throw Error("item name too long: " + n.toStdString());
        // The converted bytes are dropped; the call is made only for its exception. encodeCatalog
        // converts the names again when it writes the records.
        to1251(n); // throws on a character outside the code page
    }
}

} // namespace

// Joins the table rows with the pairs in Names and returns one name per row, in row order, so that
// list index k is item number k as long as the rows run 0, 1, 2, ... as readItemTable demands. The
// match has to be exact in both directions: a defined row without a name and a name without a
// defined row both throw.
QStringList catalogNames(const QList<ItemRow>& rows)
{
    // Works as a list of names still to be given out: filled from Names, emptied entry by entry as
    // rows claim them, and expected to be empty at the end.
    QHash<QString, QString> byIdentifier;
    for (const Named& n : Names) {
        const QString id = QString::fromLatin1(n.identifier);
        // QHash::insert would silently replace the earlier value for an equal key, so a doubled
        // identifier has to be caught before the insert.
        if (byIdentifier.contains(id))
            throw Error(std::string("item named twice: ") + n.identifier);
        byIdentifier.insert(id, QString::fromUtf8(n.name));
    }
    QStringList names;
    for (const ItemRow& row : rows) {
        // Rows of the undefined kind skip the lookup, so their identifier does not matter here. If
        // a named item is changed to undefined in the table, its pair in Names stays unclaimed and
        // the check after the loop reports it.
        if (isUndefined(row)) {
            names.append(QString::fromUtf8(UndefinedName));
            continue;
        }
        // Fails for an identifier missing from Names, and also for one that an earlier row has
        // already claimed, since its entry is gone by then. Two defined rows with the same
        // identifier thus end in the "no name for item" error too.
        const auto at = byIdentifier.constFind(row.identifier);
        if (at == byIdentifier.cend())
            throw Error("no name for item " + std::to_string(row.number) + " " +
                        row.identifier.toStdString());
        names.append(*at);
        // Has to come after the append, because erasing invalidates the iterator the name is read
        // through.
        byIdentifier.erase(at);
    }
    // What is left matched no defined row, for instance after a misspelt or removed identifier.
    // Only one leftover is reported, and with several it may be any of them, as QHash keeps no
    // fixed order; more may show up on the next run.
    if (!byIdentifier.isEmpty())
        throw Error("a name for an item the table does not have: " +
                    byIdentifier.begin().key().toStdString());
    // Runs on the finished list, so the placeholder is checked for length and code page along with
    // the real names.
    checkNames(names);
    return names;
}

// Turns the list into the bytes of a whole catalog file. Position in the list alone decides the
// record, so a missing or extra entry would shift the names of all items after it.
QByteArray encodeCatalog(const QStringList& names)
{
    // The zero fill does real work: the loop below writes only the units of each name, and both
    // the ending zero unit and the unused rest of the record come from here.
    QByteArray file(qsizetype(names.size()) * RecordSize, '\0');
    for (qsizetype k = 0; k < names.size(); ++k) {
        const QByteArray bytes = to1251(names[k]);
        // The extra 1 keeps room for the ending zero unit. With 800-byte records 399 characters
        // fit exactly, (399 + 1) * 2 = 800, and 400 would run into the next record. NameLimit is
        // far stricter, but this function does not rely on its caller having checked it.
        if ((bytes.size() + 1) * 2 > RecordSize)
            throw Error("item name does not fit its record");
        // Record 2, for example, starts at byte 1600 when records are 800 bytes long.
        char* record = file.data() + k * RecordSize;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            // Where plain char is signed, a Cyrillic byte such as 0xC0 would be read as -64, and
            // the sum below would then give a high byte of 0xFF instead of 0.
            const auto b = static_cast<unsigned char>(bytes[i]);
            // Adding 1 means that no character yields the zero unit that ends a name. Examples:
            // "G" is 0x47 and becomes 0x48, "А" is 0xC0 and becomes 0xC1, and "я" is 0xFF and
            // becomes 0x100, which is why one byte per character would not be enough.
            const unsigned unit = b == ' ' ? 32u : b + 1u;
            // Low byte first, written by hand so that the file does not depend on the byte order
            // of the machine. "я" is stored as 00 01, so a reader must look for a whole zero unit,
            // not for the first zero byte.
            record[2 * i] = static_cast<char>(unit & 0xFF);
            record[2 * i + 1] = static_cast<char>(unit >> 8);
        }
        // The zero unit that ends the name is already there.
    }
    return file;
}

} // namespace assetgen
