#pragma once
// The database tests' views of their files: through the sqlite3 program and byte by byte.
#include <string>
#include <vector>

namespace kvtest {

// The lines the sqlite3 program prints for sql (the separator is "|").
std::vector<std::string> Sqlite3Lines(const std::string& db, const std::string& sql);

// Every byte of a file.
std::string ReadFileBytes(const std::string& path);

// Upper-case hex of bytes, as the sqlite3 function hex() prints them.
std::string Hex(const std::string& bytes);

// A quoted SQL literal of bytes, for fixtures written through the sqlite3 program.
std::string HexLiteral(const std::string& bytes);

}  // namespace kvtest
