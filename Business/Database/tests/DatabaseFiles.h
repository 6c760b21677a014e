#pragma once
// The database files the build made from their creation scripts for the tests, copied into a
// test's own folder.
#include <string>
#include <vector>

#include "Testing/Support/TempFolder.h"

namespace kvtest {

// A fresh copy of the pristine <name> inside folder; the path of the copy.
std::string CopyTemplateDatabase(const TempFolder& folder, const std::string& name);

// The lines the sqlite3 program prints for sql (the separator is "|").
std::vector<std::string> Sqlite3Lines(const std::string& db, const std::string& sql);

// Every byte of a file.
std::string ReadFileBytes(const std::string& path);

// Upper-case hex of bytes, as the sqlite3 function hex() prints them.
std::string Hex(const std::string& bytes);

// A quoted SQL literal of bytes, for fixtures written through the sqlite3 program.
std::string HexLiteral(const std::string& bytes);

}  // namespace kvtest
