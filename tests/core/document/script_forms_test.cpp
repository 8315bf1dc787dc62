#include "core/document/script_forms.h"

#include <gtest/gtest.h>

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
    {"comma in brackets dropped", "[a,b]", "[ab]"},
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

TEST(ScriptFormsFormat, TurnsEveryCommaIntoALineBreakAndNothingElse)
{
    EXPECT_EQ(FormatScript("inst,dde: gids root,endm"), "inst\r\ndde: gids root\r\nendm");
    EXPECT_EQ(FormatScript("a,,b,"), "a\r\n\r\nb\r\n");
    EXPECT_EQ(FormatScript("new: [x,y] * ' \t"), "new: [x\r\ny] * ' \t");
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
    // The comma inside brackets becomes a line break and then a comma again.
    EXPECT_EQ(UnformatScript(FormatScript("new: [a,b],endm")), "new: [a,b],endm");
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

TEST(ScriptForms, ATextInTheOneLineFormHasItsLines)
{
    using document::LinesOfOneLineScript;
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"scrp 2 4 9 1,snde chmp,endm", "scrp 2 4 9 1\r\nsnde chmp\r\nendm"},
        {"  inst,endm\r\n\r\n", "inst\r\nendm"},
        {"inst,sndc [a, b],endm", "inst\r\nsndc [a\r\n b]\r\nendm"},
        {"inst", std::nullopt},
        {"inst\r\nsetv va00 1,endm", std::nullopt},
        {"a,\nb", std::nullopt},
        {"", std::nullopt},
        {" \r\n ", std::nullopt},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(LinesOfOneLineScript(text), lines) << text;
}

TEST(ScriptForms, TheFirstCommaInACommandIsFoundOutsideComments)
{
    using document::FirstCommaInCommands;
    const std::pair<const char*, std::size_t> cases[] = {
        {"inst\r\nendm", std::string::npos},
        {"inst\r\nsndc [carrot, eaten]", 18},
        {"inst * one, two\r\nendm", std::string::npos},
        {"inst ' one, two\nwait, 1", 20},
        {"setv [a*b], 1", 10},
        {"[x\r\n* not a comment, y]", 19},
    };
    for (const auto& [text, position] : cases)
        EXPECT_EQ(FirstCommaInCommands(text), position) << text;
}

} // namespace
