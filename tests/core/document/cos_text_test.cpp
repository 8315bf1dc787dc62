#include "core/document/cob.h"
#include "core/document/cos_text.h"
#include "core/document/script_forms.h"
#include "platform/file_io.h"
#include "message_recorder.h"
#include "test_sandbox.h"

#include "test_documents.h"

#include <gtest/gtest.h>

namespace {

using document::COB;

using testdocuments::NewDocument;

std::string WriteText(const std::string& text)
{
    const std::string path = testsupport::SandboxPath("scripts.cos");
    EXPECT_TRUE(platform::WriteFileAtomically(path, text));
    return path;
}

std::string Exported(const COB& cob)
{
    const std::string path = testsupport::SandboxPath("export.cos");
    EXPECT_TRUE(cob.ExportCOS(path));
    std::string text;
    EXPECT_TRUE(platform::ReadWholeFile(path, text));
    return text;
}

TEST(COSTextExport, Creatures1DocumentText)
{
    COB cob = NewDocument(1);
    cob.SetsCOBName("Ball");
    cob.AddInstallScript("inst\r\nnew: simp ball\r\nendm");
    cob.AddInstallScript("inst\r\n\r\nendm\r\n");
    cob.AddObjectScript("scrp 2 1 1 9\r\nendm");
    cob.AddObjectScript("scrp 2 1 1 10\r\nsetv va00 1 * no end yet");
    EXPECT_EQ(Exported(cob),
              "********** Agent: Ball **********\r\n"
              "*** Description: \r\n"
              "\r\n"
              "*** Installation Script ***\r\n"
              "iscr\r\n"
              "new: simp ball\r\n"
              "endm\r\n"
              "\r\n"
              "*** Installation Script ***\r\n"
              "iscr\r\n"
              "\r\n"
              "endm\r\n"
              "\r\n"
              "*** Event Script ***\r\n"
              "scrp 2 1 1 9\r\n"
              "endm\r\n"
              "\r\n"
              "*** Event Script ***\r\n"
              "scrp 2 1 1 10\r\nsetv va00 1 * no end yet\r\n"
              "endm\r\n"
              "\r\n");
}

TEST(COSTextExport, Creatures2AgentWithRemoverScript)
{
    COB cob = NewDocument(2);
    cob.SetSelectedAgent(cob.AddAgent());
    cob.SetsCOBDescription("hums");
    cob.SetsRemoverScript("inst\r\nkill targ\r\nendm");
    // The agent's install script is empty: no section holds it.
    EXPECT_EQ(Exported(cob),
              "********** Agent: New Agent **********\r\n"
              "*** Description: hums\r\n"
              "\r\n"
              "*** Removal Script ***\r\n"
              "rscr\r\n"
              "kill targ\r\n"
              "endm\r\n"
              "\r\n");
}

TEST(COSTextExport, Creatures2WithoutSelectedAgentHasHeadingsOnly)
{
    COB cob = NewDocument(2);
    cob.AddAgent();
    EXPECT_EQ(Exported(cob), "********** Agent:  **********\r\n*** Description: \r\n\r\n");
}

TEST(COSTextExport, FailedWriteIsReported)
{
    platform::MessageRecorder boxes;
    EXPECT_FALSE(NewDocument(1).ExportCOS(testsupport::SandboxPath("nofolder/x.cos")));
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().title, "Saving File...");
}

TEST(COSTextImport, SectionsMarkersAndLines)
{
    const document::COSSections sections = document::ParseCOSText(
        "before any marker\r\n"
        "  ISCR  \r\n"
        "first install\r\n"
        "Iscr\r\n"
        "   second install   \r\n"
        "\tiscr tab kept\r\n"
        "rscr\r\n"
        "remove\r\n"
        "scrp 2 1 1 9\r\n"
        "*** Event Script ***\r\n"
        "SCRP 2 1 1 10\n"
        "ENDM\r"
        "* after the end\r\n");
    EXPECT_EQ(sections.InstallCommands,
              (std::vector<std::string>{"first install\r\n", "second install\r\n\tiscr tab kept\r\n"}));
    EXPECT_EQ(sections.RemoverCommands, std::vector<std::string>{"remove\r\n"});
    EXPECT_EQ(sections.EventScripts, (std::vector<std::string>{"scrp 2 1 1 9\r\nendm", "SCRP 2 1 1 10\r\nendm"}));
}

