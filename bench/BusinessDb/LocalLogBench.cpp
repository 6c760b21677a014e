// The operator log: what WriteLocalLog costs its caller, how fast the writer empties a queue
// of 1,000 entries next to the sqlite3 program inserting the same rows one transaction each,
// and a filtered GetLocalLog over 1,000,000 rows next to the same query in the sqlite3
// program. Each works on a copy of the log database the build made.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Business/Database/LocalLogDataManager.h"
#include "Testing/Support/Program.h"
#include "Testing/Support/Sqlite3.h"
#include "Testing/Support/TempFolder.h"
#include "bench/Support/RatioMain.h"

namespace {

constexpr int kEntries = 1000;
constexpr int kRows = 1000000;
constexpr double kCallTargetMicros = 20.0;
constexpr double kTargetRatio = 1.5;

constexpr const char* kCallBench = "BM_WriteLocalLogCall";
constexpr const char* kWriterBench = "BM_WriterEmptiesQueue";
constexpr const char* kProgramInsertBench = "BM_Sqlite3ProgramInsertsEach";
constexpr const char* kReadBench = "BM_FilteredGetLocalLog";
constexpr const char* kProgramReadBench = "BM_Sqlite3ProgramFilteredQuery";

// The filtered read: one user, kind 1, operation bits 3, half of the time range.
constexpr const char* kUser = "user3";
constexpr long kKind = 1;
// As a filter, 3 stands for the operation types made only of these bits, which FilteredQuery
// spells out as 3, 1 or 2.
constexpr long kBits = 3;
constexpr long long kFirstTime = 1700000000;
// Both ends of the range count, hence the - 1: row i has the time kFirstTime + i, so the range
// takes in rows 0 to 499,999.
constexpr long long kLastTime = kFirstTime + kRows / 2 - 1;

// Follows the link to the running program and goes up from its folder to the sibling bin folder,
// so the result does not depend on the current directory. A program in build/bench finds
// build/bin.
std::filesystem::path ProgramFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
}

CLocalLogInfo Entry(int i) {
    CLocalLogInfo e;
    std::strcpy(e.szPlatformId, "34020000002000000001");
    e.nType = 1;
    // One bit per entry, running through 1, 2, 4 and on to 64 and then starting again.
    e.nLogType = 1 << (i % 7);
    e.szDesc = "用户登录 第" + std::to_string(i) + "次";
    // The apostrophes make both sides deal with quoting.
    e.szNote = "O'Brien's note";
    e.szUserNo = "10" + std::to_string(i % 10);
    e.szUserName = "操作员";
    e.nTime = kFirstTime + i;
    return e;
}

// Makes an SQL text literal by doubling each quote inside: O'Brien's note becomes 'O''Brien''s
// note'.
std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += (c == '\'') ? std::string("''") : std::string(1, c);
    return out + "'";
}

// The same rows as statements of their own: each commits alone.
std::string InsertScript() {
    std::string script;
    for (int i = 0; i < kEntries; ++i) {
        // The values come from Entry, as they do in the writer benchmark, so both sides store
        // equal rows. No begin statement is written, and therefore sqlite3 commits after each
        // insert.
        const CLocalLogInfo e = Entry(i);
        script +=
            "insert into log_info(nType, nLogType, szPlatformId, szUserNo, szUserName,"
            " szDesc, szNote, nTime) values(" +
            std::to_string(e.nType) + ", " + std::to_string(e.nLogType) + ", " +
            Quoted(e.szPlatformId) + ", " + Quoted(e.szUserNo) + ", " + Quoted(e.szUserName) +
            ", " + Quoted(e.szDesc) + ", " + Quoted(e.szNote) + ", " + std::to_string(e.nTime) +
            ");\n";
    }
    return script;
}

