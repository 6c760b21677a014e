#pragma once
// Comparing a typed password with the stored one in time that does not depend on where the
// two differ.
#include <string>

namespace kvframe {

bool SamePassword(const std::string& typed, const std::string& stored);

}  // namespace kvframe
