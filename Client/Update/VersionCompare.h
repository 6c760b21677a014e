#pragma once
// The two comparisons of a local and a server version text, shared by the client's update
// dialog and the updater. Components read as C's atoi reads them: non-digits end a number and
// an empty text is 0.
#include <string>

namespace kvupdate {

// Whether every component's number fits an int: a version with a larger one cannot be
// compared and counts as no version.
bool IsReadableVersion(const std::string& version);
// Whether the server's dotted version is higher, component by component.
bool IsNewerVersion(std::string local, std::string server);
// Whether the second components differ (-1 for a text with fewer than two dots).
bool IsIncompatibleVersion(std::string local, std::string server);

}  // namespace kvupdate
