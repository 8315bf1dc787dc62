#pragma once

#include <string>
#include <vector>

namespace benchsupport {

// Runs a program file as a process of its own, in folder with extra
// environment entries ("NAME=value") beside this process's, and gives back the
// peak resident memory of that process in MB; a negative number when it could
// not be run or did not end well.
double PeakMemoryOfRunMB(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& extraEnvironment = {}, const std::string& folder = {});

// The peak resident memory of this process so far, in MiB.
double PeakMemoryOfThisProcessMiB();

// This program's own file, for running it anew with an option.
std::string OwnProgramFile();

} // namespace benchsupport
