// One playback window as the operator meets it: statuses through the business layer's
// callback, the float bar's buttons and the context menu clicked, and what reaches the business
// layer: the requests, the operation records and the file names.
#include "plugins/Rewa/tests/PlaybackPageFixture.h"

#include "Platform/Ui/Menu.h"
#include "Platform/Ui/TestHooks.h"
#include "UiKit/DlgCommonInfoTip.h"
#include "UiKit/DlgVolumeCtrl.h"
#include "UiKit/MenuCH.h"
#include "plugins/Rewa/Bars/DlgPlaybackVideoFloatBarExpand.h"
#include "plugins/Common/DlgRecordInfoTip.h"
#include "plugins/Common/DlgSnapShotInfoTip.h"
#include "plugins/Rewa/Bars/DlgPlayBackCtrlBar.h"
#include "plugins/Rewa/Bars/DlgPlaybackFloatBar.h"
#include "plugins/Rewa/Window/PlaybackTexts.h"

namespace rewa_window_test {

using rewatest::kCameraId;
using Bar = CDlgPlaybackFloatBar;

class PlaybackWindowTest : public rewatest::PlaybackPageTest {
protected:
    // The menu handler and the file clock outlive a test, so they are reset even when it failed
    // halfway. The base class closes the page before the two shared info tips are destroyed.
    void TearDown() override {
        kvui::test::SetMenuHandler(nullptr);
        rewa::SetFileClock(nullptr);
        rewatest::PlaybackPageTest::TearDown();
        CDlgSnapShotInfoTip::DestroyInstance();
        CDlgRecordInfoTip::DestroyInstance();
    }
    // The pointer over the window's picture, which brings its float bar up.
    Bar& HoverBar(int n) {
        Mouse(*Window(n).Surface(), QEvent::MouseMove, QPoint(30, 30), Qt::NoButton);
        return *Window(n).FloatBar();
    }
    static bool Shown(Bar& bar, UINT id) { return bar.GetButton(id)->IsWindowVisible(); }
    static bool Enabled(Bar& bar, UINT id) { return bar.GetButton(id)->IsWindowEnabled(); }
    // The context menu at the picture, and the item with that text chosen as a user does.
    void ChooseFromMenu(int n, const std::string& text) {
        // The handler must be in place before the right click, because the menu is answered while
        // the mouse events run. If no item has the text, nothing is chosen and the test notices by
        // what did not happen.
        kvui::test::SetMenuHandler([text](CMenu& menu) {
            for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
                if (menuTexts(menu, i) == text) uitest::PointMenuItem(menu, i, true);
            }
        });
        Mouse(*Window(n).Surface(), QEvent::MouseButtonPress, QPoint(40, 40), Qt::RightButton);
        Mouse(*Window(n).Surface(), QEvent::MouseButtonRelease, QPoint(40, 40), Qt::RightButton);
        kvui::test::SetMenuHandler(nullptr);
    }
    static std::string menuTexts(CMenu& menu, int position) {
        // The cast holds only for a menu that was built as a CMenuCH. The position must be within
        // the item list, as the iterator is moved without a check.
        auto& items = static_cast<CMenuCH&>(menu).Items();
        auto it = items.begin();
        std::advance(it, position);
        return (*it)->text;
    }
    // Setting 7 is the folder for recordings and setting 8 the one for snapshots. A path longer
    // than PrimaryValue is cut off.
    void Folder(int setting, const std::string& path) {
        KvDOMAIN::Cavel folder;
        std::snprintf(folder.PrimaryValue, sizeof folder.PrimaryValue, "%s", path.c_str());
        business_.Cavels[setting] = folder;
    }
    void PinClock() {
        // Zone and clock are both pinned, because the file stamp is local time: together they give
        // 20240305143009 on every machine. TearDown resets the clock, while the zone stays set for
        // the process.
        setenv("TZ", "Asia/Shanghai", 1);
        tzset();
        rewa::SetFileClock([] { return time_t{1709620209}; });  // 2024-03-05 14:30:09 there
    }
};

