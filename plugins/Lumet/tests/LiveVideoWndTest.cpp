// The live pane in the grid of a real page on the offscreen platform, against the business
// manager's test double: opening and its refusals, the stream's states as the status task
// brings them, snapshots and recordings and their file names, sound, talkback, the lock, PTZ
// by the mouse, the play-time limit, the bars, and the notices of the business manager.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "Business/tests/support/FakeBusiness.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/VideoSurface.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"
#include "Testing/Support/TempFolder.h"
#include "UiKit/DlgCommonInfoTip.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/DlgOperateTip.h"
#include "UiKit/SkinXml.h"
#include "UiKit/tests/ScreenshotSupport.h"
#include "plugins/Common/DlgRecordInfoTip.h"
#include "plugins/Common/DlgSnapShotInfoTip.h"
#include "plugins/Lumet/Bars/BarLayout.h"
#include "plugins/Lumet/Bars/DlgGPSInfoBar.h"
#include "plugins/Lumet/Bars/DlgLiveVideoFloatInfoBar.h"
#include "plugins/Lumet/DlgLiveVideo.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/Media/DlgVideoMediaInfo.h"
#include "plugins/Lumet/Pane/PaneFileNames.h"
#include "plugins/Lumet/Pane/PaneSeams.h"
#include "plugins/Lumet/Pane/ViewShown.h"

namespace live_video_wnd_test {

constexpr const char* kGate = "34020000001310000001";
constexpr const char* kYard = "34020000001310000002";
// The fake answers this handle for each start until a test sets another, so panes opened without
// such a change share it.
constexpr long kHandle = 7;

// A fixed clock makes the file names exact. The single-digit parts show the padding: the stamp
// comes out as 20240305080910, with 007 behind it for snapshots.
lumet::LocalStamp FixedTime() {
    lumet::LocalStamp t;
    t.year = 2024;
    t.month = 3;
    t.day = 5;
    t.hour = 8;
    t.minute = 9;
    t.second = 10;
    t.millisecond = 7;
    return t;
}

// The tip hooks are set to a plain function, which cannot capture the fixture, so the last file
// name goes through this global. SetUp clears it because it outlives a test.
std::string g_tipFile;
void RecordTip(HMODULE, CWnd*, const std::string& file) { g_tipFile = file; }

// Puts a whole page over the fake business manager. Tests set results and settings in the fake,
// act on a pane, and then read the recorded calls, the logs and the texts.
class LiveVideoWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        skin_ = LoadSkinLibrary(std::string(KV_BIN_DIR) + "/skin", "Nocta");
        ASSERT_NE(skin_, 0);
        SkinXml::GetInstance()->SetSkinModule(skin_);
        // The style sheet comes out of the module set just before, so the order of the two calls
        // matters.
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
        AddCamera(kGate, "Gate", 1);
        AddCamera(kYard, "东门", 1);
        // Each start succeeds unless a test replaces this result.
        business_.SetResult("StartRealPlay", kHandle);
        lumet::test::SetLocalClock(FixedTime);
        lumet::SetViewShown(true);
        // Both tips are replaced, so a snapshot or a recording leaves its file name in g_tipFile
        // and opens no window.
        lumet::Seams().showSnapshotTip = RecordTip;
        lumet::Seams().showRecordTip = RecordTip;
        g_tipFile.clear();
    }
    // Hooks are taken back first, since the handlers may refer to locals of the finished test.
    // Then the page goes before its host, and the skin module last.
    void TearDown() override {
        kvui::test::UseManualTimers(false);
        kvui::test::SetMessageBoxHandler(nullptr);
        kvui::test::SetModalHandler(nullptr);
        lumet::test::SetLocalClock(nullptr);
        // A default-made value puts every hook back at once, including those a test changed
        // itself.
        lumet::Seams() = lumet::PaneSeams();
        if (page_ != nullptr) page_->DestroyWindow();
        page_.reset();
        host_.DestroyWindow();
        SkinXml::GetInstance()->Clear();
        FreeResourceModule(skin_);
    }
    // An entry with the same id is replaced. Status 1 lets the camera be opened, while 0 makes
    // OpenVideo refuse it as offline.
    void AddCamera(const char* id, const char* name, int status) {
        KvDOMAIN::Camera camera;
        std::snprintf(camera.DeviceID, sizeof camera.DeviceID, "%s", id);
        camera.Name = name;
        camera.Status = status;
        business_.Cameras[id] = camera;
    }
    // Settings are text under a number, so a test can store a value that does not parse. Storing
    // one again replaces it.
    void SetSetting(int id, const std::string& value) {
        KvDOMAIN::Cavel setting;
        std::snprintf(setting.PrimaryValue, sizeof setting.PrimaryValue, "%s", value.c_str());
        business_.Cavels[id] = setting;
    }
    // The host has the same size as the page. Screenshots calls this once per skin, after it has
    // destroyed the page and the host of the round before.
    void MakePage(int width = 1000, int height = 700) {
        ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, width, height)));
        host_.ShowWindow(SW_SHOW);
        page_ = std::make_unique<CDlgLiveVideo>();
        page_->SetBusiness(&business_);
        ASSERT_TRUE(page_->Create(&host_));
        page_->MoveWindow(0, 0, width, height);
        page_->ShowWindow(SW_SHOW);
    }
    CDlgVideoView& Grid() { return *page_->VideoView(); }
    CLiveVideoWnd& Pane(int number) { return *Grid().GetVideoWnd(number); }
    // Opened, and the stream said it plays.
    CLiveVideoWnd& Playing(const char* id, int number = 1) {
        CLiveVideoWnd& pane = Pane(number);
        // EXPECT is used because the function returns a reference, and a fatal ASSERT needs a
        // function that returns void.
        EXPECT_EQ(pane.OpenVideo(id), kHandle);
        // Status 0 means that the stream plays. It reaches the pane through the task and the GUI
        // thread, hence the wait.
        business_.FireRealPlayStatus(pane.PlayHandle(), 0);
        EXPECT_TRUE(uitest::WaitFor([&] { return pane.IsVideoRunning(); }));
        return pane;
    }
    // A status through the business manager's callback, the task and the GUI thread. A
    // status of a sentinel pane comes behind it in the same queue and marks its arrival.
    void Status(long handle, int status) {
        // The sentinel is opened at the first use, in pane 4, so the layout must have a fourth
        // pane and the test must not use it. The start result is switched for this one open and
        // then set to kHandle again, which drops a result the test set itself.
        if (sentinel_ == nullptr) {
            business_.SetResult("StartRealPlay", kSentinelHandle);
            sentinel_ = &Pane(4);
            ASSERT_EQ(sentinel_->OpenVideo(kGate), kSentinelHandle);
            business_.SetResult("StartRealPlay", kHandle);
        }
        business_.FireRealPlayStatus(handle, status);
        // 100 and 104 alternate because their texts differ. With the same status twice the text of
        // the last call would match at once and the wait would prove nothing.
        sentinelStatus_ = sentinelStatus_ == 100 ? 104 : 100;
        business_.FireRealPlayStatus(kSentinelHandle, sentinelStatus_);
        const std::string expected =
            sentinelStatus_ == 100 ? "正在连接Gate..." : "摄像机 Gate 连接失败...";
        ASSERT_TRUE(uitest::WaitFor([&] { return sentinel_->GetText() == expected; }));
    }
    // Notices that the GUI thread applies; a common message after them marks their end.
    void Drain() {
        // The number keeps growing across tests, so a marker never equals one that an earlier call
        // left in the tip.
        static int serial = 0;
        std::string marker = "marker " + std::to_string(++serial);
        business_.FireCommonMsg(0, marker);
        // The marker replaces the text of the info tip. A test that wants the text of a notice has
        // to wait for that text and not call this first.
        ASSERT_TRUE(uitest::WaitFor([&] { return Grid().InfoTip()->GetText() == marker; }));
    }
    // Returns a copy taken under the fake's lock, so the caller can walk it while other threads
    // may still write logs.
    std::vector<std::pair<std::string, std::string>> Logs() {
        std::vector<std::pair<std::string, std::string>> logs;
        std::lock_guard<std::mutex> guard(business_.Lock());
        for (const CLocalLogInfo& e : business_.LocalLogs) logs.emplace_back(e.szDesc, e.szNote);
        return logs;
    }
    // The buttons held are given apart from the button that changed: Qt reports a release with
    // that button no longer among those held.
    static void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        kvtest::Mouse(w, type, at, Qt::LeftButton, held);
    }
    // The tips are shared instances, so a text stays until another one replaces it, also from one
    // case of a test to the next.
    std::string CommonTip() { return CDlgCommonInfoTip::GetInstance(skin_)->GetText(); }
    std::string OperateTip() { return CDlgOperateTip::GetInstance(skin_)->GetText(); }

    // Declared before the page and so destroyed after it, which keeps the fake alive for as long
    // as the page can call it.
    FakeBusiness business_;
    HMODULE skin_ = 0;
    uitest::RecordingWnd host_;
    std::unique_ptr<CDlgLiveVideo> page_;
    // Differs from kHandle and from kHandle + 1, which a test uses for a second stream.
    static constexpr long kSentinelHandle = 99;
    // Points at a pane that the grid owns; null until Status is used for the first time in a test.
    CLiveVideoWnd* sentinel_ = nullptr;
    int sentinelStatus_ = 0;
};

