// Any bytes opened as a document (".cob" and ".zep") are either refused or
// give a document that the writers store and the readers read back the same.
#include "core/document/cob.h"
#include "core/document/object_file.h"
#include "fuzz_temp_files.h"
#include "platform/message_box.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// One input file, opened under both names: ".zep" is a link to ".cob".
const std::string& FuzzFolder()
{
    static const fuzzfiles::TempFolder folder("fuzz-cob");
    static const bool linked = ::symlink("input.cob", (folder.Path() + "/input.zep").c_str()) == 0;
    if (!linked)
        __builtin_trap();
    return folder.Path();
}

// What the writers store must read back as the same document.
void CheckRoundTrip(const document::COB& cob, bool keepFormatting)
{
    std::string bytes;
    std::string error;
    if (!document::WriteObjectFile(cob.Record(), keepFormatting, bytes, error))
        return; // a document the layout cannot hold is refused, not stored wrongly
    document::COBRecord again;
    if (document::ReadObjectFile(bytes, keepFormatting, again, error) != document::ObjectFileReadResult::Read)
        __builtin_trap();
    if (keepFormatting && !(again == cob.Record()))
        __builtin_trap();
    if (again.COBType != cob.COBType() || again.Agents.size() != cob.Record().Agents.size())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto silent = platform::SetMessageBoxHandler(
        [](const platform::MessageBoxRequest&) { return platform::MessageAnswer::OK; });
    (void)silent;
    const std::string& folder = FuzzFolder();

    fuzzfiles::WritePlainFile(folder + "/input.cob", std::string_view(reinterpret_cast<const char*>(data), size));
    for (const char* name : {"/input.cob", "/input.zep"}) {
        const std::string path = folder + name;
        document::COB cob;
        if (!cob.LoadCOBFile(path))
            continue;
        if (cob.COBType() != 1 && cob.COBType() != 2)
            __builtin_trap();
        if (cob.COBType() == 2 && cob.SelectedAgent() != (cob.NumberOfAgents() > 0 ? 0 : -1))
            __builtin_trap();
        CheckRoundTrip(cob, std::string_view(name).ends_with(".zep"));
    }
    return 0;
}
