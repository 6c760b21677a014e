// The download list against the business double on the offscreen platform: recordings handed
// over, one download at a time, the buttons clicked as the operator does, the statuses as the
// business layer delivers them (through the status task), the data blocks into the files and
// the refresh pass's figures.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "Platform/Win/CodePage.h"
#include "Testing/Support/SmallDisk.h"
#include "Testing/Support/TempFolder.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/DlgOperateTip.h"
#include "UiKit/MenuCH.h"
#include "UiKit/CustomCheckbox.h"
#include "plugins/Kelda/Download/DlgDownloadInfoView.h"
#include "plugins/Kelda/Download/DownloadNaming.h"
#include "plugins/Kelda/tests/KeldaTestSupport.h"

namespace download_list_test {

using namespace kelda_test;
using V = CDlgDownloadInfoView;

// The file's contents; its name is GBK, as the list keeps it.
std::string Contents(const std::string& path) {
    // Paths in the list are GBK, while the file system calls here take UTF-8, so the name is
    // converted first. The marker text keeps a failed conversion apart from a file that is missing
    // or empty, which both read as an empty string.
    std::string utf8;
    if (!kvwin::AnsiToUtf8(path, utf8)) return "<no such name>";
    std::ifstream in(utf8, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// For handing a path from the list to std::remove. The result of the conversion is not checked, so
// a name that does not convert shows up only when the removal fails.
std::string Utf8(const std::string& gbk) {
    std::string utf8;
    kvwin::AnsiToUtf8(gbk, utf8);
    return utf8;
}

// Runs the real view against a business double. The test thread plays both the operator, through
// clicks, and the platform, through statuses and data blocks; the counters on the view tell when
// it has taken an event. Rows are addressed by their position in the list, handles by the number
// the double gave out.
class DownloadListTest : public ::testing::Test {
protected:
    // The cameras are registered before any add because the list and the file names take the
    // camera's name from the business layer. The view comes last, when the skin, the folder and
    // the box handler are in place.
    void SetUp() override {
        skin_ = UseSkin("Nocta", 0);
        ASSERT_NE(skin_, 0);
        AddCamera(business_, kCamera, "门口");
        AddCamera(business_, kOtherCamera, "大厅");
        folder_ = folderRoot_.Path() + "/rec/deep";
        SetDownloadFolder(business_, folder_);
        // Answers modal boxes without an operator. The text is noted before onBox_ runs, so a test
        // can check it whatever the answer was; with no onBox_ set, and for any other dialog, the
        // answer is cancel.
        kvui::test::SetModalHandler([this](CDialog& d) -> INT_PTR {
            auto* box = dynamic_cast<CDlgMessage*>(&d);
            if (box == nullptr) return IDCANCEL;
            boxes_.push_back(box->GetMessageText());
            return onBox_ ? onBox_(*box) : IDCANCEL;
        });
        MakeView();
    }
    // The view goes before its host window, and the skin module is freed after both. The handlers
    // are cleared because their lambdas refer to this fixture or to a test's locals, which would
    // dangle in the next test.
    void TearDown() override {
        // gtest calls TearDown even when an ASSERT in SetUp failed, and then there may be no view
        // yet.
        if (view_ != nullptr) view_->DestroyWindow();
        view_.reset();
        host_.DestroyWindow();
        kvui::test::SetModalHandler(nullptr);
        kvui::test::SetMenuHandler(nullptr);
        SkinXml::GetInstance()->Clear();
        FreeResourceModule(skin_);
    }
    // Business, skin and clock are handed over before Create, so the view has them from its first
    // message on. The host is made only once; a second call would put a new view into the same
    // window.
    void MakeView() {
        if (host_.GetSafeHwnd() == 0) {
            ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, 1000, 320)));
            host_.ShowWindow(SW_SHOW);
        }
        view_ = std::make_unique<V>();
        view_->SetBusiness(&business_);
        view_->SetSkinModule(skin_);
        // The view reads its time from tick_, so elapsed time is what the test adds to it and
        // speeds come out exact on a slow machine too.
        view_->SetTickSource([this] { return tick_; });
        ASSERT_TRUE(view_->Create(&host_));
        view_->MoveWindow(0, 0, 1000, 320);
        view_->ShowWindow(SW_SHOW);
    }
    // A null folder means the configured one; an empty string is passed on as an empty folder,
    // which the view refuses.
    void Add(const KvDOMAIN::RecordInfo& record, const char* folder = nullptr) {
        view_->AddRecordDownload(folder, record);
    }
    // The status as the business layer gives it, waited for until the view took it.
    void Status(long handle, int status) {
        // The count is read before the status is fired; read afterwards, a status already handled
        // would be missed and the wait would run out. The view counts ignored statuses too, so
        // this also works for ended rows and unknown handles. A failed ASSERT leaves only this
        // helper, not the test.
        const int before = view_->StatusesHandled();
        business_.FireDownloadStatus(handle, status);
        ASSERT_TRUE(uitest::WaitFor([&] { return view_->StatusesHandled() > before; }));
    }
    // Asks for a pass and waits until its figures are shown, with the same count-before-trigger
    // order as Status. Tests set tick_ and feed their blocks first, as the pass works from both.
    void Refresh() {
        const int before = view_->ProgressPassesShown();
        view_->RefreshDownloadProgress();
        ASSERT_TRUE(uitest::WaitFor([&] { return view_->ProgressPassesShown() > before; }));
    }
    std::string Text(int row, int column) { return view_->List().GetItemText(row, column); }
    // Item(row) is used unchecked here and in the two helpers like it, so a test must be sure that
    // the row exists.
    int State(int row) { return view_->Item(row)->State; }
    long Handle(int row) { return view_->Item(row)->Handle; }
    // The first click is a plain one and replaces the old selection; the others hold Ctrl and add
    // to it. Select({0, 1}) thus ends with exactly rows 0 and 1, whatever was selected before.
    void Select(std::initializer_list<int> rows) {
        bool first = true;
        for (int row : rows) {
            ClickRow(view_->List(), row, first ? Qt::NoModifier : Qt::ControlModifier);
            first = false;
        }
    }
    void Press(UINT id) { ClickCentre(view_->Button(id)); }
    // Copies the notes in the order they were written, under the double's lock. That mutex is not
    // recursive, so a caller must not hold it already.
    std::vector<std::string> LogNotes() {
        std::vector<std::string> notes;
        std::lock_guard<std::mutex> guard(business_.Lock());
        for (const CLocalLogInfo& log : business_.LocalLogs) notes.push_back(log.szNote);
        return notes;
    }
    // Delivers one block as the platform would. The result is 0 even when the view drops the
    // block, so only the file shows whether it was kept. Returning the bytes lets a test collect
    // what the file should hold.
    std::string Feed(long handle, const std::string& bytes) {
        EXPECT_EQ(business_.FeedDownloadData(handle, bytes.data(), static_cast<int>(bytes.size())),
                  0);
        return bytes;
    }
    // A GBK path. It is the bare folder while a row waits and becomes the full file name when its
    // download starts.
    const std::string FileOf(int row) { return view_->Item(row)->Path; }

