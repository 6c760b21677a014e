// The pane's tool bar, title bar and expanded bar in the grid of a real page on the offscreen
// platform, against the business manager's test double: where the buttons sit by the pane's
// width, what a click on each real button does, the states that choose a slot's button, the
// overflow into the expanded bar, and the mouse events that reach the pane and the grid.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Business/tests/support/FakeBusiness.h"
#include "Platform/Ui/Menu.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"
#include "Testing/Support/TempFolder.h"
#include "UiKit/SkinXml.h"
#include "UiKit/tests/ScreenshotSupport.h"
#include "plugins/Lumet/DlgLiveVideo.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/Pane/DlgLiveVideoFloatBar.h"
#include "plugins/Lumet/Pane/DlgLiveVideoFloatTitleBar.h"
#include "plugins/Lumet/Pane/DlgVideoFloatBarExpand.h"
#include "plugins/Lumet/Pane/ToolBarLayout.h"
#include "plugins/Lumet/Pane/ViewShown.h"
#include "plugins/Lumet/Ptz/DlgPtzCtrl.h"

namespace pane_bars_test {

constexpr const char* kGate = "34020000001310000001";
// The double returns this from StartRealPlay, and Playing() checks that OpenVideo hands the same
// number on.
constexpr long kHandle = 7;

// Keeps the order of the buttons, so comparing two id lists checks the slot order as well as the
// choice of buttons.
std::vector<UINT> Ids(const std::vector<CPngButton*>& buttons) {
    std::vector<UINT> ids;
    for (CPngButton* b : buttons) ids.push_back(static_cast<UINT>(b->GetDlgCtrlID()));
    return ids;
}

// Holds the business double, the skin and a recording host window for one test. The page is not
// made in SetUp: a test first puts its settings and cameras into the double and then calls
// MakePage, or makes no page when it checks plain geometry.
class PaneBarsTest : public ::testing::Test {
protected:
    void SetUp() override { UseSkin("Nocta"); }
    // The two handlers are global and may refer to locals of the finished test, so they go first.
    // The windows are destroyed before the skin module is freed.
    void TearDown() override {
        kvui::test::SetMenuHandler(nullptr);
        kvui::test::SetMessageBoxHandler(nullptr);
        ClosePage();
        SkinXml::GetInstance()->Clear();
        FreeResourceModule(skin_);
    }
    // Can be called again within a test to change the skin, as the screenshots do; there the page
    // must be closed first, because the old module is freed here. Each call also puts back the
    // short camera name, the handle and setting 1, so a name changed in one pass does not leak
    // into the next.
    void UseSkin(const char* name) {
        SkinXml::GetInstance()->Clear();
        // On the first call no module is loaded yet and there is nothing to free.
        if (skin_ != 0) FreeResourceModule(skin_);
        skin_ = LoadSkinLibrary(std::string(KV_BIN_DIR) + "/skin", name);
        ASSERT_NE(skin_, 0);
        SkinXml::GetInstance()->SetSkinModule(skin_);
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
        KvDOMAIN::Camera camera;
        std::snprintf(camera.DeviceID, sizeof camera.DeviceID, "%s", kGate);
        camera.Name = "东门 Gate";
        camera.Status = 1;
        business_.Cameras[kGate] = camera;
        business_.SetResult("StartRealPlay", kHandle);
        SetSetting(1, "1");
        lumet::SetViewShown(true);
    }
    // Replaces the whole entry, and may be called while a page is open: the pane follows the new
    // value at its next ApplyBarsShown.
    void SetSetting(int id, const char* value) {
        KvDOMAIN::Cavel setting;
        std::snprintf(setting.PrimaryValue, sizeof setting.PrimaryValue, "%s", value);
        business_.Cavels[id] = setting;
    }
    void MakePage(int width = 1000, int height = 700) {
        ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, width, height)));
        host_.ShowWindow(SW_SHOW);
        page_ = std::make_unique<CDlgLiveVideo>();
        page_->SetBusiness(&business_);
        ASSERT_TRUE(page_->Create(&host_));
        page_->MoveWindow(0, 0, width, height);
        page_->ShowWindow(SW_SHOW);
    }
    // Also works without a page and a second time, since the pointer is null after the reset. The
    // screenshot test relies on this: it closes the page itself, and TearDown then calls this
    // again.
    void ClosePage() {
        if (page_ != nullptr) page_->DestroyWindow();
        page_.reset();
        host_.DestroyWindow();
    }
    CDlgVideoView& Grid() { return *page_->VideoView(); }
    // Opened with its bars made, and the stream said it plays; with setting 29 the bars show.
    CLiveVideoWnd& Playing(int number) {
        // The checks are EXPECT because a function that returns a reference cannot use the ASSERT
        // macros, which need a void return. The two waits let the reported status arrive and the
        // tool bar get its window before the caller asks for buttons.
        CLiveVideoWnd& pane = *Grid().GetVideoWnd(number);
        EXPECT_EQ(pane.OpenVideo(kGate), kHandle);
        business_.FireRealPlayStatus(pane.PlayHandle(), 0);
        EXPECT_TRUE(uitest::WaitFor([&] { return pane.IsVideoRunning(); })) << number;
        EXPECT_TRUE(uitest::WaitFor([&] { return pane.ToolBar()->GetSafeHwnd() != 0; })) << number;
        return pane;
    }
    // Runs the pending events after the mouse event, so that work the handler posted is done
    // before the test looks at the result.
    static void Mouse(CWnd& wnd, QEvent::Type type, Qt::MouseButton button, QPoint at = {5, 5}) {
        kvtest::Mouse(wnd, type, at, button);
        QCoreApplication::processEvents();
    }
    // A press and a release on the real button, as the user clicks it.
    static void Click(CWnd* button) {
        // A failed ASSERT leaves Click and not the calling test, which goes on with the failure
        // recorded.
        ASSERT_NE(button, nullptr);
        Mouse(*button, QEvent::MouseButtonPress, Qt::LeftButton);
        Mouse(*button, QEvent::MouseButtonRelease, Qt::LeftButton);
    }
    // Where the bar shows its buttons: the ids of the visible ones with their x in the bar.
    static std::vector<std::pair<UINT, int>> Shown(CWnd& bar, const std::vector<UINT>& ids) {
        // The result follows the order of the given ids and not the positions, so a caller that
        // passes ids in slot order gets the slots from left to right.
        std::vector<std::pair<UINT, int>> shown;
        for (UINT id : ids) {
            CWnd* b = bar.GetDlgItem(static_cast<int>(id));
            if (b == nullptr || !b->IsWindowVisible()) continue;
            CRect r;
            // The button's rectangle comes in screen coordinates and is turned into the bar's own,
            // so the x values do not depend on where the pane stands.
            b->GetWindowRect(&r);
            bar.ScreenToClient(&r);
            shown.emplace_back(id, static_cast<int>(r.left));
        }
        return shown;
    }
    int CursorMessages() const {
        int n = 0;
        // The host records its messages from the start of the test, so a test that counts clears
        // the list first.
        for (const uitest::Received& r : host_.received)
            if (r.message == WM_PANE_CURSOR && r.wParam == kCursorOverPane) ++n;
        return n;
    }

    // Declared before the page, which is given its address, and therefore destroyed after it.
    FakeBusiness business_;
    HMODULE skin_ = 0;
    uitest::RecordingWnd host_;
    std::unique_ptr<CDlgLiveVideo> page_;
};

