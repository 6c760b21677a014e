/*
 * Each call starts a sqlite3 process of its own; the value form keeps only the output, cut at its
 * trailing line breaks.
 */
#include "Testing/Support/Sqlite3.h"

namespace kvtest {

ProgramResult RunSqlite3(const std::string& db, const std::string& sql) {
    return RunProgram({"sqlite3", "-batch", db, sql});
}

std::string Sqlite3Value(const std::string& db, const std::string& sql) {
    std::string out = RunSqlite3(db, sql).output;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

}  // namespace kvtest
