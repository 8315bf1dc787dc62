#pragma once

#include <string>
#include <vector>

namespace testsupport {

// Makes the registry database at databasePath refuse every later write of the
// values of these names, in any key, as a disk that fails part way would:
// the store reports "refused" for each, and saves the other values.
bool RefuseRegistryValues(const std::string& databasePath, const std::vector<std::string>& names);

} // namespace testsupport