// The refusals come in an order: no id gives -5, an unknown camera -1, a refused right its own
// code, an offline camera -1 and a failed start the code of the start. A success returns the play
// handle.
TEST_F(LiveVideoWndTest, OpenVideoAnswersItsCodesAndShowsWhy) {
    MakePage();
    AddCamera("offline", "Shed", 0);
    struct Case {
        const char* id;
        // What JudgePrivilege answers, where 0 allows the opening; the next field is the answer of
        // StartRealPlay.
        long right;
        long started;
        long result;
        const char* text;
    };
    const Case cases[] = {
        {nullptr, 0, kHandle, -5, ""},
        {"unknown", 0, kHandle, -1, ""},
        {kYard, -1200, kHandle, -1200, "摄像机 东门权限未知!"},
        {kYard, -1201, kHandle, -1201, "摄像机 东门权限不足!"},
        {kYard, -7, kHandle, -7, ""},  // a code the rights cache cannot place refuses too
        {"offline", 0, kHandle, -1, ""},
        {kYard, 0, -3, -3, "播放摄像机 东门 失败"},
        {kYard, 0, kHandle, kHandle, ""},
    };
    for (const Case& c : cases) {
        CLiveVideoWnd& pane = Pane(2);
        // Closing gives 0 on a pane that has nothing open too, which the first round relies on.
        // For later rounds it clears away the camera of the round before.
        ASSERT_EQ(pane.CloseVideo(), 0);
        business_.SetResult("JudgePrivilege", c.right);
        business_.SetResult("StartRealPlay", c.started);
        // Comes after the close, so that the counts below belong to this opening alone. The local
        // logs survive it, and the end of the test reads them.
        business_.ClearCalls();
        EXPECT_EQ(pane.OpenVideo(c.id), c.result) << (c.id ? c.id : "null") << " " << c.right;
        EXPECT_EQ(pane.GetText(), c.text) << c.result;
        // A start is expected just when there is an id, the right is granted and the camera is
        // known and online; each refusal has to come before the stream is asked for.
        EXPECT_EQ(business_.CallCount("StartRealPlay"), c.right == 0 && c.result != -1 && c.id
                                                            ? 1 : 0) << c.result;
    }
    EXPECT_EQ(CommonTip(), "摄像机 Shed不在线！");
    // The handle is the pane's own window; the two failures and the success are logged.
    const FakeCall start = business_.LastCall("StartRealPlay");
    // The stream draws into the window it is given here, so it must be the pane's own and not that
    // of the grid.
    EXPECT_EQ(start.Arg<long>(1), Pane(2).GetSafeHwnd());
    const auto logs = Logs();
    // After a failed start the close succeeds (an unknown handle stops) and says so.
    ASSERT_GE(logs.size(), 3u);
    // These three entries come from the last two cases: the failed start, the close at the top of
    // the next round, and the start that succeeded.
    EXPECT_EQ(logs[logs.size() - 3], std::make_pair(std::string("点播<34020000001310000002>摄像机操作"),
                                                    std::string("失败")));
    EXPECT_EQ(logs[logs.size() - 2], std::make_pair(std::string("关闭<34020000001310000002>摄像机操作"),
                                                    std::string("成功")));
    EXPECT_EQ(logs.back(), std::make_pair(std::string("点播<34020000001310000002>摄像机操作"),
                                          std::string("成功")));
}

TEST_F(LiveVideoWndTest, OpeningTheRunningCameraChangesNothingAndAnotherClosesItFirst) {
    MakePage();
    CLiveVideoWnd& pane = Playing(kYard);
    business_.ClearCalls();
    // 0 and not the handle tells the caller that nothing was started, since the camera already
    // runs in this pane.
    EXPECT_EQ(pane.OpenVideo(kYard), 0);
    EXPECT_EQ(business_.CallCount("WriteLocalLog"), 0);
    EXPECT_EQ(business_.CallCount("StartRealPlay"), 0);
    EXPECT_EQ(pane.OpenVideo(kGate), kHandle);
    // The old stream is stopped by its handle before the new one takes over the pane; the log of
    // the close therefore stands in front of the log of the new opening.
    EXPECT_EQ(business_.LastCall("StopRealPlay").Arg<long>(0), kHandle);
    const auto logs = Logs();
    EXPECT_EQ(logs[logs.size() - 2].first, "关闭<34020000001310000002>摄像机操作");
    EXPECT_STREQ(pane.CameraId(), kGate);
    // A close that fails keeps the pane as it was.
    business_.SetResult("StopRealPlay", -9);
    EXPECT_EQ(pane.CloseVideo(), -1);
    EXPECT_TRUE(pane.IsOpened());
    EXPECT_EQ(Logs().back(), std::make_pair(std::string("关闭<34020000001310000001>摄像机操作"),
                                            std::string("失败")));
}