TEST_F(PlaybackWindowTest, EveryStatusShowsItsTextForTheCamera) {
    MakePage();
    const std::pair<int, const char*> table[] = {
        {100, "正在连接大门..."},
        {110, "正在重连大门..."},
        {113, "正在接收摄像机 大门 视频数据..."},
        {112, "正在解码摄像机 大门 视频数据..."},
        {-1305, "解析摄像机 大门 视频流失败!"},
        {-1306, "渲染摄像机 大门 视频失败!"},
        {-1321, "大门 摄像机被管理员移除"},
        {-1320, "大门 视频回放权限已被管理员取消"},
        {-1201, "大门 视频回放权限已被管理员取消"},
        {105, "播放结束"},
        {4711, "播放失败[错误码 4711]!"},
    };
    for (const auto& [status, text] : table) {
        // Each round starts a fresh playback, since the failures in the table end the one before.
        // The window already has its picture here, so 105 reads as played out and not as a
        // failure.
        PlayActive(1, 7);
        const std::string expected = text;
        DeliverStatus(7, status, [&] { return Window(1).Surface()->GetText() == expected; });
        // The end and every failure stop the window.
        EXPECT_EQ(Window(1).IsPlaying(), status > 0 && status != 105) << status;
    }
}

// The platform ends a playback that never brought a picture: an empty or failed recording,
// shown as a failure; the next playback that shows one ends as played out.
TEST_F(PlaybackWindowTest, AnEndBeforeAnyPictureIsShownAsAFailure) {
    MakePage();
    business_.SetResult("StartPlayback", 7);
    Window(1).SetRecordInfo({Record(8, 0, 8, 30)});
    // PlayActive is not used here, because it would deliver status 0 and with it the first
    // picture. The two times are 8:00 and 8:30 on 2024-03-05 read as UTC, the span of the record.
    Grid().PlayWindow(1, 1709625600L, 1709627400L);
    ASSERT_TRUE(Window(1).IsPlaying());
    // Status 113 brings a text but no picture, so the window still counts as one that never showed
    // anything when 105 arrives.
    DeliverStatus(7, 113, [&] { return !Window(1).Surface()->GetText().empty(); });
    DeliverStatus(7, 105, [&] { return !Window(1).IsPlaying(); });
    EXPECT_EQ(Window(1).Surface()->GetText(), "播放失败[错误码 105]!");
    // The same window plays again, this time with a picture. What it remembered of the failed
    // playback must not colour this end.
    PlayActive(1, 8);
    DeliverStatus(8, 105, [&] { return !Window(1).IsPlaying(); });
    EXPECT_EQ(Window(1).Surface()->GetText(), "播放结束");
}

TEST_F(PlaybackWindowTest, TheTitleNamesTheWindowAndItsCamera) {
    MakePage();
    Click(*page_->CtrlBar()->GetButton(CDlgPlayBackCtrlBar::kLayout3));
    // The window number is padded to two digits, and without a record no colon follows it.
    EXPECT_EQ(Window(7).Title()->NameStatic().GetText(), "窗口07");
    Window(7).SetRecordInfo({Record(8, 0, 9, 0)});
    EXPECT_EQ(Window(7).Title()->NameStatic().GetText(), "窗口07：大门");
    // An unknown camera leaves no name behind, and the window asks for that camera.
    KvDOMAIN::RecordInfo other = Record(8, 0, 9, 0);
    std::snprintf(other.DeviceID, sizeof other.DeviceID, "%s", "34020000001320000099");
    // The colon stays because the window has a record; only the name behind it is empty. The
    // earlier camera's name must not be left standing.
    Window(7).SetRecordInfo({other});
    EXPECT_EQ(Window(7).Title()->NameStatic().GetText(), "窗口07：");
    Grid().PlayWindow(7, 1709625600L, 1709627400L);
    EXPECT_EQ(business_.LastCall("JudgePrivilege").Arg<std::string>(0), "34020000001320000099");
    EXPECT_STREQ(Window(7).GetRequest().DeviceID, "34020000001320000099");
}