// Must stay equal in meaning to the GetLocalLog call it is compared with. On the big log it
// matches 4,762 rows: user3 with kind 1 is every 30th row from row 3 on, and two in seven of those
// have the bit 1 or 2.
std::string FilteredQuery() {
    return std::string("select * from log_info where szUserName = '") + kUser +
           "' and nType = " + std::to_string(kKind) +
           " and (nLogType = 3 or nLogType = 1 or nLogType = 2) and nTime between " +
           std::to_string(kFirstTime) + " and " + std::to_string(kLastTime) + ";";
}

// Owns the temporary folder with the log copies and the two scripts for the sqlite3 program. The
// scripts are written on construction, so they exist before a benchmark can ask for them.
class Workspace {
public:
    Workspace() {
        WriteFile(InsertFile(), InsertScript());
        WriteFile(QueryFile(), FilteredQuery());
    }
    // A fresh copy of the program folder's empty log database.
    std::string NewLog(const std::string& name) const {
        // Google Benchmark may call a benchmark function several times while it settles the number
        // of iterations. Overwriting gives each call an empty log again, without rows left by the
        // one before.
        const std::string path = temp_.File(name);
        std::filesystem::copy_file(ProgramFolder() / "log.db", path,
                                   std::filesystem::copy_options::overwrite_existing);
        return path;
    }
    // The log of a million rows, made once.
    const std::string& BigLog() {
        if (!bigLog_.empty()) return bigLog_;
        const std::string path = NewLog("big.db");
        // The recursive part counts from 0 to 999,999 and a single insert stores all the rows, so
        // the fill is one transaction. Row 3, for example, gets user3, kind 1 and operation bit 8.
        const std::string fill =
            "insert into log_info(nType, nLogType, szPlatformId, szUserNo, szUserName, szDesc,"
            " szNote, nTime) with recursive n(i) as (select 0 union all select i + 1 from n"
            " where i < " +
            std::to_string(kRows - 1) +
            ") select i % 3 + 1, 1 << (i % 7),"
            " '34020000002000000001', 'u' || (i % 10), 'user' || (i % 10), 'desc ' || i,"
            " 'note', " +
            std::to_string(kFirstTime) + " + i from n;";
        if (kvtest::RunSqlite3(path, fill).exitCode != 0) throw std::runtime_error("no rows");
        // Remembered only after the fill succeeded, so a later call never gets a half-filled log.
        bigLog_ = path;
        return bigLog_;
    }
    std::string InsertFile() const { return temp_.File("inserts.sql"); }
    std::string QueryFile() const { return temp_.File("query.sql"); }

private:
    static void WriteFile(const std::string& path, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the file is complete when
        // the function returns.
        std::ofstream(path, std::ios::binary) << text;
    }

    kvtest::TempFolder temp_;
    std::string bigLog_;
};

// Built on first use and shared by the benchmarks, which is what lets both read benchmarks use one
// big log.
Workspace& TheWorkspace() {
    static Workspace workspace;
    return workspace;
}

// With -bail the program stops at the first failing statement and returns an error, so a broken
// script cannot pass as a fast one. The time measured around this call includes starting the
// process.
bool RunScript(const std::string& db, const std::string& file) {
    std::string output;
    return kvtest::RunProgram({"sqlite3", "-batch", "-bail", db, ".read " + file}, &output) == 0;
}

void BM_WriteLocalLogCall(benchmark::State& state) {
    std::string path = TheWorkspace().NewLog("calls.db");
    LocalLogDataManager log;
    if (log.OpenLogDB(&path[0]) != 0) {
        state.SkipWithError("cannot open the log");
        return;
    }
    CLocalLogInfo entry = Entry(1);
    // Only the call itself is timed; nothing in the loop waits for the entry to reach the
    // database.
    for (auto _ : state) benchmark::DoNotOptimize(log.WriteLocalLog(entry));
}