TEST(COSTextImport, Creatures1AddsInstallAndObjectScripts)
{
    COB cob = NewDocument(1);
    cob.AddObjectScript("existing");
    ASSERT_TRUE(cob.ImportCOS(WriteText("iscr\r\nnew: simp\r\nrscr\r\nkill\r\nscrp 2 1 1 1\r\nendm\r\nscrp 2 1 1 2\r\n"
                                        "iscr\r\nsetv va00 1\r\nendm\r\n")));
    EXPECT_EQ(cob.Record().C1.InstallScripts,
              (std::vector<std::string>{"inst\r\nnew: simp\r\nendm", "inst\r\nsetv va00 1\r\nendm"}));
    EXPECT_EQ(cob.Record().C1.ObjectScripts,
              (std::vector<std::string>{"existing", "scrp 2 1 1 1\r\nendm", "scrp 2 1 1 2\r\nendm"}));
}

// An import adds: the commands go into the agent's scripts before their "endm".
TEST(COSTextImport, Creatures2AddsTheCommandsToTheAgentsScripts)
{
    COB cob = NewDocument(2);
    cob.SetSelectedAgent(cob.AddAgent());
    cob.SetsInjectionScript("inst\r\nnew: simp");
    cob.SetsRemoverScript("inst\r\nkill ownr\r\nendm\r\n");
    ASSERT_TRUE(cob.ImportCOS(WriteText("iscr\r\nsetv va00 1\r\nendm\r\nrscr\r\nkill targ\r\nendm\r\nscrp 2 1 1 1\r\n")));
    EXPECT_EQ(cob.sInjectionScript(), "inst\r\nnew: simp\r\nsetv va00 1\r\nendm");
    EXPECT_EQ(cob.sRemoverScript(), "inst\r\nkill ownr\r\nkill targ\r\nendm\r\n");
    EXPECT_EQ(cob.aObjectScripts(0), "scrp 2 1 1 1\r\nendm");
    EXPECT_EQ(document::UnformatScript(*cob.sInjectionScript()), "inst,new: simp,setv va00 1,endm");
    EXPECT_EQ(document::UnformatScript(*cob.sRemoverScript()), "inst,kill ownr,kill targ,endm");
}

TEST(COSTextImport, Creatures2WithoutSelectedAgentChangesNothing)
{
    COB cob = NewDocument(2);
    cob.AddAgent();
    const COB before = cob;
    EXPECT_TRUE(cob.ImportCOS(WriteText("iscr\r\nx\r\nscrp 2 1 1 1\r\n")));
    EXPECT_EQ(cob.Record(), before.Record());
}

TEST(COSTextImport, MissingFileGivesFalseWithoutAMessage)
{
    platform::MessageRecorder boxes;
    COB cob = NewDocument(1);
    EXPECT_FALSE(cob.ImportCOS(testsupport::SandboxPath("missing.cos")));
    EXPECT_TRUE(boxes.Empty());
    EXPECT_EQ(cob.Record(), NewDocument(1).Record());
}

