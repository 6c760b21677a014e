// The operator log: the queue and its writer, the reads and deletes, the alarm links.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Business/Database/DatabaseResult.h"
#include "Business/Database/LocalLogDataManager.h"
#include "Business/Database/tests/DatabaseFiles.h"
#include "Common/Domain/NoticeRecords.h"
#include "Testing/Support/Sqlite3.h"
#include "Testing/Support/TempFolder.h"
#include "Testing/Support/TestDatabases.h"

namespace local_log_data_manager_test {

using namespace DBCONFIG;
using kvtest::Hex;

CLocalLogInfo Entry(const std::string& desc, int64_t time, int type = 1, int logType = 0,
                    const std::string& userName = "admin", const std::string& userNo = "u1") {
    CLocalLogInfo e;
    std::strcpy(e.szPlatformId, "34020000002000000001");
    e.nType = type;
    e.nLogType = logType;
    e.szDesc = desc;
    e.szNote = "成功";
    e.szUserNo = userNo;
    e.szUserName = userName;
    e.nTime = time;
    return e;
}

class LocalLogTest : public testing::Test {
protected:
    void SetUp() override {
        path_ = kvtest::CopyTemplateDatabase(folder_, "log.db");
        log_ = std::make_unique<LocalLogDataManager>();
        ASSERT_EQ(log_->OpenLogDB(&path_[0]), kDbOk);
    }
    void Write(const CLocalLogInfo& e) {
        CLocalLogInfo copy = e;
        EXPECT_EQ(log_->WriteLocalLog(copy), 0);
    }
    // Everything queued so far is in the file.
    void Flush() { EXPECT_EQ(log_->CloseLogDB(), 0); }
    std::vector<std::string> Lines(const std::string& sql) {
        return kvtest::Sqlite3Lines(path_, sql);
    }
    void Run(const std::string& sql) { ASSERT_EQ(kvtest::RunSqlite3(path_, sql).exitCode, 0); }
    std::vector<std::string> Descs(const std::vector<CLocalLogInfo>& list) {
        std::vector<std::string> out;
        for (const auto& e : list) out.push_back(e.szDesc);
        return out;
    }

    kvtest::TempFolder folder_;
    std::string path_;
    std::unique_ptr<LocalLogDataManager> log_;
};

TEST_F(LocalLogTest, QueuedEntriesGetConsecutiveIdsInArrivalOrder) {
    Write(Entry("第一", 100));
    Write(Entry("O'Brien's", 101));
    Flush();
    const auto rows = Lines("select nId || ',' || hex(szDesc) from log_info order by nId;");
    ASSERT_EQ(rows.size(), 2u);
    const int first = std::stoi(rows[0]);
    EXPECT_EQ(rows[0], std::to_string(first) + "," + Hex("第一"));
    EXPECT_EQ(rows[1], std::to_string(first + 1) + "," + Hex("O'Brien's"));
    EXPECT_EQ(Lines("select hex(szNote) from log_info limit 1;"),
              std::vector<std::string>{Hex("成功")});
}

TEST_F(LocalLogTest, RangeDeleteIsInclusiveAndRunsInArrivalOrder) {
    for (int64_t t : {99, 100, 150, 200, 201}) Write(Entry(std::to_string(t), t));
    EXPECT_EQ(log_->DeleteLocalLog(uint64_t{100}, uint64_t{200}), 0);
    Write(Entry("after", 150));
    Flush();
    EXPECT_EQ(Lines("select szDesc from log_info order by nId;"),
              (std::vector<std::string>{"99", "201", "after"}));
}

TEST_F(LocalLogTest, TimesPast2038KeepTheirFullValue) {
    const int64_t year2100 = 4102444800;
    Write(Entry("late", year2100));
    Flush();
    EXPECT_EQ(Lines("select nTime from log_info;"), std::vector<std::string>{"4102444800"});
    std::vector<CLocalLogInfo> list;
    ASSERT_EQ(log_->GetLocalLog(nullptr, 0, 0, year2100, year2100, list), kDbOk);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].nTime, year2100);
    ASSERT_EQ(log_->GetLocalLog(nullptr, 0, 0, 0, UINT64_MAX, list), kDbOk)
        << "an end beyond the stored range means no end";
}

TEST_F(LocalLogTest, FilterByKindOperationBitsAndUser) {
    Write(Entry("k5op1", 10, 5, 1));
    Write(Entry("k5op2", 10, 5, 2));
    Write(Entry("k5op3", 10, 5, 3));
    Write(Entry("k5op4", 10, 5, 4));
    Write(Entry("k6op1", 10, 6, 1));
    Write(Entry("noname", 10, 5, 8, ""));
    Write(Entry("obrien", 10, 7, 0, "O'Brien"));
    Flush();
    std::vector<CLocalLogInfo> list;
    ASSERT_EQ(log_->GetLocalLog(nullptr, 5, 3, 0, 100, list), kDbOk);
    EXPECT_EQ(Descs(list), (std::vector<std::string>{"k5op1", "k5op2", "k5op3"}));
    ASSERT_EQ(log_->GetLocalLog(nullptr, 0, 3, 0, 100, list), kDbOk);
    EXPECT_EQ(list.size(), 7u) << "kind 0 ignores the bits";
    ASSERT_EQ(log_->GetLocalLog(nullptr, 5, 0, 0, 100, list), kDbOk);
    EXPECT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].nLogType, 1);

    char empty[] = "";
    ASSERT_EQ(log_->GetLocalLog(empty, 0, 0, 0, 100, list), kDbOk);
    EXPECT_EQ(Descs(list), std::vector<std::string>{"noname"});
    char obrien[] = "O'Brien";
    ASSERT_EQ(log_->GetLocalLog(obrien, 0, 0, 0, 100, list), kDbOk);
    EXPECT_EQ(Descs(list), std::vector<std::string>{"obrien"});

    list.resize(1);
    EXPECT_EQ(log_->GetLocalLog(nullptr, 0, 0, 11, 100, list), kDbErrNoRow);
    EXPECT_EQ(list.size(), 1u) << "no row leaves the list";
}

