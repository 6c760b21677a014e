// The video comparer database.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Business/Database/CVideoComparerManager.h"
#include "Business/Database/DatabaseResult.h"
#include "Business/Database/tests/DatabaseFiles.h"
#include "Testing/Support/Sqlite3.h"
#include "Testing/Support/TempFolder.h"
#include "Testing/Support/TestDatabases.h"

namespace video_comparer_manager_test {

using namespace DBCONFIG;
using kvtest::Hex;

class VideoComparerTest : public testing::Test {
protected:
    void SetUp() override {
        path_ = kvtest::CopyTemplateDatabase(folder_, "videocomparer.db");
        ASSERT_EQ(manager_.OpenDB(&path_[0]), kDbOk);
    }
    std::vector<std::string> Lines(const std::string& sql) {
        return kvtest::Sqlite3Lines(path_, sql);
    }
    void Run(const std::string& sql) { ASSERT_EQ(kvtest::RunSqlite3(path_, sql).exitCode, 0); }

    kvtest::TempFolder folder_;
    std::string path_;
    CVideoComparerManager manager_;
};

TEST_F(VideoComparerTest, CameraListReadsBackAndOverlongIdsReadEmpty) {
    std::vector<std::string> ids{"kept"};
    EXPECT_EQ(manager_.GetAllVideoComparerConfig(ids), kDbErrNoRow);
    EXPECT_EQ(ids, std::vector<std::string>{"kept"});

    std::vector<std::string> chosen{"34020000001320000001", "O'Brien"};
    ASSERT_EQ(manager_.SetAllVideoComparerConfig(chosen), kDbOk);
    ASSERT_EQ(manager_.GetAllVideoComparerConfig(ids), kDbOk);
    EXPECT_EQ(ids, chosen);

    std::string longId(25, '1');
    ASSERT_EQ(manager_.SetVideoComparerConfig(longId), kDbOk);
    ASSERT_EQ(manager_.GetAllVideoComparerConfig(ids), kDbOk);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[2], "");

    ASSERT_EQ(manager_.DeleteVideoComparerConfig(chosen[1]), kDbOk);
    EXPECT_EQ(Lines("select count(*) from CameraInfo;"), std::vector<std::string>{"2"});
}

TEST_F(VideoComparerTest, AbortedThirdCameraLeavesTheListAsItWas) {
    Run("create trigger third before insert on CameraInfo"
        " when (select count(*) from CameraInfo) >= 2 begin select raise(abort, 'no'); end;");
    std::vector<std::string> chosen{"a", "b", "c"};
    EXPECT_EQ(manager_.SetAllVideoComparerConfig(chosen), kDbErrInsert);
    EXPECT_EQ(Lines("select count(*) from CameraInfo;"), std::vector<std::string>{"0"});
    std::string one = "a";
    EXPECT_EQ(manager_.SetVideoComparerConfig(one), kDbOk) << "the next statement works";
}

TEST_F(VideoComparerTest, RecordsByCameraAndDeleteByTimes) {
    CComparerInfo record;
    std::strcpy(record.CameraIndex, "cam1");
    std::strcpy(record.RecordStartTime, "2024-01-01 10:00:00");
    std::strcpy(record.RecordEndTime, "2024-01-01 10:05:00");
    std::strcpy(record.RecordSavePath, "/比对/O'Brien.mp4");
    ASSERT_EQ(manager_.SetComparerRecordConfig(record), kDbOk);
    std::strcpy(record.CameraIndex, "cam2");
    ASSERT_EQ(manager_.SetComparerRecordConfig(record), kDbOk);
    EXPECT_EQ(Lines("select hex(RecordSavePath) from RecordInfo limit 1;"),
              std::vector<std::string>{Hex("/比对/O'Brien.mp4")});

    std::string camera = "cam1";
    std::vector<CComparerInfo> records;
    ASSERT_EQ(manager_.GetComparerRecordConfig(camera, records), kDbOk);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_STREQ(records[0].RecordSavePath, "/比对/O'Brien.mp4");
    ASSERT_EQ(manager_.GetAllComparerRecordConfig(records), kDbOk);
    EXPECT_EQ(records.size(), 2u);

    std::string start = "2024-01-01 09:00:00";
    std::string end = "2024-01-01 10:05:00";
    EXPECT_EQ(manager_.DeleteComparerRecordInfo(camera, start, end), kDbOk) << "no match";
    start = "2024-01-01 10:00:00";
    ASSERT_EQ(manager_.DeleteComparerRecordInfo(camera, start, end), kDbOk);
    EXPECT_EQ(Lines("select CameraIndex from RecordInfo;"), std::vector<std::string>{"cam2"});
}

TEST_F(VideoComparerTest, RecordPathKeepsOneRowOfUpTo256Characters) {
    std::string path;
    EXPECT_EQ(manager_.GetComparerRecordPath(path), kDbErrNoRow);
    std::string first = "/first/";
    std::string second = "/" + std::string(59, 'p');
    ASSERT_EQ(manager_.SetComparerRecordPath(first), kDbOk);
    ASSERT_EQ(manager_.SetComparerRecordPath(second), kDbOk);
    EXPECT_EQ(Lines("select RecordPath from RecordPath;"), std::vector<std::string>{second});
    ASSERT_EQ(manager_.GetComparerRecordPath(path), kDbOk);
    EXPECT_EQ(path, second) << "60 characters are returned";

    std::string longest(256, 'l');
    ASSERT_EQ(manager_.SetComparerRecordPath(longest), kDbOk);
    ASSERT_EQ(manager_.GetComparerRecordPath(path), kDbOk);
    EXPECT_EQ(path, longest);
    std::string tooLong(257, 'x');
    ASSERT_EQ(manager_.SetComparerRecordPath(tooLong), kDbOk);
    ASSERT_EQ(manager_.GetComparerRecordPath(path), kDbOk);
    EXPECT_EQ(path, longest) << "a longer path leaves the caller's text";
}

TEST(VideoComparerOpenTest, PathLimitAndClosingTwice) {
    CVideoComparerManager manager;
    std::string tooLong(256, 'a');
    EXPECT_EQ(manager.OpenDB(&tooLong[0]), kDbErrOpen);
    EXPECT_EQ(manager.OpenDB(nullptr), kDbErrNullArgument);
    kvtest::TempFolder folder;
    std::string path = kvtest::CopyTemplateDatabase(folder, "videocomparer.db");
    ASSERT_EQ(manager.OpenDB(&path[0]), kDbOk);
    EXPECT_EQ(manager.CloseDB(), kDbOk);
    EXPECT_EQ(manager.CloseDB(), kDbOk);
}

}  // namespace video_comparer_manager_test
