#pragma once

#include <QValidator>

namespace packager {

// Lets the user type at most a given number of characters, while a longer
// title put into the box by the program stays whole (a plain maximum length
// would cut it off).
class TitleLengthValidator : public QValidator {
public:
    TitleLengthValidator(int typedLimit, QObject* parent);

    // A text of this length, put in by the program, is allowed too.
    void AllowLength(int length) { allowed_ = std::max(typedLimit_, length); }

    State validate(QString& input, int& position) const override;

private:
    int typedLimit_;
    int allowed_;
};

} // namespace packager
