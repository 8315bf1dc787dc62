/*
 * Checks text by length alone: anything up to allowed_ is accepted, and allowed_ starts at the
 * typed limit.
 */
#include "title_length_validator.h"

namespace packager {

TitleLengthValidator::TitleLengthValidator(int typedLimit, QObject* parent)
    : QValidator(parent), typedLimit_(typedLimit), allowed_(typedLimit)
{
}

QValidator::State TitleLengthValidator::validate(QString& input, int&) const
{
    // Too long is Invalid rather than Intermediate, so the line edit refuses the change.
    return input.size() <= allowed_ ? Acceptable : Invalid;
}

} // namespace packager