TEST_F(LiveVideoWndTest, StreamStatesReachThePaneAsTheirTextsInOrder) {
    MakePage();
    CLiveVideoWnd& pane = Pane(1);
    ASSERT_EQ(pane.OpenVideo(kYard), kHandle);
    // Some codes share a text, such as -1311 and -1312, or -1320 and -1201. 42 is in no list and
    // gets the general text.
    const std::pair<int, const char*> table[] = {
        {100, "正在连接东门..."},
        {104, "摄像机 东门 连接失败..."},
        {110, "正在重连东门..."},
        {112, "正在解码摄像机 东门 视频数据..."},
        {113, "正在接收摄像机 东门 视频数据..."},
        {103, "打开 东门 视频失败!视频请求达到最大负载"},
        {-1306, "摄像机 东门 视频渲染失败!"},
        {-1309, "打开 东门 视频失败:流媒体超载,不允许抢占"},
        {-1310, "打开 东门 视频失败:接入服务超载,不允许抢占"},
        {-1311, "东门 关联的媒体服务不在线"},
        {-1312, "东门 关联的媒体服务不在线"},
        {-1313, "打开 东门 视频失败:流抢占失败"},
        {-1314, "打开 东门 视频失败:服务并发通道已满,用户级别低无法抢占"},
        {-1320, "东门 的视频点播权限已被管理员取消"},
        {-1201, "东门 的视频点播权限已被管理员取消"},
        {-1321, "东门 摄像机被管理员移除"},
        {-1354, "东门 已经被高级别或者同级别用户锁定"},
        {-1355, "打开 东门 视频失败:矩阵并发通道已满,不允许抢占"},
        {-1356, "打开 东门 视频失败:矩阵并发通道已满,用户级别低无法抢占"},
        {42, "请稍后..."},
    };
    for (const auto& [status, text] : table) {
        // Returns after the sentinel's later status has been shown, so the pane has handled its
        // own by then and the text can be compared without a wait.
        Status(kHandle, status);
        EXPECT_EQ(pane.GetText(), text) << status;
    }
    // Another stream's status, a negative handle and 0 leave the text as it is.
    Status(kHandle + 1, 100);
    Status(-1, 100);
    EXPECT_EQ(pane.GetText(), "请稍后...");
    EXPECT_FALSE(pane.IsVideoRunning());
    Status(kHandle, 0);
    EXPECT_EQ(pane.GetText(), "请稍后...");
    // Status 0 brings no text of its own; it marks the video as running.
    EXPECT_TRUE(pane.IsVideoRunning());
    // Two statuses in a row are applied in the order they came: the last one stands.
    business_.FireRealPlayStatus(kHandle, 113);
    Status(kHandle, 112);
    EXPECT_EQ(pane.GetText(), "正在解码摄像机 东门 视频数据...");
    // With reconnection off, a running stream keeps its picture's text.
    SetSetting(27, "-1");
    Status(kHandle, 100);
    EXPECT_EQ(pane.GetText(), "正在解码摄像机 东门 视频数据...");
}

TEST_F(LiveVideoWndTest, TheSoundComesBackWhenAReconnectedStreamPlaysAgain) {
    MakePage();
    CLiveVideoWnd& pane = Playing(kYard);
    ASSERT_EQ(pane.OpenSound(), 0);
    EXPECT_TRUE(pane.IsSoundOn());
    // 110 is the reconnecting state. The stream that comes back needs its sound started again, so
    // AudioStart is counted twice: once for OpenSound and once for the status 0.
    Status(kHandle, 110);
    Status(kHandle, 0);
    EXPECT_EQ(business_.CallCount("AudioStart"), 2);
    business_.SetResult("AudioStart", -2);
    // The code of the failed start, -2, is turned into -1, and the pane no longer counts its sound
    // as on, although it was on before.
    EXPECT_EQ(pane.OpenSound(), -1);
    EXPECT_FALSE(pane.IsSoundOn());
    EXPECT_EQ(CommonTip(), "音频打开失败.");
    EXPECT_EQ(Logs().back().first, "打开<34020000001310000002>摄像机声音操作");
    EXPECT_EQ(Logs().back().second, "失败");
}

TEST_F(LiveVideoWndTest, SnapshotAndRecordingFilesAreNamedByCameraAndTimeInsideTheirFolder) {
    MakePage();
    kvtest::TempFolder dir;
    // Setting 8 is the folder for snapshots and setting 7 the one for recordings. One has a slash
    // at its end and the other has not; both must give a path with a single slash.
    SetSetting(8, dir.Path() + "/");
    SetSetting(7, dir.Path());
    struct Case {
        const char* name;
        const char* part;
    };
    // Camera names come from outside and may hold separators or control characters, which would
    // lead out of the folder or break the name. "../x" becomes "x", and "a\b" followed by the
    // character 1 becomes "ab".
    for (const Case& c : {Case{"Gate", "Gate"}, Case{"../x", "x"}, Case{"a/b", "ab"},
                          Case{"a\\b\x01", "ab"}}) {
        business_.Cameras[kGate].Name = c.name;
        CLiveVideoWnd& pane = Playing(kGate);
        ASSERT_TRUE(pane.Snapshot()) << c.name;
        // The path is handed over without an extension, and the tip gets the full name with
        // ".bmp". Snapshots carry the milliseconds, while recordings stop at the seconds.
        EXPECT_EQ(business_.LastCall("CapturePic").Arg<std::string>(1),
                  dir.Path() + "/" + c.part + "_20240305080910007") << c.name;
        EXPECT_EQ(g_tipFile, dir.Path() + "/" + c.part + "_20240305080910007.bmp");
        ASSERT_TRUE(pane.StartRecord());
        EXPECT_EQ(business_.LastCall("RecordStart").Arg<std::string>(1),
                  dir.Path() + "/" + c.part + "_20240305080910") << c.name;
        pane.StopRecord();
        // The tip of a recording is due at its stop and not at its start, when the file is still
        // being written.
        EXPECT_EQ(g_tipFile, dir.Path() + "/" + c.part + "_20240305080910.mp4");
        // Playing expects a fresh start that returns the handle, so the camera has to be closed
        // before the next round opens it again.
        ASSERT_EQ(pane.CloseVideo(), 0);
    }
    // A file of that name is there already: the next one gets "_1", then "_2".
    business_.Cameras[kGate].Name = "Gate";
    // The search looks for the name with its extension. With the plain name and "_1" taken the
    // snapshot gets "_2", while the recording has just its plain name taken and gets "_1".
    std::ofstream(dir.Path() + "/Gate_20240305080910007.bmp") << "taken";
    std::ofstream(dir.Path() + "/Gate_20240305080910007_1.bmp") << "taken";
    std::ofstream(dir.Path() + "/Gate_20240305080910.mp4") << "taken";
    CLiveVideoWnd& pane = Playing(kGate);
    ASSERT_TRUE(pane.Snapshot());
    EXPECT_EQ(business_.LastCall("CapturePic").Arg<std::string>(1),
              dir.Path() + "/Gate_20240305080910007_2");
    ASSERT_TRUE(pane.StartRecord());
    EXPECT_EQ(business_.LastCall("RecordStart").Arg<std::string>(1),
              dir.Path() + "/Gate_20240305080910_1");
    EXPECT_TRUE(pane.IsRecording());
    // Closing a running video ends its recording first.
    ASSERT_EQ(pane.CloseVideo(), 0);
    EXPECT_FALSE(pane.IsRecording());
    // Four stops from the cases above and one from the close, which the test did not ask for
    // itself.
    EXPECT_EQ(business_.CallCount("RecordStop"), 1 + 4);
}