    FakeBusiness business_;
    HMODULE skin_ = 0;
    kvtest::TempFolder folderRoot_;
    std::string folder_;
    uitest::RecordingWnd host_;
    std::unique_ptr<V> view_;
    // In milliseconds: 20480 bytes over 2000 ticks are shown as 10.00KB/s.
    uint64_t tick_ = 100000;
    std::vector<std::string> boxes_;
    std::function<INT_PTR(CDlgMessage&)> onBox_;
};

// Follows one slot through its whole cycle: the first add takes it, the others queue, and the end
// status passes it on to the topmost waiting row without any click.
TEST_F(DownloadListTest, ThreeAddsRunOneAndQueueTwoTheEndStartsTheNext) {
    Add(Recording(kCamera, 8, 0, 0, 10, 1000));
    Add(Recording(kCamera, 9, 0, 0, 10, 1000));
    Add(Recording(kOtherCamera, 10, 0, 0, 10, 1000));
    ASSERT_EQ(view_->List().GetItemCount(), 3);
    EXPECT_EQ(State(0), kelda::kDownloading);
    EXPECT_EQ(Handle(0), 1);
    // A row that starts at once has no text until its first status, whereas a row that has queued
    // keeps its waiting text until then, as row 1 shows further down.
    EXPECT_EQ(Text(0, V::kStatus), "");
    for (int row : {1, 2}) {
        EXPECT_EQ(State(row), kelda::kWaiting);
        EXPECT_EQ(Text(row, V::kStatus), "等待下载");
        EXPECT_EQ(FileOf(row), folder_) << "a waiting row keeps its folder";
        EXPECT_EQ(Handle(row), -1);
    }
    EXPECT_EQ(Text(2, V::kName), "大厅");
    EXPECT_EQ(Text(0, V::kStart), "2015-03-07 08:00:00");
    EXPECT_EQ(Text(0, V::kEnd), "2015-03-07 08:10:00");
    EXPECT_EQ(Text(0, V::kSize), "1000KB");
    EXPECT_EQ(LogNotes(), (std::vector<std::string>{"成功", "等待", "等待"}));
    {
        // The scope ends the lock before the test goes on; LogNotes above takes the same mutex
        // itself and so has to stay outside.
        std::lock_guard<std::mutex> guard(business_.Lock());
        EXPECT_EQ(business_.LocalLogs[0].nType, 1);
        EXPECT_EQ(business_.LocalLogs[0].nLogType, 16);
        EXPECT_EQ(business_.LocalLogs[0].szDesc,
                  "添加录像下载，录像文件<rec>从<2015-03-07 08:00:00>到<2015-03-07 08:10:00>");
    }
    const FakeCall start = business_.LastCall("StartRecordDownload");
    // The second argument is the byte offset to start from: 0 for a new file, the file's length
    // when a failed download is started again.
    EXPECT_EQ(start.Arg<int64_t>(1), 0);
    EXPECT_STREQ(start.Arg<HLV_DATA_TYPE::RECORD_INFO>(0).DeviceID, kCamera);
    EXPECT_EQ(start.Arg<HLV_DATA_TYPE::RECORD_INFO>(0).Target, 1);
    EXPECT_EQ(start.Arg<HLV_DATA_TYPE::RECORD_INFO>(0).StartTime.hour, 8);

    Status(1, 100);
    EXPECT_EQ(Text(0, V::kStatus), "正在连接...");
    Status(1, 0);
    EXPECT_EQ(Text(0, V::kStatus), "正在下载");
    Status(1, 107);
    EXPECT_EQ(Text(0, V::kStatus), "下载完成");
    EXPECT_EQ(Text(0, V::kProgress), "100%");
    EXPECT_EQ(State(0), kelda::kFinished);
    // The business layer is told to stop even a download that ended by itself, so its handle is
    // released in every ending tested here.
    EXPECT_EQ(business_.LastCall("StopRecordDownload").Arg<long>(0), 1);
    EXPECT_EQ(State(1), kelda::kDownloading) << "the next row from the top starts";
    EXPECT_EQ(Handle(1), 2);
    EXPECT_EQ(Text(1, V::kStatus), "等待下载") << "until its first status";
    EXPECT_EQ(State(2), kelda::kWaiting);
    EXPECT_EQ(business_.CallCount("StartRecordDownload"), 2);
}

