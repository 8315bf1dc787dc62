// What the library does when it is loaded into a process and unloaded.

#include "utility/qt/clipboard_transfer.h"
#include "utility/gzip_file.h"

namespace {

// The palette is a table built in; zlib is the one thing to bind. A missing
// zlib leaves every export but GZipFile working.
__attribute__((constructor)) void OnLibraryLoaded()
{
    corvisk::TheZlib() = corvisk::BindZlib(corvisk::kZlibLibraryName);
}

__attribute__((destructor)) void OnLibraryUnloaded()
{
    corvisk::TheClipboardTransfer().Release();
    corvisk::ReleaseZlib(corvisk::TheZlib());
}

} // namespace
