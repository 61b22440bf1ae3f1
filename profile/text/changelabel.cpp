#include "changelabel.h"

#include "fieldtable.h"
#include "profiletextfields.h"

#include <vector>

namespace imp {

namespace {

// One field as the history names it: a row of the field table, and the slot
// for the slot rows.
struct Field {
    const FieldRow* row;
    int slot;
};

const std::vector<Field>& fields()
{
    static const std::vector<Field> list = [] {
        std::vector<Field> f;
        for (const FieldRow& row : fieldTable()) {
            const bool perSlot = row.kind == FieldKind::SlotItem ||
                                 row.kind == FieldKind::SlotQuantity ||
                                 row.kind == FieldKind::SlotStatus;
            if (!perSlot) {
                f.push_back({&row, 0});
                continue;
            }
            for (int slot = 1; slot <= SlotCount; ++slot)
                f.push_back({&row, slot});
        }
        return f;
    }();
    return list;
}

// The value as the text form shows it; a slot's part as its number.
QString value(const Field& field, const ImpBuf& image)
{
    const FieldRow& row = *field.row;
    const int at = slotOffset(row, field.slot);
    switch (row.kind) {
    case FieldKind::SlotItem:
        return QString::number(image.word(at));
    case FieldKind::SlotQuantity:
    case FieldKind::SlotStatus:
        return QString::number(image.byte(at));
    default:
        // The lists by name, as the compare shows them.
        return formatField(TextField{&row, 0}, image, standardNames());
    }
}

bool differs(const Field& field, const ImpBuf& a, const ImpBuf& b)
{
    for (int offset : rowBytes(*field.row, field.slot)) {
        if (a.byte(offset) != b.byte(offset))
            return true;
    }
    return false;
}

// The bytes a new sex or build rewrites with it.
bool followsBody(FieldId id)
{
    return id == FieldId::Sex || id == FieldId::Portrait || id == FieldId::Voice ||
           id == FieldId::OneHand;
}

} // namespace

QString describeChange(const ImpBuf& before, const ImpBuf& after)
{
    if (before.bytes == after.bytes)
        return {};
    std::array<bool, ImpSize> named{};
    const Field* first = nullptr;
    int changed = 0;
    const bool bodyChanged = before.byte(ImpBodyType) != after.byte(ImpBodyType);
    for (const Field& field : fields()) {
        for (int offset : rowBytes(*field.row, field.slot))
            named[static_cast<std::size_t>(offset)] = true;
        if (!differs(field, before, after) || (bodyChanged && followsBody(field.row->id)))
            continue;
        // A change of build is named after the build, and a slot's after its
        // item, wherever their rows stand.
        const bool item =
            field.row->id == FieldId::ItemNumber && first && first->slot == field.slot;
        if (!first || field.row->id == FieldId::BodyType || item)
            first = &field;
        ++changed;
    }
    bool otherBytes = false;
    for (int i = 0; i < ImpSize; ++i) {
        if (!named[static_cast<std::size_t>(i)] && before.byte(i) != after.byte(i))
            otherBytes = true;
    }
    if (otherBytes)
        ++changed;
    QString label = first ? fieldCaption(first->row->id, first->slot) + QLatin1Char(' ') +
                                value(*first, before) + QString::fromUtf8(" → ") +
                                value(*first, after)
                          : QString::fromUtf8("Данные профиля");
    if (changed > 1)
        label += QString::fromUtf8(" (и ещё %1)").arg(changed - 1);
    return label;
}

} // namespace imp
