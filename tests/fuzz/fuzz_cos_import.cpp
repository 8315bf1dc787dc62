// Any bytes imported as ".cos" text add scripts to a document of either game
// without a crash, and the document's scripts export again.
#include "core/document/cob.h"
#include "core/document/cos_text.h"
#include "core/document/script_forms.h"
#include "fuzz_temp_files.h"
#include "platform/message_box.h"

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

document::COB NewDocument(int game)
{
    document::COB cob;
    cob.Initialise();
    cob.SetCOBType(game);
    if (game == 2)
        cob.SetSelectedAgent(cob.AddAgent());
    cob.SetsInjectionScript("inst");
    return cob;
}

// Whether the last line of a script is "endm", in any case and between any blanks.
bool EndsWithEndm(std::string_view script)
{
    const std::size_t lineStart = script.find_last_of("\r\n") + 1;
    std::string last;
    for (const char c : script.substr(lineStart)) {
        if (c != ' ' && c != '\t')
            last += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return last == "endm";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto silent = platform::SetMessageBoxHandler(
        [](const platform::MessageBoxRequest&) { return platform::MessageAnswer::OK; });
    (void)silent;
    static const fuzzfiles::TempFolder folder("fuzz-cos");
    static const std::string path = folder.Path() + "/input.cos";

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzzfiles::WritePlainFile(path, text);
    for (const int game : {1, 2}) {
        document::COB cob = NewDocument(game);
        if (!cob.ImportCOS(path))
            __builtin_trap();
        const std::int16_t scripts = cob.nNumberOfObjectScripts().value_or(0);
        for (std::int16_t i = 0; i < scripts; ++i)
            (void)document::UnformatScript(cob.aObjectScripts(i).value_or(""));
        (void)document::BuildCOSText(cob);
    }
    const document::COSSections sections = document::ParseCOSText(text);
    // Each script of every section is closed by its "endm".
    for (const auto* scripts : {&sections.InstallScripts, &sections.RemoverScripts, &sections.EventScripts}) {
        for (const std::string& script : *scripts) {
            if (!EndsWithEndm(script))
                __builtin_trap();
        }
    }
    return 0;
}
