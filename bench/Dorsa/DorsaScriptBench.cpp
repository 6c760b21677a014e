// An update script of 1 MiB: the database tool running it from its program folder, and the
// sqlite3 program reading the same statements in one transaction, each on a fresh copy of the
// same database. Both times include starting the program. The two take turns within each
// iteration, so that a load that comes and goes on the machine falls on both alike; the ratio
// is that of their medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "Testing/Support/Program.h"
#include "Testing/Support/TempFolder.h"
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kTargetRatio = 1.1;
constexpr size_t kScriptBytes = 0x100000;

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Inserts of about 100 bytes each until the script holds exactly 1 MiB.
std::string MakeScript() {
    std::string script;
    for (int i = 0;; ++i) {
        const std::string row = "insert into bulk values(" + std::to_string(i) + ", '" +
                                std::string(64, static_cast<char>('a' + i % 26)) + "');\n";
        if (script.size() + row.size() + 3 > kScriptBytes) break;
        script += row;
    }
    script += "--";
    script.resize(kScriptBytes, '-');
    return script;
}

class Workspace {
public:
    Workspace() : folder_(temp_.Path()) {
        base_ = folder_ + "/base.db";
        const kvtest::ProgramResult made =
            kvtest::RunProgram({"sqlite3", "-batch", base_,
                                "create table version(ver text); insert into version values('8.0');"
                                "create table bulk(n integer, text text);"});
        if (made.exitCode != 0) throw std::runtime_error("no base database");
        script_ = MakeScript();
        WriteFile(folder_ + "/wrapped.sql", "begin transaction;\n" + script_ + "\ncommit;\n");
    }

    // A program folder with a fresh copy of the database and the tool's scripts beside it.
    std::string NewProgramFolder() {
        const std::string dir = folder_ + "/run";
        fs::remove_all(dir);
        fs::create_directories(dir + "/db_script/cms_client/create");
        fs::create_directories(dir + "/db_script/cms_client/update");
        fs::copy_file(std::string(KV_BIN_DIR) + "/Dorsa", dir + "/Dorsa");
        fs::copy_file(base_, dir + "/cms_client.db");
        WriteFile(dir + "/db_script/cms_client/create/create.sql", "create table created(x);");
        WriteFile(dir + "/db_script/cms_client/update/u_9.0.sql", script_);
        return dir;
    }
    std::string NewCopy() {
        const std::string db = folder_ + "/program.db";
        fs::copy_file(base_, db, fs::copy_options::overwrite_existing);
        return db;
    }
    std::string WrappedScript() const { return folder_ + "/wrapped.sql"; }

private:
    kvtest::TempFolder temp_;
    std::string folder_;
    std::string base_;
    std::string script_;
};

Workspace& TheWorkspace() {
    static Workspace workspace;
    return workspace;
}

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::vector<double> dorsaMs;
std::vector<double> sqlite3Ms;

void BM_DorsaThenSqlite3OneMebibyteScript(benchmark::State& state) {
    Workspace& ws = TheWorkspace();
    // Messages on the standard error, and the build's libraries for the copied program.
    setenv("DISPLAY", "", 1);
    setenv("WAYLAND_DISPLAY", "", 1);
    setenv("QT_QPA_PLATFORM", "", 1);
    setenv("LD_LIBRARY_PATH", KV_BIN_DIR, 1);
    for (auto _ : state) {
        const std::string dir = ws.NewProgramFolder();
        const std::string db = ws.NewCopy();
        // What the preparation wrote (the program, the scripts) is on disk before either runs:
        // the first sync of a run must not flush it for that run alone.
        ::sync();
        Clock::time_point start = Clock::now();
        const kvtest::ProgramResult tool = kvtest::RunProgram({dir + "/Dorsa"});
        dorsaMs.push_back(Milliseconds(Clock::now() - start));
        if (tool.exitCode != 0 || fs::exists(dir + "/cms_client.db.bak"))
            state.SkipWithError("the script did not run");

        start = Clock::now();
        const kvtest::ProgramResult program =
            kvtest::RunProgram({"sqlite3", "-batch", "-bail", db, ".read " + ws.WrappedScript()});
        sqlite3Ms.push_back(Milliseconds(Clock::now() - start));
        if (program.exitCode != 0) state.SkipWithError("sqlite3 failed");
    }
    state.counters["Dorsa_ms"] = Median(dorsaMs);
    state.counters["sqlite3_ms"] = Median(sqlite3Ms);
}

BENCHMARK(BM_DorsaThenSqlite3OneMebibyteScript)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(21);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double reference = Median(sqlite3Ms);
    if (reference <= 0) return 0;
    const double ratio = Median(dorsaMs) / reference;
    std::printf("Dorsa / sqlite3 program: %.2f (target at most %.1f)%s\n", ratio, kTargetRatio,
                ratio <= kTargetRatio ? "" : " OVER TARGET");
    return 0;
}
