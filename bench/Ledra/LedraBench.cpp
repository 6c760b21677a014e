// The operator log page over a log of 1,000,000 rows spread over the last three days: one pass
// of the purge thread when nothing is old enough to go (the delete is queued to the log's
// writer, so the pass is timed until the writer has done it), and the page's filtered query
// for the three days through its worker thread, each next to the sqlite3 program running the
// same statement on the same file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>

#include "Business/BusinessManager.h"
#include "Testing/Support/Program.h"
#include "Testing/Support/Sqlite3.h"
#include "Testing/Support/TempFolder.h"
#include "bench/Support/RatioMain.h"
#include "plugins/Ledra/LogPurgeThread.h"
#include "plugins/Ledra/LogQueryWorker.h"
#include "plugins/Ledra/LogTimes.h"

namespace {

// Times four benchmarks over one shared Workspace, which the first of them to run builds:
// databases copied to a temporary folder, the log filled by the sqlite3 program, the business
// library opened on the copies and two SQL scripts written. Row times, script bounds and the
// page's query range come from one clock reading, so they agree however long the run lasts. main
// then looks the times up by benchmark name and prints the ratios; a missed target changes the
// text, not the exit code.
constexpr int kRows = 1000000;
constexpr long kSpan = 3 * 24 * 3600;  // the rows' times, and the query's range
constexpr int kSettingsUser = 7;
constexpr double kPassTargetMillis = 10.0;
constexpr double kQueryTargetRatio = 1.5;

constexpr const char* kPassBench = "BM_PurgePassNothingToDelete";
constexpr const char* kProgramPassBench = "BM_Sqlite3ProgramPurgeStatement";
constexpr const char* kQueryBench = "BM_PageWorkerFilteredQuery";
constexpr const char* kProgramQueryBench = "BM_Sqlite3ProgramFilteredQuery";

// One user, the operation kind, the log-in and log-out operations.
constexpr const char* kUser = "user3";
constexpr long kKind = 1;
// The query script spells this out as nLogType 3, 1 or 2, so a change here needs one there. The
// fill writes only powers of two, 1 << 0 to 1 << 6, so 3 matches no row.
constexpr long kOperations = 3;

// Goes up two levels from the running binary and into bin, whatever the current directory:
// /x/build/bench/LedraBench gives /x/build/bin.
std::filesystem::path ProgramFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The printed rows are collected and dropped, so a timed call also covers starting the process,
// opening the database and writing the rows as text. -bail stops at the first SQL error.
bool RunScript(const std::string& db, const std::string& file) {
    std::string output;
    return kvtest::RunProgram({"sqlite3", "-batch", "-bail", db, ".read " + file}, &output) == 0;
}

// The client and log databases of a program folder, the log filled, the business library
// over them with the settings loaded.
class Workspace {
public:
    Workspace() : now_(static_cast<long>(std::time(nullptr))) {
        client_ = Copy("cms_client.db");
        log_ = Copy("log.db");
        // The program folder's log may hold rows of a client run: the bench's rows only.
        const std::string fill =
            "delete from log_info; insert into log_info(nType, nLogType, szPlatformId, szUserNo, szUserName, szDesc,"
            " szNote, nTime) with recursive n(i) as (select 0 union all select i + 1 from n"
            " where i < " + std::to_string(kRows - 1) +
            ") select i % 3 + 1, 1 << (i % 7), '34020000002000000001', 'u' || (i % 10),"
            " 'user' || (i % 10), 'desc ' || i, 'note', " + std::to_string(First()) + " + i * " +
            std::to_string(kSpan) + " / " + std::to_string(kRows) + " from n;";
        // The insert multiplies before it divides, because kSpan / kRows alone is 0 in integers.
        // Row 0 falls on First(), row 500,000 is 36 hours later and row 999,999 is one second
        // before now_.
        if (kvtest::RunSqlite3(log_, fill).exitCode != 0) throw std::runtime_error("no rows");
        business_ = BusinessManager::GetInstance();
        if (business_->OpenLocalDB(client_.data()) != 0 || business_->OpenLocalLogDB(log_.data()) != 0 ||
            business_->LoadAllCavel(kSettingsUser) != 0)
            throw std::runtime_error("the business library cannot open the databases");
        // The settings must be loaded by now, as the days to keep are read from them. The oldest
        // row is exactly three days old, so the delete finds nothing only while the kept span is
        // longer than that.
        const long cut = now_ - ledra::KeepSpan(ledra::GetKeepDays(*business_));
        WriteFile(PurgeFile(), "delete from log_info where nTime between " +
                                   std::to_string(ledra::kOldestPurged) + " and " +
                                   std::to_string(cut) + ";");
        // Of the filled rows this matches those where i % 10 is 3, i % 3 is 0 and i % 7 is 0 or 1:
        // i = 63 and 183 in each 210, 9,524 rows in all.
        WriteFile(QueryFile(), std::string("select * from log_info where szUserName = '") + kUser +
                                   "' and nType = " + std::to_string(kKind) +
                                   " and (nLogType = 3 or nLogType = 1 or nLogType = 2)"
                                   " and nTime between " + std::to_string(First()) + " and " +
                                   std::to_string(now_) + ";");
    }
    // The body runs before the members are destroyed, so the library has let go of both files
    // before temp_, declared first and destroyed last, goes.
    ~Workspace() {
        business_->CloseLocalLogDB();
        business_->CloseLocalDB();
        BusinessManager::UnInstance();
    }
    long Now() const { return now_; }
    long First() const { return now_ - kSpan; }
    BusinessManager& Business() { return *business_; }
    const std::string& Log() const { return log_; }
    std::string PurgeFile() const { return temp_.File("purge.sql"); }
    std::string QueryFile() const { return temp_.File("query.sql"); }
    std::string Rows() const { return kvtest::Sqlite3Value(log_, "select count(*) from log_info;"); }

private:
    std::string Copy(const std::string& name) const {
        const std::string path = temp_.File(name);
        std::filesystem::copy_file(ProgramFolder() / name, path,
                                   std::filesystem::copy_options::overwrite_existing);
        return path;
    }