// Pausing keeps the handle and gives the slot away. Start on such a row cannot run at once while
// another row downloads, so it is marked as pending and resumed through the same handle when the
// slot comes free.
TEST_F(DownloadListTest, PausingTheRunningOneStartsTheNextAndStartResumesItInTurn) {
    Add(Recording(kCamera, 8, 0, 0, 10, 1000));
    Add(Recording(kCamera, 9, 0, 0, 10, 1000));
    Select({0});
    Press(V::kPauseId);
    EXPECT_EQ(business_.LastCall("RecordDownloadCtrl").Arg<long>(0), 1);
    // Command 2 pauses and command 3, further down, resumes.
    EXPECT_EQ(business_.LastCall("RecordDownloadCtrl").Arg<HLV_DATA_TYPE::MediaControl>(1).Command,
              2);
    EXPECT_EQ(State(0), kelda::kPaused);
    EXPECT_EQ(Text(0, V::kStatus), "暂停下载");
    EXPECT_EQ(State(1), kelda::kDownloading);
    EXPECT_EQ(view_->RunningCount(), 1);

    Select({0});
    Press(V::kStartId);
    EXPECT_EQ(State(0), kelda::kResumePending) << "the slot is the second row's";
    EXPECT_EQ(Text(0, V::kStatus), "恢复下载中");
    // Handle 2 belongs to the second row; its end frees the slot, which goes to the pending row
    // rather than to a new start.
    Status(2, 107);
    EXPECT_EQ(State(0), kelda::kDownloading);
    EXPECT_EQ(Text(0, V::kStatus), "正在下载");
    const FakeCall resume = business_.LastCall("RecordDownloadCtrl");
    EXPECT_EQ(resume.Arg<long>(0), 1);
    EXPECT_EQ(resume.Arg<HLV_DATA_TYPE::MediaControl>(1).Command, 3);
    EXPECT_EQ(business_.CallCount("StartRecordDownload"), 2) << "resumed, not started again";
}

// Only the Downloading row holds the slot: a paused row that ends frees nothing, so the row
// still running stays the only one.
TEST_F(DownloadListTest, APausedRowIgnoresOpenAndDataAndFinishesWithoutFreeingTheSlot) {
    Add(Recording(kCamera, 8, 0, 0, 10, 1000));
    Add(Recording(kCamera, 9, 0, 0, 10, 1000));
    Add(Recording(kCamera, 10, 0, 0, 10, 1000));
    Select({0});
    Press(V::kPauseId);
    ASSERT_EQ(State(1), kelda::kDownloading);
    // Connecting (100) and open (0) may still arrive after the pause. Taking them would show the
    // row as downloading while another one holds the slot.
    Status(1, 100);
    Status(1, 0);
    EXPECT_EQ(Text(0, V::kStatus), "暂停下载");
    Status(1, 107);
    EXPECT_EQ(State(0), kelda::kFinished);
    EXPECT_EQ(Text(0, V::kStatus), "下载完成");
    // Row 1 has held the slot since the pause. If the end of row 0 released it as well, row 2
    // would start and two downloads would run.
    EXPECT_EQ(view_->RunningCount(), 1);
    EXPECT_EQ(State(1), kelda::kDownloading);
    EXPECT_EQ(State(2), kelda::kWaiting) << "no second download runs";
    EXPECT_EQ(business_.CallCount("StartRecordDownload"), 2);
}

