/*
 * Checks KvLogger through the files it writes: a test puts a log4cxx configuration into a fresh
 * temporary folder, initialises from it, logs, and compares the whole log file. The log4cxx setup
 * and the path Init remembers belong to the process, so tests run together share them. The new
 * folder gives each configuration a path Init has not seen, without which it would return early
 * and keep the previous appenders.
 */
#include "Platform/KvLogger/KvLogger.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// A file that cannot be opened reads as an empty string, so it shows up as a failed comparison.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(KvLogger, MissingConfigurationIsNoError) {
    EXPECT_EQ(KvLogger::Init("no-such-log4cxx.properties"), 0);
    KvLogger logger("Quiet");
    logger.Log(2, "nothing happens");
}

TEST(KvLogger, WritesLevelsAtOrAboveTheConfiguredOneAsUtf8) {
    char dir[] = "/tmp/kvloggerXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string logFile = std::string(dir) + "/out.log";
    const std::string config = std::string(dir) + "/log4cxx.properties";
    std::ofstream(config) << "log4j.rootLogger=INFO, F\n"
                             "log4j.appender.F=org.apache.log4j.FileAppender\n"
                             "log4j.appender.F.File=" << logFile << "\n"
                             "log4j.appender.F.Encoding=UTF-8\n"
                             "log4j.appender.F.layout=org.apache.log4j.PatternLayout\n"
                             "log4j.appender.F.layout.ConversionPattern=%c %p %m%n\n";
    ASSERT_EQ(KvLogger::Init(config.c_str()), 0);
    KvLogger logger("Sokel");
    logger.Log(1, "debug hidden");
    logger.Log(2, "正在初始化");
    logger.Log(4, "failed");
    // Level 7 and the null text both return before log4cxx is reached, so neither leaves a line in
    // the expected text.
    logger.Log(7, "bad level");
    logger.Log(3, nullptr);
    // 0xFF cannot start a GBK character, so the first conversion fails and the repaired text is
    // logged.
    logger.Log(3, "bad \xFF byte");
    const std::string text = ReadFile(logFile);
    EXPECT_EQ(text, std::string("Sokel INFO ") + u8"正在初始化" + "\nSokel ERROR failed\nSokel WARN bad ? byte\n");
    std::remove(logFile.c_str());
    std::remove(config.c_str());
    rmdir(dir);
}

// Every module of the client initialises the logger from the same file: the second time leaves
// the appenders the first made in place (a file appender that does not append would be
// reopened empty).
TEST(KvLogger, ASecondInitFromTheSameFileKeepsTheAppenders) {
    char dir[] = "/tmp/kvloggerXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string logFile = std::string(dir) + "/again.log";
    const std::string config = std::string(dir) + "/log4cxx.properties";
    std::ofstream(config) << "log4j.rootLogger=INFO, F\n"
                             "log4j.appender.F=org.apache.log4j.FileAppender\n"
                             "log4j.appender.F.File=" << logFile << "\n"
                             "log4j.appender.F.Append=false\n"
                             "log4j.appender.F.layout=org.apache.log4j.PatternLayout\n"
                             "log4j.appender.F.layout.ConversionPattern=%m%n\n";
    ASSERT_EQ(KvLogger::Init(config.c_str()), 0);
    KvLogger logger("Quillo");
    logger.Log(2, "first");
    ASSERT_EQ(KvLogger::Init(config.c_str()), 0);
    logger.Log(2, "second");
    // Had the second Init configured again, Append=false would have emptied the file and left only
    // "second".
    EXPECT_EQ(ReadFile(logFile), "first\nsecond\n");
    std::remove(logFile.c_str());
    // Both files go first because rmdir removes only an empty folder.
    std::remove(config.c_str());
    rmdir(dir);
}
