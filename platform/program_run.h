#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

struct ProgramRunResult {
    // True when the program ran to its end with exit code 0.
    bool succeeded = false;
    // What it wrote on stdout and stderr, or why it did not run to its end.
    std::string output;
};

// Runs a program found on the PATH with an argument vector (no shell ever
// sees it) and waits for it, at most timeoutMilliseconds; a program that takes
// longer is ended.
ProgramRunResult RunProgram(const std::vector<std::string>& arguments, int timeoutMilliseconds);

// While RunProgram waits for its program, the handler is called every few
// milliseconds on the waiting thread, so that windows can repaint meanwhile.
// Returns the handler it replaces; an empty one just waits.
using ProgramWaitHandler = std::function<void()>;
ProgramWaitHandler SetProgramWaitHandler(ProgramWaitHandler handler);

// The full path of a program on the PATH; empty when there is none.
std::string FindProgramOnPath(const std::string& name);

} // namespace platform