TEST_F(DownloadListTest, StatusesOfARunningDownloadShowTheirTexts) {
    struct Case {
        int status;
        const char* text;
    };
    const Case cases[] = {{-1321, "摄像机被移除!"},
                          {-1320, "无下载权限!"},
                          {-1201, "无下载权限!"},
                          {-1, "\n下载失败[错误码 -1]"},
                          {-1309, "\n下载失败[错误码 -1309]"}};
    int row = 0;
    for (const Case& c : cases) {
        // The row number doubles as the start minute, so each case gets a recording and a file
        // name of its own.
        Add(Recording(kCamera, 8, row, 0, 10, 1000));
        ASSERT_EQ(State(row), kelda::kDownloading) << "the slot was freed by the failure before";
        Status(Handle(row), c.status);
        EXPECT_EQ(Text(row, V::kStatus), c.text) << c.status;
        EXPECT_EQ(State(row), kelda::kFailed) << c.status;
        // A failed row keeps its handle number, which is why it can still be used here, but the
        // writer behind it is gone.
        EXPECT_FALSE(view_->HasWriter(Handle(row)));
        EXPECT_EQ(business_.LastCall("StopRecordDownload").Arg<long>(0), Handle(row));
        ++row;
    }
    // A late status of an ended row changes nothing, nor does one of an unknown handle.
    Status(Handle(0), 0);
    Status(77, -1);
    EXPECT_EQ(Text(0, V::kStatus), "摄像机被移除!");
}

TEST_F(DownloadListTest, BlocksGoIntoTheFileAndThePassShowsSpeedRemainingAndProgress) {
    Add(Recording(kCamera, 8, 5, 9, 55, 100));  // 102400 bytes
    const long handle = Handle(0);
    std::string sent = Feed(handle, std::string(10240, 'a'));
    EXPECT_TRUE(uitest::WaitFor([&] { return view_->RefreshThreadRunning(); }))
        << "the first block starts the refresh thread";
    // Two blocks of 10240 bytes in 2 seconds make 10 KB/s. Of 102400 bytes 81920 are left, which
    // is 8 seconds at that speed, and 20480 held are 20 %.
    tick_ += 2000;
    sent += Feed(handle, std::string(10240, 'b'));
    Refresh();
    EXPECT_EQ(Text(0, V::kSpeed), "10.00KB/s");
    EXPECT_EQ(Text(0, V::kRemaining), "8秒");
    EXPECT_EQ(Text(0, V::kProgress), "20.00%");
    // A stall: the speed and the remaining time go, the progress stays.
    tick_ += 3000;
    // No byte came in these 3 seconds, so there is no speed and nothing to divide the remaining
    // bytes by; the progress depends only on the bytes held.
    Refresh();
    EXPECT_EQ(Text(0, V::kSpeed), "");
    EXPECT_EQ(Text(0, V::kRemaining), "");
    EXPECT_EQ(Text(0, V::kProgress), "20.00%");
    // 108 keeps the progress; the writer is closed and later blocks are dropped.
    Status(handle, 108);
    EXPECT_EQ(Text(0, V::kStatus), "异常终止");
    EXPECT_EQ(Text(0, V::kProgress), "20.00%");
    EXPECT_EQ(State(0), kelda::kAborted);
    Feed(handle, "late");
    EXPECT_TRUE(Contents(FileOf(0)) == sent) << Contents(FileOf(0)).size() << " bytes";
}

TEST_F(DownloadListTest, ARunningDownloadShowsAtMostNinetyFivePercentAndASizeOfZeroNone) {
    Add(Recording(kCamera, 8, 0, 0, 10, 10));  // 10240 bytes
    Feed(Handle(0), std::string(4900, 'a'));
    // 9800 bytes in 30 seconds are about 327 a second; the 440 still missing take 1.35 seconds,
    // shown as 1. The share held is 9800 of 10240, or 95.70 %, and is capped.
    tick_ += 30000;  // slow enough that a second remains
    Feed(Handle(0), std::string(4900, 'a'));
    Refresh();
    EXPECT_EQ(Text(0, V::kRemaining), "1秒");
    EXPECT_EQ(Text(0, V::kProgress), "95.00%") << "95.70% held";
    // The 100 % comes from the end status, not from the count: the file holds 440 bytes less than
    // the announced size, which is only given in whole KB.
    Status(Handle(0), 107);
    EXPECT_EQ(Text(0, V::kProgress), "100%");

    // With an announced size of 0 there is no total to measure against, so only the speed can be
    // shown: 8192 bytes in one second.
    Add(Recording(kCamera, 9, 0, 0, 10, 0));
    Feed(Handle(1), std::string(4096, 'a'));
    tick_ += 1000;
    Feed(Handle(1), std::string(4096, 'a'));
    Refresh();
    EXPECT_EQ(Text(1, V::kSpeed), "8.00KB/s");
    EXPECT_EQ(Text(1, V::kRemaining), "");
    EXPECT_EQ(Text(1, V::kProgress), "");
}

