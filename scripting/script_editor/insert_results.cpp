/*
 * Turns the insert dialogs' control states into what they hand back: bit sets for the attribute
 * and touch boxes, a packed class number with the first refused part, and the stim command text.
 * The functions depend only on their arguments, so they work without widgets.
 */
#include "insert_results.h"

namespace scripting {

namespace {

// A box's digits as a number within 0..maximum; nothing for an empty box or a
// number beyond it (however many digits).
std::optional<int32_t> BoxNumber(const QString& text, int32_t maximum)
{
    // Signs, non-digits and overflow clear ok, so "-1" or a very long number is refused like an
    // empty box; comparing before narrowing keeps the cast exact.
    bool ok = false;
    const qulonglong value = text.trimmed().toULongLong(&ok);
    if (!ok || value > static_cast<qulonglong>(maximum))
        return std::nullopt;
    return static_cast<int32_t>(value);
}

template <std::size_t N>
int16_t BitsOf(const std::array<bool, N>& checked)
{
    // Box i sets bit i, e.g. boxes 0 and 3 checked give 1 + 8 = 9.
    int16_t value = 0;
    for (std::size_t i = 0; i < N; ++i) {
        if (checked[i])
            value = static_cast<int16_t>(value | (1 << i));
    }
    return value;
}

} // namespace

int16_t AttributeValue(const std::array<bool, 8>& checked)
{
    return BitsOf(checked);
}

ClassNumber BuildClassNumber(const QString& family, const QString& genus, const QString& species)
{
    const auto f = BoxNumber(family, 127);
    if (!f)
        return {0, ClassPart::Family};
    const auto g = BoxNumber(genus, 255);
    if (!g)
        return {0, ClassPart::Genus};
    const auto s = BoxNumber(species, 255);
    if (!s)
        return {0, ClassPart::Species};
    // E.g. family 2, genus 15, species 1 give 33554432 + 983040 + 256 = 34537728; family at most
    // 127 keeps the largest sum, 2147483392, below 2^31.
    return {*f * 16777216 + *g * 65536 + *s * 256, std::nullopt};
}

QString ClassPartMessage(ClassPart part)
{
    switch (part) {
    case ClassPart::Family: return QStringLiteral("Please enter a family from 0 to 127.");
    case ClassPart::Genus: return QStringLiteral("Please enter a genus from 0 to 255.");
    case ClassPart::Species: return QStringLiteral("Please enter a species from 0 to 255.");
    }
    return {};
}

int16_t TouchValue(const std::array<bool, 5>& checked)
{
    return BitsOf(checked);
}

QString BehaviourText(int16_t click, int16_t touch)
{
    return QString::number(click) + u' ' + QString::number(touch);
}

QString StimNumberText(const QString& boxText)
{
    return boxText.trimmed().isEmpty() ? QStringLiteral("0") : boxText;
}

std::optional<QString> BuildStimCommand(const StimFields& fields)
{
    const QString target = fields.target.trimmed();
    if (fields.targetEnabled && target.isEmpty())
        return std::nullopt;
    // E.g. tact, 10, 255, 0 with all chemicals and amounts 0 gives "stim tact 10 255 0 0 0 0 0 0 0
    // 0 0 0".
    QString command = QStringLiteral("stim ") + fields.range;
    if (fields.range == QLatin1String("writ"))
        command += u' ' + target;
    command += u' ' + StimNumberText(fields.significance) + u' ' + StimNumberText(fields.input) + u' ' +
               StimNumberText(fields.intensity) + QStringLiteral(" 0");
    for (const StimChemical& chemical : fields.chemicals)
        command += u' ' + QString::number(chemical.number) + u' ' + StimNumberText(chemical.amount);
    return command;
}

} // namespace scripting
