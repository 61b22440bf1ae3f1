#pragma once
// The two layouts of a save: 2-byte characters (432-byte header, 716-byte
// profiles, 2328-byte soldiers) and 4-byte characters (688, 796, 2352).
// Offsets of profile fields are given as in the 716-byte record, which is
// IMP.dat's bytes 8..723, and moved for the 4-byte layout by profile().
#include <cstdint>

namespace imp::save {

constexpr int ProfileCount = 170;
constexpr int SoldierSlots = 156;
constexpr int FirstImp = 51;
constexpr int LastImp = 56;

// Profile fields, offsets in the 716-byte record.
enum ProfileField : int {
    PName = 0,      // 30 units
    PNickname = 60, // 10 units
    PFaceIndex = 108,
    PPants = 109, // 30-byte palette names
    PVest = 139,
    PSkin = 169,
    PHair = 199,
    PSex = 229,
    PBodyType = 260,
    PMedical = 261,
    PEyesMouth = 262, // 8 bytes
    PStrength = 296,
    PLifeMax = 297,
    PBodySubFlags = 328, // u32
    PLife = 334,
    PDexterity = 335,
    PPersonality = 336,
    PSkill1 = 337,
    PExplosive = 339,
    PSkill2 = 340,
    PLeadership = 341,
    PExpLevel = 352,
    PMarksmanship = 353,
    PWisdom = 355,
    PInvStatus = 358, // 19 bytes
    PInvNumber = 377, // 19 bytes
    PAgility = 405,
    PMechanical = 411,
    PInv = 416, // 19 u16
    PAttitude = 549,
    PMercStatus = 652,
    PChecksum = 696, // u32
};
constexpr int NameUnits = 30;
constexpr int NicknameUnits = 10;
constexpr int PaletteBytes = 30;
constexpr int InvSlots = 19;
constexpr int ObjectSize = 36; // one soldier inventory object

struct SaveLayout {
    int charSize; // 2 or 4
    int header;
    int tactical;
    int profile;
    int soldier;

    // The offset of a profile field in this layout's record.
    int p(int offset716) const
    {
        if (charSize == 2)
            return offset716;
        if (offset716 < PNickname)
            return offset716 * 2;
        if (offset716 < 80)
            return 120 + (offset716 - PNickname) * 2;
        return offset716 + 80;
    }

    // Soldier fields: the 2-byte layout's offset, moved for the 4-byte one.
    int s(int offset2328) const
    {
        if (charSize == 2 || offset2328 < 730)
            return offset2328;
        if (offset2328 == 730)
            return 732;
        if (offset2328 < 756)
            return offset2328 + 22;
        return offset2328 + 24;
    }
};

constexpr SaveLayout TwoByteLayout{2, 432, 316, 716, 2328};
constexpr SaveLayout FourByteLayout{4, 688, 360, 796, 2352};

// Soldier fields, offsets in the 2328-byte record.
enum SoldierField : int {
    SId = 0,
    SBodyType = 2,
    SInv = 12, // 19 objects of 36 bytes: item u16, count u8, ...
    SName = 730,
    SActive = 751,
    STeam = 752,
    SSkill1 = 832,
    SSkill2 = 833,
    SDexterity = 840,
    SWisdom = 841,
    SExpLevel = 849,
    SLife = 868,
    SAgility = 880,
    SStrength = 886,
    SLeadership = 895,
    SMechanical = 916,
    SLifeMax = 917,
    SHeadPal = 924,
    SPantsPal = 954,
    SVestPal = 984,
    SSkinPal = 1014,
    SMedical = 1372,
    SMarksmanship = 1377,
    SExplosive = 1378,
    SProfile = 1825,
    SAnimSubFlags = 1852, // u32
    SKind = 1916,
    SChecksum = 2208, // u32
};

} // namespace imp::save