// Bytes that differ from block to block, so that a gap or a doubled block shows.
std::string Stream(std::size_t size) {
    std::string bytes(size, '\0');
    // i * 7 alone repeats every 256 bytes, which would make all 4096-byte blocks alike. Adding the
    // block number shifts each one: byte 0 is 0, byte 4096 is 1.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 4096) & 0xff);
    return bytes;
}

// The download folder on a full disk (a 160 KiB tmpfs with 100 KiB taken): the download stops
// with "下载失败", nothing claims 100 %, the file keeps exactly what it was given, and "启动"
// with space back goes on from the file's length to the whole recording.
TEST_F(DownloadListTest, AFullDiskStopsTheDownloadAndStartGoesOnFromTheFilesLength) {
    kvtest::SmallDisk disk(160 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a tmpfs";
    std::ofstream(disk.File("taken"), std::ios::binary) << std::string(100 * 1024, 'x');
    SetDownloadFolder(business_, disk.Path());
    // At most 60 KiB are free, so these 108691 bytes cannot fit. The recording's 107 KB is the
    // same length rounded up.
    const std::string stream = Stream(108691);
    Add(Recording(kCamera, 8, 0, 0, 10, 107));
    Add(Recording(kCamera, 9, 0, 0, 10, 107));
    const std::string file = FileOf(0);
    std::size_t sent = 0;
    while (sent < stream.size() && view_->WriteFailuresHandled() == 0) {
        const std::size_t length = std::min<std::size_t>(4096, stream.size() - sent);
        Feed(1, stream.substr(sent, length));
        sent += length;
        // The failed write is handled by the view through the event loop; without this the loop
        // would not see the count change and would feed the whole stream.
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(uitest::WaitFor([&] { return view_->WriteFailuresHandled() == 1; }));
    EXPECT_EQ(Text(0, V::kStatus), "下载失败");
    EXPECT_EQ(business_.LastCall("StopRecordDownload").Arg<long>(0), 1);
    EXPECT_FALSE(view_->HasWriter(1));
    EXPECT_EQ(State(1), kelda::kDownloading) << "the slot went to the next row";
    Status(1, 107);  // the platform's end of the stopped download changes nothing
    EXPECT_EQ(Text(0, V::kStatus), "下载失败");
    EXPECT_NE(Text(0, V::kProgress), "100%");
    // The kept length, not sent, is what counts from here on: sent includes the block that failed
    // and any that were dropped after it.
    const std::string kept = Contents(file);
    ASSERT_LT(kept.size(), stream.size());
    EXPECT_TRUE(kept == stream.substr(0, kept.size())) << "no gap, nothing after it";
    Feed(1, stream.substr(sent, 4096));
    EXPECT_EQ(Contents(file).size(), kept.size()) << "later blocks are dropped";

    Status(2, -1309);  // the next one ends on its own; the slot is free
    ASSERT_EQ(std::remove(disk.File("taken").c_str()), 0);
    Select({0});
    Press(V::kStartId);
    // A failed row has no download left to resume, so Start makes a new StartRecordDownload call,
    // with the kept length as its offset and the same file. It runs at once only because the slot
    // was freed just before.
    ASSERT_EQ(State(0), kelda::kDownloading);
    const FakeCall start = business_.LastCall("StartRecordDownload");
    EXPECT_EQ(start.Arg<int64_t>(1), static_cast<int64_t>(kept.size()));
    EXPECT_EQ(FileOf(0), file);
    // The handle is read again because the new start gives the row a new one. The rest goes in as
    // a single block and must join the kept part without a gap.
    Feed(Handle(0), stream.substr(kept.size()));
    Status(Handle(0), 107);
    EXPECT_EQ(Text(0, V::kStatus), "下载完成");
    EXPECT_EQ(Text(0, V::kProgress), "100%");
    EXPECT_TRUE(Contents(file) == stream) << Contents(file).size() << " of " << stream.size();
}

// The file, or its folder, removed while the download runs: noticed at the next block or at
// the end, never "下载完成" for a file that is not there.
TEST_F(DownloadListTest, AFileRemovedDuringTheDownloadEndsItAsFailed) {
    struct Case {
        const char* what;
        bool folderToo;
        bool blockAfter;
    };
    const Case cases[] = {{"file, then a block", false, true},
                          {"file, then the end", false, false},
                          {"folder, then a block", true, true}};
    int row = 0;
    for (const Case& c : cases) {
        Add(Recording(kCamera, 8 + row, 0, 0, 10, 100));
        ASSERT_EQ(State(row), kelda::kDownloading) << c.what;
        Feed(Handle(row), "first");
        ASSERT_EQ(std::remove(Utf8(FileOf(row)).c_str()), 0) << c.what;
        if (c.folderToo) {
            // std::remove takes a folder only when it is empty, which holds because each earlier
            // case has removed its own file.
            ASSERT_EQ(std::remove(Utf8(folder_).c_str()), 0) << c.what;
        }
        const int failures = view_->WriteFailuresHandled();
        // The two ways to notice the loss: a block fails in the writer and is reported to the
        // view, or the end status makes the view check the file before it may call the row
        // finished.
        if (c.blockAfter) {
            Feed(Handle(row), "second");
            ASSERT_TRUE(uitest::WaitFor([&] { return view_->WriteFailuresHandled() > failures; }));
        } else {
            Status(Handle(row), 107);
        }
        EXPECT_EQ(Text(row, V::kStatus), "下载失败") << c.what;
        EXPECT_NE(Text(row, V::kProgress), "100%") << c.what;
        EXPECT_EQ(view_->RunningCount(), 0) << c.what;
        ++row;
    }
}

// A fast platform's first block comes before the handle reached the list: it is in the file.
TEST_F(DownloadListTest, ABlockThatComesBeforeTheHandleIsKept) {
    {
        std::lock_guard<std::mutex> guard(business_.Lock());
        // The double calls this while the start call is still running, before the view has got the
        // handle back. The block has to find its way to the new file all the same and stay ahead
        // of the later one.
        business_.OnDownloadStarted = [this](long handle) { Feed(handle, "early"); };
    }
    Add(Recording(kCamera, 8, 0, 0, 10, 100));
    ASSERT_EQ(Handle(0), 1);
    Feed(1, "-later");
    EXPECT_EQ(Contents(FileOf(0)), "early-later");
}

TEST_F(DownloadListTest, FilesAreNamedFromCameraAndTimesAndAFreshAddNeverAppends) {
    KvDOMAIN::RecordInfo record = Recording(kCamera, 8, 5, 9, 0, 100);
    record.EndTime = {2015, 3, 7, 9, 0, 0, 0};
    const std::string expected = folder_ + "/门口_20150307080509_20150307090000.mp4";
    // The first add names its folder with a trailing slash, the second takes the configured one.
    // Both must lead to the same path, or the second would not see that the name is taken and
    // would get no _1.
    Add(record, (folder_ + "/").c_str());
    EXPECT_EQ(FileOf(0), expected) << "a trailing '/' makes no other name";
    Feed(Handle(0), "first");
    Status(Handle(0), 107);
    Add(record);
    EXPECT_EQ(FileOf(1), folder_ + "/门口_20150307080509_20150307090000_1.mp4");
    Feed(Handle(1), "second");
    EXPECT_EQ(Contents(expected), "first");
    EXPECT_EQ(Contents(FileOf(1)), "second");
}

TEST_F(DownloadListTest, ACameraNameCannotLeaveTheFolderAndNamesAreNeverCut) {
    AddCamera(business_, "34020000001310000003", "../门/口\x01");
    Add(Recording("34020000001310000003", 8, 0, 0, 10, 100));
    ASSERT_EQ(view_->List().GetItemCount(), 1);
    // Each slash and the control byte become an underscore while the dots stay, since without a
    // slash they cannot lead out of the folder. The double underscore is the replaced control byte
    // followed by the separator.
    EXPECT_EQ(FileOf(0), folder_ + "/.._门_口__20150307080000_20150307081000.mp4");
    EXPECT_EQ(Text(0, V::kName), "../门/口\x01") << "the list shows the name as it is";

    // 240 characters plus the 34 of the times and the extension make 274, above the usual limit of
    // 255 bytes for a file name. The add is refused at once, though the slot is busy and the row
    // would only have queued, and nothing is logged.
    AddCamera(business_, "34020000001310000004", std::string(240, 'n').c_str());
    Add(Recording("34020000001310000004", 8, 0, 0, 10, 100));
    EXPECT_EQ(view_->List().GetItemCount(), 1);
    EXPECT_EQ(view_->OperateTip()->GetText(), "下载路径创建失败!");
    EXPECT_EQ(business_.CallCount("WriteLocalLog"), 1);
}

TEST_F(DownloadListTest, RefusalsAndFailuresGiveTheirTipsAndRows) {
    struct Case {
        const char* folder;  // null: the configured one
        long right;
        bool cameraKnown;
        const char* tip;
    };
    const Case refused[] = {{"", 0, true, "下载路径创建失败!"},
                            {"relative/folder", 0, true, "下载路径创建失败!"},
                            {nullptr, -1200, true, "权限未知，无法下载！"},
                            {nullptr, -1201, true, "权限不足，无法下载！"},
                            {nullptr, 0, false, ""}};
    for (const Case& c : refused) {
        business_.SetResult("JudgePrivilege", c.right);
        KvDOMAIN::RecordInfo record =
            Recording(c.cameraKnown ? kCamera : "34020000001310000099", 8, 0, 0, 10, 100);
        // Clears the tip of the case before, so that an old text cannot pass for a new one; the
        // unknown camera has to leave it empty.
        view_->OperateTip()->ShowTip("");
        Add(record, c.folder);
        EXPECT_EQ(view_->List().GetItemCount(), 0) << c.tip;
        EXPECT_EQ(view_->OperateTip()->GetText(), c.tip);
    }
    EXPECT_EQ(business_.CallCount("WriteLocalLog"), 0);
    EXPECT_EQ(business_.LastCall("JudgePrivilege").Arg<int>(1), 4);

    business_.SetResult("JudgePrivilege", 0);
    {
        std::lock_guard<std::mutex> guard(business_.Lock());
        business_.Cavels.clear();
    }
    Add(Recording(kCamera, 8, 0, 0, 10, 100));
    EXPECT_EQ(view_->OperateTip()->GetText(), "下载路径创建失败!") << "no configured folder";

    SetDownloadFolder(business_, folder_);
    // Here the platform refuses the start, after the checks have passed. Unlike the refusals
    // above, this leaves a failed row and a log entry, and it must give the slot back.
    business_.SetResult("StartRecordDownload", -1309);
    Add(Recording(kCamera, 8, 0, 0, 10, 100));
    ASSERT_EQ(view_->List().GetItemCount(), 1);
    EXPECT_EQ(Text(0, V::kStatus), "下载失败");
    EXPECT_EQ(State(0), kelda::kFailed);
    EXPECT_EQ(LogNotes(), (std::vector<std::string>{"失败"}));
    EXPECT_EQ(view_->RunningCount(), 0) << "the slot is free again";
}

TEST_F(DownloadListTest, StoppingAWaitingRowLogsItWithEmptyFirstBrackets) {
    Add(Recording(kCamera, 8, 0, 0, 10, 100));
    Add(Recording(kCamera, 9, 0, 0, 10, 100));
    Select({1});
    Press(V::kStopId);
    EXPECT_EQ(State(1), kelda::kStopped);
    EXPECT_EQ(Text(1, V::kStatus), "手动停止");
    std::lock_guard<std::mutex> guard(business_.Lock());
    const CLocalLogInfo& log = business_.LocalLogs.back();
    EXPECT_EQ(log.nLogType, 32);
    // The row was still waiting and had no file, so the first brackets stay empty while the times
    // are filled in.
    EXPECT_EQ(log.szDesc, "停止下载:录像文件<>从<2015-03-07 09:00:00>到<2015-03-07 09:10:00>");
    EXPECT_EQ(log.szNote, "手动停止");
}

TEST_F(DownloadListTest, SeveralSelectedRowsStopTogetherAndFreeTheSlot) {
    Add(Recording(kCamera, 8, 0, 0, 10, 100));
    Add(Recording(kCamera, 9, 0, 0, 10, 100));
    Add(Recording(kCamera, 10, 0, 0, 10, 100));
    // One running and one waiting row. The slot freed by row 0 must not end up with row 1, which
    // is being stopped by the same click.
    Select({0, 1});
    EXPECT_EQ(view_->List().SelectedRows(), (std::vector<int>{0, 1}));
    Press(V::kStopId);
    EXPECT_EQ(State(0), kelda::kStopped);
    EXPECT_EQ(State(1), kelda::kStopped);
    EXPECT_FALSE(view_->HasWriter(1));
    EXPECT_EQ(State(2), kelda::kDownloading) << "the scheduler starts what still waits";
}

TEST_F(DownloadListTest, EveryButtonWithoutASelectionAsksForOne) {
    Add(Recording(kCamera, 8, 0, 0, 10, 100));
    // Each press must bring its own box, hence four equal texts, and must leave the running row
    // alone.
    for (UINT id : {V::kStopId, V::kPauseId, V::kStartId, V::kDeleteId}) Press(id);
    EXPECT_EQ(boxes_, std::vector<std::string>(4, "请选择下载项!"));
    EXPECT_EQ(State(0), kelda::kDownloading);
}

// The operator ticks "是否删除文件" and confirms: the finished row's file goes, a row that
// never started leaves its folder, and a cancel changes nothing.
TEST_F(DownloadListTest, DeleteAsksAndRemovesOnlyTheRowsOwnFiles) {
    Add(Recording(kCamera, 8, 0, 0, 10, 100));
    Add(Recording(kCamera, 9, 0, 0, 10, 100));
    Feed(Handle(0), "data");
    const std::string file = FileOf(0);
    Status(Handle(0), 107);
    Select({1});
    Press(V::kPauseId);  // never started, its path is the folder
    ASSERT_EQ(State(1), kelda::kPaused);

    Select({0, 1});
    // No onBox_ is set yet, so the fixture answers cancel and both rows stay.
    Press(V::kDeleteId);
    EXPECT_EQ(view_->List().GetItemCount(), 2) << "cancelled";
    std::string firstButton, secondButton;
    onBox_ = [&](CDlgMessage& box) -> INT_PTR {
        EXPECT_EQ(box.GetMessageType(), CDlgMessage::kQuestion);
        auto* tick = dynamic_cast<CCustomCheckbox*>(box.GetDlgItem(CDlgMessage::kCheckBoxId));
        EXPECT_NE(tick, nullptr);
        if (tick != nullptr) ClickCentre(*tick);
        auto* ok = dynamic_cast<CPngButton*>(box.GetDlgItem(IDOK));
        auto* cancel = dynamic_cast<CPngButton*>(box.GetDlgItem(IDCANCEL));
        // Without both buttons the box is cancelled, so the rows stay and the count below reports
        // it.
        if (ok == nullptr || cancel == nullptr) return IDCANCEL;
        firstButton = ok->GetButtonText();
        secondButton = cancel->GetButtonText();
        ClickCentre(*ok);
        return IDCANCEL;  // the click ended it
    };
    Select({0, 1});
    Press(V::kDeleteId);
    EXPECT_EQ(boxes_.back(), "你确定要删除选择的下载吗?");
    EXPECT_EQ(firstButton, "确定");
    EXPECT_EQ(secondButton, "取消");
    EXPECT_EQ(view_->List().GetItemCount(), 0);
    EXPECT_FALSE(kvtest::FileExists(file));
    // Deleting files must stop at the rows' own; the shared download folder remains.
    EXPECT_EQ(kelda::KindOfPath(folder_), kelda::PathKind::kFolder);
}

TEST_F(DownloadListTest, ARightClickOnARowOffersItsFolder) {
    Add(Recording(kCamera, 8, 0, 0, 10, 100));
    std::vector<std::string> items;
    // Collects the entries of the menu instead of having an operator choose one. The lambda refers
    // to a local, which is why TearDown clears the handler.
    kvui::test::SetMenuHandler([&](CMenu& menu) {
        if (auto* owned = dynamic_cast<CMenuCH*>(&menu)) {
            for (const auto& item : owned->Items()) items.push_back(item->text);
        }
    });
    ClickRow(view_->List(), 0, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(items, (std::vector<std::string>{"打开目录"}));
    EXPECT_EQ(view_->List().SelectedRows(), (std::vector<int>{0}));
}

TEST_F(DownloadListTest, ResizingKeepsTheButtonsRightAndSplitsTheColumnsInEighths) {
    view_->MoveWindow(0, 0, 810, 300);
    CRect title;
    view_->Title().GetWindowRect(&title);
    // GetWindowRect gives screen coordinates; the layout is checked relative to the view, so each
    // rectangle is converted.
    view_->ScreenToClient(&title);
    EXPECT_EQ(title, CRect(5, 10, 55, 30));
    EXPECT_TRUE(view_->Title().IsWindowVisible());
    EXPECT_EQ(view_->Title().GetText(), "下载列表");
    CRect remove;
    view_->Button(V::kDeleteId).GetWindowRect(&remove);
    view_->ScreenToClient(&remove);
    EXPECT_EQ(remove, CRect(750, 1, 805, 29));
    CRect stop;
    view_->Button(V::kStopId).GetWindowRect(&stop);
    view_->ScreenToClient(&stop);
    // The stop button starts at 585 and the delete button at 750, three widths of 55 further on,
    // with 5 pixels left at the right edge.
    EXPECT_EQ(stop.left, 810 - 225);
    for (int column = 0; column < 7; ++column)
        EXPECT_EQ(view_->List().GetColumnWidth(column), 800 / 8) << column;
    // The last column takes what the other seven leave, so that no rest of the division stays
    // uncovered; at a list width of 800 that is 100 as well.
    EXPECT_EQ(view_->List().GetColumnWidth(7), 800 - 7 * 100);
}

}  // namespace download_list_test
