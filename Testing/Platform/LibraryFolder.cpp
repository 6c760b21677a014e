/*
 * Asks the dynamic loader which file contains this function's own address, and cuts that path at
 * its last slash.
 */
#include "Testing/Platform/LibraryFolder.h"

#include <dlfcn.h>

namespace kvtest {

std::string LibraryFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) == 0 || info.dli_fname == nullptr) {
        return ".";
    }
    const std::string library = info.dli_fname;
    const std::size_t slash = library.rfind('/');
    return slash == std::string::npos ? std::string(".") : library.substr(0, slash);
}

}  // namespace kvtest
