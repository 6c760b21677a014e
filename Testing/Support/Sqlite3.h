#pragma once
// The sqlite3 program as a second, independent client of a database file.
#include <string>

#include "Testing/Support/Program.h"

namespace kvtest {

// `sqlite3 -batch <db> <sql>` to its end; db is a UTF-8 file name.
ProgramResult RunSqlite3(const std::string& db, const std::string& sql);
// The single value a query prints, without the line break.
std::string Sqlite3Value(const std::string& db, const std::string& sql);

// An interactive sqlite3 on a file: statements go to its input, lines come back.
class Sqlite3Session : public ChildProcess {
public:
    explicit Sqlite3Session(const std::string& db) : ChildProcess({"sqlite3", "-batch", db}) {}
};

}  // namespace kvtest
