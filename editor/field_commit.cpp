#include "field_commit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include "platform/qt/text_codec.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace editor {
namespace {

QString TextOf(const QWidget* control)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(control))
        return line->text();
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(control))
        return box->toPlainText();
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    return {};
}

} // namespace

void FieldCommit::Add(QWidget* field, Commit commit)
{
    commits_.insert(field, std::move(commit));
}

bool FieldCommit::IsCommitted(const QWidget* control) const
{
    return commits_.contains(control);
}

CommitResult FieldCommit::Store(QWidget* control) const
{
    if (control == nullptr || !control->isEnabled())
        return {};
    const auto found = commits_.constFind(control);
    if (found == commits_.constEnd())
        return {};
    return found.value()(TextOf(control));
}

std::optional<long long> ParseFieldNumber(const QString& text, long long minimum, long long maximum)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const long long whole = trimmed.toLongLong(&ok);
    if (ok)
        return whole >= minimum && whole <= maximum ? std::optional<long long>(whole) : std::nullopt;
    const double number = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    const double rounded = std::nearbyint(number); // the default rounding mode: halves to even
    if (rounded < static_cast<double>(minimum) || rounded > static_cast<double>(maximum))
        return std::nullopt;
    return static_cast<long long>(rounded);
}

} // namespace editor

namespace editor {
namespace {

using Document = std::function<document::COB&()>;

// A text property: stored when the text differs from it (case counts) and
// every character of it has its Windows-1252 byte.
FieldCommit::Commit TextCommit(Document document, std::optional<std::string> (document::COB::*get)() const,
                               bool (document::COB::*set)(std::string))
{
    return [document, get, set](const QString& text) {
        if (const std::optional<char32_t> refused = platform::FirstCharacterOutsideCp1252(text))
            return CommitResult{false, refused};
        document::COB& cob = document();
        const std::optional<std::string> stored = (cob.*get)();
        const std::string bytes = platform::ToCp1252(text);
        return CommitResult{stored && *stored != bytes && (cob.*set)(bytes), std::nullopt};
    };
}

// A numeric property at its own width: an empty text, one equal to the
// stored value and one that is no number of the width store nothing.
template <typename Stored>
FieldCommit::Commit NumberCommit(Document document, Stored (document::COB::*get)() const,
                                 bool (document::COB::*set)(std::int64_t), long long minimum, long long maximum)
{
    return [=](const QString& text) {
        document::COB& cob = document();
        const std::optional<long long> number = ParseFieldNumber(text, minimum, maximum);
        if (!number)
            return CommitResult{};
        const auto stored = (cob.*get)();
        if constexpr (std::is_integral_v<Stored>) {
            if (stored == *number)
                return CommitResult{};
        } else {
            if (!stored || *stored == *number)
                return CommitResult{};
        }
        return CommitResult{(cob.*set)(*number), std::nullopt};
    };
}

constexpr long long kMin16 = std::numeric_limits<std::int16_t>::min();
constexpr long long kMax16 = std::numeric_limits<std::int16_t>::max();
constexpr long long kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr long long kMax32 = std::numeric_limits<std::int32_t>::max();

} // namespace

void RegisterFieldCommits(FieldCommit& commits, const DocumentView& v, const Document& document)
{
    using document::COB;
    commits.Add(v.txtCOBName, TextCommit(document, &COB::sCOBName, &COB::SetsCOBName));
    commits.Add(v.txtDescription, TextCommit(document, &COB::sCOBDescription, &COB::SetsCOBDescription));
    commits.Add(v.txtExpirationDay, NumberCommit(document, &COB::nExpirationDay, &COB::SetnExpirationDay, kMin32, kMax32));
    commits.Add(v.txtExpirationMonth,
                NumberCommit(document, &COB::nExpirationMonth, &COB::SetnExpirationMonth, kMin32, kMax32));
    commits.Add(v.txtExpirationYear,
                NumberCommit(document, &COB::nExpirationYear, &COB::SetnExpirationYear, kMin32, kMax32));
    commits.Add(v.txtQuantityUsed, NumberCommit(document, &COB::nQuantityUsed, &COB::SetnQuantityUsed, kMin32, kMax32));
    const FieldCommit::Commit quantity =
        NumberCommit(document, &COB::nQuantityAvailable, &COB::SetnQuantityAvailable, kMin16, kMax16);
    commits.Add(v.txtQuantityAvailable, quantity);
    commits.Add(v.txtInjectionAmount, quantity);
    commits.Add(v.txtInjectionDelay,
                NumberCommit(document, &COB::nInjectionDelay, &COB::SetnInjectionDelay, kMin32, kMax32));
}

} // namespace editor
