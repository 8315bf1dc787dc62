// What the author typed comes back from the file: a script the editor
// accepts, saved in either game's object file or in a .zep, reads back as it
// was typed and saves again to the same bytes, with no edit in between.
#include "core/document/cob.h"
#include "core/document/script_forms.h"
#include "platform/file_io.h"
#include "message_recorder.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using document::COB;

struct TypedScript {
    const char* name;
    std::string typed; // the multi-line form, as the script editor stores it
};

const TypedScript kTypedScripts[] = {
    {"plain commands", "inst\r\ndde: gids root\r\nendm"},
    {"comma inside brackets", "inst\r\ndde: putv [Hello, world]\r\nendm"},
    {"several commas inside brackets", "inst\r\nsndc [a, b,c ,d]\r\nendm"},
    {"nested brackets", "inst\r\ndde: putv [a [b c] d]\r\nendm"},
    {"comma inside inner brackets", "inst\r\ndde: putv [a [b, c] d]\r\nendm"},
    {"unclosed bracket", "inst\r\ndde: putv [a, b\r\nendm"},
    {"unclosed bracket, a comma at the end", "inst\r\ndde: putv [a\r\n,"},
    {"star and quote inside brackets", "inst\r\nsetv name [a*b, 'c']\r\nendm"},
    {"comment and indentation", "inst\r\n\tnew: simp ball 1 0 0  * the ball, round\r\nendm"},
    {"empty script", ""},
};

std::string ReadBytes(const std::string& path)
{
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile(path, bytes)) << path;
    return bytes;
}

COB WithScript(int game, const std::string& script)
{
    COB cob;
    cob.Initialise();
    cob.SetCOBType(game);
    if (game == 1) {
        cob.SetsCOBName("Ball");
        cob.AddInstallScript(script);
        cob.AddObjectScript(script);
    } else {
        cob.SetSelectedAgent(cob.AddAgent());
        cob.SetsCOBName("Hum");
        cob.SetsInjectionScript(script);
        cob.SetsRemoverScript(script);
        cob.AddObjectScript(script);
    }
    return cob;
}

std::string ScriptsOf(const COB& cob)
{
    std::string scripts;
    if (cob.COBType() == 1) {
        for (int i = 0; i < cob.nNumberOfInstallScripts().value_or(0); ++i)
            scripts += "install: " + cob.aInstallScripts(i).value_or("?") + "\n";
    } else {
        scripts += "install: " + cob.sInjectionScript().value_or("?") + "\n";
        scripts += "remover: " + cob.sRemoverScript().value_or("?") + "\n";
    }
    for (int i = 0; i < cob.nNumberOfObjectScripts().value_or(0); ++i)
        scripts += "object: " + cob.aObjectScripts(i).value_or("?") + "\n";
    return scripts;
}

struct FileForm {
    const char* name;
    int game;
    const char* fileName;
};

const FileForm kFileForms[] = {
    {"Creatures1Cob", 1, "round.cob"},
    {"Creatures1Zep", 1, "round.zep"},
    {"Creatures2Cob", 2, "round.cob"},
    {"Creatures2Zep", 2, "round.zep"},
};

void PrintTo(const FileForm& form, std::ostream* out)
{
    *out << form.name;
}

class ScriptRoundTrip : public testing::TestWithParam<FileForm> {};

TEST_P(ScriptRoundTrip, OpenAndSaveGiveTheSameBytesAndTheScriptsAsTyped)
{
    platform::MessageRecorder boxes;
    const FileForm& form = GetParam();
    for (const TypedScript& script : kTypedScripts) {
        SCOPED_TRACE(script.name);
        const std::string path = testsupport::SandboxPath(form.fileName);
        ASSERT_TRUE(WithScript(form.game, script.typed).Save(path));
        const std::string first = ReadBytes(path);

        COB opened;
        ASSERT_TRUE(opened.LoadCOBFile(path));
        // What the list shows and the game gets is the one-line form of what was typed.
        const std::string oneLine = document::UnformatScript(script.typed);
        EXPECT_EQ(document::UnformatScript(opened.COBType() == 1 ? opened.aInstallScripts(0).value_or("")
                                                                 : opened.sInjectionScript().value_or("")),
                  oneLine);
        ASSERT_TRUE(opened.Save(path));
        EXPECT_EQ(ReadBytes(path), first);

        COB again;
        ASSERT_TRUE(again.LoadCOBFile(path));
        EXPECT_EQ(ScriptsOf(again), ScriptsOf(opened));
        ASSERT_TRUE(again.Save(path));
        EXPECT_EQ(ReadBytes(path), first);
    }
    EXPECT_TRUE(boxes.Empty());
}

INSTANTIATE_TEST_SUITE_P(Files, ScriptRoundTrip, testing::ValuesIn(kFileForms),
                         [](const testing::TestParamInfo<FileForm>& info) { return std::string(info.param.name); });

// The one-line form that the games' files hold reads back as the commands
// the author typed, one a line: a comma inside brackets stays in its argument.
TEST(ScriptRoundTripLines, TheStoredFormReadsBackAsTheTypedLines)
{
    const std::pair<const char*, const char*> cases[] = {
        {"inst,dde: putv [Hello, world],endm", "inst\r\ndde: putv [Hello, world]\r\nendm"},
        {"inst,dde: putv [a [b, c] d],endm", "inst\r\ndde: putv [a [b, c] d]\r\nendm"},
        {"inst,dde: putv [a, b,endm", "inst\r\ndde: putv [a, b,endm"},
        {"a],b", "a]\r\nb"},
    };
    for (const auto& [stored, lines] : cases) {
        EXPECT_EQ(document::FormatScript(stored), lines) << stored;
        EXPECT_EQ(document::UnformatScript(document::FormatScript(stored)), stored) << stored;
    }
}

} // namespace
