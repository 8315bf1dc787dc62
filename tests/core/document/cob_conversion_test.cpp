/*
 * Checks how SetCOBType converts a COB document between the game 1 layout, which keeps everything
 * in one C1Data record, and the game 2 layout, which keeps a list of agents with one of them
 * selected. Each test builds a document with testdocuments::NewDocument, fills it through the
 * setters, switches the type, and reads the result back through the same accessors and through
 * Record(). Switching between 1 and 2 moves the data across. Setting the same type, or switching
 * to 3 or 0, leaves the data where it is. A round trip keeps the name, scripts and picture but
 * loses fields the other layout has no place for.
 */
#include "core/document/cob.h"
#include "core/document/script_forms.h"

#include "test_documents.h"

#include <gtest/gtest.h>

namespace {

using document::COB;

using testdocuments::NewDocument;

// Builds a game 1 document holding the given install scripts in order, then converts it to game 2,
// so a test can read the single injection script that the merge produced on the selected agent.
COB C1WithInstallScripts(const std::vector<std::string>& scripts)
{
    COB cob = NewDocument(1);
    for (const std::string& script : scripts)
        cob.AddInstallScript(script);
    cob.SetCOBType(2);
    return cob;
}

TEST(COBConversion, QuantityAvailableAndInjectionAmount)
{
    // Game 1 uses 255 where game 2 uses -1, so 255 becomes -1 and any other value passes through
    // unchanged, for example 10 stays 10.
    for (const auto& [available, amount] : {std::pair{255, -1}, std::pair{10, 10}}) {
        COB cob = NewDocument(1);
        cob.SetnQuantityAvailable(available);
        cob.SetCOBType(2);
        EXPECT_EQ(cob.nQuantityAvailable(), amount);
    }
    // In the other direction -1 becomes 255 and anything above 255 is clamped, so 300 and 256 both
    // give 255, while 10 stays 10.
    for (const auto& [amount, available] : {std::pair{-1, 255}, std::pair{300, 255}, std::pair{256, 255},
                                            std::pair{255, 255}, std::pair{10, 10}}) {
        COB cob = NewDocument(2);
        // The agent must be selected, because agent-level setters write nothing when no agent is
        // selected.
        cob.SetSelectedAgent(cob.AddAgent());
        cob.SetnQuantityAvailable(amount);
        cob.SetCOBType(1);
        EXPECT_EQ(cob.nQuantityAvailable(), available) << amount;
    }
}

TEST(COBConversion, EmptyCreatures1DocumentBecomesOneSelectedEmptyAgent)
{
    // A fresh game 2 document has no agents; only a conversion from game 1 creates one.
    COB cob = NewDocument(2);
    ASSERT_EQ(cob.NumberOfAgents(), 0) << "a new document of game 0 is not converted";
    cob = NewDocument(1);
    // Converting an empty game 1 document yields exactly one agent, selected at index 0, with
    // empty text, quantity -1, no object scripts and a default picture.
    cob.SetCOBType(2);
    ASSERT_EQ(cob.NumberOfAgents(), 1);
    EXPECT_EQ(cob.SelectedAgent(), 0);
    EXPECT_EQ(cob.sCOBName(), "");
    EXPECT_EQ(cob.sCOBDescription(), "");
    EXPECT_EQ(cob.nQuantityAvailable(), -1);
    EXPECT_EQ(cob.sInjectionScript(), "");
    EXPECT_EQ(cob.nNumberOfObjectScripts(), 0);
    EXPECT_EQ(*cob.Picture(), media::Bitmap{});
    // After the conversion the game 1 record is reset to its defaults rather than kept alongside
    // the agent.
    EXPECT_EQ(cob.Record().C1, document::C1Data{});
}

TEST(COBConversion, SettingTheSameGameDoesNothing)
{
    COB cob = NewDocument(1);
    cob.SetsCOBName("x");
    // Setting type 1 on a type 1 document keeps the name and creates no agents.
    cob.SetCOBType(1);
    EXPECT_EQ(cob.sCOBName(), "x");
    EXPECT_EQ(cob.NumberOfAgents(), 0);
}

TEST(COBConversion, OnlyASwitchBetweenTheGamesConverts)
{
    COB c1 = NewDocument(1);
    c1.SetsCOBName("Ball");
    // Switching from 1 to 3 keeps the C1 data and creates no agents.
    c1.SetCOBType(3);
    EXPECT_EQ(c1.COBType(), 3);
    EXPECT_EQ(c1.NumberOfAgents(), 0);
    EXPECT_EQ(c1.Record().C1.sCOBName, "Ball");

    COB c2 = NewDocument(2);
    c2.SetSelectedAgent(c2.AddAgent());
    // Switching from 2 to 0 keeps the agent and selection and fills no C1 data.
    c2.SetCOBType(0);
    EXPECT_EQ(c2.NumberOfAgents(), 1);
    EXPECT_EQ(c2.SelectedAgent(), 0);
    EXPECT_EQ(c2.Record().C1, document::C1Data{});
}

TEST(COBConversion, InstallScriptsMergeIntoOneScriptOfTheirCommands)
{
    struct Case {
        const char* what;
        std::vector<std::string> scripts;
        std::string oneLine;
    };
    // Each case gives install scripts and the one-line form of the merged result as UnformatScript
    // renders it, with commands joined by commas. The merge keeps one leading inst and one final
    // endm, drops the inst and endm lines in between, adds an endm when the last script lacks one,
    // and ignores blank lines and text after endm. It also drops comment lines starting with * or
    // ' and the comments trailing inst and endm, but keeps a * inside brackets such as b [x*y].
    const Case cases[] = {
        {"two scripts", {"inst\r\nnew: simp a\r\nendm", "inst\r\nnew: simp b\r\nsetv va00 1\r\nendm"},
         "inst,new: simp a,new: simp b,setv va00 1,endm"},
        {"last without endm", {"inst\r\na\r\nendm", "inst\r\nb"}, "inst,a,b,endm"},
        {"text after endm", {"inst\r\na\r\nendm\r\n\r\n", "  inst\r\nb\r\nendm  "}, "inst,a,b,endm"},
        {"script of inst and endm only", {"inst\r\nendm", "inst\r\nb\r\nendm"}, "inst,b,endm"},
        {"comment lines around inst and endm",
         {"* the ball\r\ninst\r\na\r\nendm\r\n' done\r\n", "inst ' second\r\nb [x*y]\r\nendm * last"},
         "inst,a,b [x*y],endm"},
        {"import with headings after endm", {"inst\r\na\r\nendm\r\n\r\n*** Event Script ***\r\n", "inst\r\nb\r\nendm"},
         "inst,a,b,endm"},
    };
    for (const Case& c : cases) {
        const COB cob = C1WithInstallScripts(c.scripts);
        // Comparing the one-line form means line breaks and indentation do not affect the result.
        EXPECT_EQ(document::UnformatScript(*cob.sInjectionScript()), c.oneLine) << c.what;
    }
}

TEST(COBConversion, OneInstallScriptIsTakenUnchanged)
{
    // With a single install script nothing is merged, so its indentation and trailing comment
    // survive exactly as written.
    const COB cob = C1WithInstallScripts({"inst\r\n  new: simp a * here\r\nendm"});
    EXPECT_EQ(cob.sInjectionScript(), "inst\r\n  new: simp a * here\r\nendm");
}

TEST(COBConversion, Creatures2BecomesItsSelectedAgentAndBack)
{
    // Only the selected agent (index 1) carries over to game 1; the other two are discarded.
    COB cob = NewDocument(2);
    for (int i = 0; i < 3; ++i)
        cob.AddAgent();
    cob.SetSelectedAgent(1);
    cob.SetsCOBName("Second");
    cob.SetsCOBDescription("gone");
    cob.SetsRemoverScript("gone too");
    cob.SetsInjectionScript("inst\r\nendm");
    cob.AddObjectScript("scrp 2 1 1 1");
    cob.AddObjectScript("scrp 2 1 1 2");
    cob.AddEmbeddedFile("hum.wav", {1});
    cob.SetAuthorBlock(true);
    // The description, remover script and author block are dropped, the injection script becomes
    // the only install script, object scripts keep their order and embedded files stay.
    cob.SetCOBType(1);
    EXPECT_EQ(cob.COBType(), 1);
    EXPECT_EQ(cob.NumberOfAgents(), 0);
    EXPECT_EQ(cob.SelectedAgent(), -1);
    EXPECT_FALSE(cob.AuthorBlock());
    EXPECT_EQ(cob.sCOBName(), "Second");
    EXPECT_EQ(cob.Record().C1.InstallScripts, std::vector<std::string>{"inst\r\nendm"});
    EXPECT_EQ(cob.Record().C1.ObjectScripts, (std::vector<std::string>{"scrp 2 1 1 1", "scrp 2 1 1 2"}));
    EXPECT_EQ(cob.NumberOfEmbeddedFiles(), 1);

    // Converting back gives one agent whose description is filled from the game 1 name, which is
    // why it reads "Second".
    cob.SetCOBType(2);
    ASSERT_EQ(cob.NumberOfAgents(), 1);
    EXPECT_EQ(cob.sCOBDescription(), "Second");
    EXPECT_EQ(cob.sRemoverScript(), "");
    EXPECT_EQ(cob.NumberOfEmbeddedFiles(), 1);
}

TEST(COBConversion, EdgeAgentsBecomeEmptyCreatures1Documents)
{
    // A game 2 document with no agents converts to a default game 1 record, and the author data is
    // reset as well.
    COB none = NewDocument(2);
    none.SetAuthorBlock(true);
    none.SetAuthorName("Ann");
    none.SetCOBType(1);
    EXPECT_EQ(none.Record().C1, document::C1Data{});
    EXPECT_EQ(none.Record().Author, document::AuthorData{});

    COB emptyScript = NewDocument(2);
    emptyScript.SetSelectedAgent(emptyScript.AddAgent());
    // An agent with no injection script still becomes one empty install script, not an empty list.
    emptyScript.SetCOBType(1);
    EXPECT_EQ(emptyScript.Record().C1.InstallScripts, std::vector<std::string>{""});
}

TEST(COBConversion, PicturesChangeDepthAndKeepTheirSize)
{
    // Game 1 pictures are 8 bits per pixel and game 2 pictures are 16, so a 3 x 2 picture goes
    // from 6 bytes to 12 and back to 6, keeping its size.
    COB cob = NewDocument(1);
    media::Bitmap& picture = *cob.Picture();
    picture.SetBitsPerPixel(8);
    picture.SetWidth(3);
    picture.SetHeight(2);
    picture.SetPixelArray({11, 12, 13, 100, 240, 241});
    cob.SetCOBType(2);
    ASSERT_NE(cob.Picture(), nullptr);
    EXPECT_EQ(cob.Picture()->BitsPerPixel(), 16);
    EXPECT_EQ(cob.nPicWidth(), 3);
    EXPECT_EQ(cob.nPicHeight(), 2);
    EXPECT_EQ(cob.Picture()->PixelBytes().size(), 12u);
    cob.SetCOBType(1);
    EXPECT_EQ(cob.Picture()->BitsPerPixel(), 8);
    EXPECT_EQ(cob.nPicWidth(), 3);
    EXPECT_EQ(cob.Picture()->PixelBytes().size(), 6u);
    EXPECT_EQ(cob.nPicUnknown(), 3) << "the value after the picture size is the new picture's width";

    // With no picture set, the value after the picture size converts to 0.
    COB withoutPicture = NewDocument(2);
    withoutPicture.SetSelectedAgent(withoutPicture.AddAgent());
    withoutPicture.SetCOBType(1);
    EXPECT_EQ(withoutPicture.nPicUnknown(), 0);
}

} // namespace

