#pragma once
// The edited values that no control of the window holds on its own.
#include <QByteArray>
#include <cstdint>

namespace inout {

struct EditState {
    std::uint8_t Sex = 0;       // the game's sex byte: 0 male, 1 female; any byte from a file
    std::uint8_t BodyType = 0;  // 0 regular male, 1 big male, 3 female; any byte from a file
    std::uint8_t OneHand = 0;   // 3 one-handed, 0 not
    std::uint8_t PictNo = 0;    // portrait number 1..8 (any byte from a file)
    std::uint8_t VoiceNo = 0;   // voice number 1..3 (any byte from a file)
    std::uint8_t VoiceBase = 0; // 0 or 112, only ever taken from a file
    QByteArray FullNameText;    // Windows-1251 bytes
    QByteArray ShortNameText;
    QByteArray PantsText;
    QByteArray VestText;
    QByteArray SkinText;
    QByteArray HeadText;
    std::int32_t Skill1Index = 0; // list positions; a file may bring one beyond the list
    std::int32_t Skill2Index = 0;
    std::int32_t AttitudeIndex = 0;
    std::int32_t DisabilityIndex = 0;
    std::uint8_t ExpLevel = 0;
};

} // namespace inout