// In slot order, with the two buttons of a swapping pair side by side (2005 and 2006, 2008 and
// 2007, 2014 and 2015, 2012 and 2013) and the overflow button last. Whichever button of a pair is
// visible, Shown() then lists it at its slot's place.
const std::vector<UINT> kAllTools = {2004, 2005, 2006, 2003, 2008, 2007, 2014, 2015, 2012, 2013, 2009};

TEST_F(PaneBarsTest, SlotsStandRightAlignedFrom160PixelsAndFromTheLeftWithTheOverflowBelow) {
    struct Case {
        int width;
        std::vector<int> xs;
        int overflowX;  // -1: not shown
    };
    // From 160 pixels the six buttons end at the right edge: at 400 the first stands at 400 - 30 -
    // 5 * 25 = 245. Below that they start at x 5 in steps of 25, as many as leave room for the
    // overflow button. At 67 two steps end at 55 and 12 pixels remain; at 66 there is one pixel
    // too few, so the second button goes. One button stays even at 30.
    const Case cases[] = {
        {400, {245, 270, 295, 320, 345, 370}, -1},
        {160, {5, 30, 55, 80, 105, 130}, -1},
        {159, {5, 30, 55, 80, 105}, 138},
        {100, {5, 30, 55}, 84},
        {67, {5, 30}, 55},
        {66, {5}, 42},
        {42, {5}, 30},
        {40, {5}, 28},  // kept inside the bar
        {30, {5}, 18},
    };
    for (const Case& c : cases) {
        const lumet::ToolBarPlaces p = lumet::PlaceToolBar(RECT{0, 0, c.width, 30}, 6);
        std::vector<int> xs;
        for (const POINT& at : p.buttons) {
            xs.push_back(static_cast<int>(at.x));
            EXPECT_EQ(at.y, 5) << c.width;
        }
        EXPECT_EQ(xs, c.xs) << c.width;
        // The sentinel -1 folds the flag and the position into one comparison, so a shown overflow
        // button at a width where none belongs fails as well.
        EXPECT_EQ(p.overflowShown ? static_cast<int>(p.overflow.x) : -1, c.overflowX) << c.width;
        if (p.overflowShown) {
            EXPECT_LE(p.overflow.x + lumet::kOverflowButtonWidth, c.width) << c.width;
        }
    }
}

