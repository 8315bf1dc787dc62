/*
 * Checks the plain functions behind the animation panel: splitting a step string into offsets,
 * building a step string from selected image numbers, reading a base, and deciding whether play
 * may start. Object steps take one digit and creature steps three. Each table pairs an input with
 * its expected result, where std::nullopt marks refused input.
 */
#include "sprite_file_editor/animation_steps.h"

#include <gtest/gtest.h>

using namespace frambly;

using Steps = std::vector<int32_t>;

TEST(AnimationSteps, SplitsAStringByTheKindsStepWidth)
{
    struct Case {
        const char* sequence;
        int32_t type;
        std::optional<Steps> expected;
    };
    // Creature strings are cut every three digits and a short tail still counts: 0123 gives 12 and
    // 3, and 00100 gives 1 and 0. Any non-digit, even a blank or a minus sign, refuses the whole
    // string.
    for (const Case& c : {Case{"0123", kAnimationObject, Steps{0, 1, 2, 3}},
                          Case{"0123", kAnimationCreature, Steps{12, 3}},
                          Case{"000001004", kAnimationCreature, Steps{0, 1, 4}},
                          Case{"00100", kAnimationCreature, Steps{1, 0}}, Case{"", kAnimationObject, Steps{}},
                          Case{"01a", kAnimationObject, std::nullopt}, Case{"0 1", kAnimationObject, std::nullopt},
                          Case{"001-01", kAnimationCreature, std::nullopt}}) {
        EXPECT_EQ(ParseAnimationSteps(c.sequence, c.type), c.expected) << c.sequence << " " << c.type;
    }
}

TEST(AnimationSteps, StepsFromASelectionCountFromItsLowestImage)
{
    // Offsets count from the lowest image, so {3, 4, 7} gives 0, 1 and 4. An object offset of 12
    // is refused, while a creature offset of 999 fits and 1000 does not.
    EXPECT_EQ(AnimationStepsFromSelection({3, 4, 7}, kAnimationObject), "014");
    EXPECT_EQ(AnimationStepsFromSelection({3, 4, 7}, kAnimationCreature), "000001004");
    EXPECT_EQ(AnimationStepsFromSelection({0, 12}, kAnimationObject), std::nullopt);
    EXPECT_EQ(AnimationStepsFromSelection({0, 999}, kAnimationCreature), "000999");
    EXPECT_EQ(AnimationStepsFromSelection({0, 1000}, kAnimationCreature), std::nullopt);
    EXPECT_EQ(AnimationStepText(-1, kAnimationObject), std::nullopt);
}

TEST(AnimationSteps, ABaseIsAWholeNumberOrNone)
{
    struct Case {
        const char* text;
        int32_t expected;
    };
    // A fractional base goes to the even neighbour at halves (2.5 gives 2, 3.5 gives 4). Blanks
    // inside the text, exponents, hex, a lone dot and values past the int32 range all read as -1,
    // the no-base value.
    for (const Case& c : {Case{"7", 7}, Case{"-3", -3}, Case{"2.5", 2}, Case{"3.5", 4}, Case{"3.4", 3},
                          Case{"+4", 4}, Case{"", -1}, Case{"abc", -1}, Case{"1e3", -1}, Case{"0x10", -1},
                          Case{"3 4", -1}, Case{".", -1}, Case{"99999999999", -1}}) {
        EXPECT_EQ(ParseAnimationBase(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(AnimationSteps, PlayIsCheckedAgainstTheBaseTheStepsAndTheImages)
{
    struct Case {
        int32_t base;
        const char* sequence;
        int32_t type;
        int32_t images;
        AnimationProblem expected;
    };
    // ImageMissing means base plus the largest offset is not below the image count. Base 5 with
    // step 0 fails in 5 images. Base 1 with creature steps 12 and 3 needs image 13, so 14 images
    // pass and 13 fail. A string of blanks is NoSequence, not NotDigits.
    for (const Case& c : {Case{0, "010", kAnimationObject, 2, AnimationProblem::None},
                          Case{-1, "0", kAnimationObject, 2, AnimationProblem::NoBase},
                          Case{0, "  ", kAnimationObject, 2, AnimationProblem::NoSequence},
                          Case{0, "0x", kAnimationObject, 2, AnimationProblem::NotDigits},
                          Case{0, "02", kAnimationObject, 2, AnimationProblem::ImageMissing},
                          Case{5, "0", kAnimationObject, 5, AnimationProblem::ImageMissing},
                          Case{1, "0123", kAnimationCreature, 14, AnimationProblem::None},
                          Case{1, "0123", kAnimationCreature, 13, AnimationProblem::ImageMissing}}) {
        EXPECT_EQ(CheckAnimation(c.base, c.sequence, c.type, c.images), c.expected) << c.base << " " << c.sequence;
    }
    EXPECT_EQ(AnimationProblemText(AnimationProblem::NoBase), "Select an animation base first.");
    EXPECT_EQ(AnimationProblemText(AnimationProblem::NoSequence), "Select an animation sequence first.");
}
