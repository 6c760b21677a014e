#pragma once
// One run of the client database tool: brings "cms_client.db" of the base folder up to date
// with the scripts of "db_script/cms_client" beside it, then removes "db_script". The database
// is never deleted: a copy taken before the first script is put back where a run would lose it,
// and where no copy can be taken no script runs. Its messages say what became of the data.
#include <functional>
#include <memory>
#include <string>

#include "Platform/Ui/WinDef.h"
#include "Tools/Dorsa/DatabaseBackup.h"

class SqliteDBMS;

class DorsaJob {
public:
    // Shows one message (GBK) with its message box type and returns once it is answered.
    using Report = std::function<void(const char* text, UINT type)>;

    // A script holds at most this many bytes; a longer one is a failed run.
    static constexpr long kMaxScriptBytes = 0x100000;
    // The longest version text the table "version" may hold.
    static constexpr size_t kMaxVersionChars = 256;

    DorsaJob(std::string baseFolder, Report report);
    ~DorsaJob();
    DorsaJob(const DorsaJob&) = delete;
    DorsaJob& operator=(const DorsaJob&) = delete;

    // The whole run, on the calling thread; the script tree is gone afterwards in every case.
    // False when the database could not be brought up to date (the tool's exit then says so).
    bool Run();

private:
    void Decide();
    bool ReadDatabaseVersion();
    bool RunScript(const std::string& path);
    void UpdateThreadProc();
    void RunCompatibility();
    // Closes the database and puts the copy back, where the run would have lost it; false
    // when the copy could not be put back.
    bool GiveBackDatabase();
    void CloseDatabase();
    void FinishAndExit();

    std::string baseFolder_;
    std::string dbPath_;
    std::string createScript_;
    std::string updateFolder_;
    std::string dbVersion_;
    Report report_;
    std::unique_ptr<SqliteDBMS> dbms_;
    DatabaseBackup backup_;
    bool failed_ = false;
};