TEST_F(PaneBarsTest, AWidePaneShowsItsSixSlotsRightAlignedAndEachClickWorksOnThePane) {
    // With setting 29 the bars show without a cursor over the pane, so the visible buttons can be
    // read at once.
    SetSetting(29, "1");
    MakePage();
    kvtest::TempFolder dir;
    // Settings 7 and 8 hold folder paths. They point into a temporary folder because the test goes
    // on to record and to take a picture.
    SetSetting(7, dir.Path().c_str());
    SetSetting(8, dir.Path().c_str());
    business_.SetResult("StartTalkBack", 0);
    CLiveVideoWnd& pane = Playing(3);
    CDlgLiveVideoFloatBar& bar = *pane.ToolBar();
    CRect r, own;
    bar.GetWindowRect(&r);
    pane.GetWindowRect(&own);
    // The bar covers the bottom 30 pixels of the pane over its full width.
    EXPECT_EQ(r, CRect(own.left, own.bottom - 30, own.right, own.bottom));
    const int w = r.Width();
    // Below 160 pixels the formula in the next step would not hold, because the buttons then start
    // at the left.
    ASSERT_GE(w, 160);
    // The x of slot k, counted from 1: for a bar of 400 pixels at(1) is 400 - 30 - 125 = 245 and
    // at(6) is 370, the same as in the table of the geometry test.
    const auto at = [&](int k) { return w - 30 - 25 * (6 - k); };
    EXPECT_EQ(Shown(bar, kAllTools),
              (std::vector<std::pair<UINT, int>>{
                  {2004, at(1)}, {2005, at(2)}, {2003, at(3)}, {2008, at(4)}, {2014, at(5)}, {2012, at(6)}}));

    // Each pair swaps in its slot after the pane's operation succeeded.
    business_.SetResult("LockVideoChannel", 0);
    // Buttons are fetched by id and not by slot, so the test names the one that must be in the
    // slot at that moment. Clicking 2005 puts 2006 in its place, which is the one clicked further
    // down to stop.
    Click(bar.Button(2005));
    EXPECT_EQ(business_.CallCount("RecordStart"), 1);
    Click(bar.Button(2008));
    EXPECT_EQ(business_.CallCount("AudioStart"), 1);
    Click(bar.Button(2012));
    // The second argument tells locking from unlocking: true here, false after the click on 2013
    // below.
    EXPECT_TRUE(business_.LastCall("LockVideoChannel").Arg<bool>(1));
    Click(bar.Button(2014));
    EXPECT_EQ(business_.CallCount("StartTalkBack"), 1);
    // The business manager now reports the talkback; the grid's refresh after event 8 reads it.
    business_.TalkbackDeviceId = kGate;
    pane.RefreshToolBar();
    // Has no partner button: the click takes the picture and slot 3 keeps 2003 before and after.
    Click(bar.Button(2003));
    EXPECT_EQ(business_.CallCount("CapturePic"), 1);
    EXPECT_EQ(Shown(bar, kAllTools),
              (std::vector<std::pair<UINT, int>>{
                  {2004, at(1)}, {2006, at(2)}, {2003, at(3)}, {2007, at(4)}, {2015, at(5)}, {2013, at(6)}}));
    Click(bar.Button(2006));
    EXPECT_EQ(business_.CallCount("RecordStop"), 1);
    Click(bar.Button(2007));
    EXPECT_EQ(business_.CallCount("AudioStop"), 1);
    Click(bar.Button(2013));
    EXPECT_FALSE(business_.LastCall("LockVideoChannel").Arg<bool>(1));
    // Cleared before the click, since the talk state is read from this value. The slot is then
    // back to 2014 without another RefreshToolBar from the test.
    business_.TalkbackDeviceId.clear();
    Click(bar.Button(2015));
    EXPECT_EQ(business_.CallCount("StopTalkBack"), 1);
    EXPECT_FALSE(pane.IsTalking());
    EXPECT_EQ(Shown(bar, kAllTools),
              (std::vector<std::pair<UINT, int>>{
                  {2004, at(1)}, {2005, at(2)}, {2003, at(3)}, {2008, at(4)}, {2014, at(5)}, {2012, at(6)}}));

    // PTZ opens the grid's panel for this pane; every click there selected the pane first.
    Grid().SelectVideoWnd(1);
    Click(bar.Button(2004));
    // Another pane was selected just before, so the 3 can only come from the click.
    EXPECT_EQ(Grid().GetSelected(), 3);
    ASSERT_NE(Grid().PtzPanel(), nullptr);
    EXPECT_TRUE(Grid().PtzPanel()->IsWindowVisible());
}

