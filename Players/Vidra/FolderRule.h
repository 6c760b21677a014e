#pragma once
// The folder of a still picture or a record file is made before the file is written.
#include <string>

// path is GBK. Fails for a null or relative path; the root needs nothing; every missing level
// of the folder is made in turn. True when the folder exists afterwards.
bool EnsureFolderOf(const char* path);

// The path as the file system spells it (UTF-8); false for text that is not valid GBK.
bool FileSystemPath(const char* path, std::string& out);
