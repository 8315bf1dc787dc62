#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace scripting {

// What the insert dialogs hand back, built from their controls' state.

// The attribute bits: 2^i for every checked box i.
int16_t AttributeValue(const std::array<bool, 8>& checked);

// A class number packs family (0-127), genus and species (0-255 each) as
// family * 2^24 + genus * 2^16 + species * 2^8.
enum class ClassPart { Family, Genus, Species };
struct ClassNumber {
    int32_t number = 0;
    std::optional<ClassPart> refused; // the first box that cannot give a class number
};
// The boxes' texts (digits); an empty box or one out of its range is refused.
ClassNumber BuildClassNumber(const QString& family, const QString& genus, const QString& species);
// The refusal message for a part.
QString ClassPartMessage(ClassPart part);

// The touch bits: 2^j for every checked box j.
int16_t TouchValue(const std::array<bool, 5>& checked);
// What the editor types for a behaviour: click, a blank, touch.
QString BehaviourText(int16_t click, int16_t touch);

struct StimChemical {
    int number = 0;  // the entry's position in its list
    QString amount;  // the amount box's text
};

struct StimFields {
    QString range;            // "shou", "sign", "tact" or "writ"
    bool targetEnabled = true; // the target counts only while the range is "writ"
    QString target;
    QString significance;
    QString input;
    QString intensity;
    std::array<StimChemical, 4> chemicals;
};

// A number box's text as it goes into the command: empty (or blank) reads as 0.
QString StimNumberText(const QString& boxText);
// The stim command; nothing when the target is needed and empty. The target
// goes in trimmed.
std::optional<QString> BuildStimCommand(const StimFields& fields);

} // namespace scripting
