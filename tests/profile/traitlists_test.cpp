/*
 * Checks the fixed name lists for skills, disabilities and attitudes, the first two of which come
 * in a standard and a variant form chosen by a flag. One test compares the two forms position by
 * position; the others pin particular names to their indices, because a name that moves would
 * describe a different value.
 */
#include "traitlists.h"

#include <gtest/gtest.h>

using namespace imp;

TEST(TraitLists, VariantRenamesOnlyItsOwnPositions)
{
    struct Case {
        const char* list;
        QStringList standard;
        QStringList variant;
        qsizetype size;
        std::vector<int> renamed;
    };
    const Case cases[] = {
        {"skills", SkillNames(false), SkillNames(true), 16, {5, 6, 9, 10, 11, 14}},
        {"disabilities", DisabilityNames(false), DisabilityNames(true), 8, {1, 5, 6}},
    };
    for (const Case& c : cases) {
        // Both sizes must hold before the loop indexes the two lists.
        ASSERT_EQ(c.standard.size(), c.size) << c.list;
        ASSERT_EQ(c.variant.size(), c.size) << c.list;
        for (int i = 0; i < c.size; ++i) {
            // The comparison works both ways: a listed position must differ and an unlisted one
            // must be equal, so a stray rename fails as well as a forgotten one.
            const bool renamed =
                std::find(c.renamed.begin(), c.renamed.end(), i) != c.renamed.end();
            EXPECT_EQ(c.standard[i] != c.variant[i], renamed) << c.list << " " << i;
        }
    }
}

TEST(TraitLists, NamesAtTheirStoredPositions)
{
    struct Case {
        QStringList list;
        int position;
        const char* name;
    };
    const Case cases[] = {
        {SkillNames(false), 0, "Нет"},
        {SkillNames(false), 5, "Броски"},
        {SkillNames(false), 14, "Стрельба с крыш"},
        {SkillNames(false), 15, "Камуфляж"},
        {SkillNames(true), 5, "Кидала"},
        {SkillNames(true), 11, "Киллер"},
        {SkillNames(true), 14, "Снайпер"},
        {DisabilityNames(false), 3, "Клаустофобия"},
        {DisabilityNames(false), 5, "Боится насекомых"},
        {DisabilityNames(true), 5, "Курильщик"},
        {DisabilityNames(true), 6, "Аккуратный"},
        {AttitudeNames(), 0, "Норма"},
        {AttitudeNames(), 7, "Большой босс"},
        {AttitudeNames(), 9, "Трус"},
    };
    for (const Case& c : cases) {
        ASSERT_LT(c.position, c.list.size()) << c.name;
        EXPECT_EQ(c.list[c.position], QString::fromUtf8(c.name)) << c.name;
    }
    EXPECT_EQ(AttitudeNames().size(), 10);
}

TEST(TraitLists, TheQuotedVariantNameKeepsItsQuotes)
{
    const QString name = DisabilityNames(true)[1];
    // Six characters with the full stop, a space, nine letters and two quotes make 18.
    EXPECT_EQ(name.size(), 18);
    EXPECT_EQ(name, QString::fromUtf8("Любит. \"клубнички\""));
    EXPECT_EQ(name.count(u'"'), 2);
}