TEST_F(PaneBarsTest, ButtonStatesChooseEachSlotsButtonForTheFourFlagsAndEventsReachThem) {
    SetSetting(29, "1");
    MakePage();
    CLiveVideoWnd& pane = Playing(1);
    CDlgLiveVideoFloatBar& bar = *pane.ToolBar();
    struct Case {
        bool recording, sound, talking, locked;
        std::vector<UINT> inSlots;
    };
    // Slots 1 and 3 are fixed. Recording swaps slot 2 from 2005 to 2006, sound swaps slot 4 from
    // 2008 to 2007, talking swaps slot 5 from 2014 to 2015 and the lock swaps slot 6 from 2012 to
    // 2013. One row per flag shows that it leaves the other slots alone, and the last row sets the
    // four together.
    const Case cases[] = {
        {false, false, false, false, {2004, 2005, 2003, 2008, 2014, 2012}},
        {true, false, false, false, {2004, 2006, 2003, 2008, 2014, 2012}},
        {false, true, false, false, {2004, 2005, 2003, 2007, 2014, 2012}},
        {false, false, true, false, {2004, 2005, 2003, 2008, 2015, 2012}},
        {false, false, false, true, {2004, 2005, 2003, 2008, 2014, 2013}},
        {true, true, true, true, {2004, 2006, 2003, 2007, 2015, 2013}},
    };
    for (const Case& c : cases) {
        // Goes to the bar directly, past the pane, so the flags can be combined without a
        // recording, a sound or a talkback running.
        bar.SetButtonStates(c.recording, c.sound, c.talking, c.locked);
        EXPECT_EQ(Ids(bar.SlotButtons()), c.inSlots);
        std::vector<UINT> visible;
        for (const auto& [id, x] : Shown(bar, kAllTools)) visible.push_back(id);
        // Six visible buttons mean that the partner of each chosen button was hidden and not left
        // beneath it.
        EXPECT_EQ(visible.size(), 6u);
    }
    // A takeover of the lock by another user gives the pane its lock button back.
    bar.SetButtonStates(false, false, false, true);
    pane.LoseLock();
    // Index 5 is slot 6, where the lock pair stands.
    EXPECT_EQ(Ids(bar.SlotButtons())[5], 2012u);
}