TEST_F(PlaybackWindowTest, TheFloatBarRunsTheSpeedFromASixteenthToSixteen) {
    MakePage();
    PlayActive(1, 7);
    Bar& bar = HoverBar(1);
    EXPECT_TRUE(bar.IsWindowVisible());
    // Each click doubles the speed: 1, 2, 4, 8, 16. The fourth reaches the top and greys the
    // button.
    for (int i = 0; i < 4; ++i) Click(*bar.GetButton(Bar::kFaster));
    EXPECT_FLOAT_EQ(Window(1).GetSpeed(), 16.0f);
    EXPECT_EQ(Window(1).Title()->SpeedStatic().GetText(), "加速：x16");
    EXPECT_FALSE(Enabled(bar, Bar::kFaster));
    EXPECT_TRUE(Enabled(bar, Bar::kSlower));
    Click(*bar.GetButton(Bar::kFaster));  // greyed: nothing more is asked
    EXPECT_EQ(business_.CallCount("PlaybackControl"), 4);
    // Eight halvings lead from 16 through 1 down to 1/16, where the slower button greys in its
    // turn.
    for (int i = 0; i < 8; ++i) Click(*bar.GetButton(Bar::kSlower));
    EXPECT_FLOAT_EQ(Window(1).GetSpeed(), 1.0f / 16);
    EXPECT_EQ(Window(1).Title()->SpeedStatic().GetText(), "减速：x1/16");
    EXPECT_FALSE(Enabled(bar, Bar::kSlower));
    EXPECT_TRUE(Enabled(bar, Bar::kFaster));
    const auto controls = business_.CallsOf("PlaybackControl");
    // Four clicks up and eight down make twelve requests; the click on the greyed button sent
    // none.
    ASSERT_EQ(controls.size(), 12u);
    EXPECT_EQ(controls[0].Arg<long>(0), 7);
    // Command 5 is faster and 6 is slower. The value is the new speed itself and not a step, so
    // the first request carries 2 and the last 1/16.
    EXPECT_EQ(controls[0].Arg<HLV_DATA_TYPE::MediaControl>(1).Command, 5);
    EXPECT_FLOAT_EQ(controls[0].Arg<HLV_DATA_TYPE::MediaControl>(1).Value, 2.0f);
    EXPECT_EQ(controls[11].Arg<HLV_DATA_TYPE::MediaControl>(1).Command, 6);
    EXPECT_FLOAT_EQ(controls[11].Arg<HLV_DATA_TYPE::MediaControl>(1).Value, 1.0f / 16);
    const auto rows = LogTexts();
    // The first row comes from the start of the playback in PlayActive, so the speed changes begin
    // at the second.
    EXPECT_EQ(rows.front(),
              "回放<34020000001320000001>摄像机从<2024/3/5 8:0:0>到<2024/3/5 8:30:0>操作|成功");
    EXPECT_EQ(rows[1], "快速<2>播放<34020000001320000001>摄像机操作|成功");
    // The record writes the speed as a whole number, which makes 1/16 a 0.
    EXPECT_EQ(rows.back(), "慢速<0>播放<34020000001320000001>摄像机操作|成功");
}