void BM_WriterEmptiesQueue(benchmark::State& state) {
    std::string path = TheWorkspace().NewLog("writer.db");
    LocalLogDataManager log;
    if (log.OpenLogDB(&path[0]) != 0) {
        state.SkipWithError("cannot open the log");
        return;
    }
    std::vector<CLocalLogInfo> entries;
    for (int i = 0; i < kEntries; ++i) entries.push_back(Entry(i));
    int written = 0;
    for (auto _ : state) {
        for (CLocalLogInfo& e : entries) log.WriteLocalLog(e);
        // The log is opened only once, so the second and third iterations write after a close. The
        // count at the end covers their rows too: three iterations must leave 3,000.
        log.CloseLogDB();  // returns once the queue is written
        written += kEntries;
    }
    if (kvtest::Sqlite3Value(path, "select count(*) from log_info;") != std::to_string(written))
        state.SkipWithError("entries were lost");
}

void BM_Sqlite3ProgramInsertsEach(benchmark::State& state) {
    const std::string path = TheWorkspace().NewLog("program.db");
    for (auto _ : state) {
        if (!RunScript(path, TheWorkspace().InsertFile())) state.SkipWithError("sqlite3 failed");
    }
}

void BM_FilteredGetLocalLog(benchmark::State& state) {
    // The first request for the big log fills it, which takes place before the timed loop.
    std::string path = TheWorkspace().BigLog();
    LocalLogDataManager log;
    if (log.OpenLogDB(&path[0]) != 0) {
        state.SkipWithError("cannot open the log");
        return;
    }
    // An array, because GetLocalLog is handed a writable char pointer. The text has to match
    // kUser, or the two programs would answer different queries.
    char user[] = "user3";
    std::vector<CLocalLogInfo> rows;
    for (auto _ : state) {
        if (log.GetLocalLog(user, kKind, kBits, kFirstTime, kLastTime, rows) != 0)
            state.SkipWithError("query failed");
    }
    state.counters["rows"] = static_cast<double>(rows.size());
}

void BM_Sqlite3ProgramFilteredQuery(benchmark::State& state) {
    const std::string path = TheWorkspace().BigLog();
    for (auto _ : state) {
        if (!RunScript(path, TheWorkspace().QueryFile())) state.SkipWithError("sqlite3 failed");
    }
}

// Real time is used because the work is partly done outside the calling thread, by the writer or
// by a child process, where that thread's CPU time would miss it. The microsecond unit here goes
// with the "us" that main prints.
BENCHMARK(BM_WriteLocalLogCall)->Iterations(20000)->Unit(benchmark::kMicrosecond)->UseRealTime();
// Iterations and UseRealTime add suffixes to the name the library reports. The look-ups in main
// use the bare function names and so depend on RatioReporter keeping its times under those.
BENCHMARK(BM_WriterEmptiesQueue)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sqlite3ProgramInsertsEach)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FilteredGetLocalLog)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sqlite3ProgramFilteredQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints nothing when one of the two did not run or the reference took no time. Example: 900 ms
// against 1,200 ms prints 0.750, within the target of 1.5.
void PrintRatio(const std::map<std::string, double>& times, const char* ours, const char* reference,
                const char* label) {
    const auto a = times.find(ours);
    const auto b = times.find(reference);
    if (a == times.end() || b == times.end() || b->second <= 0) return;
    const double ratio = a->second / b->second;
    std::printf("%s: %.3f (target at most %.1f)%s\n", label, ratio, kTargetRatio,
                ratio <= kTargetRatio ? "" : " OVER TARGET");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    kvbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto& times = reporter.Times();
    const auto call = times.find(kCallBench);
    // This figure is held against a fixed limit and not a reference program, so it is printed even
    // if the other benchmarks were filtered out.
    if (call != times.end())
        std::printf("WriteLocalLog per call: %.2f us (target under %.0f us)%s\n", call->second,
                    kCallTargetMicros, call->second < kCallTargetMicros ? "" : " OVER TARGET");
    PrintRatio(times, kWriterBench, kProgramInsertBench,
               "writer / sqlite3 program, 1,000 rows one transaction each");
    PrintRatio(times, kReadBench, kProgramReadBench,
               "filtered GetLocalLog / sqlite3 program, 1,000,000 rows");
    return 0;
}