TEST_F(PaneBarsTest, ANarrowPaneOverflowsIntoTheExpandedBarWhichFollowsTheSound) {
    SetSetting(29, "1");
    MakePage();
    Grid().SetLayoutMode(6, false);  // 64 panes of about 97 pixels
    CLiveVideoWnd& pane = Playing(10);
    CDlgLiveVideoFloatBar& bar = *pane.ToolBar();
    CRect r;
    bar.GetClientRect(&r);
    ASSERT_LT(r.Width(), 160);
    // The expected places come from the layout function and the bar's real width, so the test does
    // not depend on the exact pane size. The geometry itself is checked with fixed numbers in its
    // own test.
    const lumet::ToolBarPlaces places = lumet::PlaceToolBar(r, 6);
    ASSERT_TRUE(places.overflowShown);
    const size_t fit = places.buttons.size();
    ASSERT_LT(fit, 6u);
    const auto shown = Shown(bar, kAllTools);
    // The fitting slots plus the overflow button. At a width of 100, for instance, three slots
    // fit, four buttons show, and slots 4 to 6 with 2008, 2014 and 2012 are left over.
    ASSERT_EQ(shown.size(), fit + 1);
    EXPECT_EQ(shown.back(), (std::pair<UINT, int>{2009, static_cast<int>(places.overflow.x)}));
    const std::vector<UINT> states = {2004, 2005, 2003, 2008, 2014, 2012};
    EXPECT_EQ(Ids(bar.OverflowButtons()), std::vector<UINT>(states.begin() + fit, states.end()));

    // Opened: exactly the hidden slots, in slot order, beneath the overflow button.
    pane.StartRecord();  // a recording pane: only slot 2 differs, and it fits
    Click(bar.Button(2009));
    CDlgVideoFloatBarExpand& expand = *bar.Expand();
    ASSERT_TRUE(expand.IsWindowVisible());
    EXPECT_EQ(Ids(expand.ShownButtons()), std::vector<UINT>(states.begin() + fit, states.end()));
    CRect button, below;
    bar.Button(2009)->GetWindowRect(&button);
    expand.GetWindowRect(&below);
    // A step of 25 for each hidden slot and 10 more for the margins: three hidden slots give 85
    // pixels. The expanded bar hangs from the overflow button with their right edges in line, so
    // it grows to the left.
    const int width = 25 * static_cast<int>(6 - fit) + 10;
    EXPECT_EQ(below, CRect(button.right - width, button.bottom, button.right, button.bottom + 30));
    // The first hidden slot starts at x 5, the same left margin as in a narrow tool bar.
    EXPECT_EQ(Shown(expand, kAllTools).front(), (std::pair<UINT, int>{states[fit], 5}));

    // The sound swaps inside the open expanded bar too, and its own button works on the pane.
    ASSERT_EQ(pane.OpenSound(), 0);
    // The expected list is the earlier one with 2008 exchanged for 2007; the other hidden slots
    // keep their order.
    std::vector<UINT> withSound(states.begin() + fit, states.end());
    for (UINT& id : withSound)
        if (id == 2008) id = 2007;
    EXPECT_EQ(Ids(expand.ShownButtons()), withSound);
    EXPECT_TRUE(expand.Button(2007)->IsWindowVisible());
    EXPECT_FALSE(expand.Button(2008)->IsWindowVisible());
    Click(expand.Button(2007));
    EXPECT_EQ(business_.CallCount("AudioStop"), 1);
    EXPECT_FALSE(pane.IsSoundOn());
    // The bar stays open after a click on one of its buttons, and the slot shows 2008 again.
    EXPECT_TRUE(expand.Button(2008)->IsWindowVisible());

    // A second click on the overflow button closes it.
    Click(bar.Button(2009));
    EXPECT_FALSE(expand.IsWindowVisible());
}