TEST_F(PlaybackWindowTest, AFailedSpeedUpKeepsTheSpeedAndTellsTheOperator) {
    MakePage();
    PlayActive(1, 7);
    // Set after PlayActive, so that the playback starts normally and only the speed request fails.
    business_.SetResult("PlaybackControl", -1);
    Click(*HoverBar(1).GetButton(Bar::kFaster));
    // The window takes the new speed only when the request succeeds. The record still names the
    // speed that was asked for, 2, together with the failure.
    EXPECT_FLOAT_EQ(Window(1).GetSpeed(), 1.0f);
    EXPECT_FALSE(Window(1).IsTopSpeed());
    EXPECT_EQ(CDlgCommonInfoTip::GetInstance(skin_)->GetText(), "快速播放失败");
    EXPECT_EQ(LogTexts().back(), "快速<2>播放<34020000001320000001>摄像机操作|失败");
}

TEST_F(PlaybackWindowTest, PauseAndResumeFromTheFloatBar) {
    MakePage();
    PlayActive(1, 7);
    Bar& bar = HoverBar(1);
    // The speed is raised before the pause so that the resume has something other than 1 to bring
    // back.
    Click(*bar.GetButton(Bar::kFaster));
    Click(*bar.GetButton(Bar::kPause));
    EXPECT_TRUE(Window(1).IsPaused());
    EXPECT_TRUE(Shown(bar, Bar::kPlay));
    EXPECT_TRUE(Enabled(bar, Bar::kPlay));
    EXPECT_FALSE(Shown(bar, Bar::kPause));
    // While the window is paused the bar leaves only the play button to use; everything that needs
    // a running picture is greyed.
    for (UINT id : {Bar::kCapture, Bar::kRecordOn, Bar::kSoundOn, Bar::kSlower, Bar::kFaster})
        EXPECT_FALSE(Enabled(bar, id)) << id;
    Click(*bar.GetButton(Bar::kPlay));
    EXPECT_FALSE(Window(1).IsPaused());
    const auto controls = business_.CallsOf("PlaybackControl");
    ASSERT_EQ(controls.size(), 3u);
    EXPECT_EQ(controls[1].Arg<HLV_DATA_TYPE::MediaControl>(1).Command, 2);
    EXPECT_EQ(controls[2].Arg<HLV_DATA_TYPE::MediaControl>(1).Command, 3);
    // Resuming, command 3, carries the speed from before the pause, here 2.
    EXPECT_FLOAT_EQ(controls[2].Arg<HLV_DATA_TYPE::MediaControl>(1).Value, 2.0f);
    EXPECT_EQ(LogTexts().back(), "继续回放<34020000001320000001>摄像机操作|成功");
}

TEST_F(PlaybackWindowTest, RecordingAndSnapshotNamesJoinTheFolders) {
    PinClock();
    // One folder ends in a slash and the other does not; both names below come out with exactly
    // one between folder and file.
    Folder(7, "/media/rec");
    Folder(8, "/media/pic/");
    MakePage();
    PlayActive(1, 7);
    Bar& bar = HoverBar(1);
    Click(*bar.GetButton(Bar::kRecordOn));
    EXPECT_TRUE(Window(1).IsRecording());
    // A recording is named after the camera's name, a snapshot after its id. The request carries
    // no extension; the path in the info tip has .mp4 or .bmp added.
    EXPECT_EQ(business_.LastCall("RecordStart").Arg<std::string>(1), "/media/rec/大门_20240305143009");
    EXPECT_TRUE(Shown(bar, Bar::kRecordOff));
    // Even when the stop is answered with -3, the window leaves its recording state and the tip
    // still shows the file. Only the operation record tells of the failure.
    business_.SetResult("RecordStop", -3);
    Click(*bar.GetButton(Bar::kRecordOff));
    EXPECT_FALSE(Window(1).IsRecording());
    EXPECT_EQ(CDlgRecordInfoTip::GetInstance(skin_)->GetFilePath(),
              "/media/rec/大门_20240305143009.mp4");
    // The record tells what the business layer answered.
    EXPECT_EQ(LogTexts().back(), "停止回放录像<34020000001320000001>摄像机操作|失败");
    Click(*bar.GetButton(Bar::kCapture));
    EXPECT_EQ(business_.LastCall("CapturePic").Arg<std::string>(1),
              "/media/pic/34020000001320000001_20240305143009");
    EXPECT_EQ(CDlgSnapShotInfoTip::GetInstance(skin_)->GetFilePath(),
              "/media/pic/34020000001320000001_20240305143009.bmp");
    EXPECT_EQ(LogTexts().back(), "回放抓拍<34020000001320000001>摄像机操作|成功");
}

