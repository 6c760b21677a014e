// The preview layout, download list and PTZ records of the client database.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <vector>

#include "Business/Database/DatabaseResult.h"
#include "Business/Database/tests/ClientDatabaseFixture.h"

namespace database_config_records_test {

using namespace DBCONFIG;
using kvtest::Hex;

// Each test writes records for a user number through DatabaseConfig, then checks them by reading
// them back or by SQL on the file. The layout and the download list are replaced as a whole, while
// presets, tracks and tour points are set and removed one by one. Records belong to a user and
// mostly to a camera, so a lookup has to match both. Two tests make a write fail halfway, by a
// trigger or a dropped table, to show that it leaves neither half its rows nor an open
// transaction.
constexpr char kCamera[] = "34020000001320000001";

KvDOMAIN::ViewStatus View(int wnd, const char* camera, bool recording = false) {
    KvDOMAIN::ViewStatus v;
    v.WndNo = wnd;
    std::strcpy(v.CameraId, camera);
    v.IsRecording = recording;
    return v;
}

KvDOMAIN::CameraPreset Preset(int index, const char* name, const char* camera = kCamera) {
    KvDOMAIN::CameraPreset p;
    p.iPresetIndex = index;
    std::strcpy(p.cPresetName, name);
    std::strcpy(p.cCameraId, camera);
    return p;
}

// The preset comes first here, whereas RemovePTZPresetFromPTZTour takes the tour before the
// preset.
KvDOMAIN::CameraTour TourPoint(int preset, int tour) {
    KvDOMAIN::CameraTour t;
    t.iPresetIndex = preset;
    t.iTourIndex = tour;
    std::strcpy(t.cCameraId, kCamera);
    return t;
}

class ClientRecordsTest : public kvtest::ClientDatabaseFixture {};

TEST_F(ClientRecordsTest, PreviewLayoutIsReplacedWhole) {
    ASSERT_EQ(db_.ReplaceViewStatusList(3, {View(1, kCamera, true), View(2, "O'Brien")}), kDbOk);
    EXPECT_EQ(Lines("select WndNo || ',' || hex(CameraId) || ',' || IsRecording from ViewStatus"
                    " where iUserNo = 3 order by WndNo;"),
              (std::vector<std::string>{"1," + Hex(kCamera) + ",1", "2," + Hex("O'Brien") + ",0"}));
    std::vector<KvDOMAIN::ViewStatus> list;
    ASSERT_EQ(db_.LoadViewStatusList(3, list), kDbOk);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].IsRecording);

    // An empty list is a valid layout: it deletes the user's rows and inserts none, so the load
    // after it finds no row.
    ASSERT_EQ(db_.ReplaceViewStatusList(3, {}), kDbOk);
    EXPECT_EQ(db_.LoadViewStatusList(3, list), kDbErrNoRow);
    EXPECT_EQ(list.size(), 2u) << "the list stays as it was";
}

