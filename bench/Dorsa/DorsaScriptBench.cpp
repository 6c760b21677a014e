// An update script of 1 MiB: the database tool running it from its program folder, and the
// sqlite3 program reading the same statements in one transaction, each on a fresh copy of the
// same database. Both times include starting the program.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "Testing/Support/Program.h"
#include "Testing/Support/TempFolder.h"
#include "bench/Support/RatioMain.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDorsaBench = "BM_DorsaOneMebibyteScript";
constexpr const char* kProgramBench = "BM_Sqlite3OneMebibyteScript";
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

void BM_DorsaOneMebibyteScript(benchmark::State& state) {
    Workspace& ws = TheWorkspace();
    // Messages on the standard error, and the build's libraries for the copied program.
    setenv("DISPLAY", "", 1);
    setenv("WAYLAND_DISPLAY", "", 1);
    setenv("QT_QPA_PLATFORM", "", 1);
    setenv("LD_LIBRARY_PATH", KV_BIN_DIR, 1);
    for (auto _ : state) {
        state.PauseTiming();
        const std::string dir = ws.NewProgramFolder();
        state.ResumeTiming();
        const kvtest::ProgramResult run = kvtest::RunProgram({dir + "/Dorsa"});
        state.PauseTiming();
        if (run.exitCode != 0 || fs::exists(dir + "/cms_client.db.bak"))
            state.SkipWithError("the script did not run");
        state.ResumeTiming();
    }
}

void BM_Sqlite3OneMebibyteScript(benchmark::State& state) {
    Workspace& ws = TheWorkspace();
    for (auto _ : state) {
        state.PauseTiming();
        const std::string db = ws.NewCopy();
        state.ResumeTiming();
        const kvtest::ProgramResult run =
            kvtest::RunProgram({"sqlite3", "-batch", "-bail", db, ".read " + ws.WrappedScript()});
        if (run.exitCode != 0) state.SkipWithError("sqlite3 failed");
    }
}

BENCHMARK(BM_DorsaOneMebibyteScript)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sqlite3OneMebibyteScript)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return kvbench::RunAndPrintRatio(argc, argv, kDorsaBench, kProgramBench,
                                     "Dorsa / sqlite3 program", kTargetRatio);
}