TEST_F(PlaybackWindowTest, AFolderMissingOrRelativeWritesNothingAndANameStaysInside) {
    PinClock();
    // The name is changed before the window gets its record, so the playback runs under "../x"
    // from the start.
    business_.Cameras[kCameraId].Name = "../x";
    MakePage();
    PlayActive(1, 7);
    // An empty and a relative folder are both refused before any request reaches the business
    // layer, which is why the counts below stay at 0.
    for (const char* folder : {"", "rec/"}) {
        Folder(7, folder);
        Folder(8, folder);
        Click(*HoverBar(1).GetButton(Bar::kRecordOn));
        Click(*HoverBar(1).GetButton(Bar::kCapture));
    }
    // A setting that was never stored is another case than one stored empty, and it must write
    // nothing either.
    business_.Cavels.clear();
    Click(*HoverBar(1).GetButton(Bar::kCapture));
    EXPECT_EQ(business_.CallCount("RecordStart"), 0);
    EXPECT_EQ(business_.CallCount("CapturePic"), 0);
    // With a usable folder the same button works again, so the zero counts above came from the
    // folders. The dots and the slash of the name become underscores, and the file stays in
    // /media/rec.
    Folder(7, "/media/rec");
    Click(*HoverBar(1).GetButton(Bar::kRecordOn));
    EXPECT_EQ(business_.LastCall("RecordStart").Arg<std::string>(1), "/media/rec/___x_20240305143009");
}

TEST_F(PlaybackWindowTest, ALateEndOfAReusedHandleLeavesTheNewPlaybackRunning) {
    MakePage();
    PlayActive(1, 7);
    // The end of the first playback is on its way while the operator starts the span again,
    // and the business layer gives the new playback the same handle.
    business_.FirePlaybackStatus(7, 105);
    // No events have run since the late 105 was fired, so it is still queued when the new playback
    // starts. The result set in PlayActive still stands, which gives the new one handle 7 again.
    Grid().PlayWindow(1, 1709625600L, 1709627400L);
    ASSERT_TRUE(Window(1).IsPlaying());
    // A status after the start arrives behind the late one.
    DeliverStatus(7, 113, [&] {
        return Window(1).Surface()->GetText() == "正在接收摄像机 大门 视频数据...";
    });
    EXPECT_TRUE(Window(1).IsPlaying());
    // The single stop belongs to the restart, which ends the first playback. The late 105 must not
    // add a second.
    EXPECT_EQ(business_.CallCount("StopPlayback"), 1);
}

TEST_F(PlaybackWindowTest, TheMenuStopsAndReplaysTheSameSpan) {
    MakePage();
    PlayActive(2, 8);
    ChooseFromMenu(2, "停止");
    EXPECT_FALSE(Window(2).IsPlaying());
    EXPECT_EQ(Grid().GetSelected(), 2);
    EXPECT_EQ(LogTexts().back(), "停止回放<34020000001320000001>摄像机操作|成功");
    ChooseFromMenu(2, "重新回放");
    EXPECT_TRUE(Window(2).IsPlaying());
    const FakeCall replay = business_.LastCall("StartPlayback");
    // The form with a record list takes six arguments, the one for a single record five, so the
    // count tells which overload the replay used.
    EXPECT_EQ(replay.Args.size(), 5u) << "the single-record form";
    // The replay asks for 8:00 to 8:30 once more, taken from what the window kept after it was
    // stopped.
    EXPECT_EQ(replay.Arg<HLV_DATA_TYPE::RECORD_INFO>(0).StartTime.minute, 0);
    EXPECT_EQ(replay.Arg<HLV_DATA_TYPE::RECORD_INFO>(0).EndTime.minute, 30);
    EXPECT_FALSE(Window(2).IsEnded());
}

