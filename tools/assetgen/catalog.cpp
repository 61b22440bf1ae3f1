// The fallback item catalogs. The names are generic equipment of our own
// making; the editor shows them as "number. name" in the inventory boxes.
//
// Record layout: 800 bytes per item, no header, record k = item number k. The
// name is a run of 16-bit little-endian units at the start of the record, one
// per character, ended by a zero unit: a Windows-1251 byte b is stored as b + 1,
// a space as 32. The rest of the record is zero.
#include "assetgen.h"

#include <QSet>

namespace assetgen {

namespace {

// Item 0 is the empty inventory slot.
const char* const BaseItems[] = {
    "Пусто",
    // Handguns
    "Пистолет 9 мм",
    "Пистолет 9 мм компактный",
    "Пистолет 9 мм армейский",
    "Пистолет 9 мм автоматический",
    "Пистолет .45",
    "Пистолет .45 длинноствольный",
    "Пистолет 7,62 мм служебный",
    "Пистолет 5,45 мм малый",
    "Пистолет 10 мм",
    "Пистолет .22 спортивный",
    "Револьвер .38",
    "Револьвер .357",
    "Револьвер .44",
    "Револьвер .44 охотничий",
    // Submachine guns
    "Пистолет-пулемёт 9 мм",
    "Пистолет-пулемёт 9 мм складной",
    "Пистолет-пулемёт 9 мм бесшумный",
    "Пистолет-пулемёт .45",
    "Пистолет-пулемёт 4,6 мм",
    "Пистолет-пулемёт 5,7 мм",
    // Rifles
    "Карабин 5,56 мм",
    "Карабин 7,62 мм",
    "Автомат 5,45 мм",
    "Автомат 5,45 мм укороченный",
    "Автомат 5,56 мм",
    "Автомат 5,56 мм с подствольником",
    "Автомат 7,62 мм",
    "Автомат 7,62 мм складной",
    "Штурмовая винтовка 5,56 мм",
    "Штурмовая винтовка 7,62 мм",
    "Винтовка 7,62 мм",
    "Винтовка 7,62 мм самозарядная",
    "Винтовка снайперская 7,62 мм",
    "Винтовка снайперская 7,62x54 мм",
    "Винтовка снайперская .338",
    "Винтовка крупнокалиберная 12,7 мм",
    "Винтовка охотничья .30",
    // Shotguns
    "Дробовик 12 калибра",
    "Дробовик 12 калибра помповый",
    "Дробовик 12 калибра обрез",
    "Дробовик 12 калибра автоматический",
    "Ружьё двуствольное 16 калибра",
    // Machine guns
    "Ручной пулемёт 5,45 мм",
    "Ручной пулемёт 5,56 мм",
    "Пулемёт 7,62 мм",
    "Пулемёт 7,62x54 мм",
    "Пулемёт крупнокалиберный 12,7 мм",
    // Launchers and the rest
    "Гранатомёт 40 мм",
    "Гранатомёт 40 мм многозарядный",
    "Гранатомёт подствольный 40 мм",
    "Гранатомёт реактивный одноразовый",
    "Гранатомёт реактивный",
    "Миномёт 60 мм",
    "Ракетница сигнальная",
    "Огнемёт ранцевый",
    "Арбалет",
    "Лук спортивный",
};

// Cartridges: each calibre in three kinds.
const char* const Calibres[] = {
    ".22",    ".38",     ".357",       ".44",  ".45",   "4,6 мм", "5,45 мм", "5,56 мм",
    "5,7 мм", "7,62 мм", "7,62x54 мм", "9 мм", "10 мм", ".30",    ".338",    "12,7 мм",
};
const char* const CartridgeKinds[] = {"", " бронебойные", " экспансивные"};

const char* const MoreItems[] = {
    // Other ammunition
    "Патроны 12 кал. дробь",
    "Патроны 12 кал. картечь",
    "Патроны 12 кал. пуля",
    "Патроны 16 кал. дробь",
    "Болты для арбалета",
    "Стрелы",
    "Гранаты 40 мм осколочные",
    "Гранаты 40 мм фугасные",
    "Гранаты 40 мм дымовые",
    "Гранаты 40 мм осветительные",
    "Мины 60 мм",
    "Выстрел реактивный",
    "Баллон для огнемёта",
    "Сигнальные ракеты",
    // Blades and clubs
    "Нож боевой",
    "Нож метательный",
    "Нож складной",
    "Штык-нож",
    "Мачете",
    "Топор",
    "Кастет",
    "Дубинка",
    "Бейсбольная бита",
    "Монтировка",
    "Сапёрная лопатка",
    "Кинжал",
    // Grenades and explosives
    "Граната осколочная",
    "Граната наступательная",
    "Граната дымовая",
    "Граната светошумовая",
    "Граната слезоточивая",
    "Граната зажигательная",
    "Бутылка с зажигательной смесью",
    "Тротиловая шашка",
    "Пластичная взрывчатка",
    "Динамит",
    "Мина противопехотная",
    "Мина противотанковая",
    "Мина направленного действия",
    "Растяжка",
    "Детонатор",
    "Детонатор радиоуправляемый",
    "Детонатор с таймером",
    "Огнепроводный шнур",
    // Armour
    "Бронежилет лёгкий",
    "Бронежилет средний",
    "Бронежилет тяжёлый",
    "Бронежилет скрытого ношения",
    "Бронежилет с керамикой",
    "Разгрузочный жилет",
    "Кевларовый жилет",
    "Кевларовый жилет усиленный",
    "Каска стальная",
    "Шлем кевларовый",
    "Шлем с забралом",
    "Шлем лёгкий",
    "Шлем тяжёлый",
    "Бандана",
    "Берет",
    "Наколенники",
    "Бронештаны лёгкие",
    "Бронештаны средние",
    "Бронештаны тяжёлые",
    "Поножи кевларовые",
    "Керамические пластины",
    "Камуфляж лесной",
    "Камуфляж пустынный",
    "Маскхалат зимний",
    // Attachments and optics
    "Глушитель для пистолета",
    "Глушитель для автомата",
    "Прицел оптический 4x",
    "Прицел оптический 10x",
    "Прицел коллиматорный",
    "Лазерный целеуказатель",
    "Сошки",
    "Удлинённый ствол",
    "Пламегаситель",
    "Магазин увеличенный",
    "Приклад складной",
    "Прибор ночного видения",
    "Тепловизор",
    "Бинокль",
    "Противогаз",
    "Солнцезащитные очки",
    "Наушники активные",
    "Фонарь подствольный",
    // Medicine
    "Аптечка",
    "Аптечка большая",
    "Медицинская сумка",
    "Бинт",
    "Жгут",
    "Шина",
    "Шприц с обезболивающим",
    "Антисептик",
    "Таблетки от жары",
    "Витамины",
    "Стимулятор",
    "Противоядие",
    "Пластырь",
    "Хирургический набор",
    // Tools
    "Набор инструментов",
    "Отмычки",
    "Отмычка электронная",
    "Лом",
    "Кусачки",
    "Паяльник",
    "Мультиметр",
    "Фонарик",
    "Верёвка",
    "Кошка с верёвкой",
    "Металлоискатель",
    "Миноискатель",
    "Рация",
    "Компас",
    "Карта местности",
    "Батарейки",
    "Клейкая лента",
    "Масло оружейное",
    "Набор для чистки оружия",
    "Пульт подрыва",
    "Канистра бензина",
    "Зажигалка",
    "Спички",
    "Часы наручные",
    "Свисток",
    "Зеркальце",
    // Food and drink
    "Фляга с водой",
    "Фляга пустая",
    "Сухпаёк",
    "Консервы мясные",
    "Тушёнка",
    "Каша в банке",
    "Хлеб",
    "Галеты",
    "Сухари",
    "Шоколад",
    "Сгущёнка",
    "Чай в пакетиках",
    "Кофе растворимый",
    "Сахар",
    "Яблоко",
    "Вяленая рыба",
    "Минеральная вода",
    "Сок",
    "Бутылка вина",
    "Бутылка водки",
    // Valuables, papers, odds and ends
    "Деньги",
    "Золотые часы",
    "Золотое кольцо",
    "Серебряная цепочка",
    "Алмаз",
    "Слиток золота",
    "Паспорт",
    "Удостоверение",
    "Письмо",
    "Фотография",
    "Записная книжка",
    "Дневник",
    "Газета",
    "Сигареты",
    "Сигара",
    "Колода карт",
    "Губная гармошка",
    "Плеер",
    "Кассета",
    "Фотоаппарат",
    "Фотоплёнка",
    "Ноутбук",
    "Дискета",
    "Видеокассета",
    "Мобильный телефон",
    "Сувенир",
    "Медаль",
    "Статуэтка",
    "Картина",
    // Clothing and kit
    "Куртка кожаная",
    "Плащ-палатка",
    "Ботинки армейские",
    "Перчатки",
    "Рюкзак",
    "Сумка",
    "Кобура",
    "Подсумок",
    "Спальный мешок",
    "Палатка",
    // Things found on the way
    "Ящик с патронами",
    "Ящик с медикаментами",
    "Коробка",
    "Канистра пустая",
    "Пустая бутылка",
    "Запчасти",
    "Аккумулятор",
    "Провода",
    "Антенна",
    "Мешок с песком",
    "Образец грунта",
    "Флакон с ядом",
    "Запечатанный конверт",
    "Секретные документы",
    "Ключ от машины",
    "Ключ от сейфа",
    "Ключ от склада",
    "Ключ от камеры",
    "Ключ от ворот",
    "Ключ от подвала",
    "Ключ-карта",
};

// The extended catalog renames a few items and puts new ones in place of the
// last numbered keys.
struct Rename {
    const char* from;
    const char* to;
};
const Rename Renamed[] = {
    {"Рация", "Рация носимая"},
    {"Бинокль", "Бинокль полевой"},
    {"Сухпаёк", "Сухпаёк армейский"},
    {"Медицинская сумка", "Медицинская сумка полевая"},
    {"Камуфляж лесной", "Камуфляж лесной летний"},
};
const char* const ExtraItems[] = {
    "Спутниковый телефон",
    "Термобинокль",
    "Бронежилет модульный",
    "Шлем с гарнитурой",
    "Винтовка снайперская 9 мм",
    "Патроны 9x39 мм",
    "Пистолет-пулемёт 9 мм компактный",
    "Дымовая шашка",
    "Химический источник света",
    "Камуфляж лесной осенний",
    "Пила проволочная",
    "Фильтр для воды",
};

QStringList buildStandard()
{
    QStringList names;
    for (const char* n : BaseItems)
        names.append(QString::fromUtf8(n));
    for (const char* calibre : Calibres)
        for (const char* kind : CartridgeKinds)
            names.append(QString::fromUtf8("Патроны ") + QString::fromUtf8(calibre) +
                         QString::fromUtf8(kind));
    for (const char* n : MoreItems)
        names.append(QString::fromUtf8(n));
    // The remaining numbers are keys to numbered doors.
    for (int k = 1; names.size() < CatalogEntries; ++k)
        names.append(QString::fromUtf8("Ключ №") + QString::number(k));
    if (names.size() != CatalogEntries)
        throw Error("the item list is longer than the catalog");
    return names;
}

void checkNames(const QStringList& names)
{
    QSet<QString> seen;
    for (int k = 0; k < names.size(); ++k) {
        const QString& n = names[k];
        if (n.isEmpty() || n.trimmed() != n)
            throw Error("item " + std::to_string(k) + ": empty or padded name");
        if (seen.contains(n))
            throw Error("item name used twice: " + n.toStdString());
        seen.insert(n);
        // Keep names short enough to read in the inventory box.
        if (n.size() > 34)
            throw Error("item name too long: " + n.toStdString());
        to1251(n); // throws on a character outside the code page
    }
}

} // namespace

QStringList catalogNames(bool extended)
{
    QStringList names = buildStandard();
    if (extended) {
        for (const Rename& r : Renamed) {
            const qsizetype at = names.indexOf(QString::fromUtf8(r.from));
            if (at < 0)
                throw Error(std::string("rename of a missing item: ") + r.from);
            names[at] = QString::fromUtf8(r.to);
        }
        const qsizetype first = CatalogEntries - qsizetype(std::size(ExtraItems));
        if (!names[first].startsWith(QString::fromUtf8("Ключ №")))
            throw Error("the extra items would replace more than numbered keys");
        for (std::size_t i = 0; i < std::size(ExtraItems); ++i)
            names[first + qsizetype(i)] = QString::fromUtf8(ExtraItems[i]);
    }
    checkNames(names);
    return names;
}

QByteArray encodeCatalog(const QStringList& names)
{
    QByteArray file(qsizetype(names.size()) * RecordSize, '\0');
    for (qsizetype k = 0; k < names.size(); ++k) {
        const QByteArray bytes = to1251(names[k]);
        if ((bytes.size() + 1) * 2 > RecordSize)
            throw Error("item name does not fit its record");
        char* record = file.data() + k * RecordSize;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            const unsigned unit = b == ' ' ? 32u : b + 1u;
            record[2 * i] = static_cast<char>(unit & 0xFF);
            record[2 * i + 1] = static_cast<char>(unit >> 8);
        }
        // The zero unit that ends the name is already there.
    }
    return file;
}

int itemNumber(const QString& name)
{
    static const QStringList standard = catalogNames(false);
    const qsizetype at = standard.indexOf(name);
    if (at <= 0)
        throw Error("no such item: " + name.toStdString());
    return int(at);
}

} // namespace assetgen
