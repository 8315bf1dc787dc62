#include "installer_stub.h"

// Both symbols come from the generated installer_stub_data.cpp, which takes in
// the installer's program file whole at build time.
extern "C" const char drovane_installer_stub_begin[];
extern "C" const char drovane_installer_stub_end[];

namespace packager {

std::string_view InstallerStub()
{
    return {drovane_installer_stub_begin,
            static_cast<std::size_t>(drovane_installer_stub_end - drovane_installer_stub_begin)};
}

} // namespace packager
