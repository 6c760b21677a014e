/*
 * Checks what WriteDebugLog puts in the log: the category, the level, the formatted text, the
 * levels it drops and the length it cuts at. The fixture sends the logger to a file in a new
 * temporary folder, the tests write through the business manager, and ReadFile fetches the whole
 * file for an exact comparison. One unexpected extra line is therefore enough to fail a test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Business/BusinessManager.h"
#include "Platform/KvLogger/KvLogger.h"

namespace debug_log_test {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DebugLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so dir has to be a writable array and
        // holds the real folder name afterwards.
        ASSERT_NE(nullptr, mkdtemp(dir));
        logFile = std::string(dir) + "/debug.log";
        config = std::string(dir) + "/log4cxx.properties";
        std::ofstream(config) << "log4j.rootLogger=DEBUG, F\n"
                                 "log4j.appender.F=org.apache.log4j.FileAppender\n"
                                 "log4j.appender.F.File="
                              << logFile
                              << "\n"
                                 "log4j.appender.F.layout=org.apache.log4j.PatternLayout\n"
                                 "log4j.appender.F.layout.ConversionPattern=%c %p %m%n\n";
        business = BusinessManager::GetInstance();
        // InitDebugLog has to come before the test's own KvLogger::Init, because the later
        // configuration decides the output file.
        business->InitDebugLog();
        // the logger stays; the configuration of the test decides where it writes
        ASSERT_EQ(0, KvLogger::Init(config.c_str()));
    }
    void TearDown() override {
        BusinessManager::UnInstance();
        std::remove(logFile.c_str());
        // rmdir removes empty folders only, so both files go first.
        std::remove(config.c_str());
        rmdir(dir);
    }

    char dir[32] = "/tmp/bizdebuglogXXXXXX";
    std::string logFile, config;
    BusinessManager* business = nullptr;
};

TEST_F(DebugLogTest, WritesLevelsOneToFourUnderTavrinAndNothingElse) {
    IBusiness* table = business;
    // Levels 0 and 5 lie just outside the accepted range of 1 to 4 and must leave no line.
    table->WriteDebugLog(static_cast<eLogLevel>(0), "%s", "level zero");
    table->WriteDebugLog(KV_LOG_DEBUG, "login failed:%d", -1104);
    table->WriteDebugLog(KV_LOG_ERROR, "%s", "gone");
    table->WriteDebugLog(static_cast<eLogLevel>(5), "%s", "level five");
    EXPECT_EQ("Tavrin DEBUG login failed:-1104\nTavrin ERROR gone\n", ReadFile(logFile));
}

TEST_F(DebugLogTest, CutsLongMessagesAt1023Characters) {
    std::string longText(2000, 'a');
    business->WriteDebugLog(KV_LOG_INFO, "%s", longText.c_str());
    EXPECT_EQ("Tavrin INFO " + std::string(1023, 'a') + "\n", ReadFile(logFile));
}

}  // namespace debug_log_test
