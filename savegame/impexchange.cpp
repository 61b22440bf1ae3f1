/*
 * Both directions begin with a copy of the slot's image, so every byte not overwritten afterwards
 * keeps the save's value, and the save itself is only read. Export then resets a few fixed bytes,
 * while import lays chosen ranges of another image over the copy.
 */
#include "impexchange.h"

#include "savegame.h"

#include <algorithm>

namespace imp::save {

ImpBuf exportedCharacter(const SaveGame& save, int id)
{
    ImpBuf image = save.character(id);
    for (int o = 704; o < 708; ++o)
        image.setByte(o, 0);
    image.setByte(ImpMercStatus, 0xFC);
    return image;
}

ImpBuf importedCharacter(const SaveGame& save, int id, const ImpBuf& incoming)
{
    // The character sheet, as offset and length in the 716-byte record.
    constexpr std::pair<int, int> Sheet[] = {
        {PName, 60},      {PNickname, 20},   {PFaceIndex, 1},    {PPants, 120},
        {PSex, 1},        {PBodyType, 1},    {PMedical, 1},      {PEyesMouth, 8},
        {PStrength, 1},   {PLifeMax, 1},     {PBodySubFlags, 4}, {PLife, 1},
        {PDexterity, 1},  {PPersonality, 1}, {PSkill1, 1},       {PExplosive, 1},
        {PSkill2, 1},     {PLeadership, 1},  {PExpLevel, 1},     {PMarksmanship, 1},
        {PWisdom, 1},     {PInvStatus, 19},  {PInvNumber, 19},   {PAgility, 1},
        {PMechanical, 1}, {PInv, 38},        {PAttitude, 1}};
    const bool hired = save.soldierOf(id) >= 0;
    ImpBuf image = save.character(id);
    for (const auto& [offset, length] : Sheet) {
        // With a soldier index of 0 or more, these three ranges keep the bytes copied from the
        // save.
        if (hired && (offset == PInvStatus || offset == PInvNumber || offset == PInv))
            continue;
        // Sheet offsets count from the record, which follows 8 header bytes: offset 0 is image
        // byte 8.
        const auto from = incoming.bytes.begin() + 8 + offset;
        std::copy(from, from + length, image.bytes.begin() + 8 + offset);
    }
    return image;
}

} // namespace imp::save