// Without a test's hooks the pane opens the plug-ins' own tips, which name the saved file.
TEST_F(LiveVideoWndTest, SnapshotAndRecordingShowTheSharedTipsOfTheirFiles) {
    // SetUp put in the hook that just notes the file, so the defaults have to be set again for the
    // real tips to open.
    lumet::Seams() = lumet::PaneSeams();
    MakePage();
    kvtest::TempFolder dir;
    SetSetting(8, dir.Path());
    SetSetting(7, dir.Path());
    CLiveVideoWnd& pane = Playing(kGate);
    ASSERT_TRUE(pane.Snapshot());
    CDlgSnapShotInfoTip* snapshot = CDlgSnapShotInfoTip::GetInstance(skin_);
    EXPECT_TRUE(snapshot->IsWindowVisible());
    EXPECT_EQ(snapshot->GetFilePath(), dir.Path() + "/Gate_20240305080910007.bmp");
    ASSERT_TRUE(pane.StartRecord());
    pane.StopRecord();
    CDlgRecordInfoTip* record = CDlgRecordInfoTip::GetInstance(skin_);
    EXPECT_TRUE(record->IsWindowVisible());
    EXPECT_EQ(record->GetFilePath(), dir.Path() + "/Gate_20240305080910.mp4");
    // The skin goes with the test: so do the tips that drew from it.
    lumet::EndPaneTips();
}

// The pane menu's media information opens the media window over the pane, for its camera.
TEST_F(LiveVideoWndTest, TheMediaInformationCommandOpensTheMediaWindowOfThePanesStream) {
    lumet::Seams() = lumet::PaneSeams();
    MakePage();
    CLiveVideoWnd& pane = Playing(kGate);
    std::string name;
    int opened = 0;
    // A modal dialog would block the test. The handler runs in its place, reads the dialog while
    // it exists and answers as if it had been cancelled; another kind of dialog is not counted.
    kvui::test::SetModalHandler([&](CDialog& dialog) -> INT_PTR {
        auto* info = dynamic_cast<CDlgVideoMediaInfo*>(&dialog);
        if (info == nullptr) return IDCANCEL;
        ++opened;
        name = info->GetItemText(CDlgVideoMediaInfo::kNameValue);
        return IDCANCEL;
    });
    // SendMessage returns when the command has been handled, so the count and the name can be read
    // right after it.
    pane.SendMessage(WM_COMMAND, CLiveVideoWnd::kCmdMediaInfo, 0);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(name, "Gate");
}

TEST_F(LiveVideoWndTest, FailedSnapshotsAndRecordingsSayItAndFolderlessOnesStaySilent) {
    MakePage();
    CLiveVideoWnd& pane = Playing(kGate);
    // Neither folder is set yet. Both calls give false before the business manager is asked for
    // anything.
    EXPECT_FALSE(pane.Snapshot());
    EXPECT_FALSE(pane.StartRecord());
    EXPECT_EQ(business_.CallCount("CapturePic"), 0);
    SetSetting(8, "/tmp");
    SetSetting(7, "/tmp");
    // With the folders set the calls get through and fail there. Now the operator is told, and the
    // failed recording is logged.
    business_.SetResult("CapturePic", -1);
    business_.SetResult("RecordStart", -1);
    EXPECT_FALSE(pane.Snapshot());
    EXPECT_EQ(CommonTip(), "抓拍失败！");
    EXPECT_FALSE(pane.StartRecord());
    EXPECT_EQ(CommonTip(), "启动录像失败！");
    EXPECT_FALSE(pane.IsRecording());
    EXPECT_EQ(Logs().back(), std::make_pair(std::string("<34020000001310000001>摄像机本地录像操作"),
                                            std::string("失败")));
}

TEST_F(LiveVideoWndTest, TalkbackAsksBeforeReplacingOneAndSaysWhyItFailed) {
    MakePage();
    CLiveVideoWnd& pane = Playing(kYard);
    struct Case {
        long started;
        const char* tip;
    };
    // The code -1353 has a text of its own and other failures share the general one. One
    // StopTalkBack follows the failed start, so no half-opened talkback is left.
    for (const Case& c : {Case{-1353, "扬声器或麦克风工作异常!"}, Case{-4, "启动语音对讲失败!"}}) {
        business_.SetResult("StartTalkBack", c.started);
        business_.ClearCalls();
        pane.StartTalk();
        EXPECT_EQ(CommonTip(), c.tip);
        EXPECT_EQ(business_.CallCount("StopTalkBack"), 1);
        EXPECT_FALSE(pane.IsTalking());
    }
    // The right is asked for before the start: the refusal goes to the operation tip, and
    // StartTalkBack is not called.
    business_.SetResult("JudgePrivilege", -1201);
    business_.ClearCalls();
    pane.StartTalk();
    EXPECT_EQ(OperateTip(), "权限不足,无法进行语音对讲");
    EXPECT_EQ(business_.CallCount("StartTalkBack"), 0);

    // A talkback runs (with this very camera): the operator is asked first; "否" stops there.
    business_.SetResult("JudgePrivilege", 0);
    business_.SetResult("StartTalkBack", 3);
    business_.TalkbackDeviceId = kYard;
    std::string asked;
    // Keeps the question that was shown and answers no. The cast is unchecked, so a dialog of
    // another type here would be an error in the test.
    kvui::test::SetModalHandler([&](CDialog& dialog) -> INT_PTR {
        asked = static_cast<CDlgMessage&>(dialog).GetMessageText();
        return IDCANCEL;
    });
    pane.StartTalk();
    EXPECT_EQ(asked, "程序将先关闭\"东门\"的语音通话,是否继续？");
    EXPECT_FALSE(pane.IsTalking());
    kvui::test::SetModalHandler([](CDialog&) -> INT_PTR { return IDOK; });
    pane.StartTalk();
    // With the yes the pane goes on to StartTalkBack, whose answer 3 counts as a success.
    EXPECT_TRUE(pane.IsTalking());
}

