#pragma once
// The edited values that no control of the window holds on its own, each read
// from and written into the profile's bytes: the bytes are their one home, so
// what the window shows, saves, checks and records in its history is always
// the same profile.
#include "fieldtable.h"
#include "impbuf.h"
#include <QByteArray>
#include <cstdint>

namespace imp {

class EditState {
public:
    explicit EditState(ImpBuf& image) : m_image(image) {}
    EditState(const EditState&) = delete;
    EditState& operator=(const EditState&) = delete;

    // The game's sex byte: 0 male, 1 female; any byte from a file.
    std::uint8_t Sex() const { return m_image.byte(ImpSex); }
    void setSex(std::uint8_t sex) { m_image.setByte(ImpSex, sex); }
    // 0 regular male, 1 big male, 3 female; any byte from a file. A new body
    // type keeps the portrait and voice numbers: their codes, which read
    // through it, are written again.
    std::uint8_t BodyType() const { return m_image.byte(ImpBodyType); }
    void setBodyType(std::uint8_t bodyType);
    // 3 one-handed, 0 not.
    std::uint8_t OneHand() const { return m_image.byte(ImpOneHand); }
    void setOneHand(std::uint8_t oneHand) { m_image.setByte(ImpOneHand, oneHand); }
    // Portrait number 1..8 (any byte from a file).
    std::uint8_t PictNo() const { return pictFromByte(m_image.byte(ImpPortrait), BodyType()); }
    void setPictNo(std::uint8_t number);
    // Voice number 1..3 (any byte from a file) and its base, 0 or 112, which
    // only a file sets.
    std::uint8_t VoiceNo() const { return voice().number; }
    std::uint8_t VoiceBase() const { return voice().base; }
    void setVoiceNo(std::uint8_t number);

    // Windows-1251 bytes up to the first zero; a text set fills its whole field.
    QByteArray FullNameText() const { return text(FieldId::FullName); }
    void setFullNameText(const QByteArray& t) { setText(FieldId::FullName, t); }
    QByteArray ShortNameText() const { return text(FieldId::ShortName); }
    void setShortNameText(const QByteArray& t) { setText(FieldId::ShortName, t); }
    QByteArray PantsText() const { return text(FieldId::Pants); }
    void setPantsText(const QByteArray& t) { setText(FieldId::Pants, t); }
    QByteArray VestText() const { return text(FieldId::Vest); }
    void setVestText(const QByteArray& t) { setText(FieldId::Vest, t); }
    QByteArray SkinText() const { return text(FieldId::Skin); }
    void setSkinText(const QByteArray& t) { setText(FieldId::Skin, t); }
    QByteArray HeadText() const { return text(FieldId::Head); }
    void setHeadText(const QByteArray& t) { setText(FieldId::Head, t); }

    // List positions; a file may bring one beyond the list, kept as it is.
    std::int32_t Skill1Index() const { return m_image.byte(ImpSkill1); }
    void setSkill1Index(std::int32_t index) { m_image.setByte(ImpSkill1, index); }
    std::int32_t Skill2Index() const { return m_image.byte(ImpSkill2); }
    void setSkill2Index(std::int32_t index) { m_image.setByte(ImpSkill2, index); }
    std::int32_t AttitudeIndex() const { return m_image.byte(ImpAttitude); }
    void setAttitudeIndex(std::int32_t index) { m_image.setByte(ImpAttitude, index); }
    std::int32_t DisabilityIndex() const { return m_image.byte(ImpDisability); }
    void setDisabilityIndex(std::int32_t index) { m_image.setByte(ImpDisability, index); }

    std::uint8_t ExpLevel() const { return m_image.byte(ImpExpLevel); }
    void setExpLevel(std::uint8_t level) { m_image.setByte(ImpExpLevel, level); }

private:
    friend void applyReadRules(ImpBuf& image, qsizetype catalogSize);
    Voice voice() const { return voiceFromByte(m_image.byte(ImpVoice), BodyType()); }
    QByteArray text(FieldId id) const;
    void setText(FieldId id, const QByteArray& text);

    ImpBuf& m_image;
};

// What the window's rules make of a profile as it is read: each text fills its
// field, the health's copy follows the health, the one-hand byte counts only
// for a big man's build, and a slot holds an item exactly when its count is
// above 0 (an item shows as at most number 350). A slot whose item has no
// entry among the catalog's `catalogSize` is kept as it is, to be mended.
void applyReadRules(ImpBuf& image, qsizetype catalogSize);

} // namespace imp
