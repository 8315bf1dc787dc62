/*
 * Checks the in-memory COB document model: the values after Initialise, how accessors behave for
 * each game type and selected agent, range checks on numeric setters, the required-file and
 * embedded-file lists, deletion, and per-agent expiry. Accessors return values that compare to
 * plain values but test false when the game or selection leaves the field without meaning. In that
 * case setters return false and change nothing. Agent-level members in game 2 read and write only
 * the agent at SelectedAgent(), which callers set themselves after adding or deleting agents.
 */
#include "core/document/cob.h"

#include "test_documents.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using document::COB;

using testdocuments::NewDocument;

// A new game 1 document has version 1, quantity 255 and no agents. It has a picture object, but
// that picture is empty (width 0, depth 0).
TEST(COBModel, InitialisedDocumentHasTheResetValues)
{
    COB cob = NewDocument(1);
    EXPECT_EQ(cob.nCOBVersion(), 1);
    EXPECT_EQ(cob.nQuantityAvailable(), 255);
    EXPECT_EQ(cob.nQuantityUsed(), 0);
    EXPECT_EQ(cob.sCOBName(), "");
    EXPECT_EQ(cob.SelectedAgent(), -1);
    EXPECT_EQ(cob.NumberOfAgents(), 0);
    EXPECT_EQ(cob.NumberOfEmbeddedFiles(), 0);
    EXPECT_FALSE(cob.AuthorBlock());
    ASSERT_NE(cob.Picture(), nullptr);
    EXPECT_EQ(cob.nPicWidth(), 0);
    EXPECT_EQ(cob.Picture()->BitsPerPixel(), 0);
}

// Initialise resets the content, embedded files and agents, but keeps the type and the changed
// flag.
TEST(COBModel, InitialiseKeepsTypeAndChangedFlagButDropsEmbeddedFiles)
{
    COB cob = NewDocument(2);
    cob.AddEmbeddedFile("a.wav", {1, 2, 3});
    cob.AddAgent();
    cob.SetSelectedAgent(0);
    cob.SetbChanged(true);
    cob.Initialise();
    EXPECT_EQ(cob.COBType(), 2);
    EXPECT_TRUE(cob.bChanged());
    EXPECT_EQ(cob.NumberOfEmbeddedFiles(), 0);
    EXPECT_EQ(cob.NumberOfAgents(), 0);
    EXPECT_EQ(cob.SelectedAgent(), -1);
}

// An agent exists but none is selected (-1), so every agent-level read has no value and the
// picture pointer is null.
TEST(COBModel, WithoutSelectedAgentAgentMembersHaveNoValueAndChangeNothing)
{
    COB cob = NewDocument(2);
    cob.AddAgent();
    EXPECT_FALSE(cob.sCOBName());
    EXPECT_FALSE(cob.nQuantityAvailable());
    EXPECT_FALSE(cob.nInjectionDelay());
    EXPECT_FALSE(cob.nAgentExpirationDay());
    EXPECT_FALSE(cob.nAgentExpirationMonth());
    EXPECT_FALSE(cob.nAgentExpirationYear());
    EXPECT_FALSE(cob.sCOBDescription());
    EXPECT_FALSE(cob.sInjectionScript());
    EXPECT_FALSE(cob.sRemoverScript());
    EXPECT_FALSE(cob.nNumberOfObjectScripts());
    EXPECT_FALSE(cob.aObjectScripts(0));
    EXPECT_FALSE(cob.nPicWidth());
    EXPECT_FALSE(cob.nPicHeight());
    EXPECT_EQ(cob.Picture(), nullptr);
    // The install script count is still 1, because game 2 always reports exactly one.
    EXPECT_EQ(cob.nNumberOfInstallScripts(), 1);

    EXPECT_FALSE(cob.SetsCOBName("x"));
    EXPECT_FALSE(cob.SetnQuantityAvailable(3));
    EXPECT_FALSE(cob.SetnInjectionDelay(3));
    EXPECT_FALSE(cob.SetnAgentExpirationDay(3));
    EXPECT_FALSE(cob.SetnAgentExpirationMonth(3));
    EXPECT_FALSE(cob.SetnAgentExpirationYear(3));
    EXPECT_FALSE(cob.SetsCOBDescription("x"));
    EXPECT_FALSE(cob.SetsInjectionScript("x"));
    EXPECT_FALSE(cob.SetsRemoverScript("x"));
    // AddObjectScript also writes nothing without a selection, so the agent stays equal to a
    // default Agent.
    cob.AddObjectScript("scrp 2 1 1 1");
    const document::Agent& agent = cob.Record().Agents[0];
    EXPECT_EQ(agent, document::Agent{});
}

