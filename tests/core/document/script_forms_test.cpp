#include "core/document/script_forms.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>

namespace {

using document::FormatScript;
using document::UnformatScript;

struct FormCase {
    const char* name;
    std::string multiLine;
    std::string oneLine;
};

// UnformatScript of the multi-line text gives the one-line text.
const FormCase kUnformatCases[] = {
    {"three commands", "inst\r\ndde: gids root\r\nendm", "inst,dde: gids root,endm"},
    {"empty text", "", ""},
    {"blank lines only", "\r\n\r\n  \r\n\t\r\n", ""},
    {"comment lines only", "* heading\r\n' note\r\n   * indented", ""},
    {"leading blank lines and spaces", "\r\n\r\n   inst\r\nendm", "inst,endm"},
    {"trailing line break", "inst\r\nendm\r\n", "inst,endm"},
    {"run of blank lines is one comma", "inst\r\n\r\n\r\n   \r\nendm", "inst,endm"},
    {"command, spaces and a comment", "inst   * install it\r\nendm", "inst,endm"},
    {"comment on the last line dropped whole", "inst\r\nendm * the end ]", "inst,endm"},
    {"star and quote inside brackets kept", "setv name [a*b'c]\r\nendm", "setv name [a*b'c],endm"},
    {"bracket inside a comment does not open", "a * [x\r\nb * y", "a,b"},
    {"unclosed bracket keeps stars across lines", "a [x\r\n*y] z * gone", "a [x,*y] z"},
    {"tabs dropped everywhere", "\tinst\r\n\tnew: [a\tb]\r\nendm\t", "inst,new: [ab],endm"},
    {"two spaces inside a line stay", "setv  va00 1", "setv  va00 1"},
    {"typed comma joins with both spaces", "wait , done", "wait  done"},
    {"lone line feed kept, ends a comment", "a* c\nb", "a\nb"},
    {"blanks at the end of every line", "inst  \t\r\n  endm  ", "inst,endm"},
    {"blanks at the end of the last line", "inst\r\nsetv va00 1   ", "inst,setv va00 1"},
    {"comma in brackets kept", "dde: putv [Hello, world]", "dde: putv [Hello, world]"},
    {"comma in unclosed brackets kept at the end", "putv [a\r\n,", "putv [a,,"},
    {"comma after brackets dropped", "[a],b", "[a]b"},
    {"comma in a comment goes with it", "setv obv0 1 * counter, starts at 1", "setv obv0 1"},
};

void PrintTo(const FormCase& c, std::ostream* out)
{
    *out << c.name;
}

class ScriptFormsUnformatTable : public testing::TestWithParam<FormCase> {};

TEST_P(ScriptFormsUnformatTable, GivesTheOneLineForm)
{
    EXPECT_EQ(UnformatScript(GetParam().multiLine), GetParam().oneLine);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptFormsUnformatTable, testing::ValuesIn(kUnformatCases),
                         [](const testing::TestParamInfo<FormCase>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(ScriptFormsFormat, TurnsEveryCommaOutsideBracketsIntoALineBreakAndNothingElse)
{
    EXPECT_EQ(FormatScript("inst,dde: gids root,endm"), "inst\r\ndde: gids root\r\nendm");
    EXPECT_EQ(FormatScript("a,,b,"), "a\r\n\r\nb\r\n");
    EXPECT_EQ(FormatScript("new: [x,y] * ' \t,z"), "new: [x,y] * ' \t\r\nz");
    EXPECT_EQ(FormatScript(""), "");
}

TEST(ScriptForms, CleanOneLineScriptSurvivesTheRoundTrip)
{
    for (const std::string script : {"inst,dde: gids root,endm", "scrp 2 5 1 9,setv va00 [a*b],endm", "x"})
        EXPECT_EQ(UnformatScript(FormatScript(script)), script) << script;
}

TEST(ScriptForms, RoundTripLosesASpaceAfterACommaButNotACommaInBrackets)
{
    EXPECT_EQ(UnformatScript(FormatScript("inst, wait 5,endm")), "inst,wait 5,endm");
    EXPECT_EQ(UnformatScript(FormatScript("new: [a,b],endm")), "new: [a,b],endm");
    EXPECT_EQ(UnformatScript(FormatScript("new: [a, b],endm")), "new: [a, b],endm");
}

// Whatever the script editor stores (a text typed on one line split at its
// commands, a text with brackets or a comma it cannot keep refused), its one-line form
// reads back into lines that give the same one-line form: texts of the
// characters that have rules of their own, made at random from one seed.
TEST(ScriptForms, EveryScriptTheEditorStoresReadsBackToTheSameOneLineForm)
{
    const char* const pieces[] = {"a", "b", " ", ",", "[", "]", "*", "'", "\t", "\r\n"};
    std::mt19937 random(50);
    int checked = 0;
    for (int n = 0; n < 200000; ++n) {
        std::string typed;
        for (int length = static_cast<int>(random() % 14); length > 0; --length)
            typed += pieces[random() % std::size(pieces)];
        if (document::FirstBracketFault(typed))
            continue;
        if (const std::optional<std::string> lines = document::LinesOfOneLineScript(typed))
            typed = *lines;
        else if (document::FirstCommaInCommands(typed) != std::string::npos)
            continue;
        ++checked;
        const std::string stored = UnformatScript(typed);
        ASSERT_EQ(UnformatScript(FormatScript(stored)), stored) << testing::PrintToString(typed);
    }
    EXPECT_GT(checked, 100000);
}

TEST(ScriptForms, LongTextIsConvertedWhole)
{
    std::string script = "inst";
    for (int i = 0; i < 5000; ++i)
        script += ",setv va00 1";
    script += ",endm";
    ASSERT_GT(script.size(), 40000u);
    EXPECT_EQ(UnformatScript(FormatScript(script)), script);
}

} // namespace

namespace {

// Pasted in the one-line form, a script is split at the commas that end its
// commands; a comma in a comment stays in the comment, one inside brackets in
// its argument. What UnformatScript then makes of the lines is what is sent.
TEST(ScriptForms, ATextInTheOneLineFormHasItsLines)
{
    using document::LinesOfOneLineScript;
    struct Case {
        const char* text;
        std::optional<std::string> lines;
        const char* sent;
    };
    const Case cases[] = {
        {"scrp 2 4 9 1,snde chmp,endm", "scrp 2 4 9 1\r\nsnde chmp\r\nendm", "scrp 2 4 9 1,snde chmp,endm"},
        {"  inst,endm\r\n\r\n", "inst\r\nendm", "inst,endm"},
        {"inst,sndc [a, b],endm", "inst\r\nsndc [a, b]\r\nendm", "inst,sndc [a, b],endm"},
        {"inst,setv obv0 1 * counter starts at 1", "inst\r\nsetv obv0 1 * counter starts at 1", "inst,setv obv0 1"},
        // A comment in one line runs to its end: a comma in it would swallow the commands after it.
        {"inst,setv obv0 1 * counter, starts at 1,endm", std::nullopt, "instsetv obv0 1"},
        {"inst,snde chmp ' eats, then sleeps", std::nullopt, "instsnde chmp"},
        {"inst * new, endm", std::nullopt, "inst"},
        {"inst,new: simp [a*b, c'd] 1,endm", "inst\r\nnew: simp [a*b, c'd] 1\r\nendm", "inst,new: simp [a*b, c'd] 1,endm"},
        // Brackets left open, or opened inside others, do not say where a command ends.
        {"inst,dde: putv [a, b,endm", std::nullopt, "instdde: putv [a, b,endm"},
        {"inst,setv [a [b, c] d, e],endm", std::nullopt, "instsetv [a [b, c] d e]endm"},
        {"setv obv0 1 * counter, starts at 1", std::nullopt, "setv obv0 1"},
        {"* note, later", std::nullopt, ""},
        {"dde: putv [Hello, world]", std::nullopt, "dde: putv [Hello, world]"},
        {"inst", std::nullopt, "inst"},
        {"inst\r\nsetv va00 1,endm", std::nullopt, "inst,setv va00 1endm"},
        {"a,\nb", std::nullopt, "a\nb"},
        {"", std::nullopt, ""},
        {" \r\n ", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<std::string> lines = LinesOfOneLineScript(c.text);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(UnformatScript(lines.value_or(c.text)), c.sent);
    }
    // A script copied from an object file's bytes has the lines that reading the file gives it.
    for (const char* file : {"inst,new: simp hum 1 0 0,setv obv0 0,attr 194,bhvr 0 1,mvto 3000 1000,endm",
                             "scrp 2 21 1 1,sndc hum1,wait 20,endm"}) {
        EXPECT_EQ(LinesOfOneLineScript(file), FormatScript(file)) << file;
        EXPECT_EQ(UnformatScript(*LinesOfOneLineScript(file)), file);
    }
}

// The same commas that split a pasted one-line script are the ones that a
// script of several lines cannot keep.
TEST(ScriptForms, TheFirstCommaInACommandIsFoundOutsideCommentsAndBrackets)
{
    using document::FirstCommaInCommands;
    const std::pair<const char*, std::size_t> cases[] = {
        {"inst\r\nendm", std::string::npos},
        {"inst\r\nsndc carrot, eaten", 17},
        {"inst\r\nsndc [carrot, eaten]", std::string::npos},
        {"inst\r\ndde: putv [Hello, world]\r\nendm", std::string::npos},
        {"inst * one, two\r\nendm", std::string::npos},
        // On one line, the comma that a comment would swallow.
        {"setv obv0 1 * counter, starts at 1", 21},
        {"* note, later", 6},
        {"inst,setv obv0 1 * counter, starts at 1,endm", 26},
        {"\r\n  inst ' a, b\r\n", 12},
        {"setv [a*b, c] ' d, e", 17},
        {"inst ' one, two\nwait, 1", 20},
        {"setv [a*b], 1", 10},
        {"[x\r\n* not a comment, y]", std::string::npos},
        {"[x\r\ny] z, 1", 8},
        {"a * [x\r\nb, c", 9},
    };
    for (const auto& [text, position] : cases)
        EXPECT_EQ(FirstCommaInCommands(text), position) << text;
}

} // namespace

namespace {

// The first "]" closes a "[", and a line end does not: a "[" that its line
// leaves open, or one inside brackets, is found, outside comments.
TEST(ScriptForms, BracketsThatTheScriptCannotKeepAreFound)
{
    using document::BracketFault;
    using Kind = BracketFault::Kind;
    struct Case {
        const char* text;
        std::optional<Kind> kind;
        std::size_t position;
    };
    const Case cases[] = {
        {"inst\r\ndde: putv [closed, text]\r\nendm", std::nullopt, 0},
        {"inst\r\ndde: putv [unclosed, text\r\nsetv va00 1\r\nendm", Kind::Unclosed, 16},
        {"dde: putv [unclosed, text", Kind::Unclosed, 10},
        {"inst\ndde: putv [a\nb]", Kind::Unclosed, 15},
        {"[a] [b\r", Kind::Unclosed, 4},
        {"setv [a [b, c] d, e]", Kind::InsideBrackets, 8},
        {"[a]\r\n[b [c]", Kind::InsideBrackets, 8},
        {"setv ]a[", Kind::Unclosed, 7},
        // In a comment a bracket is text; in brackets a star is.
        {"inst * [note\r\nendm", std::nullopt, 0},
        {"inst ' a [b\r\n[c] d", std::nullopt, 0},
        {"sndc [a*b] * [c\r\n", std::nullopt, 0},
        {"sndc [a*[b]", Kind::InsideBrackets, 8},
        {"", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        const std::optional<BracketFault> fault = document::FirstBracketFault(c.text);
        ASSERT_EQ(fault.has_value(), c.kind.has_value());
        if (fault) {
            EXPECT_EQ(fault->kind, *c.kind);
            EXPECT_EQ(fault->position, c.position);
        }
    }
}

} // namespace
