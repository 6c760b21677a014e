#pragma once
// What the update check accepts from the update server and the operator before it becomes a
// URL or a file path.
#include <string>

namespace kvupdate {

// A plain file name: not empty, no '/', '\\', "..", leading '-' or control characters.
bool IsSafeFileName(const std::string& name);
// A package path on the server ('/'-separated, no leading '/'): each part a safe file name
// without blanks, '?', '#' or '%', so that it stays one plain URL path.
bool IsSafeServerPath(const std::string& path);

}  // namespace kvupdate