// A default-constructed COB has type 0, so the game-dependent members have no value, while
// nCOBVersion still reads 1.
TEST(COBModel, MembersDependingOnTheGameHaveNoValueForGameZero)
{
    COB cob;
    EXPECT_EQ(cob.COBType(), 0);
    EXPECT_FALSE(cob.sCOBName());
    EXPECT_FALSE(cob.nQuantityAvailable());
    EXPECT_FALSE(cob.nNumberOfInstallScripts());
    EXPECT_FALSE(cob.nNumberOfObjectScripts());
    EXPECT_EQ(cob.Picture(), nullptr);
    EXPECT_EQ(cob.nCOBVersion(), 1); // a Creatures 1 field, always there
}

// AddAgent returns the new index, names the agent "New Agent" and does not select it.
TEST(COBModel, AgentLevelMembersFollowTheSelectedAgent)
{
    COB cob = NewDocument(2);
    EXPECT_EQ(cob.AddAgent(), 0);
    EXPECT_EQ(cob.SelectedAgent(), -1);
    EXPECT_EQ(cob.AgentName(0), "New Agent");
    EXPECT_EQ(cob.AddAgent(), 1);
    cob.SetSelectedAgent(1);
    EXPECT_EQ(cob.nQuantityAvailable(), -1);
    EXPECT_TRUE(cob.SetsCOBName("Second"));
    EXPECT_TRUE(cob.SetsInjectionScript("inst\r\nendm"));
    cob.AddObjectScript("scrp 2 1 1 1");
    EXPECT_EQ(cob.AgentName(1), "Second");
    EXPECT_EQ(cob.AgentName(0), "New Agent");
    // Install script index 0 maps to the selected agent's injection script, and any other index
    // has no value.
    EXPECT_EQ(cob.aInstallScripts(0), "inst\r\nendm");
    EXPECT_FALSE(cob.aInstallScripts(1));
    EXPECT_EQ(cob.nNumberOfObjectScripts(), 1);
    EXPECT_EQ(cob.aObjectScripts(0), "scrp 2 1 1 1");
    // Agent 0's event scripts stay empty, so the object script went only to the selected agent 1.
    EXPECT_TRUE(cob.Record().Agents[0].EventScripts.empty());
}

TEST(COBModel, InstallScriptCountIsOneInCreatures2EvenWhenEmpty)
{
    COB cob = NewDocument(2);
    cob.SetSelectedAgent(cob.AddAgent());
    EXPECT_EQ(cob.nNumberOfInstallScripts(), 1);
    EXPECT_EQ(cob.aInstallScripts(0), "");
}

