// Any bytes imported as ".cos" text add scripts to a document of either game
// without a crash, and the document's scripts export again.
#include "core/document/cob.h"
#include "core/document/cos_text.h"
#include "core/document/script_forms.h"
#include "fuzz_temp_files.h"
#include "platform/message_box.h"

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
    // Each event script is closed by its one "endm"; the commands of the other
    // sections end each line with a CR LF of its own.
    for (const std::string& event : sections.EventScripts) {
        if (!event.ends_with("endm"))
            __builtin_trap();
    }
    for (const auto* commands : {&sections.InstallCommands, &sections.RemoverCommands}) {
        for (const std::string& lines : *commands) {
            if (!lines.empty() && !lines.ends_with("\r\n"))
                __builtin_trap();
        }
    }
    return 0;
}
