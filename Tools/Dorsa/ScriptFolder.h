#pragma once
// The scripts of a folder and the removal of the script tree.
#include <string>
#include <vector>

// The names of the regular files "*.sql" in the folder, in byte order of their names, so that
// every run takes them in the same order; empty when the folder cannot be read.
std::vector<std::string> ListSqlFiles(const std::string& folder);

// Removes the folder with everything in it. Links are removed, never followed: what a link in
// the tree points to stays, and a folder that is itself a link loses only the link. True when
// nothing of it is left.
bool DeleteFolderTree(const std::string& path);
