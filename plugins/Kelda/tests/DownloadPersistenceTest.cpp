// The download list across closing and opening the page and across the end of the client:
// the live rows handed to the business layer, rebuilt from it, a running download continued
// at its file's length.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "Platform/Win/CodePage.h"
#include "Testing/Support/TempFolder.h"
#include "plugins/Kelda/Download/DlgDownloadInfoView.h"
#include "plugins/Kelda/tests/KeldaTestSupport.h"

namespace download_persistence_test {

using namespace kelda_test;
using V = CDlgDownloadInfoView;

// The file's contents; its name is GBK, as the list keeps it.
std::string Contents(const std::string& path) {
    std::string utf8;
    if (!kvwin::AnsiToUtf8(path, utf8)) return "<no such name>";
    std::ifstream in(utf8, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

KvDOMAIN::DownloadInfo Saved(const char* camera, int hour, int status, const std::string& path,
                             int sizeKb = 100) {
    KvDOMAIN::DownloadInfo info;
    std::snprintf(info.CameraId, sizeof info.CameraId, "%s", camera);
    info.StartTime = static_cast<int>(HlvTimeToUtc({2015, 3, 7, hour, 0, 0, 0}));
    info.EndTime = info.StartTime + 600;
    info.Target = 1;
    info.RecordSize = sizeKb;
    std::snprintf(info.FilePath, sizeof info.FilePath, "%s", path.c_str());
    info.Status = status;
    return info;
}

class DownloadPersistenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        skin_ = UseSkin("Nocta", 0);
        AddCamera(business_, kCamera, "门口");
        SetDownloadFolder(business_, folder_.Path());
        ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, 1000, 320)));
    }
    void TearDown() override {
        DestroyView();
        host_.DestroyWindow();
        SkinXml::GetInstance()->Clear();
        FreeResourceModule(skin_);
    }
    void MakeView() {
        view_ = std::make_unique<V>();
        view_->SetBusiness(&business_);
        view_->SetSkinModule(skin_);
        ASSERT_TRUE(view_->Create(&host_));
        view_->MoveWindow(0, 0, 1000, 320);
    }
    void DestroyView() {
        if (view_ != nullptr) view_->DestroyWindow();
        view_.reset();
    }
    void SetSaved(std::vector<KvDOMAIN::DownloadInfo> saved) {
        std::lock_guard<std::mutex> guard(business_.Lock());
        business_.Downloads = std::move(saved);
    }
    std::vector<KvDOMAIN::DownloadInfo> SavedNow() {
        std::lock_guard<std::mutex> guard(business_.Lock());
        return business_.Downloads;
    }
    void Status(long handle, int status) {
        const int before = view_->StatusesHandled();
        business_.FireDownloadStatus(handle, status);
        ASSERT_TRUE(uitest::WaitFor([&] { return view_->StatusesHandled() > before; }));
    }
    void Feed(long handle, const std::string& bytes) {
        business_.FeedDownloadData(handle, bytes.data(), static_cast<int>(bytes.size()));
    }
    std::string Text(int row, int column) { return view_->List().GetItemText(row, column); }
    const DownloadItem& Item(int row) { return *view_->Item(row); }
    void Press(int row, UINT id) {
        ClickRow(view_->List(), row);
        ClickCentre(view_->Button(id));
    }
    std::string File(const std::string& name, const std::string& contents) {
        const std::string path = folder_.File(name);
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    FakeBusiness business_;
    HMODULE skin_ = 0;
    kvtest::TempFolder folder_;
    uitest::RecordingWnd host_;
    std::unique_ptr<V> view_;
};

