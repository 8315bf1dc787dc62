/*
 * Keeps one table that maps each edit box, per game, to a function rendering the document's value
 * as text and one turning the box's text back into that value. DocumentFields finds an entry by
 * both box and game, so the same expiration boxes stand for different values in each game's
 * layout. MainWindowFields fills the table with TextField and NumberField entries. These wrap the
 * document's pointer-to-member getters and setters in lambdas. ParseFieldNumber does the parsing
 * and range check for the numeric ones.
 */
#include "field_commit.h"
#include "field_text.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include "core/ui_common/game_text.h"
#include "platform/qt/text_codec.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace editor {
namespace {

// Writing only a differing text spares the box its cursor reset and change signal. Controls that
// are neither line edits nor plain-text edits are left untouched.
void ShowText(QWidget* box, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        if (line->text() != text)
            line->setText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) {
        if (plain->toPlainText() != text)
            plain->setPlainText(text);
    }
}

} // namespace

void DocumentFields::Add(Field field)
{
    fields_.push_back(std::move(field));
}

QList<QWidget*> DocumentFields::Boxes(int game, bool numbersOnly) const
{
    QList<QWidget*> boxes;
    for (const Field& field : fields_) {
        // Entries of the other game are skipped; with numbersOnly, text entries are skipped too.
        if (field.game == game && (field.number || !numbersOnly))
            boxes << field.box;
    }
    return boxes;
}

// A linear search returns the first entry matching both box and game. A box is listed at most once
// per game, so the match is unique.
const DocumentFields::Field* DocumentFields::Find(const QWidget* box, int game) const
{
    for (const Field& field : fields_) {
        if (field.box == box && field.game == game)
            return &field;
    }
    return nullptr;
}

void DocumentFields::ShowAll(const document::COB& cob) const
{
    for (const Field& field : fields_) {
        // Only entries keyed to the document's COBType are filled; the other game's boxes keep
        // their text.
        if (field.game == cob.COBType())
            ShowText(field.box, field.shown(cob));
    }
}

void DocumentFields::ClearAll(int game) const
{
    for (QWidget* box : Boxes(game))
        ShowText(box, QString());
}

void DocumentFields::ShowStored(QWidget* box, const document::COB& cob) const
{
    if (const Field* field = Find(box, cob.COBType()))
        ShowText(box, field->shown(cob));
}

CommitResult DocumentFields::Store(QWidget* box, document::COB& cob) const
{
    // A null or disabled box gives the default result: nothing changed, nothing refused.
    if (box == nullptr || !box->isEnabled())
        return {};
    const Field* field = Find(box, cob.COBType());
    return field != nullptr ? field->commit(cob, TextOfBox(box)) : CommitResult{};
}

std::optional<long long> ParseFieldNumber(const QString& text, long long minimum, long long maximum)
{
    // Traced: "  42 " gives 42; "2.5" fails as an integer and rounds to 2, "3.5" to 4. An integer
    // text out of range, e.g. "70000" against a maximum of 32767, is refused at once without
    // trying the double path.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const long long whole = trimmed.toLongLong(&ok);
    if (ok)
        return whole >= minimum && whole <= maximum ? std::optional<long long>(whole) : std::nullopt;
    const double number = trimmed.toDouble(&ok);
    // The finiteness check refuses infinities and NaN, which the double conversion may accept.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    const double rounded = std::nearbyint(number); // the default rounding mode: halves to even
    // The range test runs after rounding, so "32767.4" becomes 32767 and passes, while "32767.5"
    // rounds to 32768 and is refused.
    if (rounded < static_cast<double>(minimum) || rounded > static_cast<double>(maximum))
        return std::nullopt;
    return static_cast<long long>(rounded);
}

} // namespace editor