TEST_F(PaneBarsTest, ClicksOnEitherBarSelectThePaneAndOnlyTheToolBarTellsOfMoves) {
    SetSetting(29, "1");
    MakePage();
    CLiveVideoWnd& pane = Playing(2);
    CDlgLiveVideoFloatBar& tool = *pane.ToolBar();
    CDlgLiveVideoFloatTitleBar& title = *pane.TitleBar();
    EXPECT_EQ(title.Title(), "东门 Gate");
    int menus = 0;
    // Counts the menus and chooses nothing, so a right click has no effect beyond selecting the
    // pane and opening the menu.
    kvui::test::SetMenuHandler([&](CMenu&) { ++menus; });

    struct Case {
        CWnd* target;
        const char* name;
    };
    // Each bar is tried on its own surface and on a child window, because a press on a child must
    // reach the pane too. Button 2003 stands for the tool buttons since its slot does not swap.
    const Case cases[] = {{&tool, "tool bar"}, {tool.Button(2003), "tool button"},
                          {&title, "title bar"}, {&title.TitleStatic(), "title text"}};
    for (const Case& c : cases) {
        // Selecting pane 1 before the left click, and again before the right click, makes each
        // button prove the selection of pane 2 by itself.
        Grid().SelectVideoWnd(1);
        Mouse(*c.target, QEvent::MouseButtonPress, Qt::LeftButton);
        Mouse(*c.target, QEvent::MouseButtonRelease, Qt::LeftButton);
        EXPECT_EQ(Grid().GetSelected(), 2) << c.name;
        Grid().SelectVideoWnd(1);
        const int before = menus;
        Mouse(*c.target, QEvent::MouseButtonPress, Qt::RightButton);
        Mouse(*c.target, QEvent::MouseButtonRelease, Qt::RightButton);
        EXPECT_EQ(Grid().GetSelected(), 2) << c.name;
        EXPECT_EQ(menus, before + 1) << c.name << ": the pane's menu";
    }

    // Moves: the tool bar's reach the grid as the pane's own; the title bar's never.
    host_.received.clear();
    Mouse(title, QEvent::MouseMove, Qt::NoButton, {30, 5});
    Mouse(title, QEvent::MouseMove, Qt::NoButton, {40, 5});
    EXPECT_EQ(CursorMessages(), 0);
    // The first move over the tool bar is reported at once, as one message, where two moves over
    // the title bar gave none.
    Mouse(tool, QEvent::MouseMove, Qt::NoButton, {30, 5});
    EXPECT_EQ(CursorMessages(), 1);

    // The title bar's close button closes the video.
    Click(&title.CloseButton());
    EXPECT_EQ(business_.CallCount("StopRealPlay"), 1);
    EXPECT_FALSE(pane.IsOpened());
}

