#pragma once

// A C or C++ source's lines as its preprocessor reads them, so that a
// directive is seen however it is written.
#include <string>
#include <string_view>
#include <vector>

namespace layering {

struct PreprocessorLine {
    int number = 0;   // the line of the file the line begins on
    std::string text;
};

// A backslash at the end of a line joins the next one to it, and each comment
// becomes one space: a block comment over several lines keeps its line going.
// Strings, raw strings and character literals are kept as they stand, so that
// a "//" inside one starts no comment and their lines begin no directive.
std::vector<PreprocessorLine> PreprocessorLines(std::string_view text);

} // namespace layering
