#include "scripting/script_editor/script_indent.h"

#include <gtest/gtest.h>

using scripting::AutoIndentTabs;
using scripting::IndentLines;

namespace {

struct IndentCase {
    const char* name;
    const char* text;
    int start;
    int length;
    bool outdent;
    int tabSize;
    const char* expected;
    int expectedStart;
    int expectedLength;
};

class ScriptIndentBlock : public testing::TestWithParam<IndentCase> {};

TEST_P(ScriptIndentBlock, ChangesTheTouchedLinesAndSelectsThem)
{
    const IndentCase& c = GetParam();
    const auto result = IndentLines(QString::fromUtf8(c.text), c.start, c.length, c.tabSize, c.outdent);
    EXPECT_EQ(result.text.toStdString(), c.expected);
    EXPECT_EQ(result.selectionStart, c.expectedStart);
    EXPECT_EQ(result.selectionLength, c.expectedLength);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptIndentBlock,
    testing::Values(
        // Inside one line: that whole line, selected up to the next line's start.
        IndentCase{"InsideOneLine", "inst\nsetv\nendm", 6, 2, false, 4, "inst\n\tsetv\nendm", 5, 6},
        // Ending at a line start leaves that line alone.
        IndentCase{"EndsAtLineStart", "a\nb\nc", 0, 4, false, 4, "\ta\n\tb\nc", 0, 6},
        // The last line without a line break is indented up to the end of the text.
        IndentCase{"LastLineWithoutBreak", "a\nbc", 3, 1, false, 4, "a\n\tbc", 2, 3},
        IndentCase{"AcrossAllLines", "a\nb", 0, 3, false, 4, "\ta\n\tb", 0, 5},
        // A tab goes first, the blanks after it stay.
        IndentCase{"OutdentTabBeforeBlanks", "\t  a\nb", 0, 1, true, 4, "  a\nb", 0, 4},
        IndentCase{"OutdentFourBlanks", "      a\n", 0, 2, true, 4, "  a\n", 0, 4},
        IndentCase{"OutdentFewerBlanks", "  a\n", 0, 1, true, 4, "a\n", 0, 2},
        IndentCase{"OutdentLevelFollowsTabSize", "    a\n", 0, 1, true, 2, "  a\n", 0, 4},
        IndentCase{"OutdentNothingToTake", "a\n\tb", 0, 4, true, 4, "a\nb", 0, 3},
        // A selection made backwards counts the same.
        IndentCase{"BackwardSelection", "a\nb\nc", 3, -3, false, 4, "\ta\n\tb\nc", 0, 6}),
    [](const testing::TestParamInfo<IndentCase>& info) { return std::string(info.param.name); });

TEST(ScriptIndentAuto, CountsTheLeadingTabsOfTheCaretsLine)
{
    const QString text = QStringLiteral("\t\tsetv\n    blank\n\tx");
    EXPECT_EQ(AutoIndentTabs(text, 6), 2) << "end of a line with two tabs";
    EXPECT_EQ(AutoIndentTabs(text, 0), 2) << "caret before the tabs";
    EXPECT_EQ(AutoIndentTabs(text, 12), 0) << "blanks are not copied";
    EXPECT_EQ(AutoIndentTabs(text, static_cast<int>(text.size())), 1) << "last line";
    EXPECT_EQ(AutoIndentTabs(QString(), 0), 0);
}

} // namespace
