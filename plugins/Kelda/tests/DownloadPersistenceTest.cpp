// The download list across closing and opening the page and across the end of the client:
// the live rows handed to the business layer, rebuilt from it, a running download continued
// at its file's length.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "Platform/Win/CodePage.h"
#include "Testing/Support/TempFolder.h"
#include "UiKit/DlgMessage.h"
#include "plugins/Kelda/Download/DlgDownloadInfoView.h"
#include "plugins/Kelda/tests/KeldaTestSupport.h"

namespace download_persistence_test {

using namespace kelda_test;
using V = CDlgDownloadInfoView;

std::string Utf8Of(const std::string& gbk) {
    std::string utf8;
    kvwin::AnsiToUtf8(gbk, utf8);
    return utf8;
}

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
        kvui::test::UseManualTimers(false);
        kvui::test::SetModalHandler(nullptr);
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
    // A file of the download folder; its name is GBK, as the list keeps it.
    std::string File(const std::string& name, const std::string& contents) {
        const std::string path = folder_.File(name);
        std::ofstream(Utf8Of(path), std::ios::binary) << contents;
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
    const std::string running =
        File("门口_20150307080000_20150307081000.mp4", std::string(99 * 1024, 'x'));
    const std::string second = File("门口_20150307090000_20150307091000.mp4", "12345");
    SetSaved({Saved(kCamera, 8, 2, running),
              Saved(kCamera, 9, 2, second),
              Saved(kCamera, 10, 4, File("门口_20150307100000_20150307101000.mp4", "c")),
              Saved(kCamera, 11, 3, folder_.File("门口_20150307110000_20150307111000.mp4")),
              Saved(kCamera, 13, 8, running)});
    MakeView();
    view_->LoadDownloadList();
    ASSERT_EQ(view_->List().GetItemCount(), 4) << "a final row is dropped";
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

// A saved path that names a file which is not a download's (an operator's own file): the row
// is refused and the file stays as it was, also when the row is deleted with its file.
TEST_F(DownloadPersistenceTest, ASavedRowNamingAnotherFileIsRefusedAndTheFileUntouched) {
    const std::string notes = File("notes.txt", "hello world");
    const std::string video = File("holiday.mp4", "not a download");
    SetSaved({Saved(kCamera, 8, 2, notes), Saved(kCamera, 9, 3, video)});
    MakeView();
    view_->LoadDownloadList();
    ASSERT_EQ(view_->List().GetItemCount(), 2);
    for (int row : {0, 1}) {
        EXPECT_EQ(Item(row).State, kelda::kFailed) << row;
        EXPECT_EQ(Text(row, V::kStatus), "下载失败") << row;
    }
    EXPECT_EQ(business_.CallCount("StartRecordDownload"), 0);
    kvui::test::SetModalHandler([](CDialog& d) -> INT_PTR {
        auto* box = dynamic_cast<CDlgMessage*>(&d);
        if (box == nullptr) return IDCANCEL;
        ClickCentre(*box->GetDlgItem(CDlgMessage::kCheckBoxId));
        ClickCentre(*box->GetDlgItem(IDOK));
        return IDCANCEL;
    });
    ClickRow(view_->List(), 0);
    ClickRow(view_->List(), 1, Qt::ControlModifier);
    ClickCentre(view_->Button(V::kDeleteId));
    kvui::test::SetModalHandler(nullptr);
    EXPECT_EQ(view_->List().GetItemCount(), 0);
    EXPECT_EQ(Contents(notes), "hello world");
    EXPECT_EQ(Contents(video), "not a download");
}

// Rows of a camera the client does not know yet are kept under the camera's identifier,
// saved again, and started once the camera is known; the operator may delete them.
TEST_F(DownloadPersistenceTest, RowsOfAnUnknownCameraAreKeptUntilItIsKnown) {
    const char* unknown = "34020000001310000099";
    const std::string partial = File("新门_20150307080000_20150307081000.mp4", "0123");
    SetSaved({Saved(unknown, 8, 2, partial), Saved(unknown, 9, 1, folder_.Path()),
              Saved(kCamera, 10, 3, folder_.Path())});
    MakeView();
    view_->LoadDownloadList();
    ASSERT_EQ(view_->List().GetItemCount(), 3);
    EXPECT_EQ(Text(0, V::kName), unknown);
    EXPECT_EQ(Text(0, V::kStatus), "恢复下载中...");
    EXPECT_EQ(Text(1, V::kStatus), "等待下载");
    EXPECT_EQ(business_.CallCount("StartRecordDownload"), 0) << "nothing to start it with";
    DestroyView();
    const std::vector<KvDOMAIN::DownloadInfo> kept = SavedNow();
    ASSERT_EQ(kept.size(), 3u) << "the table keeps them";
    EXPECT_STREQ(kept[0].CameraId, unknown);
    EXPECT_EQ(kept[0].FilePath, partial);

    // The camera is known at the next start: its rows go on, the first from its file.
    AddCamera(business_, unknown, "新门");
    MakeView();
    view_->LoadDownloadList();
    ASSERT_EQ(view_->List().GetItemCount(), 3);
    EXPECT_EQ(Text(0, V::kName), "新门");
    EXPECT_EQ(Item(0).State, kelda::kDownloading);
    EXPECT_EQ(business_.LastCall("StartRecordDownload").Arg<int64_t>(1), 4);
}

// The list is in the database from the moment a download is added, and follows its changes
// at most once a second, so that a client that is killed loses no row.
TEST_F(DownloadPersistenceTest, TheListIsStoredWhenAddedAndAsItChangesAtMostOnceASecond) {
    kvui::test::UseManualTimers(true);
    uint64_t tick = 50000;
    MakeView();
    view_->SetTickSource([&tick] { return tick; });
    view_->LoadDownloadList();
    const int before = business_.CallCount("SaveAllDownloadInfo");
    view_->AddRecordDownload(nullptr, Recording(kCamera, 8, 0, 0, 10, 100));
    EXPECT_EQ(business_.CallCount("SaveAllDownloadInfo"), before + 1);
    ASSERT_EQ(SavedNow().size(), 1u);
    EXPECT_EQ(SavedNow()[0].Status, 2);
    EXPECT_EQ(SavedNow()[0].FilePath, Item(0).Path);
    EXPECT_TRUE(kvtest::FileExists(Utf8Of(Item(0).Path))) << "made before the row was stored";

    tick += 400;
    view_->AddRecordDownload(nullptr, Recording(kCamera, 9, 0, 0, 10, 100));
    Press(0, V::kPauseId);
    EXPECT_EQ(business_.CallCount("SaveAllDownloadInfo"), before + 1) << "within the second";
    kvui::test::AdvanceTimers(600);
    EXPECT_EQ(business_.CallCount("SaveAllDownloadInfo"), before + 2);
    const std::vector<KvDOMAIN::DownloadInfo> saved = SavedNow();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].Status, 3);
    EXPECT_EQ(saved[1].Status, 2);
    kvui::test::UseManualTimers(false);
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
    EXPECT_GE(business_.CallCount("SaveAllDownloadInfo"), 1);
    const std::vector<KvDOMAIN::DownloadInfo> saved = SavedNow();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].Status, 2);
    EXPECT_EQ(business_.LastCall("StopRecordDownload").Arg<long>(0), 1);
    // Blocks that come after the view went reach nothing.
    EXPECT_EQ(business_.FeedDownloadData(1, "late", 4), 0);
    EXPECT_EQ(Contents(saved[0].FilePath), "data");
}

}  // namespace download_persistence_test
