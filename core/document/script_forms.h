#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace document {

// A script is kept and edited in its multi-line form (one command a line,
// lines joined by CR LF, comments, blank lines and indentation allowed) and
// stored by the games, and sent to them, in its one-line form (commands joined
// by single commas).

// One-line to multi-line: every comma that ends a command (one outside square
// brackets) becomes CR LF, nothing else changes; so the one-line form that
// UnformatScript makes reads back as the lines it was made from.
std::string FormatScript(std::string_view script);

// Multi-line to one-line: comments ("*" or "'" outside square brackets, to
// the line end), tabs and typed commas outside brackets go; each line end, or
// run of blank lines, becomes one comma; blanks at the start and end of every
// line go.
std::string UnformatScript(std::string_view script);

// A script typed or pasted in its one-line form (a comma that ends a command,
// and no line break once the blanks and line breaks at both ends are set
// aside) as its multi-line form, split at those commas alone; nothing for any
// other text, nothing for one whose comment holds a comma (FirstCommaInCommands)
// and nothing for one whose brackets are at fault (FirstBracketFault).
std::optional<std::string> LinesOfOneLineScript(std::string_view script);

// The first comma that would end a command in the one-line form: one outside
// comments and square brackets. A comma in a comment goes with the comment,
// one inside brackets is text of its argument. In a text of one line, though,
// a comment runs to the end of the text and would swallow the commands after
// such a comma: there the first comma in a comment is the one found. npos
// when there is none.
std::size_t FirstCommaInCommands(std::string_view script);

// Square brackets that the script cannot keep as typed. Inside brackets a
// comma is text and the first "]" closes them; since a line end does not
// close them, a "[" that its line leaves open makes text of every comma after
// it, and a "[" inside brackets leaves the text after the first "]" outside.
struct BracketFault {
    enum class Kind { Unclosed, InsideBrackets };
    Kind kind;
    // Where the "[" stands: the one its line leaves open, or the inner one.
    std::size_t position;
};

// The first such "[" outside comments (a "*" or "'" outside brackets to the
// line end), lines ending in CR, LF or both; nothing when there is none.
std::optional<BracketFault> FirstBracketFault(std::string_view script);

} // namespace document
