#pragma once
// What the client's end-to-end tests share: a program folder of their own, laid out as
// build/bin, with a copy of the test program in it, and the auto-login record that points the
// client at the test platform.
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace apptest {

// The build's program folder with this test program in it as `program`: the test binary
// copied (it finds its folder from its own file), the databases fresh, everything else linked.
inline bool MakeProgramFolder(const std::string& folder, const std::string& self,
                              const std::string& program) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(KV_BIN_DIR, error)) {
        const std::string name = entry.path().filename().string();
        if (name == "cms_client.db" || name == "log.db" || name == "videocomparer.db")
            fs::copy_file(std::string(KV_TEST_DB_DIR) + "/" + name, folder + name, error);
        else
            fs::create_symlink(entry.path(), folder + name, error);
        if (error) return false;
    }
    fs::copy_file(self, folder + program, error);
    return !error;
}

inline bool StoreAutoLogin(const std::string& database, int port) {
    sqlite3* db = nullptr;
    if (sqlite3_open(database.c_str(), &db) != SQLITE_OK) return false;
    const std::string sql =
        "delete from AutoLogin; insert into AutoLogin(ServerIp, PortNum, UserName, Password, "
        "LocalIp, AVPort, Protocol, IsAutoLogin) values('127.0.0.1', " +
        std::to_string(port) + ", 'admin', 'admin', '127.0.0.1', 0, 3, 1);";
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

}  // namespace apptest
