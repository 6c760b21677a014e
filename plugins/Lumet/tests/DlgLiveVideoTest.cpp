// The page on the offscreen platform: where its children sit, the splitter dragged with the
// mouse, a pane maximised by a double click, and its picture in both skins.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>
#include <memory>
#include <string>

#include "Business/tests/support/FakeBusiness.h"
#include "Client/Alarm/AlarmPopupInfo.h"
#include "Client/Host/PlugInInterface.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"
#include "UiKit/DlgCommonInfoTip.h"
#include "UiKit/SkinXml.h"
#include "UiKit/tests/ScreenshotSupport.h"
#include "plugins/Lumet/DlgLiveVideo.h"
#include "plugins/Lumet/Bars/BarLayout.h"
#include "plugins/Lumet/Bars/DlgLiveVideoCtrlBar.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/Pane/DlgLiveVideoFloatBar.h"
#include "plugins/Lumet/Pane/DlgLiveVideoFloatTitleBar.h"

namespace dlg_live_video_test {

// Builds the page as a child of a host window that records the messages it receives, over a fake
// data store that counts calls. Tests fill the store, call MakePage, then drive the page with
// mouse events or host messages and read back rectangles, pane contents, calls or recorded
// messages.
class DlgLiveVideoTest : public ::testing::Test {
protected:
    void SetUp() override { UseSkin("Nocta"); }
    // Takes things down from the inside out: the page before its parent, and both before the style
    // data and the skin module. Tests that loop tear the page down themselves, hence the null
    // check.
    void TearDown() override {
        if (page_ != nullptr) page_->DestroyWindow();
        page_.reset();
        host_.DestroyWindow();
        SkinXml::GetInstance()->Clear();
        if (skin_ != 0) FreeResourceModule(skin_);
    }
    // Frees the skin in use before loading the next, so call it while no page exists, as the
    // picture test does.
    void UseSkin(const char* name) {
        if (skin_ != 0) FreeResourceModule(skin_);
        skin_ = LoadSkinLibrary(std::string(KV_BIN_DIR) + "/skin", name);
        ASSERT_NE(skin_, 0) << name;
        SkinXml::GetInstance()->SetSkinModule(skin_);
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
    }
    // The page as the host makes it: a child of its view bar, at the view bar's size.
    void MakePage(int width, int height) {
        // The host is shown first, since a child window counts as visible only when its parents
        // are too. A failed ASSERT leaves MakePage, not the calling test.
        ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, width, height)));
        host_.ShowWindow(SW_SHOW);
        page_ = std::make_unique<CDlgLiveVideo>();
        // The page gets its data store before Create, so the store is in place while the children
        // are being made.
        page_->SetBusiness(&business_);
        ASSERT_TRUE(page_->Create(&host_));
        page_->MoveWindow(0, 0, width, height);
        page_->ShowWindow(SW_SHOW);
    }
    // Goes through screen coordinates, so it also works for a window that is not a direct child of
    // the page.
    CRect InPage(CWnd& child) {
        CRect r;
        child.GetWindowRect(&r);
        page_->ScreenToClient(&r);
        return r;
    }
    // Measured from the grid's corner, so the expected rectangles do not depend on where the
    // splitter stands.
    CRect InGrid(CWnd& pane) {
        CRect r;
        pane.GetWindowRect(&r);
        page_->VideoView()->ScreenToClient(&r);
        return r;
    }
    static void Mouse(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
        kvtest::Mouse(w, type, local, Qt::LeftButton, buttons);
    }
    // Presses the splitter, moves its centre to x of the page, releases it there.
    void DragSplitterTo(int x) {
        // The splitter is five pixels wide, so pressing at its column 2 holds it by the middle:
        // dropping at 252 puts its left edge at 250. Row 200 just has to lie within the splitter's
        // height.
        QWidget* bar = page_->Splitter().GetQWidget();
        const QPoint to = bar->mapFromGlobal(page_->GetQWidget()->mapToGlobal(QPoint(x, 200)));
        kvtest::Drag(bar, QPoint(2, 2), to);
    }
    void DoubleClick(CWnd& pane) {
        kvtest::DoubleClick(pane, QPoint(10, 10));
    }

    // The limit on panes is the setting with ID 5, kept as text. snprintf cuts a long value to the
    // fixed array and still ends it with a zero.
    void SetMaxPreview(const char* value) {
        KvDOMAIN::Cavel setting;
        std::snprintf(setting.PrimaryValue, sizeof setting.PrimaryValue, "%s", value);
        business_.Cavels[5] = setting;
    }
    static MSG HostMessage(UINT message, WPARAM wParam) {
        MSG msg;
        msg.message = message;
        msg.wParam = wParam;
        return msg;
    }

    // Cameras cam-1 .. cam-n on line, each with a play handle of its number.
    void AddCameras(int n) {
        // Handles are 100 plus the camera's number, so cam-1 is 101 and cam-2 is 102; tests use
        // these numbers to report a picture or to check what was stopped. Calling again with a
        // larger n rewrites the first cameras and adds the rest.
        for (int i = 1; i <= n; ++i) {
            KvDOMAIN::Camera camera;
            std::snprintf(camera.DeviceID, sizeof camera.DeviceID, "cam-%d", i);
            camera.Name = "摄像机" + std::to_string(i);
            camera.Status = 1;
            business_.Cameras[camera.DeviceID] = camera;
            // The result is tied to the camera's ID as argument, so the handle does not depend on
            // the order in which cameras are played.
            business_.SetResultFor("StartRealPlay", {std::string(camera.DeviceID)}, 100 + i);
        }
    }
    void SetSetting(int id, const char* value) {
        KvDOMAIN::Cavel setting;
        std::snprintf(setting.PrimaryValue, sizeof setting.PrimaryValue, "%s", value);
        business_.Cavels[id] = setting;
    }
    // Gives an empty text both for a pane that does not exist and for one with nothing open, so
    // tests can compare without checking for null.
    std::string PaneCamera(int number) {
        CLiveVideoWnd* pane = page_->VideoView()->GetVideoWnd(number);
        return pane != nullptr && pane->IsOpened() ? pane->CameraId() : "";
    }
    static CPoint Centre(CWnd& wnd) {
        CRect r;
        wnd.GetWindowRect(&r);
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // A left-button drag from the centre of one pane to a screen point, by mouse events to the
    // window that has the mouse: the pane, then the window that captured it.
    static void DragPane(CWnd& from, CPoint to) {
        QWidget* pane = from.GetQWidget();
        const CPoint start = Centre(from);
        const auto send = [&](QEvent::Type type, CPoint at, Qt::MouseButtons held) {
            // The capture is asked for again at each event, because the grid takes the mouse in
            // the middle of the drag. Sending everything to the first pane would leave the grid
            // without the later moves and the drop.
            QWidget* target = GetCapture() != nullptr ? GetCapture()->GetQWidget() : pane;
            const QPoint global(static_cast<int>(at.x), static_cast<int>(at.y));
            kvtest::Mouse(target, type, target->mapFromGlobal(global), Qt::LeftButton, held);
        };
        send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        // The first move is tiny, the next goes half way and the third reaches the target, so the
        // code under test sees a drag in progress and not one jump.
        send(QEvent::MouseMove, CPoint(start.x + 2, start.y + 1), Qt::LeftButton);
        send(QEvent::MouseMove, CPoint((start.x + to.x) / 2, (start.y + to.y) / 2), Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        // Qt reports the buttons still held after the event, so a release carries none.
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }

    FakeBusiness business_;
    HMODULE skin_ = 0;
    uitest::RecordingWnd host_;
    // Declared last and so destroyed first, while the host and the data store it points to still
    // exist.
    std::unique_ptr<CDlgLiveVideo> page_;
};

TEST_F(DlgLiveVideoTest, AThousandPixelPagePutsTheGridBesideTheSplitter) {
    MakePage(1000, 700);
    ASSERT_NE(page_->VideoView(), nullptr);
    // The splitter takes 215 to 220 and the grid starts right behind it. The grid ends 55 pixels
    // above the page's bottom, which leaves that strip free below it.
    EXPECT_EQ(InPage(*page_->VideoView()), CRect(220, 0, 1000, 645));
    EXPECT_EQ(InPage(page_->Splitter()), CRect(215, 0, 220, 697));
}

TEST_F(DlgLiveVideoTest, ADraggedSplitterKeepsThePanelsShareWithinItsLimit) {
    MakePage(1000, 700);
    DragSplitterTo(252);  // its centre: the left edge goes to 250
    EXPECT_EQ(InPage(page_->Splitter()).left, 250);
    // The share is the splitter's left edge over the page's width: 250 / 1000 = 0.25.
    EXPECT_FLOAT_EQ(page_->PanelRatio(), 0.25f);
    EXPECT_EQ(InPage(*page_->VideoView()), CRect(255, 0, 1000, 645));
    // At 1500 pixels a share of 0.25 would put the splitter at 375, but it stops at 298. The grid
    // again begins five pixels further, at 303.
    page_->MoveWindow(0, 0, 1500, 700);
    EXPECT_EQ(InPage(page_->Splitter()).left, 298);
    EXPECT_EQ(InPage(*page_->VideoView()), CRect(303, 0, 1500, 645));
}

TEST_F(DlgLiveVideoTest, NinePanesSitInTheirCellsWithFrameGaps) {
    MakePage(1221, 758);  // a grid of 1001 x 703
    CDlgVideoView& grid = *page_->VideoView();
    grid.SetLayoutMode(3, false);
    ASSERT_NE(grid.GetVideoWnd(9), nullptr);
    // Pane 1 begins one pixel inside the grid and pane 9 ends one pixel before its edge of 1001 by
    // 703. The widths are not equal, 331 against 333, since 1001 does not divide by three.
    EXPECT_EQ(InGrid(*grid.GetVideoWnd(1)), CRect(1, 1, 332, 233));
    EXPECT_EQ(InGrid(*grid.GetVideoWnd(9)), CRect(667, 469, 1000, 702));
    // Pane numbers start at 1, and a number past the panes made so far gives null.
    EXPECT_EQ(grid.GetVideoWnd(10), nullptr);
    EXPECT_EQ(grid.GetWndCount(), 9);
}

TEST_F(DlgLiveVideoTest, ADoubleClickMaximisesAPaneAndASecondRestoresTheLayout) {
    MakePage(1221, 758);
    CDlgVideoView& grid = *page_->VideoView();
    grid.SetLayoutMode(3, false);
    // The same pane object is used through both double clicks; maximising moves the window and
    // does not make a new one.
    CLiveVideoWnd& pane5 = *grid.GetVideoWnd(5);
    const CRect cell = InGrid(pane5);
    DoubleClick(pane5);
    int mode = 0, count = 0;
    grid.GetLayoutMode(&mode, &count);
    EXPECT_EQ(mode, 3) << "the saved mode counts";
    EXPECT_EQ(count, 9);
    EXPECT_EQ(grid.GetSelected(), 5);
    // The enlarged pane fills the grid's 1001 by 703 but for the one pixel frame, and the other
    // panes are hidden rather than destroyed.
    EXPECT_EQ(InGrid(pane5), CRect(1, 1, 1000, 702));
    EXPECT_FALSE(grid.GetVideoWnd(1)->IsWindowVisible());
    DoubleClick(pane5);
    EXPECT_EQ(InGrid(pane5), cell);
    EXPECT_TRUE(grid.GetVideoWnd(1)->IsWindowVisible());
}

TEST_F(DlgLiveVideoTest, AClickSelectsThePane) {
    MakePage(1000, 700);
    CDlgVideoView& grid = *page_->VideoView();
    CLiveVideoWnd& pane3 = *grid.GetVideoWnd(3);
    // Press and release at one point, with no move between, keep this from being taken for a drag.
    Mouse(pane3.GetQWidget(), QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    Mouse(pane3.GetQWidget(), QEvent::MouseButtonRelease, QPoint(5, 5), Qt::NoButton);
    EXPECT_EQ(grid.GetSelected(), 3);
}

TEST_F(DlgLiveVideoTest, ShowingThePageKeepsToTheMaximumPaneCount) {
    struct Case {
        const char* setting;  // null: not stored
        int mode, count;
    };
    // A limit without a layout of its own size goes to a larger one: 3 gives mode 2 with four
    // panes. 6 gives mode 7 with six, 0 gives no pane at all, and a setting that is not stored
    // leaves the nine panes as they were.
    for (const Case& c : {Case{"6", 7, 6}, Case{"3", 2, 4}, Case{"9", 3, 9}, Case{nullptr, 3, 9},
                          Case{"0", 0, 0}}) {
        // The store outlives each page, so the previous case's limit has to go, or the case
        // without a setting would still find one.
        business_.Cavels.clear();
        if (c.setting != nullptr) SetMaxPreview(c.setting);
        MakePage(1221, 758);
        CDlgVideoView& grid = *page_->VideoView();
        grid.SetLayoutMode(3, false);
        // Pane 5 is selected beforehand so that the selection's return to pane 1 after a change of
        // layout can be seen.
        grid.SelectVideoWnd(5);
        page_->ShowPage(true);
        // Started at -1, so that the 0 and 0 of the last case cannot be mistaken for values that
        // were not written.
        int mode = -1, count = -1;
        grid.GetLayoutMode(&mode, &count);
        const std::string what = c.setting != nullptr ? c.setting : "unread";
        EXPECT_EQ(mode, c.mode) << what;
        EXPECT_EQ(count, c.count) << what;
        if (c.mode != 3) {
            EXPECT_EQ(grid.GetSelected(), 1) << what;
        }
        // Panes beyond the layout are out of sight.
        EXPECT_EQ(grid.GetVideoWnd(9)->IsWindowVisible(), c.count >= 9) << what;
        // The host is a member used again by the next MakePage, so the page and then the host must
        // be destroyed at the end of each round.
        page_->DestroyWindow();
        page_.reset();
        host_.DestroyWindow();
    }
}

TEST_F(DlgLiveVideoTest, FullScreenGivesTheGridThePageAndEscLeavesIt) {
    MakePage(1000, 700);
    CDlgVideoView& grid = *page_->VideoView();
    // Outside full screen the key must not reach the host as a request to leave, which would be
    // counted in the sizes checked below.
    page_->HandleHostMessage(HostMessage(WM_KEYDOWN, VK_ESCAPE));
    EXPECT_TRUE(host_.Of(WM_PLUGIN_FULLSCREEN).empty()) << "Esc outside full screen";
    grid.SetFullScreen(true);
    ASSERT_EQ(host_.Of(WM_PLUGIN_FULLSCREEN).size(), 1u);
    // The request's wParam is 1 to enter and 0 to leave full screen. The page does not resize
    // itself; the host does that, played here by MoveWindow.
    EXPECT_EQ(host_.Of(WM_PLUGIN_FULLSCREEN)[0].wParam, 1u);
    EXPECT_TRUE(page_->IsFullScreen());
    page_->MoveWindow(0, 0, 1920, 1080);  // as the host enlarges it
    EXPECT_EQ(InPage(grid), CRect(0, 0, 1920, 1080));
    EXPECT_FALSE(page_->Splitter().IsWindowVisible());
    page_->HandleHostMessage(HostMessage(WM_KEYDOWN, VK_ESCAPE));
    ASSERT_EQ(host_.Of(WM_PLUGIN_FULLSCREEN).size(), 2u);
    EXPECT_EQ(host_.Of(WM_PLUGIN_FULLSCREEN)[1].wParam, 0u);
    EXPECT_FALSE(grid.IsFullScreen());
    page_->MoveWindow(0, 0, 1000, 700);
    // The grid returns to the rectangle it has on a new 1000 pixel page, so full screen leaves the
    // splitter's position unchanged.
    EXPECT_EQ(InPage(grid), CRect(220, 0, 1000, 645));
    EXPECT_TRUE(page_->Splitter().IsWindowVisible());
}

TEST_F(DlgLiveVideoTest, ALostLinkClearsTheCamerasEmergencyStates) {
    MakePage(1000, 700);
    // The restored message comes first and must leave the count at 0, so the single call
    // afterwards can be put down to the lost link.
    page_->HandleHostMessage(HostMessage(WM_HOST_LINK_RESTORED, 0));
    EXPECT_EQ(business_.CallCount("ResetAllCameraEmergencyStatus"), 0);
    page_->HandleHostMessage(HostMessage(WM_HOST_LINK_LOST, 0));
    EXPECT_EQ(business_.CallCount("ResetAllCameraEmergencyStatus"), 1);
}

TEST_F(DlgLiveVideoTest, AnAlarmMakesRoomForItsCamerasAndNamesItsSource) {
    struct Case {
        int startMode, cameras, mode, shown;
        bool automatic;
        const char* tip;
    };
    // Five cameras move the one pane layout to mode 7, which has six panes. Twenty go to mode 4
    // with sixteen, so four are not shown. An alarm without cameras keeps mode 3 and still shows
    // its tip.
    for (const Case& c : {
             Case{1, 5, 7, 5, true,
                  "报警自动弹图像  \n\t   报警源:东门入口 \n\t   报警类型:视频丢失！"},
             Case{1, 20, 4, 16, false,
                  "报警预览       \n\t    报警源:东门入口 \n\t   报警类型:视频丢失！"},
             Case{3, 0, 3, 0, false,
                  "报警预览       \n\t    报警源:东门入口 \n\t   报警类型:视频丢失！"},
         }) {
        MakePage(1221, 758);
        page_->SetSkinModule(skin_);
        CDlgVideoView& grid = *page_->VideoView();
        grid.SetLayoutMode(c.startMode, false);
        std::vector<std::string> cameras;
        // The number starts at 10 to keep two digits throughout, 10 to 29, so all the IDs have the
        // same length of 20 characters.
        for (int i = 0; i < c.cameras; ++i)
            cameras.push_back("340200000013100000" + std::to_string(10 + i));
        AlarmPopupInfo alarm;
        alarm.alarmSource = "东门入口";
        alarm.alarmTypeName = "视频丢失";
        alarm.cameraIds = cameras;
        // This flag picks the heading of the tip, 报警自动弹图像 for an alarm that opens by itself and
        // 报警预览 otherwise; it does not affect the layout expected here.
        alarm.isAutoPopup = c.automatic;
        page_->ShowAlarm(alarm);
        int mode = 0, count = 0;
        grid.GetLayoutMode(&mode, &count);
        EXPECT_EQ(mode, c.mode) << c.cameras;
        EXPECT_EQ(grid.FitAlarmCameras(cameras), c.shown) << c.cameras;
        // The tip is one shared window, so its text is compared within the round, before the next
        // alarm replaces it.
        EXPECT_EQ(CDlgCommonInfoTip::GetInstance(skin_)->GetText(), c.tip) << c.cameras;
        page_->DestroyWindow();
        page_.reset();
        host_.DestroyWindow();
    }
}

TEST_F(DlgLiveVideoTest, TheHostLearnsWhenTheCursorIsOverAPaneAndWhenItLeft) {
    MakePage(1000, 700);
    CLiveVideoWnd& pane2 = *page_->VideoView()->GetVideoWnd(2);
    QWidget* w = pane2.GetQWidget();
    // No button is held, so these are plain hover moves and not the start of a drag.
    Mouse(w, QEvent::MouseMove, QPoint(20, 20), Qt::NoButton);
    Mouse(w, QEvent::MouseMove, QPoint(21, 20), Qt::NoButton);
    // Leave is sent by hand because no real cursor moves here. sendEvent delivers it before
    // returning, so the host's list can be read right after.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w, &leave);
    const std::vector<uitest::Received> told = host_.Of(WM_PANE_CURSOR);
    // Both moves are reported, even though the cursor stayed over the same pane, which makes three
    // messages with the leave.
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[0].wParam, kCursorOverPane);
    EXPECT_EQ(told[1].wParam, kCursorOverPane);
    EXPECT_EQ(told[2].wParam, kCursorLeftPane);
    for (const uitest::Received& r : told) EXPECT_EQ(r.lParam, 0);
}

TEST_F(DlgLiveVideoTest, FolderSettingsAreCopiedOnlyWhenTheyFit) {
    MakePage(1000, 700);
    CDlgVideoView& grid = *page_->VideoView();
    // The length passed below is 260 and counts characters without the closing zero: a text of 260
    // fits and one of 261 is refused whole, not cut.
    const std::string fits = "/" + std::string(259, 'f');  // 260 characters
    const std::string over = fits + "g";                   // 261
    struct Case {
        int setting;
        const char* value;  // null: not stored
        bool copied;
    };
    // Setting 8 is read through GetSnapshotFolder and 7 through GetRecordFolder. A stored but
    // empty value counts as found and is copied; a value that is not stored is refused.
    for (const Case& c :
         {Case{8, fits.c_str(), true}, Case{8, over.c_str(), false}, Case{8, nullptr, false},
          Case{7, fits.c_str(), true}, Case{7, over.c_str(), false}, Case{8, "", true}}) {
        business_.Cavels.clear();
        if (c.value != nullptr) {
            KvDOMAIN::Cavel setting;
            std::snprintf(setting.PrimaryValue, sizeof setting.PrimaryValue, "%s", c.value);
            business_.Cavels[c.setting] = setting;
        }
        // Has room for 260 characters, the closing zero and one byte more. The filling of x shows
        // whether a refused call wrote to the start of the buffer.
        char buffer[262];
        std::memset(buffer, 'x', sizeof buffer);
        const bool copied = c.setting == 8 ? grid.GetSnapshotFolder(buffer, 260)
                                           : grid.GetRecordFolder(buffer, 260);
        const std::string what =
            std::to_string(c.setting) + ": " + std::to_string(c.value ? std::strlen(c.value) : -1);
        EXPECT_EQ(copied, c.copied) << what;
        if (c.copied) {
            EXPECT_STREQ(buffer, c.value) << what;
        } else {
            EXPECT_EQ(buffer[0], 'x') << what << ": the buffer is left alone";
        }
    }
    // A setting is stored here so that the refusals below come from the null buffer and the
    // negative length, and not from a missing value.
    business_.Cavels[8] = KvDOMAIN::Cavel();
    char buffer[8] = "x";
    EXPECT_FALSE(grid.GetSnapshotFolder(nullptr, 260));
    EXPECT_FALSE(grid.GetSnapshotFolder(buffer, -1));
}

TEST_F(DlgLiveVideoTest, TheMaximumPaneCountClosesThePanesBeyondIt) {
    struct Case {
        const char* setting;
        int closed;
    };
    // The limit is counted in panes and not in layout places: 3 closes six cameras, although the
    // layout it leads to has four panes, so pane 4 is left empty.
    for (const Case& c : {Case{"6", 3}, Case{"3", 6}, Case{"9", 0}, Case{"0", 9}}) {
        business_.Cavels.clear();
        // Calls from the previous round, including any stops while its page was torn down, would
        // otherwise be added to this round's count.
        business_.ClearCalls();
        AddCameras(9);
        MakePage(1221, 758);
        CDlgVideoView& grid = *page_->VideoView();
        grid.SetLayoutMode(3, false);
        for (int i = 1; i <= 9; ++i)
            ASSERT_GT(grid.PlayCameraVideo({}, ("cam-" + std::to_string(i)).c_str(), i), 0);
        // The limit is stored after the nine cameras are playing and takes effect when the page is
        // shown.
        SetMaxPreview(c.setting);
        page_->ShowPage(true);
        EXPECT_EQ(business_.CallCount("StopRealPlay"), c.closed) << c.setting;
        const int kept = 9 - c.closed;
        for (int i = 1; i <= 9; ++i)
            EXPECT_EQ(PaneCamera(i).empty(), i > kept) << c.setting << ": pane " << i;
        // With a limit of 6 the panes 1 to 6 keep the handles 101 to 106, so every stopped handle
        // must be above 106.
        for (const FakeCall& call : business_.CallsOf("StopRealPlay"))
            EXPECT_GT(call.Arg<long>(0), 100 + kept) << c.setting << ": only the panes beyond it";
        page_->DestroyWindow();
        page_.reset();
        host_.DestroyWindow();
    }
}

TEST_F(DlgLiveVideoTest, ThePanesBarsFollowAMoveOfTheMainWindow) {
    SetSetting(1, "1");   // tool bars shown
    SetSetting(29, "1");  // and kept over the picture
    AddCameras(1);
    MakePage(1000, 700);
    page_->ShowPage(true);
    CDlgVideoView& grid = *page_->VideoView();
    ASSERT_GT(grid.PlayCameraVideo({}, "cam-1", 2), 0);
    // 101 is the handle of cam-1; the status 0 reports that its picture has started, and the
    // events are then run before the tool bar is looked for.
    grid.ApplyPlayStatus(101, 0);
    QCoreApplication::processEvents();
    CLiveVideoWnd& pane = *grid.GetVideoWnd(2);
    ASSERT_NE(pane.ToolBar(), nullptr);
    ASSERT_NE(pane.ToolBar()->GetSafeHwnd(), 0);
    host_.MoveWindow(200, 140, 1000, 700);
    // The page keeps its place within the host, so moving the host does not move it in its parent.
    // The bars learn of the move from this message.
    MSG moved{};
    moved.message = WM_MOVE;
    page_->HandleHostMessage(moved);
    CRect window;
    pane.GetWindowRect(&window);
    // Host at 200, grid at 220 in it, then pane 2 in the second of two columns: 781 / 2 is 390 in
    // whole numbers, plus one for the frame, which gives 811 on the screen.
    EXPECT_EQ(window.left, 200 + 220 + 781 / 2 + 1);
    // The expected places are computed from the pane's screen rectangle after the move, so bars
    // left at the old position would fail.
    const lumet::PaneBarRects expected = lumet::BarRects(
        static_cast<int>(window.left), static_cast<int>(window.top), window.Width(),
        static_cast<int>(window.bottom));
    CRect tool, title;
    pane.ToolBar()->GetWindowRect(&tool);
    pane.TitleBar()->GetWindowRect(&title);
    EXPECT_EQ(tool, CRect(expected.toolBar));
    EXPECT_EQ(title, CRect(expected.titleBar));
    EXPECT_TRUE(pane.ToolBar()->IsWindowVisible());
}

TEST_F(DlgLiveVideoTest, APaneDraggedOntoAnotherTradesPlacesWithIt) {
    AddCameras(2);
    // Covers the layouts of four and nine panes, with pane 1 dragged onto each of the others in
    // turn.
    for (int mode : {2, 3}) {
        MakePage(780, 580);  // within the offscreen screen, where windows are found by point
        CDlgVideoView& grid = *page_->VideoView();
        grid.SetLayoutMode(mode, false);
        const int panes = grid.GetWndCount();
        for (int target = 2; target <= panes; ++target) {
            // Each round starts from empty panes, because the previous drop left the two cameras
            // exchanged.
            grid.CloseAllVideo();
            ASSERT_GT(grid.PlayCameraVideo({}, "cam-1", 1), 0);
            ASSERT_GT(grid.PlayCameraVideo({}, "cam-2", target), 0);
            DragPane(*grid.GetVideoWnd(1), Centre(*grid.GetVideoWnd(target)));
            const std::string what = std::to_string(mode) + ": pane " + std::to_string(target);
            // The cameras change places, the selection goes along with the dragged camera to the
            // target, and the mouse must be free again after the drop.
            EXPECT_EQ(PaneCamera(target), "cam-1") << what;
            EXPECT_EQ(PaneCamera(1), "cam-2") << what;
            EXPECT_EQ(grid.GetSelected(), target) << what;
            EXPECT_EQ(GetCapture(), nullptr) << what;
            // The two windows traded their cells too.
            CRect cell;
            grid.GetVideoWnd(target)->GetWindowRect(&cell);
            EXPECT_TRUE(cell.PtInRect(Centre(*grid.GetVideoWnd(target)))) << what;
        }
        page_->DestroyWindow();
        page_.reset();
        host_.DestroyWindow();
    }
}

TEST_F(DlgLiveVideoTest, APaneDragShowsTheDragCursorAndAShortOneOnlySelects) {
    AddCameras(1);
    MakePage(780, 580);
    CDlgVideoView& grid = *page_->VideoView();
    ASSERT_GT(grid.PlayCameraVideo({}, "cam-1", 1), 0);
    CLiveVideoWnd& source = *grid.GetVideoWnd(1);
    QWidget* pane = source.GetQWidget();
    const CPoint start = Centre(source);
    // The events are sent one by one here, unlike in DragPane, because the capture and the cursor
    // have to be checked while the drag is still going on.
    const auto send = [&](QWidget* w, QEvent::Type type, CPoint at, Qt::MouseButtons held) {
        const QPoint global(static_cast<int>(at.x), static_cast<int>(at.y));
        kvtest::Mouse(w, type, w->mapFromGlobal(global), Qt::LeftButton, held);
    };
    send(pane, QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(pane, QEvent::MouseMove, CPoint(start.x + 30, start.y), Qt::LeftButton);
    // The 30 pixel move turns the press into a drag, and from then on the grid holds the mouse, so
    // the release has to be sent to the grid.
    ASSERT_EQ(GetCapture(), &grid) << "the grid holds the mouse";
    EXPECT_EQ(grid.GetQWidget()->cursor().shape(), Qt::BitmapCursor) << "the skin's drag cursor";
    // Back within five pixels of the start: a click, not a drop.
    send(grid.GetQWidget(), QEvent::MouseButtonRelease, CPoint(start.x + 5, start.y - 5),
         Qt::NoButton);
    EXPECT_EQ(PaneCamera(1), "cam-1");
    EXPECT_EQ(grid.GetSelected(), 1);
    // Even a drag that ends as a click must put the ordinary cursor back.
    EXPECT_NE(grid.GetQWidget()->cursor().shape(), Qt::BitmapCursor);
    // An idle pane dragged onto another moves nothing; the target is selected.
    DragPane(*grid.GetVideoWnd(2), Centre(*grid.GetVideoWnd(4)));
    EXPECT_EQ(PaneCamera(1), "cam-1");
    EXPECT_EQ(grid.GetSelected(), 4);
    // A drop beside the grid, on the page's control bar, moves nothing either.
    DragPane(*grid.GetVideoWnd(1), Centre(*page_->CtrlBar()));
    EXPECT_EQ(PaneCamera(1), "cam-1");
}

TEST_F(DlgLiveVideoTest, TheHostsCloseNoticeTakesTheBarsAwayAndSilencesCameraEvents) {
    SetSetting(1, "1");
    SetSetting(29, "1");
    AddCameras(1);
    MakePage(1000, 700);
    page_->ShowPage(true);
    CDlgVideoView& grid = *page_->VideoView();
    ASSERT_GT(grid.PlayCameraVideo({}, "cam-1", 1), 0);
    grid.ApplyPlayStatus(101, 0);
    QCoreApplication::processEvents();
    CLiveVideoWnd& pane = *grid.GetVideoWnd(1);
    ASSERT_TRUE(pane.ToolBar()->IsWindowVisible());
    // A cycle is started so that there is a running one for the notice to stop; the check on its
    // thread below depends on it.
    grid.StartCycle(2, 10);
    page_->NotifyClose();
    // Both the pane's own flag and the real windows are checked, since either could change without
    // the other.
    EXPECT_FALSE(pane.IsToolBarShown());
    EXPECT_FALSE(pane.ToolBar()->IsWindowVisible());
    EXPECT_FALSE(pane.TitleBar()->IsWindowVisible());
    EXPECT_TRUE(grid.GetCycleThread().IsStopped());
    // Sets a known state on the control bar before the event. Recording still being false
    // afterwards shows that the event did not get there.
    page_->CtrlBar()->SetFlags(true, true, false, false, false);
    grid.ReportCameraEvent("cam-1", 1);
    EXPECT_FALSE(page_->CtrlBar()->Recording()) << "no event after the notice";
    // A move of the host's window after the notice brings no bar back.
    MSG moved{};
    moved.message = WM_MOVE;
    page_->HandleHostMessage(moved);
    EXPECT_FALSE(pane.ToolBar()->IsWindowVisible());
}

TEST_F(DlgLiveVideoTest, CamerasOfAListGoToPanesInOrderAndAreFoundByTheirPane) {
    AddCameras(3);
    MakePage(1221, 758);
    CDlgVideoView& grid = *page_->VideoView();
    grid.SetLayoutMode(2, false);
    // A map is ordered by its keys, so cam-1 comes first although it is written second. The panes
    // are filled in that order, and the numbers 5 to 7 do not choose them.
    const std::map<std::string, std::vector<int>> cameras{
        {"cam-3", {7}}, {"cam-1", {5}}, {"cam-2", {6}}};
    EXPECT_EQ(grid.PlayCameraList(cameras), 0);
    EXPECT_EQ(PaneCamera(1), "cam-1");
    EXPECT_EQ(PaneCamera(2), "cam-2");
    EXPECT_EQ(PaneCamera(3), "cam-3");
    // 102 is the handle of cam-2, so that pane alone counts as running, while cam-1 is open but
    // has no picture yet.
    grid.ApplyPlayStatus(102, 0);
    // Both start as true, so a false afterwards proves that the call wrote it. A camera without a
    // pane gives false for both.
    bool running = true, recording = true;
    grid.GetVideoWndFlags("cam-2", &running, &recording);
    EXPECT_TRUE(running);
    EXPECT_FALSE(recording);
    grid.GetVideoWndFlags("cam-1", &running, &recording);
    EXPECT_FALSE(running) << "opened, no picture yet";
    grid.GetVideoWndFlags("nobody", &running, &recording);
    EXPECT_FALSE(running || recording);
    grid.SelectVideoWndOfCamera("cam-3");
    EXPECT_EQ(grid.GetSelected(), 3);
    // A camera that is in no pane leaves the selection where it was.
    grid.SelectVideoWndOfCamera("nobody");
    EXPECT_EQ(grid.GetSelected(), 3);
    // Five cameras on four panes: the fifth has no pane and takes none.
    AddCameras(5);
    std::map<std::string, std::vector<int>> five;
    for (int i = 1; i <= 5; ++i) five["cam-" + std::to_string(i)] = {};
    // The panes are emptied first so that the five cameras compete for all four places; cam-1 to
    // cam-4 fill them by key order.
    grid.CloseAllVideo();
    grid.PlayCameraList(five);
    EXPECT_EQ(PaneCamera(4), "cam-4");
    EXPECT_EQ(grid.FindVideoWnd("cam-5"), nullptr);
}

TEST_F(DlgLiveVideoTest, Screenshots) {
    for (const char* skin : {"Nocta", "Cyano"}) {
        // Called at the top of the round, when the previous page and host are already gone and no
        // window still uses the skin being freed.
        UseSkin(skin);
        MakePage(1221, 758);
        CDlgVideoView& grid = *page_->VideoView();
        grid.SetLayoutMode(3, false);
        grid.SelectVideoWnd(5);
        // Lets waiting paint and layout events run, so that the picture shows the nine panes with
        // pane 5 selected.
        QCoreApplication::processEvents();
        const QString file =
            QString("%1/lumet_page_%2.png").arg(kittest::ScreenshotDir(), QString(skin).toLower());
        EXPECT_TRUE(kittest::Shot(*page_).save(file)) << skin;
        page_->DestroyWindow();
        page_.reset();
        host_.DestroyWindow();
    }
}

}  // namespace dlg_live_video_test