// Export, then import into a new document of the same game: the same scripts.
TEST(COSTextImport, ExportThenImportGivesTheSameScripts)
{
    const std::vector<std::string> scripts = {
        "inst\r\nnew: simp ball 1 0 0\r\nsetv obv0 [a, b]\r\nendm",
        "inst\r\n\t* indented comment\r\n\r\nmvto 1 2\r\nendm",
        "inst\r\nendm",
    };
    const std::vector<std::string> events = {"scrp 2 1 1 9\r\nsetv va00 1\r\nendm",
                                             "scrp 2 1 1 10\r\n* todo\r\nendm"};
    COB c1 = NewDocument(1);
    for (const std::string& script : scripts)
        c1.AddInstallScript(script);
    COB c2 = NewDocument(2);
    c2.SetSelectedAgent(c2.AddAgent());
    c2.SetsInjectionScript(scripts[0]);
    c2.SetsRemoverScript(scripts[1]);
    for (COB* source : {&c1, &c2}) {
        SCOPED_TRACE(source->COBType());
        for (const std::string& event : events)
            source->AddObjectScript(event);
        const std::string path = testsupport::SandboxPath("round.cos");
        ASSERT_TRUE(source->ExportCOS(path));
        COB target = NewDocument(source->COBType());
        if (target.COBType() == 2)
            target.SetSelectedAgent(target.AddAgent());
        ASSERT_TRUE(target.ImportCOS(path));
        EXPECT_EQ(target.Record().C1.InstallScripts, source->Record().C1.InstallScripts);
        EXPECT_EQ(target.sInjectionScript(), source->sInjectionScript());
        EXPECT_EQ(target.sRemoverScript(), source->sRemoverScript());
        ASSERT_EQ(target.nNumberOfObjectScripts(), 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(target.aObjectScripts(i), events[static_cast<std::size_t>(i)]);
        // Exported again, the text is the same.
        EXPECT_EQ(Exported(target).substr(Exported(target).find("\r\n\r\n")),
                  Exported(*source).substr(Exported(*source).find("\r\n\r\n")));
    }
}

// A comment above an install script's "inst" stays a comment of the script,
// and the imported script has one "inst".
TEST(COSTextImport, ACommentAboveInstGivesNoSecondInst)
{
    COB source = NewDocument(1);
    source.AddInstallScript("* sets the ball up\r\ninst\r\nmvto 1 2\r\nendm");
    const std::string path = testsupport::SandboxPath("heading.cos");
    ASSERT_TRUE(source.ExportCOS(path));
    COB target = NewDocument(1);
    ASSERT_TRUE(target.ImportCOS(path));
    ASSERT_EQ(target.nNumberOfInstallScripts(), 1);
    EXPECT_EQ(target.aInstallScripts(0), "inst\r\n* sets the ball up\r\nmvto 1 2\r\nendm");
}

// A file that this program exported before, each script's "endm" doubled and
// the install script's "inst" inside its section, imports without the doubling.
TEST(COSTextImport, AnEarlierExportImportsUndoubled)
{
    const std::string earlier = "********** Agent: Ball **********\r\n"
                                "*** Description: \r\n"
                                "\r\n"
                                "*** Installation Script ***\r\n"
                                "iscr\r\n"
                                "inst\r\nnew: simp ball\r\nendm\r\n"
                                "endm\r\n"
                                "\r\n"
                                "*** Removal Script ***\r\n"
                                "rscr\r\n"
                                "inst\r\nkill targ\r\nendm\r\n"
                                "endm\r\n"
                                "\r\n"
                                "*** Event Script ***\r\n"
                                "scrp 2 1 1 9\r\nsetv va00 1\r\nendm\r\n"
                                "endm\r\n"
                                "\r\n";
    COB c1 = NewDocument(1);
    ASSERT_TRUE(c1.ImportCOS(WriteText(earlier)));
    ASSERT_EQ(c1.nNumberOfInstallScripts(), 1);
    EXPECT_EQ(c1.aInstallScripts(0), "inst\r\nnew: simp ball\r\nendm");
    EXPECT_EQ(c1.aObjectScripts(0), "scrp 2 1 1 9\r\nsetv va00 1\r\nendm");
    COB c2 = NewDocument(2);
    c2.SetSelectedAgent(c2.AddAgent());
    ASSERT_TRUE(c2.ImportCOS(WriteText(earlier)));
    EXPECT_EQ(document::UnformatScript(*c2.sInjectionScript()), "inst,new: simp ball,endm");
    EXPECT_EQ(document::UnformatScript(*c2.sRemoverScript()), "inst,kill targ,endm");
    EXPECT_EQ(document::UnformatScript(*c2.aObjectScripts(0)), "scrp 2 1 1 9,setv va00 1,endm");
}

} // namespace
