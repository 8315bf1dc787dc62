#pragma once

#include <functional>
#include <string>

namespace testsupport {

// Runs steps in a child process of its own, forked from the test, where they
// may change what the test's own process must keep as it is (its mounts, its
// limits). steps gives "" when every step held, else which one failed and
// how. Gives what the child said, or, where it ended without saying (it
// crashed), how it ended.
std::string FailureInChild(const std::function<std::string()>& steps);

} // namespace testsupport
