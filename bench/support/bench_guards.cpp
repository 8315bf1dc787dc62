/*
 * Installs the run's stop conditions: any message box's text goes to stderr and aborts the
 * process, and so does a failed corvisk::IsAvailable check, with corvisk::LoadError's text.
 */
#include "bench_guards.h"

#include "platform/message_box.h"
#include "utility/corvisk_binding.h"

#include <cstdio>
#include <cstdlib>

namespace benchsupport {

void StopOnAnyMessageBox()
{
    platform::SetMessageBoxHandler([](const platform::MessageBoxRequest& request) {
        std::fprintf(stderr, "%s\n", request.text.c_str());
        std::abort();
        return platform::MessageAnswer::OK;
    });
}

void RequireCorvisk()
{
    if (!corvisk::IsAvailable()) {
        std::fprintf(stderr, "%s\n", corvisk::LoadError());
        std::abort();
    }
}

} // namespace benchsupport
