/*
 * Writes edited values into the profile image and brings an image that was read into a consistent
 * state. Portrait and voice are stored as codes that depend on the build, so their setters encode
 * them with it. The text setters pass a cap one short of the field's limit; the two names use
 * every second byte, the other texts every byte.
 */
#include "editstate.h"

#include <algorithm>

namespace inout {

void EditState::setBodyType(std::uint8_t bodyType)
{
    // Portrait and voice are read before the build changes, since the old bytes make sense only
    // under the old build; they are then encoded again for the new one.
    const std::uint8_t pict = PictNo();
    const Voice shown = voice();
    m_image.setByte(ImpBodyType, bodyType);
    m_image.setByte(ImpPortrait, pictByte(pict, bodyType));
    m_image.setByte(ImpVoice, voiceByte(shown.number, shown.base, bodyType));
}

void EditState::setPictNo(std::uint8_t number)
{
    m_image.setByte(ImpPortrait, pictByte(number, BodyType()));
}

void EditState::setVoiceNo(std::uint8_t number)
{
    m_image.setByte(ImpVoice, voiceByte(number, VoiceBase(), BodyType()));
}

void EditState::setFullNameText(const QByteArray& text)
{
    m_image.PutChars(text, FullNameLimit - 1, ImpFullName, 2);
}

void EditState::setShortNameText(const QByteArray& text)
{
    m_image.PutChars(text, ShortNameLimit - 1, ImpShortName, 2);
}

void EditState::setPantsText(const QByteArray& text)
{
    m_image.PutChars(text, PantsLimit - 1, ImpPants, 1);
}

void EditState::setVestText(const QByteArray& text)
{
    m_image.PutChars(text, VestLimit - 1, ImpVest, 1);
}

void EditState::setSkinText(const QByteArray& text)
{
    m_image.PutChars(text, SkinLimit - 1, ImpSkin, 1);
}

void EditState::setHeadText(const QByteArray& text)
{
    m_image.PutChars(text, HeadLimit - 1, ImpHead, 1);
}

void applyReadRules(ImpBuf& image)
{
    // The texts fill their fields, zeros after the end, as the window writes them.
    EditState texts(image);
    texts.setFullNameText(texts.FullNameText());
    texts.setShortNameText(texts.ShortNameText());
    texts.setPantsText(texts.PantsText());
    texts.setVestText(texts.VestText());
    texts.setSkinText(texts.SkinText());
    texts.setHeadText(texts.HeadText());
    // The game keeps the current health beside the health attribute.
    image.setByte(ImpHealthCopy, image.byte(ImpHealth));
    const std::uint8_t body = image.byte(ImpBodyType);
    // The one-hand flag survives only with build 1 or 2.
    if (body != 1 && body != 2)
        image.setByte(ImpOneHand, 0);
    for (int slot = 1; slot <= SlotCount; ++slot) {
        // Item and count must agree, and the capped item decides: item 400 with count 0 becomes
        // item 350 with count 1, while an empty slot with count 3 gets count 0.
        const int item = std::min(image.slotItem(slot), 350);
        image.PutWord(itemOffset(slot), item);
        const int count = image.slotCount(slot);
        if (item > 0 && count == 0)
            image.setByte(countOffset(slot), 1);
        else if (item == 0 && count > 0)
            image.setByte(countOffset(slot), 0);
    }
}

} // namespace inout
