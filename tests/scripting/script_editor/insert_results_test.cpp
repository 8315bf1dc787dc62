/*
 * Checks the pure functions behind the insert dialogs, with no widgets involved. They cover the
 * bit sums for attributes and touch, the packed class number together with the part refused, and
 * the stim command text built from StimFields. BuildStimCommand returns an empty optional where a
 * writ has no target worth the name.
 */
#include "scripting/script_editor/insert_results.h"

#include <gtest/gtest.h>

using namespace scripting;

namespace {

TEST(InsertResults, AttributeAndTouchBits)
{
    // Each true entry adds its bit: entries 0, 1 and 5 give 1 + 2 + 32 = 35, entries 6 and 7 give
    // 64 + 128 = 192, and no entries give 0.
    EXPECT_EQ(AttributeValue({true, true, false, false, false, true, false, false}), 35);
    EXPECT_EQ(AttributeValue({false, false, false, false, false, false, true, true}), 192);
    EXPECT_EQ(AttributeValue({}), 0);
    EXPECT_EQ(TouchValue({true, false, false, false, true}), 17);
    // The click index and touch bits are written as two numbers with one space between them.
    EXPECT_EQ(BehaviourText(3, 17), QStringLiteral("3 17"));
}

TEST(InsertResults, ClassNumberPacksFamilyGenusSpecies)
{
    struct Case {
        const char* family;
        const char* genus;
        const char* species;
        int32_t number;
        std::optional<ClassPart> refused;
    };
    // Family fills the top byte, genus and species the next two, and the low byte stays 0. So 127,
    // 255, 255 gives 2130706432 + 16711680 + 65280 = 2147483392. A part that is out of range,
    // empty, or too long to parse is refused, and the number is then 0.
    const Case cases[] = {
        {"2", "6", "1", 33947904, std::nullopt},
        {"0", "0", "0", 0, std::nullopt},
        {"127", "255", "255", 2147483392, std::nullopt},
        {"128", "0", "0", 0, ClassPart::Family},
        {"1", "256", "0", 0, ClassPart::Genus},
        {"1", "2", "256", 0, ClassPart::Species},
        {"", "1", "1", 0, ClassPart::Family},
        {"1", "99999999999999999999999", "1", 0, ClassPart::Genus},
    };
    for (const Case& c : cases) {
        const ClassNumber result =
            BuildClassNumber(QLatin1String(c.family), QLatin1String(c.genus), QLatin1String(c.species));
        EXPECT_EQ(result.number, c.number) << c.family << " " << c.genus << " " << c.species;
        EXPECT_EQ(result.refused, c.refused) << c.family << " " << c.genus << " " << c.species;
    }
}

StimFields WritNorn()
{
    // A writ to "norn" with significance 10, input 255, intensity 0 and every amount "0". Each
    // case changes one part of it.
    StimFields fields;
    fields.range = QStringLiteral("writ");
    fields.target = QStringLiteral("norn");
    fields.significance = QStringLiteral("10");
    fields.input = QStringLiteral("255");
    fields.intensity = QStringLiteral("0");
    for (auto& chemical : fields.chemicals)
        chemical.amount = QStringLiteral("0");
    return fields;
}

TEST(InsertResults, StimCommandRows)
{
    StimFields opening = WritNorn();
    opening.target.clear();
    EXPECT_FALSE(BuildStimCommand(opening)) << "the target is needed";
    opening.target = QStringLiteral("   ");
    EXPECT_FALSE(BuildStimCommand(opening)) << "a blank target counts as none";

    EXPECT_EQ(BuildStimCommand(WritNorn()), QStringLiteral("stim writ norn 10 255 0 0 0 0 0 0 0 0 0 0"));

    StimFields trimmed = WritNorn();
    // Spaces around the target are trimmed before it is written.
    trimmed.target = QStringLiteral("  norn ");
    EXPECT_EQ(BuildStimCommand(trimmed), QStringLiteral("stim writ norn 10 255 0 0 0 0 0 0 0 0 0 0"));

    StimFields shout = WritNorn();
    shout.range = QStringLiteral("shou");
    // With targetEnabled false, the target is dropped even though it is set. Chemical 36 at 50
    // fills the second pair, and chemical 255 with an empty amount fills the fourth, written as
    // "255 0".
    shout.targetEnabled = false;
    shout.significance.clear();
    shout.chemicals[1] = {36, QStringLiteral("50")};
    shout.chemicals[3] = {255, QString()};
    EXPECT_EQ(BuildStimCommand(shout), QStringLiteral("stim shou 0 255 0 0 0 0 36 50 0 0 255 0"))
        << "no target outside writ, an empty box reads as 0";
}

} // namespace
