/*
 * Test state that undoes itself: constructors change the file system or the environment,
 * destructors put it back, so nested ScopedEnv objects on one variable must end in reverse order.
 */
#include "Testing/Support/TempFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace kvtest {

TempFolder::TempFolder() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/kvtest-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so the pattern must be writable and is the real
    // path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // With an error code remove_all reports a failed removal without throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) {
        hadValue_ = true;
        // Copied before setenv, which may invalidate the pointer getenv gave.
        oldValue_ = old;
    }
    setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (hadValue_) {
        setenv(name_.c_str(), oldValue_.c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}

}  // namespace kvtest