// A value outside the field's width is refused and the field keeps its value.
TEST(COBModel, OutOfRangeValuesAreRefused)
{
    COB cob = NewDocument(1);
    struct Case {
        const char* field;
        bool (COB::*set)(std::int64_t);
        std::int64_t lowest, highest;
    };
    // The ranges are the field widths: unsigned byte 0 to 255, signed 16-bit -32768 to 32767, or
    // signed 32-bit. For example, AuthorDay accepts 255 but refuses 256 and -1.
    const Case cases[] = {
        {"AuthorDay", &COB::SetAuthorDay, 0, 255},
        {"AuthorMonth", &COB::SetAuthorMonth, 0, 255},
        {"AuthorVersion", &COB::SetAuthorVersion, 0, 255},
        {"AuthorRevision", &COB::SetAuthorRevision, 0, 255},
        {"AuthorYear", &COB::SetAuthorYear, -32768, 32767},
        {"nCOBVersion", &COB::SetnCOBVersion, -32768, 32767},
        {"nQuantityAvailable", &COB::SetnQuantityAvailable, -32768, 32767},
        {"nPicUnknown", &COB::SetnPicUnknown, -32768, 32767},
        {"nQuantityUsed", &COB::SetnQuantityUsed, INT32_MIN, INT32_MAX},
        {"nExpirationYear", &COB::SetnExpirationYear, INT32_MIN, INT32_MAX},
    };
    for (const Case& c : cases) {
        // Setting the highest value first gives a known state, so the refused values can be shown
        // to leave the whole record equal to the snapshot.
        EXPECT_TRUE((cob.*c.set)(c.highest)) << c.field;
        const COB before = cob;
        EXPECT_FALSE((cob.*c.set)(c.highest + 1)) << c.field;
        EXPECT_FALSE((cob.*c.set)(c.lowest - 1)) << c.field;
        EXPECT_EQ(cob.Record(), before.Record()) << c.field;
        EXPECT_TRUE((cob.*c.set)(c.lowest)) << c.field;
    }
    // After the loop each field holds the lowest value it accepted.
    EXPECT_EQ(cob.AuthorDay(), 0);
    EXPECT_EQ(cob.AuthorYear(), -32768);
    EXPECT_EQ(cob.nQuantityAvailable(), -32768);
}

