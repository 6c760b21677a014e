#pragma once
// Real files and a real second process for the database tests: a temporary folder and the
// sqlite3 program, started with an argument vector (no shell).
#include <sys/types.h>

#include <cstdint>
#include <string>

namespace dbtest {

// A fresh folder below the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

struct ProgramResult {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

// Runs `sqlite3 -batch <db> <sql>` to its end; db is a UTF-8 file name.
ProgramResult RunSqlite3(const std::string& db, const std::string& sql);
// The single value a query prints, without the line break.
std::string Sqlite3Value(const std::string& db, const std::string& sql);

// An interactive sqlite3 process: statements go to its input, lines come back.
class Sqlite3Session {
public:
    explicit Sqlite3Session(const std::string& db);
    ~Sqlite3Session();
    Sqlite3Session(const Sqlite3Session&) = delete;
    Sqlite3Session& operator=(const Sqlite3Session&) = delete;

    void Send(const std::string& text);
    // The next output line; empty when the process ended or nothing came within the deadline.
    std::string ReadLine(int deadlineMs = 10000);

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
};

bool FileExists(const std::string& path);
uint32_t ThreadNumber();

}  // namespace dbtest
