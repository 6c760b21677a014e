#pragma once
// A copy of the program folder's client database, open in a DatabaseConfig, with the
// password key of a user of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Business/Database/DatabaseConfig.h"
#include "Business/Database/tests/DatabaseFiles.h"
#include "Testing/Support/Sqlite3.h"
#include "Testing/Support/TempFolder.h"
#include "Testing/Support/TestDatabases.h"

namespace kvtest {

class ClientDatabaseFixture : public testing::Test {
protected:
    void SetUp() override {
        path_ = CopyTemplateDatabase(folder_, "cms_client.db");
        ASSERT_EQ(db_.Open(path_.c_str()), 0);
    }

    std::string Value(const std::string& sql) { return Sqlite3Value(path_, sql); }
    std::vector<std::string> Lines(const std::string& sql) { return Sqlite3Lines(path_, sql); }
    void Run(const std::string& sql) { ASSERT_EQ(RunSqlite3(path_, sql).exitCode, 0) << sql; }
    std::string FileBytes() const { return ReadFileBytes(path_); }

    TempFolder folder_;
    ScopedEnv config_{"XDG_CONFIG_HOME", folder_.Path()};
    std::string path_;
    DBCONFIG::DatabaseConfig db_;
};

}  // namespace kvtest
