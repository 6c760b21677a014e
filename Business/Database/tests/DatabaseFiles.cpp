#include "Business/Database/tests/DatabaseFiles.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "Testing/Support/Sqlite3.h"

namespace kvtest {

std::vector<std::string> Sqlite3Lines(const std::string& db, const std::string& sql) {
    const ProgramResult result = RunSqlite3(db, sql);
    if (result.exitCode != 0) throw std::runtime_error("sqlite3: " + result.output);
    std::vector<std::string> lines;
    std::istringstream in(result.output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Hex(const std::string& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

std::string HexLiteral(const std::string& bytes) { return "X'" + Hex(bytes) + "'"; }

}  // namespace kvtest
