// The layout picker: which button stands for the grid's layout under MaxPreview, which are
// enabled, and clicks on its buttons that change the grid and keep it open.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Business/tests/support/FakeBusiness.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"
#include "UiKit/SkinXml.h"
#include "plugins/Lumet/Bars/DlgLiveVideoCtrlBar.h"
#include "plugins/Lumet/Bars/DlgViewSwitch.h"
#include "plugins/Lumet/Bars/ViewSwitchTable.h"
#include "plugins/Lumet/DlgLiveVideo.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"

namespace view_switch_test {

// Layouts that fit the maximum keep their own button, so mode 9 (ten panes) under 16 gives 2010. A
// layout with too many panes falls back to one that suits the maximum: mode 5 has 25 panes, so
// under 9 the answer is 2009.
TEST(ViewSwitchTableTest, TheHighlightFollowsTheModeAndTheMaximum) {
    // The last rows are the odd ones. Mode 9 under 9 gives 2109 and not 2009, mode 20 has no panes
    // and gives 2000, and a maximum of 0 gives 2000 whatever the mode.
    const struct {
        int mode, max;
        unsigned id;
    } cases[] = {
        {4, 16, 2026},  {24, 16, 2016}, {8, 16, 2008},  {9, 16, 2010},  {10, 16, 2110},
        {11, 16, 2013}, {12, 16, 2113}, {1, 16, 2001},  {2, 16, 2004},  {7, 16, 2006},
        {6, 64, 2064},  {17, 64, 2032}, {14, 16, 2026}, {5, 9, 2009},   {6, 16, 2026},
        {9, 9, 2109},   {12, 10, 2110}, {20, 16, 2000}, {18, 16, 2001}, {4, 0, 2000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lumet::HighlightedLayoutButton(c.mode, c.max), c.id) << c.mode << " " << c.max;
}

TEST(ViewSwitchTableTest, ButtonsSitInRowsOfSevenSixAndFive) {
    for (const lumet::LayoutButton& b : lumet::kLayoutButtons) {
        const lumet::LayoutButtonPoint at = lumet::LayoutButtonPlace(b.row, b.column, 0, 0);
        // Rows and columns count from 1. Column 3 of row 2 sits at x = 5 + 44 * 2 = 93 and y = 5 +
        // 48 * 1 = 53.
        EXPECT_EQ(at.x, 5 + 44 * (b.column - 1)) << b.id;
        EXPECT_EQ(at.y, 5 + 48 * (b.row - 1)) << b.id;
    }
    const lumet::LayoutButton* sixteen = lumet::FindLayoutButton(2026);
    ASSERT_NE(sixteen, nullptr);
    EXPECT_EQ(sixteen->mode, 4);
    // 2000 is the answer for "no layout", so it must not match an entry of the table; the lookup
    // returns null for it.
    EXPECT_EQ(lumet::FindLayoutButton(2000), nullptr);
}

// Runs the picker inside a real page on a popup host, with the business manager replaced by a fake
// whose settings the tests edit directly.
class DlgViewSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        skin_ = LoadSkinLibrary(std::string(KV_BIN_DIR) + "/skin", "Nocta");
        ASSERT_NE(skin_, 0);
        // The module has to be set before the load, which names the style sheet by its resource id
        // alone.
        SkinXml::GetInstance()->SetSkinModule(skin_);
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
    }
    // The page goes before its host window, and the skin module is freed last because the windows
    // and the style sheet use it until then.
    void TearDown() override {
        // The provider set by a test captures that test's locals by reference, and those are
        // already gone here.
        kvui::test::SetCursorProvider(nullptr);
        if (page_ != nullptr) page_->DestroyWindow();
        page_.reset();
        host_.DestroyWindow();
        SkinXml::GetInstance()->Clear();
        FreeResourceModule(skin_);
    }
    // A failed ASSERT returns from this helper but not from the test that called it. The business
    // manager and the skin are set before Create.
    void MakePage() {
        ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, 1000, 700)));
        host_.ShowWindow(SW_SHOW);
        page_ = std::make_unique<CDlgLiveVideo>();
        page_->SetBusiness(&business_);
        page_->SetSkinModule(skin_);
        ASSERT_TRUE(page_->Create(&host_));
        page_->MoveWindow(0, 0, 1000, 700);
        page_->ShowWindow(SW_SHOW);
    }
    // Setting 5 holds the maximum as text, which is how the tests can also give it a value such as
    // "abc" that is no number.
    void SetMaxPreview(const char* value) {
        KvDOMAIN::Cavel setting;
        std::snprintf(setting.PrimaryValue, sizeof setting.PrimaryValue, "%s", value);
        business_.Cavels[5] = setting;
    }
    static void Click(CWnd& wnd) {
        kvtest::ClickCentre(wnd);
        QCoreApplication::processEvents();
    }
    // The bar's "视图切换" button.
    CDlgViewSwitch& OpenPicker() {
        // This 2001 is an id on the control bar. The picker's own buttons use ids of the same
        // range, so an id means something only together with its parent window.
        Click(*page_->CtrlBar()->Button(2001));
        return *page_->CtrlBar()->ViewSwitch();
    }
    // 0 stands for no lit button, so a comparison with an expected id fails cleanly instead of
    // reading through null.
    unsigned HighlightedId(CDlgViewSwitch& picker) {
        return picker.Highlighted() != nullptr ? picker.Highlighted()->GetDlgCtrlID() : 0;
    }
    CDlgVideoView& Grid() { return *page_->VideoView(); }

    FakeBusiness business_;
    HMODULE skin_ = 0;
    uitest::RecordingWnd host_;
    std::unique_ptr<CDlgLiveVideo> page_;
};

