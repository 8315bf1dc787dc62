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
    EXPECT_EQ(Exported(cob),
              "********** Agent: Ball **********\r\n"
              "*** Description: \r\n"
              "\r\n"
              "*** Installation Script ***\r\n"
              "iscr\r\n"
              "inst\r\nnew: simp ball\r\nendm\r\n"
              "endm\r\n"
              "inst\r\n\r\nendm\r\n"
              "endm\r\n"
              "\r\n"
              "*** Event Script ***\r\n"
              "scrp 2 1 1 9\r\nendm\r\n"
              "endm\r\n"
              "\r\n");
}

TEST(COSTextExport, Creatures2AgentWithRemoverScript)
{
    COB cob = NewDocument(2);
    cob.SetSelectedAgent(cob.AddAgent());
    cob.SetsCOBDescription("hums");
    cob.SetsRemoverScript("inst\r\nkill targ\r\nendm");
    EXPECT_EQ(Exported(cob),
              "********** Agent: New Agent **********\r\n"
              "*** Description: hums\r\n"
              "\r\n"
              "*** Installation Script ***\r\n"
              "iscr\r\n"
              "endm\r\n"
              "\r\n"
              "*** Removal Script ***\r\n"
              "rscr\r\n"
              "inst\r\nkill targ\r\nendm\r\n"
              "endm\r\n"
              "\r\n");
}

TEST(COSTextExport, Creatures2WithoutSelectedAgentHasHeadingsOnly)
{
    COB cob = NewDocument(2);
    cob.AddAgent();
    EXPECT_EQ(Exported(cob),
              "********** Agent:  **********\r\n*** Description: \r\n\r\n"
              "*** Installation Script ***\r\niscr\r\nendm\r\n\r\n");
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
        "endm\r"
        "last line");
    EXPECT_EQ(sections.InstallText, "second install\r\n\tiscr tab kept\r\n");
    EXPECT_EQ(sections.RemoverText, "remove\r\n");
    EXPECT_EQ(sections.EventTexts,
              (std::vector<std::string>{"scrp 2 1 1 9\r\n*** Event Script ***\r\n",
                                        "SCRP 2 1 1 10\r\nendm\r\nlast line\r\n"}));
}

TEST(COSTextImport, Creatures1AddsInstallAndObjectScripts)
{
    COB cob = NewDocument(1);
    cob.AddObjectScript("existing");
    ASSERT_TRUE(cob.ImportCOS(WriteText("iscr\r\nnew: simp\r\nrscr\r\nkill\r\nscrp 2 1 1 1\r\nendm\r\nscrp 2 1 1 2\r\n")));
    EXPECT_EQ(cob.Record().C1.InstallScripts, std::vector<std::string>{"inst\r\nnew: simp\r\n"});
    EXPECT_EQ(cob.Record().C1.ObjectScripts,
              (std::vector<std::string>{"existing", "scrp 2 1 1 1\r\nendm\r\n", "scrp 2 1 1 2\r\n"}));
}

TEST(COSTextImport, Creatures2AppendsOnANewLine)
{
    COB cob = NewDocument(2);
    cob.SetSelectedAgent(cob.AddAgent());
    cob.SetsInjectionScript("inst\r\nnew: simp");
    cob.SetsRemoverScript("inst\r\n");
    ASSERT_TRUE(cob.ImportCOS(WriteText("iscr\r\nsetv va00 1\r\nendm\r\nrscr\r\nkill targ\r\nendm\r\nscrp 2 1 1 1\r\n")));
    EXPECT_EQ(cob.sInjectionScript(), "inst\r\nnew: simp\r\nsetv va00 1\r\nendm\r\n");
    EXPECT_EQ(cob.sRemoverScript(), "inst\r\nkill targ\r\nendm\r\n");
    EXPECT_EQ(cob.aObjectScripts(0), "scrp 2 1 1 1\r\n");
    EXPECT_EQ(document::UnformatScript(*cob.sInjectionScript()), "inst,new: simp,setv va00 1,endm");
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

TEST(COSTextImport, ExportThenImportRepeatsEndm)
{
    COB source = NewDocument(1);
    source.AddInstallScript("inst\r\nnew: simp ball\r\nendm");
    source.AddObjectScript("scrp 2 1 1 9\r\nsetv va00 1\r\nendm");
    const std::string path = testsupport::SandboxPath("round.cos");
    ASSERT_TRUE(source.ExportCOS(path));
    COB target = NewDocument(1);
    ASSERT_TRUE(target.ImportCOS(path));
    ASSERT_EQ(target.nNumberOfInstallScripts(), 1);
    EXPECT_EQ(document::UnformatScript(*target.aInstallScripts(0)), "inst,inst,new: simp ball,endm,endm");
    EXPECT_EQ(document::UnformatScript(*target.aObjectScripts(0)), "scrp 2 1 1 9,setv va00 1,endm,endm");
}

} // namespace