namespace {

// A 1 to 2 to 1 round trip keeps the C1 record except for two fields: the expiration year, which
// comes back as 0, and nPicUnknown, which becomes the converted width 3.
TEST(COBConversion, Creatures1ToCreatures2AndBackKeepsNameScriptsAndPicture)
{
    COB cob = NewDocument(1);
    cob.SetsCOBName("Ball");
    cob.SetnQuantityAvailable(12);
    cob.AddInstallScript("inst\r\nnew: simp ball 1 0 0\r\nendm");
    cob.AddObjectScript("scrp 2 1 1 9\r\nendm");
    cob.SetnExpirationYear(1999);
    media::Bitmap& picture = *cob.Picture();
    picture.SetBitsPerPixel(8);
    picture.SetWidth(3);
    picture.SetHeight(2);
    picture.SetPixelArray({11, 12, 13, 100, 240, 241});
    // This copy taken before the conversion is the reference the round trip is compared against.
    const COB before = cob;

    cob.SetCOBType(2);
    cob.SetCOBType(1);
    document::C1Data expected = before.Record().C1;
    expected.nExpirationYear = 0; // dropped on the way, as the quantity used and the version would be
    expected.nPicUnknown = 3;     // the converted picture's width
    EXPECT_EQ(cob.Record().C1, expected);
}

} // namespace
