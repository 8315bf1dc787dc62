#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace frambly {

// The kinds of step strings: an object animation takes one digit a step, a
// creature animation three. A step v from the base b names the image with the
// 0-based index b + v.
enum AnimationType : int32_t { kAnimationObject = 0, kAnimationCreature = 1 };

// The step box keeps at most this many characters.
inline constexpr int kLongestAnimationSequence = 32;

// The steps of a string: each character for an object animation; groups of
// three from the start for a creature one, the last group keeping what is
// left. Nothing when a step holds anything but digits.
std::optional<std::vector<int32_t>> ParseAnimationSteps(const std::string& sequence, int32_t animType);

// The text of one step at a distance from the base (one digit, or three with
// leading zeros); nothing when the distance is negative or beyond the kind's
// reach (9 for an object, 999 for a creature).
std::optional<std::string> AnimationStepText(int32_t distance, int32_t animType);

// The step string built from the selected indices (ascending, the first one
// the base); nothing when one is beyond the kind's reach.
std::optional<std::string> AnimationStepsFromSelection(const std::vector<int>& selected, int32_t animType);

// The base box's text, trimmed of blanks at both ends, as a base index: a
// number with a fraction goes to the nearest whole number (a half to the even
// one); an empty text, or one that is not a number of 32 bits, is no base (-1).
int32_t ParseAnimationBase(const std::string& trimmedText);

// What keeps an animation from being played.
enum class AnimationProblem { None, NoBase, NoSequence, NotDigits, ImageMissing };

// Checks the base, every step and every image it names (the images count
// from 0 to imageCount - 1) before the preview opens.
AnimationProblem CheckAnimation(int32_t base, const std::string& sequence, int32_t animType, int32_t imageCount);

// The message for a problem; empty for none.
std::string AnimationProblemText(AnimationProblem problem);

// The messages of the step distances.
inline constexpr const char* kObjectStepTooFar = "An object animation step can only be up to 9 images away from the base.";
inline constexpr const char* kCreatureStepTooFar =
    "A creature animation step can only be up to 999 steps images from the base.";
inline constexpr const char* kStepBeforeBase = "An animation step must be on or after the base.";

} // namespace frambly
