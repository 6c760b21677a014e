#pragma once
// The folder the platform's library was loaded from (build/bin/): its data and the coder
// library lie beside it.
#include <string>

namespace kvtest {

// Without a trailing '/'; "." when the loader cannot say.
std::string LibraryFolder();

}  // namespace kvtest
