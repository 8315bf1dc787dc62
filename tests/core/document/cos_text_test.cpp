#include "core/document/cob.h"
#include "core/document/cos_text.h"
#include "core/document/script_forms.h"
#include "platform/file_io.h"
#include "message_recorder.h"
#include "test_sandbox.h"

#include "test_documents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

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

// What a reader that knows nothing of this program makes of a ".cos" text:
// each line trimmed of spaces; "iscr" and "rscr" open their section afresh,
// dropping what it held; "scrp" starts an event script with its line; any
// other line goes to the open section. A Creatures 1 install script is "inst"
// and the install text; a Creatures 2 agent's scripts are the texts.
struct LiteralImport {
    std::string install;
    std::string remover;
    std::vector<std::string> events;
};

LiteralImport ReadLiterally(std::string_view text)
{
    LiteralImport read;
    std::string* open = nullptr;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        std::string line(text.substr(start, end - start));
        start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
        line.erase(0, line.find_first_not_of(' '));
        line.erase(line.find_last_not_of(' ') + 1);
        std::string marker = line.substr(0, 4);
        std::transform(marker.begin(), marker.end(), marker.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (marker == "iscr") {
            read.install.clear();
            open = &read.install;
        } else if (marker == "rscr") {
            read.remover.clear();
            open = &read.remover;
        } else if (marker == "scrp") {
            read.events.push_back(line + "\r\n");
            open = &read.events.back();
        } else if (open != nullptr) {
            *open += line + "\r\n";
        }
    }
    return read;
}

std::string OneLine(const std::string& script)
{
    return document::UnformatScript(script);
}