TEST_F(ClientRecordsTest, AbortedInsertKeepsTheOldLayoutAndBeginFailsSilently) {
    ASSERT_EQ(db_.ReplaceViewStatusList(3, {View(1, "old")}), kDbOk);
    // Windows 1 and 2 go in and window 3 is refused. By then the old row is already deleted, so
    // only a rollback of the whole write can bring "old" back.
    Run("create trigger third before insert on ViewStatus when NEW.WndNo = 3"
        " begin select raise(abort, 'no'); end;");
    EXPECT_EQ(db_.ReplaceViewStatusList(3, {View(1, "a"), View(2, "b"), View(3, "c")}),
              kDbErrInsert);
    EXPECT_EQ(Lines("select CameraId from ViewStatus where iUserNo = 3;"),
              std::vector<std::string>{"old"});

    // Never opened, so the write cannot begin. This call prints nothing about it, unlike
    // SaveSystemAutoUpdate, which reports the same failure on standard output.
    DatabaseConfig closed;
    testing::internal::CaptureStdout();
    EXPECT_EQ(closed.ReplaceViewStatusList(3, {}), kDbErrBegin);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(ClientRecordsTest, OverlongDownloadPathIsReadEmpty) {
    // The path has 261 characters, too many for the record. It reads as empty, while the rest of
    // the row is still filled in and the load succeeds.
    Run("insert into DownloadInfo values(3, '" + std::string(kCamera) + "', 100, 200, 1, 64, '" +
        std::string(261, 'f') + "', 2);");
    std::vector<KvDOMAIN::DownloadInfo> list;
    ASSERT_EQ(db_.LoadDownloadInfoList(3, list), kDbOk);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_STREQ(list[0].FilePath, "");
    EXPECT_STREQ(list[0].CameraId, kCamera);
    EXPECT_EQ(list[0].StartTime, 100);
    EXPECT_EQ(list[0].EndTime, 200);
    EXPECT_EQ(list[0].RecordSize, 64);
    EXPECT_EQ(list[0].Status, 2);

    KvDOMAIN::DownloadInfo entry = list[0];
    std::strcpy(entry.FilePath, "/下载/a.mp4");
    ASSERT_EQ(db_.ReplaceDownloadInfoList(3, {entry}), kDbOk);
    EXPECT_EQ(Value("select hex(FilePath) from DownloadInfo where iUserNo = 3;"),
              Hex("/下载/a.mp4"));
}

TEST_F(ClientRecordsTest, PresetIsNamedOnceAndAppendedBehindTheCallersRecords) {
    ASSERT_EQ(db_.SetPTZPreset(3, Preset(5, "门口")), kDbOk);
    // Same user, camera and index as before, so the preset is renamed and no second row appears.
    ASSERT_EQ(db_.SetPTZPreset(3, Preset(5, "大门")), kDbOk);
    EXPECT_EQ(Lines("select hex(cPresetName) from CameraPreset;"),
              std::vector<std::string>{Hex("大门")});
    std::vector<KvDOMAIN::CameraPreset> list{Preset(1, "caller")};
    ASSERT_EQ(db_.GetPTZPreset(3, kCamera, list), kDbOk);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_STREQ(list[1].cPresetName, "大门");
    EXPECT_EQ(list[1].iPresetIndex, 5);
    // The preset belongs to user 3, so user 4 finds nothing for the same camera.
    EXPECT_EQ(db_.GetPTZPreset(4, kCamera, list), kDbErrNoRow);

    ASSERT_EQ(db_.RemovePTZPreset(3, kCamera, 5), kDbOk);
    EXPECT_EQ(db_.RemovePTZPreset(3, kCamera, 5), kDbOk) << "a missing row is no failure";
    EXPECT_EQ(Value("select count(*) from CameraPreset;"), "0");
}

TEST_F(ClientRecordsTest, TracksAndScansFollowTheSamePattern) {
    // The apostrophes in both name and camera check that the texts reach the table as values in
    // the set, the lookup and the removal.
    KvDOMAIN::CameraTrack track;
    track.iTrackIndex = 2;
    std::strcpy(track.cTrackName, "O'Track");
    std::strcpy(track.cCameraId, "O'Cam");
    ASSERT_EQ(db_.SetPTZTrack(3, track), kDbOk);
    std::vector<KvDOMAIN::CameraTrack> tracks;
    ASSERT_EQ(db_.GetPTZTrack(3, "O'Cam", tracks), kDbOk);
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_STREQ(tracks[0].cTrackName, "O'Track");
    EXPECT_STREQ(tracks[0].cCameraId, "O'Cam");
    ASSERT_EQ(db_.RemoveTrack(3, "O'Cam", 2), kDbOk);
    EXPECT_EQ(db_.GetPTZTrack(3, "O'Cam", tracks), kDbErrNoRow);

    // Planted by SQL with 33 characters, one over the limit. Only the name is dropped; the scan
    // keeps its index and stays in the list.
    Run("insert into CameraScan values(3, 1, '" + std::string(33, 's') + "', '" + kCamera + "');");
    std::vector<KvDOMAIN::CameraScan> scans;
    ASSERT_EQ(db_.GetPTZScan(3, kCamera, scans), kDbOk);
    ASSERT_EQ(scans.size(), 1u);
    EXPECT_STREQ(scans[0].cScanName, "") << "a name over 32 characters reads empty";
    EXPECT_EQ(scans[0].iScanIndex, 1);
}

TEST_F(ClientRecordsTest, TourTakesAPresetTwiceAndRemovesBoth) {
    // Unlike a preset, a tour point is not unique: the second identical call adds another row.
    // Tour 1 then holds presets 4, 4 and 6, and tour 2 holds 6.
    ASSERT_EQ(db_.AddPTZPresetToPTZTour(3, TourPoint(4, 1)), kDbOk);
    ASSERT_EQ(db_.AddPTZPresetToPTZTour(3, TourPoint(4, 1)), kDbOk);
    ASSERT_EQ(db_.AddPTZPresetToPTZTour(3, TourPoint(6, 1)), kDbOk);
    ASSERT_EQ(db_.AddPTZPresetToPTZTour(3, TourPoint(6, 2)), kDbOk);
    std::vector<KvDOMAIN::CameraTour> tour;
    ASSERT_EQ(db_.GetPTZTour(3, kCamera, 1, tour), kDbOk);
    ASSERT_EQ(tour.size(), 3u);
    EXPECT_EQ(tour[2].iTourIndex, 1);

    // Tour 1, preset 4: both rows go in one call. Clearing tour 1 afterwards must leave the point
    // of tour 2.
    ASSERT_EQ(db_.RemovePTZPresetFromPTZTour(3, kCamera, 1, 4), kDbOk);
    EXPECT_EQ(Lines("select iPresetIndex from CameraTour where iTourIndex = 1;"),
              std::vector<std::string>{"6"});
    ASSERT_EQ(db_.RemoveAllPTZPresetOfPTZTour(3, kCamera, 1), kDbOk);
    EXPECT_EQ(Lines("select iTourIndex from CameraTour;"), std::vector<std::string>{"2"});
}

TEST_F(ClientRecordsTest, FailedQueryInSetTrackLeavesNoTransactionOpen) {
    // Without the table the call fails at its query, after the write has begun.
    Run("drop table CameraTrack;");
    KvDOMAIN::CameraTrack track;
    std::strcpy(track.cCameraId, kCamera);
    EXPECT_EQ(db_.SetPTZTrack(3, track), kDbErrQuery);
    // The second thread needs the lock that an unfinished write would still hold. Its result is
    // fetched only after the wait has shown that it is ready.
    auto other =
        std::async(std::launch::async, [this] { return db_.SetPTZPreset(3, Preset(1, "p")); });
    ASSERT_EQ(other.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(other.get(), kDbOk);
}

}  // namespace database_config_records_test
