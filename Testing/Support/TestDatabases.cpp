/*
 * Gives a test a writable database by copying a template from the build's folder, so that changes
 * stay in the test's own folder.
 */
#include "Testing/Support/TestDatabases.h"

#include <filesystem>
#include <stdexcept>

namespace kvtest {

std::string CopyTemplateDatabase(const TempFolder& folder, const std::string& name) {
    const std::filesystem::path source = std::filesystem::path(KV_TEST_DB_DIR) / name;
    if (!std::filesystem::exists(source)) throw std::runtime_error("no " + source.string());
    const std::string target = folder.File(name);
    // A second call with the same name resets the copy.
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
    return target;
}

}  // namespace kvtest