// The rows of the title text that hold any pixel other than the static's background.
std::pair<int, int> TitleInkRows(CFontStatic& title) {
    const QImage shot = uitest::Grab(title);
    // The corner pixel serves as the background colour, so the text must not reach the top left
    // corner.
    const COLORREF background = uitest::PixelAt(shot, 0, 0);
    // Start values for a static without ink: top stays at the height and bottom at -1, which the
    // caller tests before it uses the rows.
    int top = shot.height(), bottom = -1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (uitest::PixelAt(shot, x, y) != background) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return {top, bottom};
}

TEST_F(PaneBarsTest, ALongCameraNameStaysOnOneLineOfTheTitleBarInWideAndNarrowPanes) {
    SetSetting(29, "1");
    // Set before the video opens, because the title is filled from the camera record at that
    // point.
    business_.Cameras[kGate].Name = "东门停车场入口北侧高清球机 Gate North Entrance";
    MakePage();
    for (int mode : {4, 6}) {
        // The pane of the pass before is closed, so that the video opens anew in the next layout.
        // In the first pass there is nothing to close.
        Grid().CloseAllVideo();
        Grid().SetLayoutMode(mode, false);
        CLiveVideoWnd& pane = Playing(1);
        CDlgLiveVideoFloatTitleBar& title = *pane.TitleBar();
        EXPECT_EQ(title.Title(), business_.Cameras[kGate].Name) << "the whole name is kept";
        const auto [top, bottom] = TitleInkRows(title.TitleStatic());
        ASSERT_GE(bottom, 0) << mode;
        // A second line of text would add its own height to the span of ink rows and go past 16.
        EXPECT_LE(bottom - top, 16) << mode << ": one line";
        CRect text, close;
        title.TitleStatic().GetWindowRect(&text);
        title.CloseButton().GetWindowRect(&close);
        // The ink rows count from the top of the static, so its screen position is added twice and
        // halved with the sum. With the static at 100 and ink from 8 to 20 the middle is (108 +
        // 120) / 2 = 114, which may be 3 pixels from the button's middle.
        EXPECT_NEAR((text.top + top + text.top + bottom) / 2.0, close.CenterPoint().y, 3)
            << mode << ": level with the close button";
    }
}

TEST_F(PaneBarsTest, TheBarsShowWhileTheCursorIsOverThePaneOrAlwaysWithSetting29) {
    // Setting 29 is not set here, so the bars have their windows after opening but stay hidden
    // until the cursor comes.
    MakePage();
    CLiveVideoWnd& pane = Playing(1);
    EXPECT_FALSE(pane.IsToolBarShown());
    EXPECT_FALSE(pane.ToolBar()->IsWindowVisible());
    Mouse(pane, QEvent::MouseMove, Qt::NoButton, {50, 50});
    EXPECT_TRUE(pane.ToolBar()->IsWindowVisible());
    EXPECT_TRUE(pane.TitleBar()->IsWindowVisible());
    // Hidden with the view, shown again only as the rules allow.
    pane.ApplyBarsShown(false);
    EXPECT_FALSE(pane.ToolBar()->IsWindowVisible());
    EXPECT_FALSE(pane.TitleBar()->IsWindowVisible());
    SetSetting(29, "1");
    // The setting is read at this call: the bars show although the page and the video were opened
    // without it.
    pane.ApplyBarsShown(true);
    EXPECT_TRUE(pane.ToolBar()->IsWindowVisible());
    EXPECT_TRUE(pane.TitleBar()->IsWindowVisible());
    // Setting 1 off: never.
    SetSetting(1, "0");
    // Hidden first, so the state checked below is the result of the second call. Setting 29 is
    // still on, which shows that setting 1 has the last word.
    pane.ApplyBarsShown(false);
    pane.ApplyBarsShown(true);
    EXPECT_FALSE(pane.ToolBar()->IsWindowVisible());
    ASSERT_EQ(pane.CloseVideo(), 0);
    EXPECT_FALSE(pane.IsTitleBarShown());
}

