/*
 * Unit tests of the text helpers behind AutoScript: reading the class numbers out of game replies,
 * percentages for the status line, class numbers typed by the user, script heads, splicing into a
 * remover, and the object class catalogue taken from the string table.
 */
#include "scripting/macro_tools/autoscript_text.h"
#include "scripting/macro_tools/object_class_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace scripting;

namespace {

QString Q(const char* text)
{
    return QString::fromUtf8(text);
}

TEST(AutoScriptTextReplyTokens, KeepOnlyBlankEndedClassNumbersOnce)
{
    struct Case {
        const char* reply;
        std::vector<int> tokens;
    };
    // A token counts only when a blank ends it, as "12 15" keeping only 12 shows. It must be all
    // digits with a value of 0 to 255. Each value is kept once, at its first place in the reply.
    const Case cases[] = {
        {"12 15 ", {12, 15}},
        {"12 15", {12}},
        {"", {}},
        {"7", {}},
        {"1  2 ", {1, 2}},           // two blanks in a row: an empty token, skipped
        {"3 x 4 -1 +5 ", {3, 4}},    // not digits
        {"255 256 0 ", {255, 0}},    // out of range
        {"9 09 009 9 ", {9}},        // one value however it is written
        {"99999999999999 1 ", {1}},  // no overflow on a long token
        {"\xd9\xa3 2 ", {2}},        // a digit of another script is not a digit
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplyTokens(Q(c.reply)), c.tokens) << c.reply;
}

TEST(AutoScriptTextReplyTokens, ListAtMostEveryEventOnce)
{
    QString reply;
    // 3 rounds of events 0 to 299 make 900 tokens. Values above 255 and repeats are dropped,
    // leaving 0 to 255 in order, so the size check holds only if kMaxReplyTokens is 256.
    for (int round = 0; round < 3; ++round)
        for (int event = 0; event < 300; ++event)
            reply += QString::number(event) + u' ';
    const auto tokens = ReplyTokens(reply);
    ASSERT_EQ(tokens.size(), kMaxReplyTokens);
    EXPECT_EQ(tokens.front(), 0);
    EXPECT_EQ(tokens.back(), 255);
}

TEST(AutoScriptTextPercentage, TwoDecimalsRoundedHalfUp)
{
    struct Case {
        int numerator;
        int denominator;
        const char* text;
    };
    // Worked examples: 1/72 is 1.3888…%, shown as 1.39%; 1/800 is exactly 0.125%, and rounding
    // half up gives 0.13%; 2/3 gives 66.67%.
    const Case cases[] = {
        {0, 72, "0.00%"},   {1, 72, "1.39%"},  {36, 72, "50.00%"}, {71, 72, "98.61%"},
        {72, 72, "100.00%"}, {1, 800, "0.13%"}, {1, 3, "33.33%"},   {2, 3, "66.67%"},
        {1, 8, "12.50%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatPercentage(c.numerator, c.denominator), Q(c.text)) << c.numerator << "/" << c.denominator;
}

TEST(AutoScriptTextClassNumbers, AreOneToThreeDigitsUpTo255)
{
    // Any number of leading zeros is accepted as long as the value is at most 255; blanks, signs
    // and letters are refused.
    for (const char* good : {"0", "02", "255", "007", "0002", "0255", "00000000000000000009"})
        EXPECT_TRUE(IsClassNumber(Q(good))) << good;
    for (const char* bad : {"", "256", "300", "0256", "99999999999999999999", "1a", " 1", "-1"})
        EXPECT_FALSE(IsClassNumber(Q(bad))) << bad;
    // ClassText joins the three boxes as typed, with single blanks, keeping their leading zeros.
    EXPECT_EQ(ClassText(Q("02"), Q("6"), Q("1")), Q("02 6 1"));
}

TEST(AutoScriptTextScriptHead, ReadsClassAndEventOfWellFormedScriptsOnly)
{
    struct Case {
        const char* script;
        bool read;
        const char* head;
        const char* objectClass;
    };
    // A head needs lowercase "scrp", exactly four numbers each after one blank, and a comma after
    // them; Class is the first three of those numbers.
    const Case cases[] = {
        {"scrp 2 6 1 4,snde bell,endm", true, "2 6 1 4", "2 6 1"},
        {"scrp 02 6 1 0,endm", true, "02 6 1 0", "02 6 1"},
        {"scrp 2 6 1 4", false, "", ""},          // no comma
        {"scrp 2 6 1,endm", false, "", ""},       // three numbers
        {"scrp 2 6 1 4 5,endm", false, "", ""},   // five
        {"scrp 2 6 x 4,endm", false, "", ""},     // not a number
        {"scrp 2  6 1 4,endm", false, "", ""},    // an empty word
        {"scrp,endm", false, "", ""},
        {"scrp", false, "", ""},
        {"SCRP 2 6 1 4,endm", false, "", ""},     // exact case
        {"scrx 2 6 1 4,endm", false, "", ""},
    };
    for (const auto& c : cases) {
        const auto head = ReadObjectScriptHead(c.script);
        ASSERT_EQ(head.has_value(), c.read) << c.script;
        if (head) {
            EXPECT_EQ(head->Head, c.head);
            EXPECT_EQ(head->Class, c.objectClass);
        }
    }
}

TEST(AutoScriptTextSpliceRemover, NewOrInsertedBeforeTheFirstEndmOrAppended)
{
    const std::string output = "enum 2 6 1,kill targ,next,";
    struct Case {
        const char* remover;
        const char* result;
    };
    // An empty remover becomes a whole inst…endm script. Otherwise the output goes in just before
    // the first "endm", matched with exact case. Without such an "endm", it is appended after a
    // comma and closed with endm, as the ENDM case shows.
    const Case cases[] = {
        {"", "inst,enum 2 6 1,kill targ,next,endm"},
        {"inst\r\nendm", "inst\r\nenum 2 6 1,kill targ,next,endm"},
        {"inst\r\nendm\r\n* endm", "inst\r\nenum 2 6 1,kill targ,next,endm\r\n* endm"},
        {"inst\r\nkill ownr", "inst\r\nkill ownr,enum 2 6 1,kill targ,next,endm"},
        {"inst\r\nENDM", "inst\r\nENDM,enum 2 6 1,kill targ,next,endm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpliceRemover(c.remover, output), c.result) << c.remover;
}

TEST(AutoScriptTextClassCatalogue, HoldsTheStringTableEntriesInOrder)
{
    EXPECT_EQ(LoadResString(kFirstCatalogueStringId), "11000");
    EXPECT_EQ(LoadResString(kLastCatalogueStringId), "11086");
    // An id past the last catalogue string gives an empty string.
    EXPECT_EQ(LoadResString(11087), "");
    const auto entries = LoadObjectClassCatalogue();
    ASSERT_EQ(entries.size(), 87u);
    EXPECT_EQ(entries.front().Name, "Mouse Pointer");
    EXPECT_EQ(entries.front().Code, 2001001);
    EXPECT_EQ(entries.back().Name, "Scripts For Add On Species' Females");
    EXPECT_EQ(entries.back().Code, 4004002);
    EXPECT_EQ(entries[75].Code, entries[76].Code) << "Slide Projector and JukeBox share a code";
}

TEST(AutoScriptTextClassCatalogue, CodesSplitIntoFamilyGenusSpecies)
{
    // A code is family*1000000 + genus*1000 + species; for example, 2013002 splits into 2, 13 and
    // 2.
    EXPECT_EQ(ClassFromCode(4001000), (ObjectClass{4, 1, 0}));
    EXPECT_EQ(ClassFromCode(2013002), (ObjectClass{2, 13, 2}));
    EXPECT_EQ(ClassFromCode(3004001), (ObjectClass{3, 4, 1}));
}

} // namespace
