#include "profilecompare.h"
#include "utf8.h"

namespace imp {

QString differencesText(int count)
{
    const int tens = count % 100;
    const int ones = count % 10;
    const char* word = "различий";
    if (ones == 1 && tens != 11)
        word = "различие";
    else if (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14))
        word = "различия";
    return QString::number(count) + u8(" ") + u8(word);
}

QList<FieldDifference> compareProfiles(const ImpBuf& ours, const ImpBuf& theirs,
                                       const ProfileNames& names)
{
    QList<FieldDifference> differences;
    const QList<TextField>& fields = textFields();
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString a = formatField(fields[i], ours, names);
        const QString b = formatField(fields[i], theirs, names);
        if (a != b)
            differences.append({static_cast<int>(i), fieldKey(fields[i]), a, b});
    }
    int hidden = 0;
    for (const int at : hiddenBytes())
        hidden += ours.byte(at) != theirs.byte(at) ? 1 : 0;
    if (hidden > 0)
        differences.append({-1, u8("прочие байты"), differencesText(hidden), QString()});
    return differences;
}

QString differenceLine(const FieldDifference& difference)
{
    if (difference.field < 0)
        return difference.key + u8(": ") + difference.ours;
    return difference.key + u8(": ") + difference.ours + u8(" → ") + difference.theirs;
}

void takeDifference(const FieldDifference& difference, const ImpBuf& theirs, ImpBuf& image)
{
    QList<int> bytes =
        difference.field < 0 ? hiddenBytes() : fieldBytes(textFields()[difference.field]);
    // The portrait and voice codes are read through the body type: the other
    // profile's build comes with its codes, so the portrait and voice read as
    // they do there (the codes may differ while the numbers shown are equal).
    if (difference.field >= 0 && textFields()[difference.field].row->id == FieldId::BodyType)
        bytes << ImpPortrait << ImpVoice;
    for (const int at : bytes)
        image.setByte(at, theirs.byte(at));
}

} // namespace imp