namespace editor {
namespace {

using document::COB;
using Field = DocumentFields::Field;

// A text value: stored when the text differs from it (case counts) and every
// character of it has its Windows-1252 byte.
Field TextField(QWidget* box, int game, std::optional<std::string> (COB::*get)() const, bool (COB::*set)(std::string))
{
    // Text entries are not numbers, so Boxes(game, true) leaves them out.
    Field field{box, game, false, nullptr, nullptr};
    field.shown = [get](const COB& cob) { return platform::FromCp1252((cob.*get)().value_or(std::string())); };
    field.commit = [get, set](COB& cob, const QString& text) {
        if (const std::optional<char32_t> refused = platform::FirstCharacterOutsideCp1252(text))
            return CommitResult{false, ui_common::OutsideCp1252Message(*refused), true};
        const std::optional<std::string> stored = (cob.*get)();
        const std::string bytes = platform::ToCp1252(text);
        // A change needs a stored value to address, different bytes and a setter that accepts
        // them; otherwise nothing is marked changed.
        return CommitResult{stored && *stored != bytes && (cob.*set)(bytes), std::nullopt, false};
    };
    return field;
}

// Getters return either T or std::optional<T>. Both specialisations give the underlying integer as
// Type and the value as an optional, so NumberField treats them alike.
template <typename T>
struct StoredNumber {
    using Type = T;
    static std::optional<T> Of(T value) { return value; }
};

template <typename T>
struct StoredNumber<std::optional<T>> {
    using Type = T;
    static std::optional<T> Of(std::optional<T> value) { return value; }
};

// A numeric value at its own width, which the getter's type gives: an empty
// text and one equal to the stored value store nothing; a text that is no
// whole number of that width is refused, saying so under the box's name.
template <typename Stored>
Field NumberField(QWidget* box, int game, const char* name, Stored (COB::*get)() const,
                  bool (COB::*set)(std::int64_t))
{
    using Number = typename StoredNumber<Stored>::Type;
    static_assert(std::is_integral_v<Number>);
    // The bounds come from the getter's integer type, e.g. -32768 to 32767 for int16_t, and the
    // refusal message quotes them.
    constexpr long long minimum = std::numeric_limits<Number>::min();
    constexpr long long maximum = std::numeric_limits<Number>::max();
    Field field{box, game, true, nullptr, nullptr};
    field.shown = [get](const COB& cob) {
        const std::optional<Number> stored = StoredNumber<Stored>::Of((cob.*get)());
        return stored ? QString::number(*stored) : QString();
    };
    field.commit = [get, set, name](COB& cob, const QString& text) {
        const std::optional<Number> stored = StoredNumber<Stored>::Of((cob.*get)());
        // Blank text never clears a value: it stores nothing, and the caller then shows the stored
        // value again.
        if (!stored || text.trimmed().isEmpty())
            return CommitResult{};
        const std::optional<long long> number = ParseFieldNumber(text, minimum, maximum);
        if (!number)
            return CommitResult{false, std::string(name) + " must be a whole number from " + std::to_string(minimum)
                                           + " to " + std::to_string(maximum) + "."};
        // An unchanged number stores nothing, so the document is not marked changed by leaving a
        // box.
        if (*stored == *number)
            return CommitResult{};
        return CommitResult{(cob.*set)(*number), std::nullopt, false};
    };
    return field;
}

// The game keys match the document's COBType values.
constexpr int kCreatures1 = 1;
constexpr int kCreatures2 = 2;

} // namespace

DocumentFields MainWindowFields(const DocumentView& v)
{
    DocumentFields fields;
    fields.Add(TextField(v.txtCOBName, kCreatures1, &COB::sCOBName, &COB::SetsCOBName));
    fields.Add(NumberField(v.txtQuantityAvailable, kCreatures1, "Available", &COB::nQuantityAvailable,
                           &COB::SetnQuantityAvailable));
    fields.Add(NumberField(v.txtQuantityUsed, kCreatures1, "Used", &COB::nQuantityUsed, &COB::SetnQuantityUsed));
    fields.Add(NumberField(v.txtExpirationDay, kCreatures1, "Day", &COB::nExpirationDay, &COB::SetnExpirationDay));
    fields.Add(
        NumberField(v.txtExpirationMonth, kCreatures1, "Month", &COB::nExpirationMonth, &COB::SetnExpirationMonth));
    fields.Add(NumberField(v.txtExpirationYear, kCreatures1, "Year", &COB::nExpirationYear, &COB::SetnExpirationYear));

    fields.Add(TextField(v.txtDescription, kCreatures2, &COB::sCOBDescription, &COB::SetsCOBDescription));
    // In Creatures 2 the Amount box edits the same value that Creatures 1 calls Available.
    fields.Add(NumberField(v.txtInjectionAmount, kCreatures2, "Amount", &COB::nQuantityAvailable,
                           &COB::SetnQuantityAvailable));
    fields.Add(NumberField(v.txtInjectionDelay, kCreatures2, "Delay", &COB::nInjectionDelay, &COB::SetnInjectionDelay));
    // The Creatures 1 expiration boxes are registered again for the agent's expiration; Find tells
    // the two apart by game.
    fields.Add(
        NumberField(v.txtExpirationDay, kCreatures2, "Day", &COB::nAgentExpirationDay, &COB::SetnAgentExpirationDay));
    fields.Add(NumberField(v.txtExpirationMonth, kCreatures2, "Month", &COB::nAgentExpirationMonth,
                           &COB::SetnAgentExpirationMonth));
    fields.Add(NumberField(v.txtExpirationYear, kCreatures2, "Year", &COB::nAgentExpirationYear,
                           &COB::SetnAgentExpirationYear));
    return fields;
}

} // namespace editor