TEST_F(LocalLogTest, ReadsByUserIdAndAllRows) {
    Write(Entry("a", 10, 1, 0, "x", "u1"));
    Write(Entry("b", 20, 1, 0, "x", "u1"));
    Write(Entry("c", 30, 1, 0, "x", "u2"));
    Flush();
    char user[] = "u1";
    std::vector<KvDOMAIN::LocalLogInfo> list;
    ASSERT_EQ(log_->GetLocalLog(user, 15, 0, list), kDbOk);
    ASSERT_EQ(list.size(), 1u) << "end 0 reads from the start on";
    EXPECT_EQ(list[0].szDesc, "b");
    ASSERT_EQ(log_->GetLocalLog(user, 10, 20, list), kDbOk);
    EXPECT_EQ(list.size(), 2u);
    ASSERT_EQ(log_->GetLocalLog(list), kDbOk);
    EXPECT_EQ(list.size(), 3u);
}

TEST_F(LocalLogTest, OneRowByIdAndDeleteById) {
    Write(Entry("one", 10));
    Flush();
    const int id = std::stoi(Lines("select nId from log_info;").at(0));
    KvDOMAIN::LocalLogInfo info;
    ASSERT_EQ(log_->GetLocalLog(id, info), kDbOk);
    EXPECT_EQ(info.szDesc, "one");
    EXPECT_STREQ(info.szPlatformId, "34020000002000000001");
    EXPECT_EQ(log_->GetLocalLog(id + 1, info), kDbErrNoRow);
    EXPECT_EQ(log_->DeleteLocalLog(static_cast<long>(id + 1)), kDbOk) << "no row, no failure";
    EXPECT_EQ(log_->DeleteLocalLog(static_cast<long>(id)), kDbOk);
    EXPECT_EQ(log_->GetLocalLog(id, info), kDbErrNoRow);
}

TEST_F(LocalLogTest, AlarmLinksAreStoredOnceAndClearedAtOpen) {
    KvDOMAIN::ClientTriggerInfo notice;
    std::strcpy(notice.DeviceID, "dev'1");
    notice.CameraList = {"c1", "c2"};
    EXPECT_EQ(log_->WriteClientTriggerInfo(notice), 0);
    EXPECT_EQ(log_->WriteClientTriggerInfo(notice), 0);
    std::string device = "dev'1";
    std::vector<std::string> cameras{"kept"};
    EXPECT_EQ(log_->GetClientTriggerDevList(device, cameras), 0);
    EXPECT_EQ(cameras, (std::vector<std::string>{"kept", "c1", "c2"}));

    log_ = std::make_unique<LocalLogDataManager>();
    Run("insert into alarm_info values('d', 'c');");
    ASSERT_EQ(log_->OpenLogDB(&path_[0]), kDbOk);
    EXPECT_EQ(Lines("select count(*) from alarm_info;"), std::vector<std::string>{"0"});
    Run("insert into alarm_info values('d', 'c');");
    EXPECT_EQ(log_->ClearAlarmInfoLog(), kDbOk);
    EXPECT_EQ(Lines("select count(*) from alarm_info;"), std::vector<std::string>{"0"});
}

TEST(LocalLogClosedTest, ReadsNeedAnOpenFile) {
    LocalLogDataManager log;
    std::vector<KvDOMAIN::LocalLogInfo> list;
    EXPECT_EQ(log.GetLocalLog(list), kDbErrLogNotOpen);
    KvDOMAIN::LocalLogInfo info;
    EXPECT_EQ(log.GetLocalLog(1, info), kDbErrLogNotOpen);
    EXPECT_EQ(log.DeleteLocalLog(1L), kDbErrLogNotOpen);
    EXPECT_EQ(log.ClearAlarmInfoLog(), kDbErrLogNotOpen);
    char missing[] = "/nonexistent/log.db";
    EXPECT_EQ(log.OpenLogDB(missing), kDbErrOpen);
    EXPECT_EQ(log.OpenLogDB(nullptr), kDbErrNullArgument);
}

TEST_F(LocalLogTest, EntriesFromFourThreadsWhileClosingAreAllWritten) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 250;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([this, t] {
            for (int i = 0; i < kPerThread; ++i) {
                CLocalLogInfo e = Entry(std::to_string(t) + "-" + std::to_string(i), i);
                log_->WriteLocalLog(e);
            }
        });
    }
    EXPECT_EQ(log_->CloseLogDB(), 0);
    for (auto& w : writers) w.join();
    log_.reset();  // the last entries are written on the way out
    EXPECT_EQ(Lines("select count(*) from log_info;"), std::vector<std::string>{"1000"});
    // Each thread's entries keep their order.
    for (int t = 0; t < kThreads; ++t) {
        const auto rows = Lines("select szDesc from log_info where szDesc like '" +
                                std::to_string(t) + "-%' order by nId;");
        ASSERT_EQ(rows.size(), static_cast<size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i)
            EXPECT_EQ(rows[i], std::to_string(t) + "-" + std::to_string(i));
    }
}

}  // namespace local_log_data_manager_test