TEST(COBModel, RequiredFileKindFollowsTheEnding)
{
    COB cob = NewDocument(2);
    cob.SetSelectedAgent(cob.AddAgent());
    // Kind 1 marks a .wav ending in any letter case. Everything else is kind 0, including .s16 and
    // a name too short to have an ending.
    for (const char* name : {"ding.wav", "DING.WaV", "ball.s16", "ball.S16", "notes.txt", "wa"})
        cob.AddRequiredFile(name);
    std::vector<std::int16_t> kinds;
    for (const auto& file : cob.Record().Agents[0].RequiredFileList)
        kinds.push_back(file.Kind);
    EXPECT_EQ(kinds, (std::vector<std::int16_t>{1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(cob.NumberOfRequiredFiles(), 6);
    EXPECT_EQ(cob.RequiredFiles(1), "DING.WaV");
    // An index outside 0 to count-1 gives an empty string instead of failing.
    EXPECT_EQ(cob.RequiredFiles(-1), "");
    EXPECT_EQ(cob.RequiredFiles(6), "");
}

TEST(COBModel, EmbeddedFilesAreFoundByNameWithoutRegardToCase)
{
    COB cob = NewDocument(2);
    EXPECT_EQ(cob.EmbeddedFileByName("x.wav"), -1);
    // Names that differ only in case are still added as separate entries, but lookup returns the
    // first match, index 0.
    EXPECT_EQ(cob.AddEmbeddedFile("Hum.WAV", {9, 8}), 0);
    EXPECT_EQ(cob.AddEmbeddedFile("ball.s16", {}), 1);
    EXPECT_EQ(cob.AddEmbeddedFile("hum.wav", {7}), 2);
    EXPECT_EQ(cob.EmbeddedFileByName("HUM.wav"), 0);
    // The case folding covers the non-ASCII letters in these names too, as the message says.
    EXPECT_EQ(cob.AddEmbeddedFile("\xC9t\xE9.wav", {}), 3);
    EXPECT_EQ(cob.EmbeddedFileByName("\xE9T\xC9.WAV"), 3) << "accented letters fold as well";
    // The type follows the name's ending as for required files (1 for .wav, 0 otherwise), and the
    // length is the byte count.
    EXPECT_EQ(cob.EmbeddedFileType(0), 1);
    EXPECT_EQ(cob.EmbeddedFileType(1), 0);
    EXPECT_EQ(cob.EmbeddedFileLength(0), 2);
    EXPECT_EQ(cob.EmbeddedFileName(1), "ball.s16");
    std::vector<std::uint8_t> data{5};
    // The call replaces the caller's vector, so the initial {5} becomes {9, 8}.
    cob.GetEmbeddedFileDataArray(0, data);
    EXPECT_EQ(data, (std::vector<std::uint8_t>{9, 8}));
    data[0] = 0;
    cob.GetEmbeddedFileDataArray(0, data);
    EXPECT_EQ(data[0], 9) << "the caller's copy is not the document's";
    EXPECT_EQ(cob.Record().EmbeddedFiles[0].KeptValue, 0);
}

TEST(COBModel, DeletingMovesLaterElementsDown)
{
    COB cob = NewDocument(1);
    for (const char* script : {"a", "b", "c"})
        cob.AddInstallScript(script);
    // Deleting index 0 moves "b" and "c" down to indexes 0 and 1.
    cob.DeleteInstallScript(0);
    EXPECT_EQ(cob.Record().C1.InstallScripts, (std::vector<std::string>{"b", "c"}));
    cob.AddObjectScript("only");
    cob.DeleteObjectScript(0);
    EXPECT_EQ(cob.nNumberOfObjectScripts(), 0);

    COB c2 = NewDocument(2);
    // Deleting from an empty agent list does nothing.
    c2.DeleteAgent(0); // nothing to delete
    c2.AddAgent();
    c2.AddAgent();
    c2.SetSelectedAgent(1);
    c2.SetsCOBName("kept");
    // Deleting agent 0 leaves the selection at 1, which now lies past the end until the caller
    // selects again.
    c2.DeleteAgent(0);
    EXPECT_EQ(c2.NumberOfAgents(), 1);
    EXPECT_EQ(c2.AgentName(0), "kept");
    EXPECT_EQ(c2.SelectedAgent(), 1) << "the caller selects anew";
    EXPECT_FALSE(c2.sCOBName()) << "a selection past the list addresses nothing";
    c2.SetSelectedAgent(0);
    // Deleting from an empty required-file list does nothing.
    c2.DeleteRequiredFile(0); // the agent has none
    c2.AddRequiredFile("x.wav");
    c2.DeleteRequiredFile(0);
    EXPECT_EQ(c2.NumberOfRequiredFiles(), 0);
}

TEST(COBModel, EachAgentHasAnExpiryOfItsOwnBesideTheCreatures1Fields)
{
    COB cob = NewDocument(2);
    cob.AddAgent();
    cob.SetSelectedAgent(cob.AddAgent());
    // Each agent's own expiry is separate from the game 1 expiration fields, which can still be
    // set in a game 2 document.
    EXPECT_TRUE(cob.SetnAgentExpirationDay(31));
    EXPECT_TRUE(cob.SetnAgentExpirationMonth(12));
    EXPECT_TRUE(cob.SetnAgentExpirationYear(2025));
    EXPECT_TRUE(cob.SetnExpirationDay(12));
    const document::Agent& second = cob.Record().Agents[1];
    EXPECT_EQ(std::tuple(second.ExpiryDay, second.ExpiryMonth, second.ExpiryYear), std::tuple(31, 12, 2025));
    EXPECT_EQ(cob.Record().C1.nExpirationDay, 12);
    cob.SetSelectedAgent(0);
    EXPECT_EQ(cob.nAgentExpirationDay(), 0);
    EXPECT_EQ(cob.nAgentExpirationYear(), 0);
    // Day and month are bytes, the year 16 bits.
    EXPECT_FALSE(cob.SetnAgentExpirationDay(256));
    EXPECT_FALSE(cob.SetnAgentExpirationMonth(-1));
    EXPECT_FALSE(cob.SetnAgentExpirationYear(32768));
    // The refused values left agent 0 equal to a default Agent.
    EXPECT_EQ(cob.Record().Agents[0], document::Agent{});
}

TEST(COBModel, PictureIsTheDocumentsOwn)
{
    // Picture() returns the document's own bitmap, so a change made through it shows in nPicWidth.
    COB cob = NewDocument(1);
    cob.Picture()->SetWidth(3);
    EXPECT_EQ(cob.nPicWidth(), 3);
}

} // namespace