TEST_F(DlgViewSwitchTest, TheBarOpensItAboveTheFullScreenButtonWithTheGridsLayoutLit) {
    MakePage();
    Grid().SetLayoutMode(4, false);
    CDlgViewSwitch& picker = OpenPicker();
    EXPECT_TRUE(picker.IsWindowVisible());
    EXPECT_TRUE(picker.IsShown());
    CRect button, at;
    page_->CtrlBar()->Button(2000)->GetWindowRect(&button);
    picker.GetWindowRect(&at);
    // The picker's corner is placed from the button's corner: a button at (300, 660) puts it at
    // (320, 500).
    EXPECT_EQ(at.TopLeft(), CPoint(button.left + 20, button.top - 160));
    EXPECT_EQ(HighlightedId(picker), 2026u);
    EXPECT_TRUE(picker.Highlighted()->IsSelected());
    // Every button in its place and inside the picker, the seventh column too.
    CRect client;
    picker.GetClientRect(&client);
    for (const lumet::LayoutButton& b : lumet::kLayoutButtons) {
        CRect r;
        picker.Button(b.id)->GetWindowRect(&r);
        // The places are computed from the origin 0, 0, so the screen rectangles are brought into
        // the picker's client area before they are compared.
        picker.ScreenToClient(&r);
        const lumet::LayoutButtonPoint place = lumet::LayoutButtonPlace(b.row, b.column, 0, 0);
        EXPECT_EQ(r, CRect(place.x, place.y, place.x + 44, place.y + 44)) << b.id;
        // Three pixels stay free at the right and bottom. Column seven ends at 5 + 44 * 6 + 44 =
        // 313, so the client area must be at least 316 wide.
        EXPECT_TRUE(r.right <= client.right - 3 && r.bottom <= client.bottom - 3) << b.id;
    }
    Grid().SetLayoutMode(24, false);
    OpenPicker();  // a second click keeps it open and lights the layout again
    EXPECT_TRUE(picker.IsWindowVisible());
    EXPECT_EQ(HighlightedId(picker), 2016u);
    // Highlighted() names one button, so the old one is checked as well: two buttons must not look
    // selected at once.
    EXPECT_FALSE(picker.Button(2026)->IsSelected());
}