TEST_F(LiveVideoWndTest, TalkbackStatusesEndTheTalkbackWithTheirText) {
    MakePage();
    Playing(kYard);
    business_.TalkbackDeviceId = kYard;
    // Status 0 is no end of the talkback. Drain makes sure that it has been handled before the
    // missing stop is checked.
    business_.FireTalkbackStatus(3, 0);
    Drain();
    EXPECT_EQ(business_.CallCount("StopTalkBack"), 0);
    // -5 is not one of the codes with a text of its own, so the general text shows the number in
    // brackets.
    const std::pair<int, const char*> table[] = {
        {-1201, "东门 语音对讲权限不足!"},
        {-1321, "语音对讲异常终止[东门 摄像机被管理员移除!]"},
        {-1320, "语音对讲异常终止[东门 对讲权限被管理员取消!]"},
        {-5, "东门 语音对讲连接错误[-5]"},
    };
    for (const auto& [status, text] : table) {
        // The count starts again at 0 for each status, so the wait for exactly 1 cannot be met by
        // the stop of the round before.
        business_.ClearCalls();
        business_.TalkbackDeviceId = kYard;  // each status ends a talkback of its own
        business_.FireTalkbackStatus(3, status);
        ASSERT_TRUE(uitest::WaitFor([&] { return business_.CallCount("StopTalkBack") == 1; }));
        EXPECT_EQ(Grid().InfoTip()->GetText(), text);
    }
}

TEST_F(LiveVideoWndTest, LockAndUnlockShowTheirResults) {
    MakePage();
    CLiveVideoWnd& pane = Playing(kYard);
    EXPECT_EQ(pane.LockVideo(), 0);
    EXPECT_TRUE(pane.IsLocked());
    EXPECT_EQ(CommonTip(), "锁定当前摄像机成功，摄像机：东门");
    // The second argument tells the two uses of the call apart: true takes the lock.
    EXPECT_TRUE(business_.LastCall("LockVideoChannel").Arg<bool>(1));
    business_.SetResult("LockVideoChannel", -1);
    EXPECT_EQ(pane.UnlockVideo(), -1);
    // The pane changes its flag when the call has succeeded and not before. After a refused unlock
    // the camera is still locked, and the pane has to say so.
    EXPECT_TRUE(pane.IsLocked());
    EXPECT_EQ(CommonTip(), "解锁当前摄像机失败,摄像机：东门,错误描述:");
    business_.SetResult("LockVideoChannel", 0);
    EXPECT_EQ(pane.UnlockVideo(), 0);
    EXPECT_FALSE(pane.IsLocked());
    // Another user takes the lock.
    pane.LockVideo();
    KvDOMAIN::GrabDeviceInfo grab;
    // Type 1 is the loss of the lock, which clears the flag of the pane with this camera. Type 0,
    // used in the next test, is the takeover of the playing video.
    grab.GrabType = 1;
    grab.BeGrabDeviceID = kYard;
    grab.UserName = "bob";
    grab.IP = "10.0.0.9";
    business_.FireRealPlayGrab(grab);
    Drain();
    EXPECT_FALSE(pane.IsLocked());
}

TEST_F(LiveVideoWndTest, ATakeoverClosesARegisteredPaneAndLeavesAnUnregisteredOnePlaying) {
    MakePage();
    // PlayCameraVideo enters the camera in the registry of opened videos. PlayVideo, used for the
    // other camera below, plays it in the selected pane without an entry.
    ASSERT_EQ(Grid().PlayCameraVideo({11, 12}, kGate, 2), kHandle);
    // A handle of its own keeps the two streams apart; with the same one a stop or a status could
    // not be tied to one pane.
    business_.SetResult("StartRealPlay", kHandle + 1);
    Grid().SelectVideoWnd(3);
    ASSERT_EQ(Grid().PlayVideo(kYard), kHandle + 1);
    // The fake reports a talkback with the first camera, so its takeover has to end that talkback,
    // and the takeover of the second must not stop another: one stop in all.
    business_.TalkbackDeviceId = kGate;
    for (const char* id : {kGate, kYard}) {
        KvDOMAIN::GrabDeviceInfo grab;
        grab.GrabType = 0;
        grab.BeGrabDeviceID = id;
        grab.UserName = "bob";
        grab.IP = "10.0.0.9";
        business_.FireRealPlayGrab(grab);
        // Waits for the text itself. Drain would put its marker over the message that is being
        // checked.
        ASSERT_TRUE(uitest::WaitFor([&] {
            return Grid().InfoTip()->GetText() ==
                   std::string("实时视频播放被抢占，摄像机ID：") + id +
                       "，抢占用户：bob，抢占用户IP：10.0.0.9";
        }));
    }
    EXPECT_FALSE(Pane(2).IsOpened());
    EXPECT_EQ(business_.CallCount("StopTalkBack"), 1);
    EXPECT_TRUE(Pane(3).IsOpened());
    OpenedVideoPtr record;
    EXPECT_FALSE(Grid().OpenedVideos().FindOpenedVideo(kGate, record));
}

TEST_F(LiveVideoWndTest, RegisteredCamerasMoveInsteadOfOpeningTwice) {
    MakePage();
    ASSERT_EQ(Grid().PlayCameraVideo({1}, kGate, 3), kHandle);
    // The camera already plays in pane 3 and is moved to pane 1. The answer is 0, and the count of
    // starts stays at 1 because the stream goes along.
    EXPECT_EQ(Grid().PlayCameraVideo({1}, kGate, 1), 0);
    EXPECT_STREQ(Pane(1).CameraId(), kGate);
    EXPECT_EQ(business_.CallCount("StartRealPlay"), 1);
    EXPECT_EQ(Grid().PlayVideo(kGate), 0);
    // The pane closes it: it leaves the registry and can be registered again.
    ASSERT_EQ(Pane(1).CloseVideo(), 0);
    OpenedVideoPtr record;
    EXPECT_FALSE(Grid().OpenedVideos().FindOpenedVideo(kGate, record));
    EXPECT_EQ(Grid().PlayCameraVideo({1}, kGate, 2), kHandle);
    EXPECT_TRUE(Grid().OpenedVideos().FindOpenedVideo(kGate, record));
}

