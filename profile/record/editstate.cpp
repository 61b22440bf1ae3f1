/*
 * Applies edits directly to the bytes of one ImpBuf, so nothing has to be copied back afterwards.
 * Portrait and voice codes depend on the body type, which is why their setters turn a number into
 * a code through the current body byte. applyReadRules uses the same text setter to bring a
 * freshly read image into the form the setters leave.
 */
#include "editstate.h"

#include <algorithm>

namespace imp {

void EditState::setBodyType(std::uint8_t bodyType)
{
    // Both numbers are decoded through the old body type, so they must be read before that byte
    // changes. Portrait 2 is code 1 for body 0 and code 9 for body 3.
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

QByteArray EditState::text(FieldId id) const
{
    const FieldRow& row = fieldRow(id);
    return m_image.chars(row.offset, row.width, row.stride);
}

void EditState::setText(FieldId id, const QByteArray& text)
{
    const FieldRow& row = fieldRow(id);
    // PutChars counts n inclusively, so width - 1 writes exactly width bytes.
    m_image.PutChars(text, row.width - 1, row.offset, row.stride);
}

void applyReadRules(ImpBuf& image, qsizetype catalogSize)
{
    // The texts fill their fields, zeros after the end, as the window writes
    // them; a byte kept beside its field (the current health) follows it.
    EditState texts(image);
    for (const FieldRow& row : fieldTable()) {
        if (row.kind == FieldKind::Text)
            texts.setText(row.id, texts.text(row.id));
        if (row.copy != NoCopy)
            image.setByte(row.copy, image.byte(row.offset));
    }
    const std::uint8_t body = image.byte(ImpBodyType);
    if (body != 1 && body != 2)
        image.setByte(ImpOneHand, 0);
    const int lastItem = fieldRow(FieldId::ItemNumber).high;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (image.slotItem(slot) >= catalogSize)
            continue;
        // The count is settled against the clamped number: in a catalog of 500, item 400 with
        // count 0 becomes item 350 with count 1.
        const int item = std::min(image.slotItem(slot), lastItem);
        image.PutWord(itemOffset(slot), item);
        const int count = image.slotCount(slot);
        if (item > 0 && count == 0)
            image.setByte(countOffset(slot), 1);
        else if (item == 0 && count > 0)
            image.setByte(countOffset(slot), 0);
    }
}

} // namespace imp
