#pragma once
// Reading the player's configuration files from its program folder: only a regular file is
// read, never a folder or a pipe left there under the name, and never one so large that it
// cannot be the player's own.
#include <string>

enum class ConfigLoad {
    kLoaded,
    kMissing,     // no file: the defaults, as on the first start
    kUnreadable,  // a folder, a pipe, no rights, too large: treated as missing, the operator told
    kDamaged,     // not well-formed: what could be read is kept
};

// The whole file's bytes.
ConfigLoad ReadConfigFile(const std::string& file, std::string& text);