TEST_F(PlaybackWindowTest, ARefusedRightSaysSoAndLeavesThePlaybackRunning) {
    MakePage();
    PlayActive(1, 7);
    // The refusal is set for this camera only after its first playback has started, so it meets
    // just the second request.
    business_.SetResultFor("JudgePrivilege", {std::string(kCameraId)}, -1200);
    Grid().PlayWindow(1, 1709625600L, 1709627400L);
    EXPECT_EQ(Window(1).Surface()->GetText(), "摄像机 大门权限未知!");
    // The right is judged before the running playback is touched. Stopping first would leave the
    // operator with neither the old picture nor a new one.
    EXPECT_TRUE(Window(1).IsPlaying());
    EXPECT_EQ(business_.CallCount("StartPlayback"), 1);
}

TEST_F(PlaybackWindowTest, ANarrowBarShowsTheExpandButtonAndItsBar) {
    MakePage(1000, 700);
    Click(*page_->CtrlBar()->GetButton(CDlgPlayBackCtrlBar::kLayout4));
    PlayActive(6, 11);
    Bar& bar = HoverBar(6);
    CRect client;
    bar.GetClientRect(&client);
    // A page 1000 wide with four windows in a row leaves each at most 250, and its bar less than
    // the 228 this case needs. If the layout changes, the test stops here instead of misreading
    // the buttons.
    ASSERT_LT(client.Width(), 228);
    EXPECT_TRUE(Shown(bar, Bar::kExpand));
    EXPECT_FALSE(Shown(bar, Bar::kCapture));
    // The button sits 20 from the right edge and 24 above the bottom of the bar.
    EXPECT_EQ(InParent(*bar.GetButton(Bar::kExpand)).TopLeft(),
              CPoint(client.right - 20, client.bottom - 25 + 1));
    Click(*bar.GetButton(Bar::kExpand));
    ASSERT_NE(bar.Expand(), nullptr);
    EXPECT_TRUE(bar.Expand()->IsShown());
    EXPECT_TRUE(bar.Expand()->GetButton(2003)->IsWindowEnabled());
}

TEST_F(PlaybackWindowTest, StoppingWithSoundOnGreysTheVolumeButtons) {
    MakePage();
    PlayActive(1, 7);
    Click(*HoverBar(1).GetButton(Bar::kSoundOn));
    ASSERT_TRUE(Window(1).IsSoundOn());
    CDlgPlayBackCtrlBar& ctrl = *page_->CtrlBar();
    // Sound switched on from the float bar must show on the control bar as well; both swap their
    // off and on buttons.
    EXPECT_TRUE(ctrl.GetButton(CDlgPlayBackCtrlBar::kVolumeOn)->IsWindowVisible());
    EXPECT_TRUE(Shown(*Window(1).FloatBar(), Bar::kSoundOff));
    Click(*ctrl.GetButton(CDlgPlayBackCtrlBar::kStopAll));
    // With nothing left playing, the control bar falls back to the off button and greys it,
    // although the sound was on when the stop came.
    EXPECT_FALSE(ctrl.GetButton(CDlgPlayBackCtrlBar::kVolumeOff)->IsWindowEnabled());
    EXPECT_TRUE(ctrl.GetButton(CDlgPlayBackCtrlBar::kVolumeOff)->IsWindowVisible());
    EXPECT_FALSE(ctrl.GetButton(CDlgPlayBackCtrlBar::kVolumeOn)->IsWindowVisible());
}