    kvtest::TempFolder temp_;
    long now_;
    std::string client_, log_;
    BusinessManager* business_ = nullptr;
};

// The benchmark library may call a function several times to settle its iteration count; the
// static still fills the log once. Callers fetch it before their timed loop, which keeps the
// building out of the figures.
Workspace& TheWorkspace() {
    static Workspace workspace;
    return workspace;
}

void BM_PurgePassNothingToDelete(benchmark::State& state) {
    Workspace& w = TheWorkspace();
    for (auto _ : state) {
        ledra::PurgeOldRows(w.Business(), w.Now());
        w.Business().CloseLocalLogDB();  // returns once the writer has run the delete
    }
    // Counted after the timed loop. Had rows gone, the time would be that of a real delete and not
    // of a search that finds nothing.
    if (w.Rows() != std::to_string(kRows)) state.SkipWithError("rows went");
}

void BM_Sqlite3ProgramPurgeStatement(benchmark::State& state) {
    Workspace& w = TheWorkspace();
    for (auto _ : state) {
        if (!RunScript(w.Log(), w.PurgeFile())) state.SkipWithError("sqlite3 failed");
    }
}

void BM_PageWorkerFilteredQuery(benchmark::State& state) {
    Workspace& w = TheWorkspace();
    ledra::LogQueryWorker worker(&w.Business());
    ledra::LocalLogQuery query;
    query.user = kUser;
    query.type = kKind;
    query.operations = kOperations;
    query.begin = w.First();
    query.end = w.Now();
    ledra::QueryOutcome outcome;
    // A round ends by taking the outcome, and only then does the next query start. Yielding
    // instead of sleeping keeps a timer's wait out of the time.
    for (auto _ : state) {
        if (!worker.Start(query)) state.SkipWithError("the worker is busy");
        while (!worker.Slot().Take(outcome)) std::this_thread::yield();
        if (outcome.result != 0) state.SkipWithError("query failed");
    }
    state.counters["rows"] = static_cast<double>(outcome.rows.size());
}

void BM_Sqlite3ProgramFilteredQuery(benchmark::State& state) {
    Workspace& w = TheWorkspace();
    for (auto _ : state) {
        if (!RunScript(w.Log(), w.QueryFile())) state.SkipWithError("sqlite3 failed");
    }
}

// Real time, because the work is done on other threads or in a child process, which the calling
// thread's CPU time would leave out.
BENCHMARK(BM_PurgePassNothingToDelete)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sqlite3ProgramPurgeStatement)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PageWorkerFilteredQuery)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sqlite3ProgramFilteredQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

// A benchmark filtered out on the command line has no time, and its ratio is then skipped. A
// target of 0 prints the ratio without a verdict; 30 ms against 20 ms gives 1.500, which still
// meets a target of 1.5.
void PrintRatio(const std::map<std::string, double>& times, const char* ours,
                const char* reference, const char* label, double target) {
    const auto a = times.find(ours);
    const auto b = times.find(reference);
    if (a == times.end() || b == times.end() || b->second <= 0) return;
    const double ratio = a->second / b->second;
    if (target > 0) {
        std::printf("%s: %.3f (target at most %.1f)%s\n", label, ratio, target,
                    ratio <= target ? "" : " OVER TARGET");
    } else {
        std::printf("%s: %.3f\n", label, ratio);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    kvbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto& times = reporter.Times();
    const auto pass = times.find(kPassBench);
    if (pass != times.end())
        std::printf("purge pass, nothing to delete, 1,000,000 rows: %.3f ms (target under %.0f ms)%s\n",
                    pass->second, kPassTargetMillis,
                    pass->second < kPassTargetMillis ? "" : " OVER TARGET");
    PrintRatio(times, kPassBench, kProgramPassBench,
               "purge pass / sqlite3 program, the same delete", 0);
    PrintRatio(times, kQueryBench, kProgramQueryBench,
               "page worker filtered 3-day query / sqlite3 program, 1,000,000 rows",
               kQueryTargetRatio);
    return 0;
}