// A missing setting counts as 16 and text that is no number as 0, which leaves no layout with a
// pane enabled.
TEST_F(DlgViewSwitchTest, LayoutsAboveMaxPreviewAreDisabled) {
    const struct {
        const char* setting;
        int max;
    } cases[] = {{nullptr, 16}, {"16", 16}, {"9", 9}, {"64", 64}, {"abc", 0}};
    for (const auto& c : cases) {
        business_.Cavels.erase(5);
        if (c.setting != nullptr) SetMaxPreview(c.setting);
        // The page is made once and kept. The later cases therefore show that the limit is read
        // again at each opening, not just when the picker is created.
        if (page_ == nullptr) MakePage();
        CDlgViewSwitch& picker = OpenPicker();
        for (const lumet::LayoutButton& b : lumet::kLayoutButtons)
            EXPECT_EQ(picker.Button(b.id)->IsWindowEnabled() != FALSE, b.panes <= c.max)
                << b.id << " max " << c.max;
    }
}

TEST_F(DlgViewSwitchTest, AMaximisedPaneLightsTheSavedLayoutAndAnUnlistedCountNone) {
    MakePage();
    // Maximised by a double click, as the operator does: the grid keeps the nine-pane mode.
    Grid().SetLayoutMode(3, false);
    QWidget* pane = Grid().GetVideoWnd(2)->GetQWidget();
    kvtest::Mouse(pane, QEvent::MouseButtonDblClick, QPoint(5, 5));
    // The saved mode is asked for, so a maximised pane still reports 3. The second output may be
    // null when it is not wanted.
    int mode = 0;
    Grid().GetLayoutMode(&mode, nullptr);
    ASSERT_EQ(mode, 3);
    CDlgViewSwitch& picker = OpenPicker();
    EXPECT_EQ(HighlightedId(picker), 2009u);
    SetMaxPreview("9");
    Grid().SetLayoutMode(9, false);  // ten panes
    picker.UpdateLayoutButtons();
    // Ten panes exceed 9, and the id worked out for this pair, 2109, belongs to no button, so
    // nothing is lit.
    EXPECT_EQ(picker.Highlighted(), nullptr);
    SetMaxPreview("10");
    Grid().SetLayoutMode(12, false);  // thirteen panes
    picker.UpdateLayoutButtons();
    // Thirteen panes exceed 10, and the fallback is the ten-pane button 2110 of mode 10.
    EXPECT_EQ(HighlightedId(picker), 2110u);
}

TEST_F(DlgViewSwitchTest, AClickAppliesTheLayoutAtOnceAndLeavingHidesThePicker) {
    MakePage();
    CDlgViewSwitch& picker = OpenPicker();
    Click(*picker.Button(2009));
    EXPECT_EQ(Grid().GetWndCount(), 9);
    EXPECT_NE(Grid().GetVideoWnd(9), nullptr);
    EXPECT_EQ(HighlightedId(picker), 2009u);
    EXPECT_TRUE(picker.IsWindowVisible());
    Click(*picker.Button(2016));
    int mode = 0;
    Grid().GetLayoutMode(&mode, nullptr);
    // The mode is compared and not the pane count, because modes 8 and 24 both have eight panes.
    EXPECT_EQ(mode, 24);
    EXPECT_EQ(HighlightedId(picker), 2016u);
    // Losing the activation with the cursor over it keeps it; elsewhere hides it.
    CRect inside;
    picker.GetWindowRect(&inside);
    kvui::test::SetCursorProvider([&](POINT* p) {
        *p = POINT{inside.left + 3, inside.top + 3};
        return true;
    });
    // The event is sent straight to the widget, so the result does not depend on which window the
    // platform really activates. The same event object serves both sends.
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(picker.GetQWidget(), &deactivate);
    EXPECT_TRUE(picker.IsWindowVisible());
    kvui::test::SetCursorProvider([&](POINT* p) {
        *p = POINT{inside.right + 50, inside.bottom + 50};
        return true;
    });
    QCoreApplication::sendEvent(picker.GetQWidget(), &deactivate);
    EXPECT_FALSE(picker.IsWindowVisible());
    EXPECT_FALSE(picker.IsShown());
}

}  // namespace view_switch_test
