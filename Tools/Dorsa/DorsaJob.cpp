#include "Tools/Dorsa/DorsaJob.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "Common/Database/SqlResultSet.h"
#include "Common/Database/SqliteDBMS.h"
#include "Platform/Ui/WinMessages.h"
#include "Platform/Win/DebugOutput.h"
#include "Tools/Dorsa/ScriptFolder.h"
#include "Tools/Dorsa/UpdateScripts.h"

namespace {

const char kOpenFailed[] = "本地数据库打开失败，用户数据丢失";
const char kInstallFailed[] = "数据库安装失败,请重新安装！";
const char kIncompatible[] = "数据库版本不兼容性，用户数据丢失！";
const char kUpdateFailed[] = "更新数据库失败，用户数据丢失!";
const char kInitFailed[] = "数据库初始化失败！";
const char kCloseFailed[] = "数据库关闭失败，用户数据丢失！";
// Where the copy was put back nothing was lost, and the message says so.
const char kUpdateRestored[] = "更新数据库失败，已恢复为更新前的数据库!";
const char kIncompatibleRestored[] = "数据库版本不兼容，更新失败，已恢复为更新前的数据库!";
const char kCloseRestored[] = "数据库关闭失败，已恢复为更新前的数据库!";
const char kNoBackup[] = "无法备份本地数据库，数据库未更新!";

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool Exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// An empty file is no database: SQLite would take it for a new one and the creation script
// would never run on it.
bool IsEmptyFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0;
}

// The whole text of a script, or false when it cannot be read, is too long or holds a NUL. It is read in
// one piece into room for one byte more than the limit, so that a longer file shows.
bool ReadScript(const std::string& path, long maxBytes, std::string& text) {
    if (!IsRegularFile(path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.resize(static_cast<size_t>(maxBytes) + 1);
    in.read(&text[0], static_cast<std::streamsize>(text.size()));
    if (in.bad()) return false;
    text.resize(static_cast<size_t>(in.gcount()));
    // A statement text ends at its first NUL: what follows would silently not run.
    if (text.find('\0') != std::string::npos) return false;
    return static_cast<long>(text.size()) <= maxBytes;
}

}  // namespace

DorsaJob::DorsaJob(std::string baseFolder, Report report)
    : baseFolder_(std::move(baseFolder)),
      dbPath_(baseFolder_ + "/cms_client.db"),
      createScript_(),
      updateFolder_(baseFolder_ + "/db_script/cms_client/update"),
      report_(std::move(report)),
      backup_(dbPath_) {}

DorsaJob::~DorsaJob() = default;

bool DorsaJob::Run() {
    OutputDebugStringA("\n exe执行++++++++++++++++++++++\n");
    Decide();
    CloseDatabase();
    if (!failed_) backup_.Discard();
    FinishAndExit();
    return !failed_;
}

void DorsaJob::Decide() {
    const std::string createFolder = baseFolder_ + "/db_script/cms_client/create";
    const std::vector<std::string> creation = ListSqlFiles(createFolder);
    if (creation.empty()) return;
    createScript_ = createFolder + "/" + creation.front();
    if (!IsFolder(updateFolder_)) return;

    const bool empty = IsEmptyFile(dbPath_);
    dbms_ = std::make_unique<SqliteDBMS>();
    if (empty || !dbms_->SetPath(dbPath_.c_str()) || !dbms_->Open()) {
        // What does not open is left as it is: it may still be the user's data.
        failed_ = true;
        dbms_.reset();
        report_(kOpenFailed, MB_OK);
        if (empty || !Exists(dbPath_)) report_(kInstallFailed, MB_OK);
        return;
    }
    if (!backup_.Take()) {
        // Without the copy nothing may run that could lose the database.
        failed_ = true;
        OutputDebugStringA("Dorsa: no copy of the database, no script run\n");
        report_(kNoBackup, MB_ICONWARNING);
        return;
    }
    if (ReadDatabaseVersion()) {
        UpdateThreadProc();
        return;
    }
    RunCompatibility();
}

bool DorsaJob::ReadDatabaseVersion() {
    SqlResultSet result;
    if (dbms_->Query("select * from version", &result) != 0 || result.rows.size() != 1)
        return false;
    result.currentRow = &result.rows.front();
    const char* ver = result.GetValue("ver");
    if (ver == nullptr) return false;
    const std::string version = ver;
    if (version.empty() || version.size() > kMaxVersionChars) return false;
    dbVersion_ = version;
    return true;
}

void DorsaJob::RunCompatibility() {
    const std::string compat = updateFolder_ + "/compatabile.sql";
    if (!IsRegularFile(compat)) return;
    if (RunScript(compat)) return;
    failed_ = true;
    if (RunScript(createScript_)) {
        report_(kIncompatible, MB_ICONWARNING);
        return;
    }
    if (GiveBackDatabase()) {
        report_(kIncompatibleRestored, MB_ICONWARNING);
        return;
    }
    report_(kIncompatible, MB_ICONWARNING);
    report_(kInstallFailed, MB_OK);
}

void DorsaJob::UpdateThreadProc() {
    for (const UpdateScript& script : CollectUpdateScripts(updateFolder_, dbVersion_)) {
        if (RunScript(script.path)) continue;
        // Later scripts build on this one, so none of them runs.
        failed_ = true;
        if (RunScript(createScript_)) {
            report_(kUpdateFailed, MB_OK);
            break;
        }
        if (GiveBackDatabase()) {
            report_(kUpdateRestored, MB_OK);
            return;
        }
        report_(kUpdateFailed, MB_OK);
        report_(kInitFailed, MB_OK);
        report_(kInstallFailed, MB_OK);
        return;
    }
    if (dbms_->Close()) {
        dbms_.reset();
        return;
    }
    dbms_.reset();
    failed_ = true;
    if (backup_.Restore()) {
        report_(kCloseRestored, MB_OK);
        return;
    }
    report_(kCloseFailed, MB_OK);
    report_(kInstallFailed, MB_OK);
}

bool DorsaJob::RunScript(const std::string& path) {
    if (dbms_->beginTransaction() != 0) {
        std::printf("begin transaction error!\n");
        std::fflush(stdout);
        return false;
    }
    std::string text;
    if (!ReadScript(path, kMaxScriptBytes, text) || dbms_->Execute(text.c_str()) != 0) {
        dbms_->rollbackTransation();
        return false;
    }
    if (dbms_->commitTransaction() != 0) {
        std::printf("commit transaction error\n");
        std::fflush(stdout);
        return false;
    }
    return true;
}

bool DorsaJob::GiveBackDatabase() {
    CloseDatabase();
    return backup_.Restore();
}

void DorsaJob::CloseDatabase() {
    if (!dbms_) return;
    dbms_->Close();
    dbms_.reset();
}

void DorsaJob::FinishAndExit() { DeleteFolderTree(baseFolder_ + "/db_script"); }