// The bars composed over their pane as the screen shows them (the pop-ups at half alpha):
// a wide pane with both bars, a narrow one with a long camera name and its expanded bar open.
TEST_F(PaneBarsTest, Screenshots) {
    // The painter ends with the lambda, so the image is free for the next painter or for saving.
    const auto blend = [](QImage& under, CWnd& over, QPoint at) {
        QPainter p(&under);
        p.setOpacity(0.5);
        p.drawImage(at, kittest::Shot(over));
    };
    for (const char* skin : {"Nocta", "Cyano"}) {
        // Loads the skin anew in each pass and restores the short camera name that the second half
        // of the pass before replaced.
        UseSkin(skin);
        SetSetting(29, "1");
        MakePage(1000, 700);
        CLiveVideoWnd& wide = Playing(1);
        ASSERT_NE(wide.ToolBar()->GetSafeHwnd(), 0) << skin;
        wide.OpenSound();
        QCoreApplication::processEvents();
        CRect own;
        wide.GetWindowRect(&own);
        QImage image = kittest::Shot(wide);
        // Title bar at the top and tool bar over the last 30 pixels, the places the bars have on
        // the screen.
        blend(image, *wide.TitleBar(), QPoint(0, 0));
        blend(image, *wide.ToolBar(), QPoint(0, own.Height() - 30));
        const QString lower = QString(skin).toLower();
        EXPECT_TRUE(image.save(QString("%1/lumet_pane_toolbar_%2.png").arg(kittest::ScreenshotDir(), lower)));
        EXPECT_TRUE(kittest::Shot(*wide.TitleBar()).save(
            QString("%1/lumet_titlebar_%2.png").arg(kittest::ScreenshotDir(), lower)));

        Grid().CloseAllVideo();
        Grid().SetLayoutMode(6, false);
        // Changed while no video is open; the pane opened next takes the new name into its title.
        business_.Cameras[kGate].Name = "东门停车场入口北侧 Gate North";  // cut short in the title
        CLiveVideoWnd& narrow = Playing(10);
        Click(narrow.ToolBar()->Button(2009));
        CRect pane, expand;
        narrow.GetWindowRect(&pane);
        narrow.ToolBar()->Expand()->GetWindowRect(&expand);
        // Wide enough for the pane and the expanded bar together, since that bar may reach past
        // the pane's left edge, and high enough down to the bar's bottom. The 4 extra pixels are a
        // margin of 2 on each side.
        QImage canvas(std::max(pane.right, expand.right) - std::min(pane.left, expand.left) + 4,
                      expand.bottom - pane.top + 4, QImage::Format_ARGB32);
        canvas.fill(QColor(20, 20, 20));
        // Screen position of the canvas corner, margin included. With the pane's left edge at 200
        // and the bar's at 190 it is 188, so the pane is drawn at x 12 and the bar at x 2.
        const QPoint origin(std::min(pane.left, expand.left) - 2, pane.top - 2);
        {
            // The block ends this painter before blend opens its own, because Qt allows one active
            // painter on an image at a time.
            QPainter p(&canvas);
            p.drawImage(QPoint(pane.left, pane.top) - origin, kittest::Shot(narrow));
        }
        blend(canvas, *narrow.TitleBar(), QPoint(pane.left, pane.top) - origin);
        blend(canvas, *narrow.ToolBar(), QPoint(pane.left, pane.bottom - 30) - origin);
        blend(canvas, *narrow.ToolBar()->Expand(), QPoint(expand.left, expand.top) - origin);
        // Enlarged three times, as the narrow pane measures only about 97 pixels across.
        EXPECT_TRUE(canvas.scaled(canvas.size() * 3).save(
            QString("%1/lumet_narrow_toolbar_%2.png").arg(kittest::ScreenshotDir(), lower)));
        // The windows must be gone before the next pass frees the skin module, and the host window
        // is created again there.
        ClosePage();
    }
}

}  // namespace pane_bars_test
