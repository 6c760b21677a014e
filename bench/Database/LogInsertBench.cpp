// 1,000 operator-log inserts in one transaction: through the wrapper with bound values, and
// the same statements through the sqlite3 program, each on a file of its own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Common/Database/SqliteDB.h"
#include "Testing/Support/Program.h"
#include "Testing/Support/TempFolder.h"
#include "bench/Support/RatioMain.h"

namespace {

// Times writing one fixed set of rows by two routes and compares them. TheWorkspace builds the
// rows on first use and writes the schema and the insert script beside them, and each benchmark
// asks it for a new database before its timed loop starts. The wrapper side opens its database
// once, outside the loop, while the program side starts a process and opens the file in each
// iteration. main passes both benchmark names and the target to RunAndPrintRatio.
constexpr int kRowsPerTransaction = 1000;
constexpr const char* kWrapperBench = "BM_WrapperLogInserts";
constexpr const char* kProgramBench = "BM_Sqlite3ProgramLogInserts";
constexpr double kTargetRatio = 1.5;

constexpr const char* kSchema =
    "create table log_info(id integer primary key autoincrement, szPlatformId text,"
    " nType integer, nLogType integer, szDesc text, szNote text, szUserNo text,"
    " szUserName text, nTime integer);";
// The column order must match the value list in BM_WrapperLogInserts and the text built in
// ProgramScript. The id is left out, so SQLite numbers the rows itself.
constexpr const char* kInsert =
    "insert into log_info(szPlatformId, nType, nLogType, szDesc, szNote, szUserNo, szUserName,"
    " nTime) values(?, ?, ?, ?, ?, ?, ?, ?);";

struct LogRow {
    std::string platformId, desc, note, userNo, userName;
    int type, logType;
    long long time;
};

// Rows depend only on i, so both sides write the same data: row 5 gets type 1, log type 5 and time
// 1700000005.
std::vector<LogRow> MakeRows() {
    std::vector<LogRow> rows;
    for (int i = 0; i < kRowsPerTransaction; ++i) {
        rows.push_back({"34020000002000000001", "用户登录 第" + std::to_string(i) + "次",
                        "O'Brien's note", "10" + std::to_string(i), "操作员", i % 4, i % 7,
                        1700000000LL + i});
    }
    return rows;
}

// Makes an SQL literal by doubling each apostrophe: O'Brien's note becomes 'O''Brien''s note'.
std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += (c == '\'') ? std::string("''") : std::string(1, c);
    return out + "'";
}

std::string ProgramScript(const std::vector<LogRow>& rows) {
    // Without an explicit transaction SQLite would commit each insert by itself, 1,000 commits
    // against the wrapper's one.
    std::string script = "begin transaction;\n";
    for (const LogRow& r : rows) {
        script +=
            "insert into log_info(szPlatformId, nType, nLogType, szDesc, szNote, szUserNo,"
            " szUserName, nTime) values(" +
            Quoted(r.platformId) + ", " + std::to_string(r.type) + ", " +
            std::to_string(r.logType) + ", " + Quoted(r.desc) + ", " + Quoted(r.note) + ", " +
            Quoted(r.userNo) + ", " + Quoted(r.userName) + ", " + std::to_string(r.time) + ");\n";
    }
    return script + "commit transaction;\n";
}

// Runs the statements of a file through the sqlite3 program; true when it exits with 0.
bool RunSqlite3(const std::string& db, const std::string& inputFile) {
    // With -bail a failing statement ends the program with a non-zero code instead of letting it
    // go on to the next.
    return kvtest::RunProgram({"sqlite3", "-batch", "-bail", db, ".read " + inputFile})
               .exitCode == 0;
}

class Workspace {
public:
    Workspace() : folder_(temp_.Path()) {
        rows_ = MakeRows();
        WriteFile(folder_ + "/schema.sql", kSchema);
        WriteFile(ScriptFile(), ProgramScript(rows_));
    }

    // A fresh database file holding the empty table.
    std::string NewDatabase(const std::string& name) const {
        const std::string path = folder_ + "/" + name;
        // A benchmark function can be entered several times with the same file name. Removing the
        // earlier file keeps "create table" from failing on an existing table; a missing file is
        // no error.
        std::filesystem::remove(path);
        if (!RunSqlite3(path, folder_ + "/schema.sql")) throw std::runtime_error("no schema");
        return path;
    }
    std::string ScriptFile() const { return folder_ + "/inserts.sql"; }
    const std::vector<LogRow>& Rows() const { return rows_; }

private:
    static void WriteFile(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    // Must stay declared before folder_, which is initialised from its path.
    kvtest::TempFolder temp_;
    std::string folder_;
    std::vector<LogRow> rows_;
};

Workspace& TheWorkspace() {
    static Workspace workspace;
    return workspace;
}

void BM_WrapperLogInserts(benchmark::State& state) {
    const Workspace& ws = TheWorkspace();
    const std::string path = ws.NewDatabase("wrapper.db");
    SqliteDBMS db;
    if (!db.SetPath(path.c_str()) || !db.Open()) {
        state.SkipWithError("cannot open the database");
        return;
    }
    // Each pass adds another 1,000 rows to the same table, as on the program side.
    for (auto _ : state) {
        bool ok = db.beginTransaction() == 0;
        for (const LogRow& r : ws.Rows()) {
            // After the first failure the && skips the remaining inserts of this pass.
            ok = ok && db.Execute(kInsert, {r.platformId, r.type, r.logType, r.desc, r.note,
                                            r.userNo, r.userName, r.time}) == 0;
        }
        // The commit stands before "&& ok" so that it runs, and ends the transaction, even after a
        // failed insert.
        ok = db.commitTransaction() == 0 && ok;
        if (!ok) state.SkipWithError("insert failed");
    }
}

void BM_Sqlite3ProgramLogInserts(benchmark::State& state) {
    const Workspace& ws = TheWorkspace();
    const std::string path = ws.NewDatabase("program.db");
    for (auto _ : state) {
        if (!RunSqlite3(path, ws.ScriptFile())) state.SkipWithError("sqlite3 failed");
    }
}

// Wall-clock time, because the sqlite3 program works in a child process that this process's CPU
// time would miss.
BENCHMARK(BM_WrapperLogInserts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sqlite3ProgramLogInserts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return kvbench::RunAndPrintRatio(argc, argv, kWrapperBench, kProgramBench,
                                     "wrapper / sqlite3 program", kTargetRatio);
}
