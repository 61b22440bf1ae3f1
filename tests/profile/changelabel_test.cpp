/*
 * Checks the one-line label that describeChange gives for the difference between two profiles.
 * Every case copies the same starting profile, changes some bytes and compares the label with the
 * expected Russian text. The labels name a field with its old and new value, fold bytes that
 * belong together into one change, count further changes in brackets, and fall back to a general
 * wording for bytes without a field of their own.
 */
#include "changelabel.h"

#include "cp1251.h"
#include <gtest/gtest.h>

#include <functional>

using namespace imp;

namespace {

// The values set here are the "before" half of the labels below: strength 55, the name Иван, item
// 12 in slot 3. The step of 2 puts the name's bytes two apart, so ImpFullName + 1 is a high byte.
ImpBuf maleProfile()
{
    ImpBuf b;
    b.setByte(ImpVoice, 51);
    b.setByte(ImpPortrait, 2);
    b.PutChars(cp1251::fromUnicode(QString::fromUtf8("Иван")), FullNameLimit - 1, ImpFullName, 2);
    b.setByte(ImpStrength, 55);
    b.PutWord(itemOffset(3), 12);
    b.setByte(countOffset(3), 1);
    return b;
}

} // namespace

TEST(ChangeLabel, NamesTheFieldAndBothValues)
{
    const ImpBuf before = maleProfile();
    struct Case {
        const char* label;
        std::function<void(ImpBuf&)> change;
    };
    const Case cases[] = {
        {"", [](ImpBuf&) {}},
        {"Сила 55 → 60", [](ImpBuf& b) { b.setByte(ImpStrength, 60); }},
        // A list field by name, as the compare shows it.
        {"Навык 1 0 \"Нет\" → 8 \"Автоматчик\"", [](ImpBuf& b) { b.setByte(345, 8); }},
        {"Здоровье 0 → 80",
         [](ImpBuf& b) {
             // Health lives in two bytes. Changed together they make one plain label; the case
             // further down changes the copy alone and gets the "текущее" form instead.
             b.setByte(ImpHealth, 80);
             b.setByte(ImpHealthCopy, 80);
         }},
        {"Полное имя \"Иван\" → \"Пётр\"",
         [](ImpBuf& b) {
             b.PutChars(cp1251::fromUnicode(QString::fromUtf8("Пётр")), FullNameLimit - 1,
                        ImpFullName, 2);
         }},
        {"Слот 3: предмет 12 → 300", [](ImpBuf& b) { b.PutWord(itemOffset(3), 300); }},
        {"Слот 3: предмет 12 → 0 (и ещё 1)",
         [](ImpBuf& b) {
             // Item and count are two changes: the item gives the label and the count becomes the
             // "и ещё 1".
             b.PutWord(itemOffset(3), 0);
             b.setByte(countOffset(3), 0);
         }},
        // The sex, portrait and voice bytes follow a new build: one change.
        {"Сложение обычное → женское",
         [](ImpBuf& b) {
             // Four bytes differ, yet no "и ещё 3" may follow, unlike the emptied slot above.
             b.setByte(ImpBodyType, 3);
             b.setByte(ImpSex, 1);
             b.setByte(ImpPortrait, 10);
             b.setByte(ImpVoice, 54);
         }},
        {"Состояние найма 0 → 1", [](ImpBuf& b) { b.setByte(ImpMercStatus, 1); }},
        {"Данные профиля", [](ImpBuf& b) { b.setByte(700, 9); }},
        // The full name's high bytes are no part of the field the window shows.
        {"Данные профиля", [](ImpBuf& b) { b.setByte(ImpFullName + 1, 4); }},
        {"Здоровье 0 → 0, текущее 7", [](ImpBuf& b) { b.setByte(ImpHealthCopy, 7); }},
        {"Сложение обычное → качок", [](ImpBuf& b) { b.setByte(ImpBodyType, 1); }},
        {"Сложение обычное → 2", [](ImpBuf& b) { b.setByte(ImpBodyType, 2); }},
        {"Сила 55 → 60 (и ещё 1)",
         [](ImpBuf& b) {
             // Byte 700 alone would give the general wording; beside a named field it is merely
             // counted.
             b.setByte(ImpStrength, 60);
             b.setByte(700, 9);
         }},
    };
    for (const Case& c : cases) {
        ImpBuf after = before;
        c.change(after);
        EXPECT_EQ(describeChange(before, after).toStdString(), std::string(c.label));
    }
}