// Over a running picture a reconnect text shows only when setting 26 says "1" and setting 27
// does not say -1; with neither stored it shows.
TEST_F(PlaybackWindowTest, AConnectTextOverARunningPictureFollowsSettingsTwentySixAndSeven) {
    MakePage();
    const struct {
        const char* show;  // setting 26, nullptr: not stored
        const char* hide;  // setting 27
        bool shown;
    } table[] = {
        {nullptr, nullptr, true}, {"1", nullptr, true}, {"0", nullptr, false},
        {"1", "-1", false},       {"1", "0", true},     {nullptr, "-1", false},
    };
    // Every round takes two new handles, 21 and 22, then 23 and 24, so a status can't be taken for
    // one of an earlier round.
    long handle = 20;
    for (const auto& row : table) {
        {
            std::lock_guard<std::mutex> guard(business_.Lock());
            // Both settings are removed first, so a nullptr in the row really means not stored and
            // nothing is carried over from the row before.
            business_.Cavels.erase(26);
            business_.Cavels.erase(27);
            for (const auto& [id, value] : {std::pair<int, const char*>{26, row.show},
                                            std::pair<int, const char*>{27, row.hide}}) {
                if (value == nullptr) continue;
                KvDOMAIN::Cavel setting;
                std::snprintf(setting.PrimaryValue, sizeof setting.PrimaryValue, "%s", value);
                business_.Cavels[id] = setting;
            }
        }
        // Names the row in a failure message: "1/-1" is setting 26 at "1" with setting 27 at "-1",
        // and a lone "-" stands for not stored.
        const std::string where = std::string(row.show ? row.show : "-") + "/" +
                                  (row.hide ? row.hide : "-");
        const long running = ++handle, starting = ++handle;
        PlayActive(1, running);
        business_.SetResult("StartPlayback", starting);
        Window(2).SetRecordInfo({Record(8, 0, 8, 30)});
        Grid().PlayWindow(2, 1709625600L, 1709627400L);
        // Emptied before the status comes, so an empty text afterwards proves that the connect
        // text was held back.
        Window(1).Surface()->SetText("");
        business_.FirePlaybackStatus(running, 100);
        // Statuses are handled in order: once window 2 shows its text, window 1 had its 100.
        DeliverStatus(starting, 113, [&] {
            return Window(2).Surface()->GetText() == "正在接收摄像机 大门 视频数据...";
        });
        EXPECT_EQ(Window(1).Surface()->GetText(), row.shown ? "正在连接大门..." : "") << where;
    }
}

TEST_F(PlaybackWindowTest, TheVolumeButtonOpensThePopupAndASecondClickHidesIt) {
    MakePage();
    CDlgPlayBackCtrlBar& ctrl = *page_->CtrlBar();
    // A sound-on report while nothing plays keeps both buttons disabled.
    ctrl.OnPlayEvent(CDlgPlayBackCtrlBar::kSoundOn);
    EXPECT_FALSE(ctrl.IsSoundOn());
    EXPECT_FALSE(ctrl.GetButton(CDlgPlayBackCtrlBar::kVolumeOn)->IsWindowEnabled());
    EXPECT_FALSE(ctrl.GetButton(CDlgPlayBackCtrlBar::kVolumeOff)->IsWindowEnabled());
    EXPECT_TRUE(ctrl.GetButton(CDlgPlayBackCtrlBar::kVolumeOff)->IsWindowVisible());
    // A running playback is what enables the volume button; the sound itself stays off, so the
    // same button serves both clicks below.
    PlayActive(1, 7);
    CPngButton& volume = *ctrl.GetButton(CDlgPlayBackCtrlBar::kVolumeOff);
    ASSERT_TRUE(volume.IsWindowEnabled());
    Click(volume);
    ASSERT_NE(ctrl.Volume(), nullptr);
    EXPECT_TRUE(ctrl.Volume()->IsPopupShown());
    // The popup stays open between the clicks, and the second one must close it and not open it
    // anew.
    Click(volume);
    EXPECT_FALSE(ctrl.Volume()->IsPopupShown());
}

}  // namespace rewa_window_test