TEST_F(LiveVideoWndTest, EmergencyAnswersAreRecordedAndShown) {
    MakePage();
    // 6 has no text, and the tip is empty for it, but the answer is still handed on to the
    // business manager.
    const std::pair<int, const char*> table[] = {
        {-1, "摄像机: 东门,\n应急请求\n错误"},
        {0, "摄像机: 东门,\n应急请求\n允许"},
        {3, "摄像机: 东门,\n应急请求\n被占用（其他单位）"},
        {5, "摄像机: 东门,\n应急请求\n已发送"},
        {6, ""},
    };
    for (const auto& [result, text] : table) {
        business_.FireEmergency(kYard, result);
        ASSERT_TRUE(uitest::WaitFor([&] {
            // Has(1) comes first because no such call may have been recorded yet, and reading an
            // argument that is not there has to be avoided. The results in the table differ, so
            // the call of the round before cannot end the wait.
            return business_.LastCall("SetCameraEmergencyStatus").Has(1) &&
                   business_.LastCall("SetCameraEmergencyStatus").Arg<int>(1) == result;
        }));
        EXPECT_EQ(Grid().InfoTip()->GetText(), text) << result;
    }
}

TEST_F(LiveVideoWndTest, GpsPositionsReachThePaneThatShowsTheCamera) {
    // The bar needs both: a camera marked with 1 in this field and setting 31 switched on. They
    // are in place before the video is opened, which is when the subscription is made.
    business_.Cameras[kYard].Extra7 = 1;
    SetSetting(31, "1");
    MakePage();
    CLiveVideoWnd& pane = Playing(kYard);
    EXPECT_EQ(business_.LastCall("SubscribeGPSInfo").Arg<int>(1), 1);
    EXPECT_TRUE(pane.IsGpsBarShown());
    ASSERT_NE(pane.GpsBar(), nullptr);
    EXPECT_TRUE(pane.GpsBar()->HasPin());
    business_.FireGPSInfo(kYard, "E 116.39 N 39.91");
    Drain();
    EXPECT_EQ(pane.GpsBar()->GpsText(), "E 116.39 N 39.91");
    ASSERT_EQ(pane.CloseVideo(), 0);
    // 1 as the second argument subscribes and 0 ends it. The close has to send the 0, or positions
    // would go on coming for a camera that no pane shows.
    EXPECT_EQ(business_.LastCall("SubscribeGPSInfo").Arg<int>(1), 0);
    EXPECT_FALSE(pane.IsGpsBarShown());
}

TEST_F(LiveVideoWndTest, ThePlayTimeLimitClosesTheVideoAtItsTick) {
    // Switched on before the page exists, so that its timers move when the test advances them and
    // five minutes take no real time.
    kvui::test::UseManualTimers(true);
    MakePage();
    SetSetting(32, "1");
    struct Case {
        const char* minutes;
        int ticks;
    };
    // The limit is in minutes and is checked once a second: "5" gives 5 * 60 = 300 ticks. "0" and
    // text that is no number end at the first tick and do not mean "no limit".
    for (const Case& c : {Case{"5", 300}, Case{"0", 1}, Case{"x", 1}}) {
        SetSetting(33, c.minutes);
        CLiveVideoWnd& pane = Playing(kYard);
        // Stops one tick short of the limit, after 299 seconds for "5", and the next second has to
        // close the video.
        kvui::test::AdvanceTimers(1000 * (c.ticks - 1));
        EXPECT_TRUE(pane.IsOpened()) << c.minutes;
        kvui::test::AdvanceTimers(1000);
        EXPECT_FALSE(pane.IsOpened()) << c.minutes;
        EXPECT_EQ(pane.GetText(), "达到视频播放时长限制,已停止播放");
    }
    // A pane that cycling filled is never closed by the limit.
    SetSetting(33, "0");
    // With "0" a video would close after one second; this one is still open after five because of
    // the cycling flag.
    CLiveVideoWnd& pane = Playing(kYard);
    pane.SetCycling(true);
    kvui::test::AdvanceTimers(5000);
    EXPECT_TRUE(pane.IsOpened());
}

TEST_F(LiveVideoWndTest, BarsSitByThePanesWidthAndShowTheRates) {
    struct Case {
        int width;
        RECT info;
        RECT gps;
    };
    // The widths stand on both sides of the two limits, 100 and 400. Up to 100 the GPS bar has no
    // height, 460 to 460, so there is no room for the position; from 401 on both bars sit 20
    // pixels higher than at 400.
    const Case cases[] = {
        {100, {0, 455, 100, 475}, {0, 460, 100, 460}},
        {101, {0, 440, 101, 488}, {0, 450, 101, 480}},
        {400, {0, 440, 400, 490}, {0, 450, 400, 480}},
        {401, {0, 420, 401, 470}, {0, 430, 401, 460}},
    };
    for (const Case& c : cases) {
        const lumet::PaneBarRects r = lumet::BarRects(0, 0, c.width, 500);
        EXPECT_EQ(CRect(r.infoBar), CRect(c.info)) << c.width;
        EXPECT_EQ(CRect(r.gpsBar), CRect(c.gps)) << c.width;
    }
    // 1024 is where the unit changes: 1024 / 1024 is shown as 1.00 Mbps, while 1023.5 stays in
    // Kbps.
    EXPECT_EQ(lumet::InfoBarText(25.0f, 1024.0f), "帧率：25.00 fps\n码率：1.00 Mbps");
    EXPECT_EQ(lumet::InfoBarText(12.5f, 1023.5f), "帧率：12.50 fps\n码率：1023.50 Kbps");
    EXPECT_EQ(lumet::InfoTextLeft(100), 40);
    EXPECT_EQ(lumet::BarFontHeight(100), 7);

    // In a pane: shown at the open with setting 30, polling the rates once a second.
    kvui::test::UseManualTimers(true);
    SetSetting(30, "1");
    MakePage();
    CLiveVideoWnd& pane = Playing(kYard);
    ASSERT_TRUE(pane.IsInfoBarShown());
    CRect bar, own;
    pane.InfoBar()->GetWindowRect(&bar);
    pane.GetWindowRect(&own);
    // The third argument is a width and the last one a bottom edge. Both rectangles are in screen
    // coordinates, since the bar is a window of its own over the pane.
    EXPECT_EQ(bar, CRect(lumet::BarRects(own.left, own.top, own.Width(), own.bottom).infoBar));
    business_.ClearCalls();
    // One second is one poll. The calls were cleared just before, so the request found here comes
    // from the timer and not from the opening.
    kvui::test::AdvanceTimers(1000);
    EXPECT_EQ(business_.LastCall("GetVideoKBPS").Arg<long>(0), kHandle);
    ASSERT_EQ(pane.CloseVideo(), 0);
    EXPECT_FALSE(pane.IsInfoBarShown());
    // Without its handle the hidden bar cannot go on asking for the rates of a stream that has
    // ended.
    EXPECT_EQ(pane.InfoBar()->m_lPlayHandle, 0);
}

// Right of the GPS bar's pin.
constexpr int kGpsTextLeft = 10 + 16 + 5;