std::string OneLineOfAll(const std::vector<std::string>& scripts)
{
    std::string joined;
    for (const std::string& script : scripts)
        joined += (joined.empty() ? "" : ",") + OneLine(script);
    return joined;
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
              "inst\r\n"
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
    cob.SetsRemoverScript("rscr\r\nenum 2 5 6\r\nkill targ\r\nnext\r\nendm");
    // The agent's install script is empty: no section holds it. The remover
    // is written as it stands, its own "rscr" with it.
    EXPECT_EQ(Exported(cob),
              "********** Agent: New Agent **********\r\n"
              "*** Description: hums\r\n"
              "\r\n"
              "*** Removal Script ***\r\n"
              "rscr\r\n"
              "rscr\r\n"
              "enum 2 5 6\r\n"
              "kill targ\r\n"
              "next\r\n"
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

// A second "iscr" or "rscr" section replaces what the first collected; a
// marker before the first command of its own section is that command.
TEST(COSTextImport, SectionsMarkersAndLines)
{
    const document::COSSections sections = document::ParseCOSText(
        "before any marker\r\n"
        "  ISCR  \r\n"
        "first install\r\n"
        "Iscr\r\n"
        "   second install   \r\n"
        "\tiscr tab kept\r\n"
        "endm\r\n"
        "inst\r\n"
        "third install\r\n"
        "rscr\r\n"
        "* heading\r\n"
        "RSCR\r\n"
        "remove\r\n"
        "scrp 2 1 1 9\r\n"
        "*** Event Script ***\r\n"
        "SCRP 2 1 1 10\n"
        "ENDM\r"
        "* after the end\r\n");
    EXPECT_EQ(sections.InstallScripts, (std::vector<std::string>{"second install\r\n\tiscr tab kept\r\nendm",
                                                                 "inst\r\nthird install\r\nendm"}));
    EXPECT_EQ(sections.RemoverScripts, std::vector<std::string>{"* heading\r\nRSCR\r\nremove\r\nendm"});
    EXPECT_EQ(sections.EventScripts, (std::vector<std::string>{"scrp 2 1 1 9\r\nendm", "SCRP 2 1 1 10\r\nendm"}));
}

// Each part of the install section closed by its "endm" is an install script
// of its own; of two install sections, written by hand, the second counts.
TEST(COSTextImport, Creatures1AddsInstallAndObjectScripts)
{
    COB cob = NewDocument(1);
    cob.AddObjectScript("existing");
    ASSERT_TRUE(cob.ImportCOS(WriteText("iscr\r\nnew: simp\r\nendm\r\ninst\r\nmvto 1 2\r\nendm\r\nwait 5\r\n"
                                        "rscr\r\nkill\r\nscrp 2 1 1 1\r\nendm\r\nscrp 2 1 1 2\r\n")));
    EXPECT_EQ(cob.Record().C1.InstallScripts,
              (std::vector<std::string>{"inst\r\nnew: simp\r\nendm", "inst\r\nmvto 1 2\r\nendm",
                                        "inst\r\nwait 5\r\nendm"}));
    EXPECT_EQ(cob.Record().C1.ObjectScripts,
              (std::vector<std::string>{"existing", "scrp 2 1 1 1\r\nendm", "scrp 2 1 1 2\r\nendm"}));

    COB twoSections = NewDocument(1);
    ASSERT_TRUE(twoSections.ImportCOS(WriteText("iscr\r\nnew: simp\r\nendm\r\niscr\r\nsetv va00 1\r\nendm\r\n")));
    EXPECT_EQ(twoSections.Record().C1.InstallScripts, std::vector<std::string>{"inst\r\nsetv va00 1\r\nendm"});
}

// An import adds: the commands go into the agent's scripts before their "endm".
TEST(COSTextImport, Creatures2AddsTheCommandsToTheAgentsScripts)
{
    COB cob = NewDocument(2);
    cob.SetSelectedAgent(cob.AddAgent());
    cob.SetsInjectionScript("inst\r\nnew: simp");
    cob.SetsRemoverScript("inst\r\nkill ownr\r\nendm\r\n");
    // The section's own "inst" and "rscr" are no commands to add.
    ASSERT_TRUE(cob.ImportCOS(
        WriteText("iscr\r\ninst\r\nsetv va00 1\r\nendm\r\nrscr\r\nrscr\r\nkill targ\r\nendm\r\nscrp 2 1 1 1\r\n")));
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
// A reader that follows the markers alone finds them too, a Creatures 1
// document's install scripts one after another in its one install section.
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

        const LiteralImport literal = ReadLiterally(Exported(*source));
        if (source->COBType() == 1) {
            EXPECT_EQ(OneLine("inst\r\n" + literal.install), OneLineOfAll(scripts));
        } else {
            EXPECT_EQ(OneLine(literal.install), OneLine(scripts[0]));
            EXPECT_EQ(OneLine(literal.remover), OneLine(scripts[1]));
        }
        ASSERT_EQ(literal.events.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_EQ(OneLine(literal.events[i]), OneLine(events[i]));
    }
}

// A Creatures 2 agent's install script and remover come back as they were,
// with or without their own "inst", "iscr" or "rscr". A reader that follows
// the markers alone gets their one-line forms too, but for a script's own
// marker line, which it takes for its section's.
TEST(COSTextImport, Creatures2ScriptsComeBackWithOrWithoutTheirOwnFirstLine)
{
    struct Case {
        const char* install;
        const char* remover;
    };
    const Case cases[] = {
        {"inst\r\nnew: simp ball 1 0 0\r\nendm", "inst\r\nkill targ\r\nendm"},
        {"new: simp ball 1 0 0\r\nendm", "rscr\r\nenum 2 5 6\r\nkill targ\r\nnext\r\nendm"},
        {"iscr\r\nnew: simp ball 1 0 0\r\nendm", "enum 2 5 6\r\nkill targ\r\nnext\r\nendm"},
        {"* sets the ball up\r\ninst\r\nnew: simp ball 1 0 0\r\nendm", "* takes the balls\r\nrscr\r\nkill targ\r\nendm"},
        {"\r\niscr\r\nendm", "\r\n* heading\r\nRSCR\r\nendm"},
    };
    const auto withoutOwnMarker = [](std::string oneLine, const std::string& marker) {
        std::string start = oneLine.substr(0, marker.size() + 1);
        std::transform(start.begin(), start.end(), start.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return start == marker + "," ? oneLine.substr(marker.size() + 1) : oneLine;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.install);
        COB source = NewDocument(2);
        source.SetSelectedAgent(source.AddAgent());
        source.SetsInjectionScript(c.install);
        source.SetsRemoverScript(c.remover);
        source.AddObjectScript("scrp 2 5 6 9\r\nendm");
        const std::string path = testsupport::SandboxPath("agent.cos");
        ASSERT_TRUE(source.ExportCOS(path));
        COB target = NewDocument(2);
        target.SetSelectedAgent(target.AddAgent());
        ASSERT_TRUE(target.ImportCOS(path));
        EXPECT_EQ(target.sInjectionScript(), c.install);
        EXPECT_EQ(target.sRemoverScript(), c.remover);
        EXPECT_EQ(target.aObjectScripts(0), "scrp 2 5 6 9\r\nendm");

        const LiteralImport literal = ReadLiterally(Exported(source));
        EXPECT_EQ(OneLine(literal.install), withoutOwnMarker(OneLine(c.install), "iscr"));
        EXPECT_EQ(OneLine(literal.remover), withoutOwnMarker(OneLine(c.remover), "rscr"));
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
// the install scripts' "inst" inside their section, imports without the doubling.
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
    // Several install scripts of a Creatures 1 document in their one section.
    COB several = NewDocument(1);
    ASSERT_TRUE(several.ImportCOS(WriteText("*** Installation Script ***\r\n"
                                            "iscr\r\n"
                                            "inst\r\nnew: simp ball\r\nendm\r\n"
                                            "endm\r\n"
                                            "inst\r\n\r\nendm\r\n"
                                            "endm\r\n"
                                            "inst\r\nmvto 1 2\r\nendm\r\n"
                                            "endm\r\n"
                                            "\r\n")));
    EXPECT_EQ(several.Record().C1.InstallScripts,
              (std::vector<std::string>{"inst\r\nnew: simp ball\r\nendm", "inst\r\n\r\nendm",
                                        "inst\r\nmvto 1 2\r\nendm"}));
    COB c2 = NewDocument(2);
    c2.SetSelectedAgent(c2.AddAgent());
    ASSERT_TRUE(c2.ImportCOS(WriteText(earlier)));
    EXPECT_EQ(document::UnformatScript(*c2.sInjectionScript()), "inst,new: simp ball,endm");
    EXPECT_EQ(document::UnformatScript(*c2.sRemoverScript()), "inst,kill targ,endm");
    EXPECT_EQ(document::UnformatScript(*c2.aObjectScripts(0)), "scrp 2 1 1 9,setv va00 1,endm");
}

} // namespace
