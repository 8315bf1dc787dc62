#include "field_commit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include <cmath>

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

bool FieldCommit::Store(QWidget* control) const
{
    if (control == nullptr || !control->isEnabled())
        return false;
    const auto found = commits_.constFind(control);
    if (found == commits_.constEnd())
        return false;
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