// The box of the light text pixels that one bar draws over the (black) pane from column `from`
// on, the other bar hidden meanwhile; empty when the bar drew no text there.
QRect BarTextBox(CLiveVideoWnd& pane, CWnd& bar, CWnd& other, int from) {
    // The other bar comes back just when it was visible, so the measuring leaves the pane as it
    // found it, and showing it must not take the activation.
    const bool otherShown = other.IsWindowVisible();
    other.ShowWindow(SW_HIDE);
    const QImage image = kittest::Shot(pane);
    if (otherShown) other.ShowWindow(SW_SHOWNOACTIVATE);
    CRect at;
    bar.GetWindowRect(&at);
    // The picture starts at the corner of the pane, so the bar's screen rectangle is turned into
    // pane coordinates.
    pane.ScreenToClient(&at);
    QRect box;
    // The loops also stop at the edge of the picture, as a bar may reach past it.
    for (int y = static_cast<int>(at.top); y < at.bottom && y < image.height(); ++y) {
        for (int x = static_cast<int>(at.left) + from; x < at.right && x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // All three channels must be above 150, which takes the light text and leaves out the
            // dark ground and strongly coloured pixels. Joining single pixels grows the box around
            // them.
            if (c.red() > 150 && c.green() > 150 && c.blue() > 150) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

TEST_F(LiveVideoWndTest, TheGpsTextGivesWayToTheRateTextInPanesOfEverySize) {
    business_.Cameras[kYard].Extra7 = 1;
    SetSetting(30, "1");
    SetSetting(31, "1");
    MakePage(1221, 758);
    const std::string position = "E 116.39 N 39.91";
    // From 64 panes down to one, so the pane grows from round to round and passes through the
    // widths at which the bars change their places.
    for (int mode : {6, 5, 3, 2, 1}) {
        Grid().SetLayoutMode(mode, false);
        CLiveVideoWnd& pane = Pane(1);
        // A pane that is still open from the mode before is used as it is.
        if (!pane.IsOpened()) {
            ASSERT_EQ(pane.OpenVideo(kYard), kHandle);
        }
        // Values written straight into the bar fix the text: 25.00 fps and 2048.5 / 1024 = 2.00
        // Mbps.
        pane.InfoBar()->m_fFrameRate = 25.0f;
        pane.InfoBar()->m_fBitRate = 2048.5f;
        pane.SetGpsText(position);
        QCoreApplication::processEvents();
        CRect own;
        pane.GetClientRect(&own);
        ASSERT_TRUE(pane.GpsBar()->HasPin());
        const QRect rate = BarTextBox(pane, *pane.InfoBar(), *pane.GpsBar(), 0);
        // Starts at column 10 + 16 + 5 = 31 of the bar, so the light pixels of the pin are not
        // taken for text.
        const QRect gps = BarTextBox(pane, *pane.GpsBar(), *pane.InfoBar(), kGpsTextLeft);
        EXPECT_FALSE(rate.isEmpty()) << own.Width();
        // An empty GPS box passes here: in a narrow pane the position may give way altogether, and
        // the two texts must just never lie over each other.
        EXPECT_FALSE(rate.intersects(gps)) << own.Width();
        // Where there is room the position is shown, cut short only when it must be.
        if (own.Width() > 400) {
            EXPECT_FALSE(gps.isEmpty()) << own.Width();
        }
    }
    // Without the rate text even a small pane shows the position.
    Grid().SetLayoutMode(6, false);
    CLiveVideoWnd& pane = Pane(1);
    // Shows that the rate text was the reason for the missing position: with it gone, the
    // narrowest pane of this test has room.
    pane.ShowInfoBar(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(BarTextBox(pane, *pane.GpsBar(), *pane.InfoBar(), kGpsTextLeft).isEmpty());
}

TEST_F(LiveVideoWndTest, MousePtzChecksTheRightAndTheEmergencyAndAlwaysStops) {
    MakePage();
    CLiveVideoWnd& pane = Playing(kYard);
    QWidget* w = pane.GetQWidget();
    const QPoint up(w->width() / 2, 20);  // the upper middle: command 3
    auto press = [&] {
        // The move comes first, as it would with a real mouse, so the pane knows the zone under
        // the cursor when the button goes down.
        Mouse(w, QEvent::MouseMove, up, Qt::NoButton);
        Mouse(w, QEvent::MouseButtonPress, up, Qt::LeftButton);
    };
    auto release = [&] { Mouse(w, QEvent::MouseButtonRelease, up, Qt::NoButton); };
    press();
    EXPECT_TRUE(pane.IsPtzDragging());
    FakeCall start = business_.LastCall("PTZControl");
    EXPECT_EQ(start.Arg<int>(1), 3);
    EXPECT_EQ(start.Arg<int>(2), 150);
    release();
    // 11 is the stop and carries the speed 0. The camera goes on turning until it gets one, so
    // each started movement needs it.
    EXPECT_EQ(business_.LastCall("PTZControl").Arg<int>(1), 11);
    EXPECT_EQ(business_.LastCall("PTZControl").Arg<int>(2), 0);

    // Refused: the tip says why and nothing moves.
    business_.SetResultFor("JudgePrivilege", {kYard, 2}, -1201);
    business_.ClearCalls();
    press();
    release();
    EXPECT_EQ(OperateTip(), "权限不足，无法操控云台！");
    // Covers the release as well: where no movement started, no stop is sent either.
    EXPECT_EQ(business_.CallCount("PTZControl"), 0);

    // A camera that needs an emergency asks for one and does not move yet.
    business_.SetResultFor("JudgePrivilege", {kYard, 2}, 0);
    business_.Cameras[kYard].NeedEmergency = true;
    // Says yes to the question whether to ask for the emergency. The press itself still moves
    // nothing, as the answer comes later.
    kvui::test::SetModalHandler([](CDialog&) -> INT_PTR { return IDOK; });
    press();
    release();
    EXPECT_EQ(business_.CallCount("PTZControl"), 0);
    const FakeCall asked = business_.LastCall("RequestEmergency");
    EXPECT_EQ(asked.Arg<long>(1), 3600);
    EXPECT_TRUE(asked.Arg<bool>(2));

    // Granted: a movement that the close ends still hears its stop.
    business_.Cameras[kYard].EmergencyState = 4;
    press();
    EXPECT_TRUE(pane.IsPtzDragging());
    // The button is still down. No release will reach the closed video, so the close itself has to
    // send the stop, and it needs to do so while the camera is known.
    ASSERT_EQ(pane.CloseVideo(), 0);
    EXPECT_FALSE(pane.IsPtzDragging());
    EXPECT_EQ(business_.LastCall("PTZControl").Arg<int>(1), 11);
    // Before pictures arrive no zone applies.
    business_.ClearCalls();
    // Opened, but without the status 0 the video is not running yet, so the press is ignored.
    ASSERT_EQ(pane.OpenVideo(kYard), kHandle);
    press();
    release();
    EXPECT_EQ(business_.CallCount("PTZControl"), 0);
}

// Notices fired while the page goes and after it went reach nothing (run under the
// sanitizers: a pane or grid touched after it went is a use after free).
TEST_F(LiveVideoWndTest, CallbacksDuringAndAfterDestructionTouchNothing) {
    MakePage();
    Playing(kYard);
    // Shared by the two threads, hence atomic.
    std::atomic<bool> stop{false};
    std::thread firing([&] {
        std::string text = "late";
        KvDOMAIN::GrabDeviceInfo grab;
        grab.BeGrabDeviceID = kYard;
        // Fires every kind of notice without a pause, so that some fall before, some into and some
        // after the destruction of the page.
        while (!stop.load()) {
            business_.FireRealPlayStatus(kHandle, 100);
            business_.FireTalkbackStatus(1, -5);
            business_.FireRealPlayGrab(grab);
            business_.FireEmergency(kYard, 0);
            business_.FireGPSInfo(kYard, "E 1 N 2");
            business_.FireCommonMsg(0, text);
        }
    });
    QCoreApplication::processEvents();
    page_->DestroyWindow();
    page_.reset();
    // Notices that were posted before the page went may still be in the queue. They are delivered
    // here, with the page gone, and must find nothing to act on.
    QCoreApplication::processEvents();
    stop.store(true);
    // The thread uses locals of this test by reference, so it has to end before the test does.
    // From here on the calls below are the only ones.
    firing.join();
    business_.ClearCalls();
    std::string text = "after";
    // Both answer 0 now that the page is gone, and the missing GetCamera call shows that no pane
    // began to work on them.
    EXPECT_EQ(business_.FireRealPlayStatus(kHandle, 0), 0);
    EXPECT_EQ(business_.FireCommonMsg(0, text), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(business_.CallCount("GetCamera"), 0);
}

// A picture such as a camera sends: colour bars with a moving block, different per pane.
void PresentPattern(CLiveVideoWnd& pane, int seed) {
    const int w = 352, h = 288;
    std::vector<uint8_t> pixels(static_cast<size_t>(w * h * 4));
    static const uint32_t kBars[] = {0xC0C0C0, 0xC0C000, 0x00C0C0, 0x00C000,
                                     0xC000C0, 0xC00000, 0x0000C0, 0x101010};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // x * 8 / w picks one of eight bars and the seed shifts them: x = 100 gives 800 / 352
            // = 2, and with seed 1 that is entry 3.
            uint32_t c = kBars[(x * 8 / w + seed) % 8];
            // The lowest quarter, below y = 216, is a chequered field of 16-pixel squares instead.
            if (y > h * 3 / 4) c = ((x / 16 + y / 16) % 2) ? 0x202020 : 0x606060;
            // The remainder by w - 48 = 304 keeps the whole block inside the picture: seed 9 gives
            // 333 % 304 = 29.
            const int bx = (seed * 37) % (w - 48), by = h / 3;
            if (x >= bx && x < bx + 48 && y >= by && y < by + 48) c = 0xF0F0F0;
            uint8_t* p = &pixels[static_cast<size_t>((y * w + x) * 4)];
            // The low byte of the colour, its blue part, goes first, then green and red. The
            // fourth byte makes the pixel opaque.
            p[0] = c & 0xFF;
            p[1] = (c >> 8) & 0xFF;
            p[2] = (c >> 16) & 0xFF;
            p[3] = 0xFF;
        }
    }
    // The frame points into the local vector and does not own it, so the vector has to live until
    // the call below has returned.
    KvVideoFrame frame;
    frame.data = pixels.data();
    frame.width = w;
    frame.height = h;
    // In bytes, 352 * 4 = 1408, with no padding between the rows.
    frame.stride = w * 4;
    PresentVideoFrame(pane.GetSafeHwnd(), frame);
}

TEST_F(LiveVideoWndTest, Screenshots) {
    business_.Cameras[kYard].Extra7 = 1;
    SetSetting(30, "1");
    SetSetting(31, "1");
    for (const char* skin : {"Nocta", "Cyano"}) {
        // The style sheet is emptied before the module it came from is freed. By then the page of
        // the round before is gone too, so nothing draws from the old skin.
        SkinXml::GetInstance()->Clear();
        FreeResourceModule(skin_);
        skin_ = LoadSkinLibrary(std::string(KV_BIN_DIR) + "/skin", skin);
        ASSERT_NE(skin_, 0);
        SkinXml::GetInstance()->SetSkinModule(skin_);
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
        MakePage(1221, 758);
        for (const auto& [mode, name] : {std::pair<int, const char*>{2, "4"}, {3, "9"}, {6, "64"}}) {
            Grid().SetLayoutMode(mode, false);
            for (int n = 1; n <= Grid().GetWndCount(); ++n) {
                CLiveVideoWnd& pane = Pane(n);
                // Panes of the smaller layout stay open when the grid grows, so just the new ones
                // are opened.
                if (!pane.IsOpened()) {
                    ASSERT_EQ(pane.OpenVideo(kYard), kHandle);
                }
                PresentPattern(pane, n);
            }
            // One pane still connecting shows its text instead of a picture.
            ReleaseVideoSurface(Pane(2).GetSafeHwnd());
            // Called directly on this thread, so the text is there without a wait. All panes share
            // one handle here, and a status sent by handle could not be meant for pane 2 alone.
            Pane(2).OnPlayStatus(100);
            // The bars of panes opened just now are made by a posted message.
            QCoreApplication::processEvents();
            // Has to follow the events above: until they have run, a new pane may have no bar to
            // write to.
            for (int n = 1; n <= Grid().GetWndCount(); ++n) {
                Pane(n).InfoBar()->m_fFrameRate = 25.0f;
                Pane(n).InfoBar()->m_fBitRate = 2048.5f;
                Pane(n).SetGpsText("E 116.39 N 39.91");
            }
            Grid().SelectVideoWnd(1);
            QCoreApplication::processEvents();
            // The layout's name and the skin in lower case make the file name, as in
            // lumet_grid4_nocta.png, so no picture overwrites another.
            const QString file = QString("%1/lumet_grid%2_%3.png")
                                     .arg(kittest::ScreenshotDir(), name, QString(skin).toLower());
            EXPECT_TRUE(kittest::Shot(*page_).save(file)) << skin;
        }
        // One pane maximised with its rate and GPS bars over the picture.
        Grid().SetLayoutMode(1, false);
        PresentPattern(Pane(1), 3);
        QCoreApplication::processEvents();
        EXPECT_TRUE(Pane(1).IsInfoBarShown());
        EXPECT_TRUE(kittest::Shot(Pane(1)).save(
            QString("%1/lumet_pane_bars_%2.png").arg(kittest::ScreenshotDir(), QString(skin).toLower())));
        // The page and the host go at the end of each round, since MakePage builds both anew and
        // the skin is freed at the top of the next one. After the last round TearDown finds no
        // page and frees the skin that is still loaded.
        Grid().CloseAllVideo();
        page_->DestroyWindow();
        page_.reset();
        host_.DestroyWindow();
    }
}

}  // namespace live_video_wnd_test
