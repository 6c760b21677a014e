// The grid's part in the PTZ panel, against the business double: shown for a pane beside the
// page, following the selected pane, hidden when the page is shown or hidden and when the
// selected pane's video closes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Business/tests/support/FakeBusiness.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "UiKit/SkinXml.h"
#include "plugins/Lumet/DlgLiveVideo.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/Ptz/DlgPtzCtrl.h"

namespace ptz_grid_test {

constexpr const char* kFirst = "34020000001320000001";
constexpr const char* kSecond = "34020000001320000002";

// Opens two cameras in panes 1 and 2 before each test. The grid's panel already exists then but is
// not shown, so a test decides by selecting and showing which camera it controls.
class PtzGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        skin_ = LoadSkinLibrary(std::string(KV_BIN_DIR) + "/skin", "Nocta");
        ASSERT_NE(skin_, 0);
        SkinXml::GetInstance()->SetSkinModule(skin_);
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
        for (const char* id : {kFirst, kSecond}) {
            KvDOMAIN::Camera camera;
            std::strcpy(camera.DeviceID, id);
            camera.Name = id;
            camera.Status = 1;  // on line
            business_.Cameras[id] = camera;
        }
        // Both videos get the same handle from the double, so the tests tell the panes apart by
        // camera id and pane number.
        business_.SetResult("StartRealPlay", 7);
        ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, 1200, 760)));
        host_.ShowWindow(SW_SHOW);
        page_ = std::make_unique<CDlgLiveVideo>();
        page_->SetBusiness(&business_);
        ASSERT_TRUE(page_->Create(&host_));
        page_->MoveWindow(0, 0, 1200, 760);
        page_->ShowWindow(SW_SHOW);
        grid_ = page_->VideoView();
        ASSERT_NE(grid_, nullptr);
        ASSERT_GE(grid_->PlayCameraVideo({}, kFirst, 1), 0);
        ASSERT_GE(grid_->PlayCameraVideo({}, kSecond, 2), 0);
        panel_ = grid_->PtzPanel();
        ASSERT_NE(panel_, nullptr);
    }
    void TearDown() override {
        page_->DestroyWindow();
        page_.reset();
        host_.DestroyWindow();
        SkinXml::GetInstance()->Clear();
        FreeResourceModule(skin_);
    }

    FakeBusiness business_;
    HMODULE skin_ = 0;
    uitest::RecordingWnd host_;
    std::unique_ptr<CDlgLiveVideo> page_;
    // The grid and the panel are reached through the page and not owned here; they must not be
    // used after TearDown has destroyed it.
    CDlgVideoView* grid_ = nullptr;
    CDlgPtzCtrl* panel_ = nullptr;
};

TEST_F(PtzGridTest, ThePanelOpensForAPaneAndFollowsTheSelection) {
    // Two open videos alone do not bring the panel up.
    EXPECT_FALSE(panel_->IsShown());
    EXPECT_FALSE(panel_->IsWindowVisible());
    grid_->SelectVideoWnd(1);
    grid_->ShowPtzPanel(1);
    EXPECT_TRUE(panel_->IsShown());
    EXPECT_TRUE(panel_->IsWindowVisible());
    EXPECT_STREQ(panel_->GetCameraId(), kFirst);
    // At the page's left edge, its top 440 pixels above the page's bottom.
    CRect page, panel;
    page_->GetWindowRect(&page);
    panel_->GetWindowRect(&panel);
    // For a page from y 0 to 760 the panel's top is at 760 - 440 = 320.
    EXPECT_EQ(panel.TopLeft(), CPoint(page.left, page.bottom - 440));
    grid_->SelectVideoWnd(2);
    // No second ShowPtzPanel: while the panel is shown, the selection alone hands it the new
    // pane's camera.
    EXPECT_STREQ(panel_->GetCameraId(), kSecond);
    // The page hidden or shown again hides the panel; a hidden panel follows nothing.
    grid_->OnPluginShown(false);
    EXPECT_FALSE(panel_->IsShown());
    EXPECT_FALSE(panel_->IsWindowVisible());
    // Selects the first camera's pane while the panel is hidden; the panel must keep the second
    // camera's id.
    grid_->SelectVideoWnd(1);
    EXPECT_STREQ(panel_->GetCameraId(), kSecond);
}

TEST_F(PtzGridTest, ClosingTheSelectedPanesVideoHidesThePanel) {
    grid_->SelectVideoWnd(2);
    grid_->ShowPtzPanel(2);
    ASSERT_TRUE(panel_->IsShown());
    // Closes both videos, the selected pane's among them, and that one is what the panel depends
    // on.
    grid_->CloseAllVideo();
    EXPECT_FALSE(panel_->IsShown());
}

TEST_F(PtzGridTest, ThePanelGoesAlongWithAMovedPageAndOutOfTheFullScreenGrid) {
    grid_->ShowPtzPanel(1);
    host_.MoveWindow(150, 90, 1200, 760);
    // The move is also delivered to the page by hand as a host message, and the page passes it on
    // so that the panel is placed anew. With the host at (150, 90) the page's bottom is at 850 and
    // the panel belongs at (150, 410).
    MSG moved{};
    moved.message = WM_MOVE;
    page_->HandleHostMessage(moved);
    CRect page, panel;
    page_->GetWindowRect(&page);
    panel_->GetWindowRect(&panel);
    EXPECT_EQ(panel.TopLeft(), CPoint(page.left, page.bottom - 440));
    grid_->SetFullScreen(true);
    EXPECT_FALSE(panel_->IsShown());
    EXPECT_FALSE(panel_->IsWindowVisible());
    grid_->SetFullScreen(false);
    // After full screen the panel takes a new request and shows again, so hiding it there did not
    // use it up.
    grid_->ShowPtzPanel(1);
    EXPECT_TRUE(panel_->IsWindowVisible());
}

}  // namespace ptz_grid_test
