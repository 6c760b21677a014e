#pragma once
// Which update scripts a database of a given version runs, and in which order.
#include <string>
#include <vector>

struct UpdateScript {
    std::string version;
    std::string path;
};

// The scripts of the folder whose version is newer than the database's, in ascending version
// order (numeric dot components, as the updater compares them). Of scripts with equal versions
// the first by name is kept.
std::vector<UpdateScript> CollectUpdateScripts(const std::string& folder,
                                               const std::string& dbVersion);