TEST_F(DownloadPersistenceTest, ClosingKeepsTheLiveRowsAndOpeningContinuesTheRunningOne) {
    MakeView();
    view_->LoadDownloadList();
    for (int hour : {8, 9, 10, 11}) view_->AddRecordDownload(nullptr, Recording(kCamera, hour, 0, 0, 10, 100));
    const std::string file = Item(0).Path;
    Feed(Item(0).Handle, "0123456789");
    Press(2, V::kPauseId);
    Press(3, V::kStopId);
    view_->SaveDownloadList();
    EXPECT_EQ(view_->List().GetItemCount(), 0);
    EXPECT_FALSE(view_->HasWriter(1));
    EXPECT_EQ(business_.LastCall("StopRecordDownload").Arg<long>(0), 1);
    const std::vector<KvDOMAIN::DownloadInfo> saved = SavedNow();
    ASSERT_EQ(saved.size(), 3u) << "the stopped row is not kept";
    EXPECT_EQ(saved[0].Status, 2);
    EXPECT_EQ(saved[0].FilePath, file);
    EXPECT_EQ(saved[0].RecordSize, 100);
    EXPECT_EQ(saved[1].Status, 1);
    EXPECT_EQ(saved[1].FilePath, folder_.Path());
    EXPECT_EQ(saved[2].Status, 3);

    view_->LoadDownloadList();
    EXPECT_EQ(business_.CallCount("GetAllDownloadInfo"), 1) << "the table is read once";
    ASSERT_EQ(view_->List().GetItemCount(), 3);
    EXPECT_EQ(Item(0).State, kelda::kDownloading);
    const FakeCall start = business_.LastCall("StartRecordDownload");
    EXPECT_EQ(start.Arg<int64_t>(1), 10) << "it continues at the file's length";
    EXPECT_EQ(Text(0, V::kProgress), "0.01%");
    EXPECT_EQ(Text(1, V::kStatus), "等待下载");
    EXPECT_EQ(Text(2, V::kStatus), "暂停下载");
    EXPECT_EQ(Text(2, V::kProgress), "") << "a row that never started has no share";
    Feed(Item(0).Handle, "abc");
    EXPECT_EQ(Contents(file), "0123456789abc");
    Status(Item(0).Handle, 107);
    EXPECT_EQ(Item(1).State, kelda::kDownloading);

    // A restored paused row that never started names its file when it starts.
    Status(Item(1).Handle, 107);
    Press(2, V::kStartId);
    EXPECT_EQ(Item(2).State, kelda::kDownloading);
    EXPECT_EQ(business_.LastCall("StartRecordDownload").Arg<int64_t>(1), 0);
    EXPECT_EQ(Item(2).Path, folder_.File("门口_20150307100000_20150307101000.mp4"));
}

TEST_F(DownloadPersistenceTest, SavedRowsComeBackInTheirStates) {
    const std::string running = File("a.mp4", std::string(99 * 1024, 'x'));
    const std::string second = File("b.mp4", "12345");
    SetSaved({Saved(kCamera, 8, 2, running),
              Saved(kCamera, 9, 2, second),
              Saved(kCamera, 10, 4, File("c.mp4", "c")),
              Saved(kCamera, 11, 3, folder_.File("gone.mp4")),
              Saved("34020000001310000099", 12, 1, folder_.Path()),
              Saved(kCamera, 13, 8, running)});
    MakeView();
    view_->LoadDownloadList();
    ASSERT_EQ(view_->List().GetItemCount(), 4) << "a missing camera and a final row are dropped";
    EXPECT_EQ(Item(0).State, kelda::kDownloading);
    EXPECT_EQ(Text(0, V::kProgress), "95.00%");
    EXPECT_EQ(business_.LastCall("StartRecordDownload").Arg<int64_t>(1), 99 * 1024);
    EXPECT_EQ(Item(1).State, kelda::kResumePending);
    EXPECT_EQ(Text(1, V::kStatus), "恢复下载中...");
    EXPECT_EQ(Text(2, V::kStatus), "恢复下载中...");
    EXPECT_EQ(Text(3, V::kStatus), "下载失败") << "its file went";
    EXPECT_EQ(Item(3).State, kelda::kFailed);
    Status(Item(0).Handle, 107);
    EXPECT_EQ(Item(1).State, kelda::kDownloading);
    EXPECT_EQ(business_.LastCall("StartRecordDownload").Arg<int64_t>(1), 5);
    EXPECT_EQ(Item(2).State, kelda::kResumePending);
}

TEST_F(DownloadPersistenceTest, AFailedFirstReadRestoresNothing) {
    SetSaved({Saved(kCamera, 8, 1, folder_.Path())});
    business_.SetResult("GetAllDownloadInfo", -211);
    MakeView();
    view_->LoadDownloadList();
    EXPECT_EQ(view_->List().GetItemCount(), 0);
}

// The end of the client: a view that was opened keeps its rows in the table; one that never
// was leaves the table as the last run wrote it.
TEST_F(DownloadPersistenceTest, TheTeardownWritesTheTableOnlyForAListItRead) {
    MakeView();
    DestroyView();
    EXPECT_EQ(business_.CallCount("SaveAllDownloadInfo"), 0);
    EXPECT_EQ(business_.CallCount("SetDownloadInfoList"), 0);

    MakeView();
    view_->LoadDownloadList();
    view_->AddRecordDownload(nullptr, Recording(kCamera, 8, 0, 0, 10, 100));
    Feed(Item(0).Handle, "data");
    DestroyView();
    EXPECT_EQ(business_.CallCount("SaveAllDownloadInfo"), 1);
    const std::vector<KvDOMAIN::DownloadInfo> saved = SavedNow();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].Status, 2);
    EXPECT_EQ(business_.LastCall("StopRecordDownload").Arg<long>(0), 1);
    // Blocks that come after the view went reach nothing.
    EXPECT_EQ(business_.FeedDownloadData(1, "late", 4), 0);
    EXPECT_EQ(Contents(saved[0].FilePath), "data");
}

}  // namespace download_persistence_test
