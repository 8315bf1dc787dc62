#pragma once

#include <string>
#include <vector>

namespace benchsupport {

// Runs this program anew (not a copy of this process: a fresh program shares
// no pages with the bench) with option as its one argument, and gives back
// the number the run writes to its standard output; a negative number when it
// could not be run or did not end well.
double NumberFromFreshRun(const char* programName, const std::string& option);

// The same for another program, by its path.
double NumberFromProgramRun(const std::string& program, const std::string& option);
double NumberFromProgramRun(const std::string& program, const std::vector<std::string>& arguments);

} // namespace benchsupport
