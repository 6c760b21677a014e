#pragma once
// Where a record search looks: the storage servers (SearchTarget 0) or the front-end devices
// (1). A record file of the fixture answers the searches of its own target only; a search or
// a file that names no target matches any.
#include <string>

namespace kvtest {

bool RecordSearchTargetMatches(const std::string& searched, const std::string& recordTarget);

}  // namespace kvtest
