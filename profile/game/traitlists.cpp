#include "traitlists.h"

namespace imp {

namespace {

QStringList fromUtf8List(std::initializer_list<const char*> names)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(names.size()));
    for (const char* name : names)
        list.append(QString::fromUtf8(name));
    return list;
}

} // namespace

// Positions are the codes a profile stores: never reorder these lists. The
// variant (a game build with its own skills) renames entries in place.
QStringList SkillNames(bool variant)
{
    if (variant) {
        return fromUtf8List({"Нет", "Взломщик", "Рукопашник", "Электронщик", "Ночник", "Кидала",
                             "Штурмовик", "Минометчик", "Автоматчик", "Призрак", "Двуручник",
                             "Киллер", "Каратист", "Нож", "Снайпер", "Камуфляж"});
    }
    return fromUtf8List({"Нет", "Взломщик", "Рукопашник", "Электронщик", "Ночник", "Броски",
                         "Обучение", "Минометчик", "Автоматчик", "Скрытность", "Обоерукость", "Вор",
                         "Каратист", "Нож", "Стрельба с крыш", "Камуфляж"});
}

QStringList DisabilityNames(bool variant)
{
    if (variant) {
        return fromUtf8List({"Норма", "Любит. \"клубнички\"", "Нервный", "Клаустофобия",
                             "Плохо плавает", "Курильщик", "Аккуратный", "Псих"});
    }
    // "Клаустофобия" is spelt as the game's players know it.
    return fromUtf8List({"Норма", "Страдает от жары", "Нервный", "Клаустофобия", "Плохо плавает",
                         "Боится насекомых", "Забывчивый", "Псих"});
}

QStringList AttitudeNames()
{
    return fromUtf8List({"Норма", "Дружелюбный", "Одиночка", "Оптимист", "Пессимист", "Агрессивный",
                         "Высокомерный", "Большой босс", "Задница", "Трус"});
}

} // namespace imp
