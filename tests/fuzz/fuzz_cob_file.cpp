// Any bytes opened as a document (".cob" and ".zep") are either refused or
// give a document that the writers store and the readers read back the same.
#include "core/document/cob.h"
#include "core/document/object_file.h"
#include "platform/message_box.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// One input file, opened under both names: ".zep" is a link to ".cob".
std::string FuzzFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string folder = std::string(base && *base ? base : "/tmp") + "/fuzz-cob-XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr || ::symlink("input.cob", (folder + "/input.zep").c_str()) != 0)
        __builtin_trap();
    return folder;
}

void WritePlainFile(const std::string& path, std::string_view bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        __builtin_trap();
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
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
    static const std::string folder = FuzzFolder();

    WritePlainFile(folder + "/input.cob", std::string_view(reinterpret_cast<const char*>(data), size));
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
