/*
 * Parses, builds and checks the animation panel's step strings and the base box's number. Each
 * kind's step width and reach come from StepWidth and FarthestStep. CheckAnimation combines the
 * parsers with the image count into one verdict, and AnimationProblemText turns that verdict into
 * the panel's message.
 */
#include "animation_steps.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace frambly {
namespace {

size_t StepWidth(int32_t animType) { return animType == kAnimationCreature ? 3 : 1; }

int32_t FarthestStep(int32_t animType) { return animType == kAnimationCreature ? 999 : 9; }

// Accepts text such as 12, +3, -4.5 or .5. A lone sign or point has no digit and fails.
bool IsDecimalNumberText(const std::string& text)
{
    // Only signs, digits and one point: no exponents, hexadecimal, infinities.
    bool digit = false;
    bool point = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else if ((c == '-' || c == '+') && i == 0)
            continue;
        else
            return false;
    }
    return digit;
}

} // namespace

std::optional<std::vector<int32_t>> ParseAnimationSteps(const std::string& sequence, int32_t animType)
{
    const size_t width = StepWidth(animType);
    std::vector<int32_t> steps;
    for (size_t start = 0; start < sequence.size(); start += width) {
        int32_t value = 0;
        // The last group may be short: the creature string 0010 gives steps 1 and 0.
        for (size_t i = start; i < start + width && i < sequence.size(); ++i) {
            const char c = sequence[i];
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + (c - '0');
        }
        steps.push_back(value);
    }
    // An empty string gives an empty list of steps, not nothing; CheckAnimation rejects a blank
    // string before this is reached.
    return steps;
}

std::optional<std::string> AnimationStepText(int32_t distance, int32_t animType)
{
    if (distance < 0 || distance > FarthestStep(animType))
        return std::nullopt;
    std::string text = std::to_string(distance);
    if (animType == kAnimationCreature)
        text.insert(0, 3 - text.size(), '0');
    return text;
}

std::optional<std::string> AnimationStepsFromSelection(const std::vector<int>& selected, int32_t animType)
{
    std::string steps;
    for (const int index : selected) {
        // Each index counts from the first, so the first always gives step 0.
        const auto step = AnimationStepText(index - selected.front(), animType);
        if (!step)
            return std::nullopt;
        steps += *step;
    }
    return steps;
}

int32_t ParseAnimationBase(const std::string& trimmedText)
{
    if (!IsDecimalNumberText(trimmedText))
        return -1;
    errno = 0;
    const double value = std::strtod(trimmedText.c_str(), nullptr);
    // strtod sets ERANGE for a value too large for a double.
    if (errno != 0)
        return -1;
    const double whole = std::nearbyint(value); // the default rounding takes a half to the even number
    if (whole < double(std::numeric_limits<int32_t>::min()) || whole > double(std::numeric_limits<int32_t>::max()))
        return -1;
    // 2.5 gives 2 and 3.5 gives 4.
    return int32_t(whole);
}

AnimationProblem CheckAnimation(int32_t base, const std::string& sequence, int32_t animType, int32_t imageCount)
{
    if (base < 0)
        return AnimationProblem::NoBase;
    // An empty or all-blank string gives NoSequence; blanks among digits give NotDigits.
    if (sequence.find_first_not_of(' ') == std::string::npos)
        return AnimationProblem::NoSequence;
    const auto steps = ParseAnimationSteps(sequence, animType);
    if (!steps)
        return AnimationProblem::NotDigits;
    for (const int32_t step : *steps) {
        // The sum is taken in 64 bits so a base near the 32-bit limit cannot overflow. With base
        // 3, the object steps 0125 and 5 images, step 5 fails because image 8 does not exist.
        if (int64_t(base) + step >= imageCount)
            return AnimationProblem::ImageMissing;
    }
    return AnimationProblem::None;
}

std::string AnimationProblemText(AnimationProblem problem)
{
    switch (problem) {
    case AnimationProblem::None: return {};
    case AnimationProblem::NoBase: return "Select an animation base first.";
    case AnimationProblem::NoSequence: return "Select an animation sequence first.";
    case AnimationProblem::NotDigits: return "An animation sequence can only hold digits.";
    case AnimationProblem::ImageMissing: return "The animation names an image that is not in the sprite file.";
    }
    // Reached only for a value outside the enumerators.
    return {};
}

} // namespace frambly
