// The control bar under the grid as the operator meets it: its buttons in their places, their
// shown and enabled states for the flags and the camera events, clicks on the real buttons,
// the volume pop-up, talkback, cycling through its seam, the floating host in full screen and
// its picture in both skins.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Business/tests/support/FakeBusiness.h"
#include "Platform/Ui/Desktop.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/DlgVolumeCtrl.h"
#include "UiKit/KitSkinModule.h"
#include "UiKit/SkinXml.h"
#include "UiKit/TipData.h"
#include "UiKit/tests/ScreenshotSupport.h"
#include "plugins/Lumet/Bars/CtrlBarLayout.h"
#include "plugins/Lumet/Bars/DlgInfoShow.h"
#include "plugins/Lumet/Bars/DlgLiveVideoCtrBarFloat.h"
#include "plugins/Lumet/Bars/DlgLiveVideoCtrlBar.h"
#include "plugins/Lumet/Bars/DlgViewSwitch.h"
#include "plugins/Lumet/DlgLiveVideo.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/Pane/ViewShown.h"

namespace ctrl_bar_test {

constexpr const char* kGate = "34020000001310000001";
constexpr const char* kYard = "34020000001310000002";
// Different handles, so a recorded call shows by its argument which camera's stream was meant.
constexpr long kGateHandle = 7;
constexpr long kYardHandle = 8;

// Cycling as the bar sees it: a cycle runs from a start to a stop.
struct FakeCycle : lumet::ICycleControl {
    void StartCycle(int mode, int interval) override {
        starts.emplace_back(mode, interval);
        running = true;
    }
    void StopCycle() override {
        ++stops;
        running = false;
    }
    bool IsSelectedPaneCycling() override { return running; }
    void CyclePage(bool forward) override { pages.push_back(forward); }
    bool running = false;
    std::vector<std::pair<int, int>> starts;
    int stops = 0;
    std::vector<bool> pages;
};

// Fake cycle settings with a fixed mode 2 and interval 180, so that the start made by a click can
// be recognised by its arguments. It owns a real pop-up window whose place can be measured, while
// shown and intervalEnabled record what the bar last asked for.
struct FakeCycleSettings : lumet::ICycleSettings {
    explicit FakeCycleSettings(CWnd* bar) { window.CreatePopup(CRect(0, 0, 100, 60)); (void)bar; }
    CWnd* Window() override { return &window; }
    bool IsShown() const override { return shown; }
    void Show(bool show) override { shown = show; }
    int Mode() const override { return 2; }
    int Interval() const override { return 180; }
    void EnableInterval(bool enable) override { intervalEnabled = enable; }
    uitest::RecordingWnd window;
    bool shown = false;
    bool intervalEnabled = true;
};

// Builds the live video page on a fake business with two cameras whose streams open with known
// handles. SetUp prepares the skin and the fakes; a test then calls MakePage, or makes the page
// itself when something more must be set before Create, and works the real buttons by their ids.
class CtrlBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseSkin("Nocta");
        AddCamera(kGate, "Gate");
        AddCamera(kYard, "东门");
        business_.SetResultFor("StartRealPlay", {kGate}, kGateHandle);
        business_.SetResultFor("StartRealPlay", {kYard}, kYardHandle);
        lumet::SetViewShown(true);
        // A modal dialog would wait for an operator, so each is answered with IDCANCEL at once;
        // the text of a message box is kept for the test to compare.
        kvui::test::SetModalHandler([this](CDialog& dialog) -> INT_PTR {
            if (auto* box = dynamic_cast<CDlgMessage*>(&dialog)) messages_.push_back(box->GetMessageText());
            return IDCANCEL;
        });
    }
    // The handlers go first, as they may point into this fixture. The page is destroyed before
    // host_, its parent, and the skin is freed last, once the style sheet and the kit no longer
    // refer to it.
    void TearDown() override {
        kvui::test::SetModalHandler(nullptr);
        kvui::test::SetScreenProvider(nullptr);
        kvui::test::SetCursorProvider(nullptr);
        if (page_ != nullptr) page_->DestroyWindow();
        page_.reset();
        host_.DestroyWindow();
        SkinXml::GetInstance()->Clear();
        SetKitSkinModule(0);
        if (skin_ != 0) FreeResourceModule(skin_);
    }
    // Points both the style sheet and the UI kit at the named skin. The former skin is freed
    // first, so a page made with it must be gone before this is called.
    void UseSkin(const char* name) {
        if (skin_ != 0) FreeResourceModule(skin_);
        skin_ = LoadSkinLibrary(std::string(KV_BIN_DIR) + "/skin", name);
        ASSERT_NE(skin_, 0) << name;
        SkinXml::GetInstance()->SetSkinModule(skin_);
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
        SetKitSkinModule(skin_);
    }
    void AddCamera(const char* id, const char* name) {
        KvDOMAIN::Camera camera;
        std::snprintf(camera.DeviceID, sizeof camera.DeviceID, "%s", id);
        camera.Name = name;
        camera.Status = 1;
        business_.Cameras[id] = camera;
    }
    // The page as the host makes it; the bar under the grid is 780 pixels wide.
    void MakePage(int width = 1000, int height = 700) {
        // The host comes first because it is the page's parent. Business and skin are set before
        // Create so that they are there when the page makes its windows.
        ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, width, height)));
        host_.ShowWindow(SW_SHOW);
        page_ = std::make_unique<CDlgLiveVideo>();
        page_->SetBusiness(&business_);
        page_->SetSkinModule(skin_);
        ASSERT_TRUE(page_->Create(&host_));
        page_->MoveWindow(0, 0, width, height);
        page_->ShowWindow(SW_SHOW);
        ASSERT_NE(page_->CtrlBar(), nullptr);
    }
    CDlgLiveVideoCtrlBar& Bar() { return *page_->CtrlBar(); }
    CDlgVideoView& Grid() { return *page_->VideoView(); }
    CPngButton& Button(UINT id) {
        CPngButton* button = Bar().Button(id);
        EXPECT_NE(button, nullptr) << id;
        return *button;
    }
    // A left click as the mouse gives it, then the posted work.
    static void Click(CWnd& wnd) {
        kvtest::ClickCentre(wnd);
        QCoreApplication::processEvents();
    }
    void ClickButton(UINT id) { Click(Button(id)); }
    // Opened in the pane and the stream said it plays.
    CLiveVideoWnd& Playing(const char* id, int number) {
        CLiveVideoWnd& pane = *Grid().GetVideoWnd(number);
        EXPECT_GE(pane.OpenVideo(id), 0);
        // Opening only asks for the stream; the pane counts as running after status 0 is reported
        // for its handle, and the wait below gives that report time to arrive.
        business_.FireRealPlayStatus(pane.PlayHandle(), 0);
        EXPECT_TRUE(uitest::WaitFor([&] { return pane.IsVideoRunning(); }));
        QCoreApplication::processEvents();
        return pane;
    }
    // The text of the first tool in the button's tip, or an empty string when there is no tip, no
    // tool or a record of another type.
    std::string TipOf(UINT id) {
        CustomToolTipPlain* tip = Button(id).GetToolTip();
        const auto* record = tip != nullptr && tip->GetToolCount() > 0
                                 ? dynamic_cast<const TipDataPlain*>(tip->GetRecord(0))
                                 : nullptr;
        return record != nullptr ? record->text : "";
    }
    bool Shown(UINT id) { return Button(id).IsWindowVisible() != FALSE; }
    bool Enabled(UINT id) { return Button(id).IsWindowEnabled() != FALSE; }
    // The window rectangle comes in screen coordinates and is turned into the bar's own, in which
    // the layout functions give their places.
    CRect InBar(CWnd& child) {
        CRect r;
        child.GetWindowRect(&r);
        Bar().ScreenToClient(&r);
        return r;
    }

    FakeBusiness business_;
    HMODULE skin_ = 0;
    uitest::RecordingWnd host_;
    std::unique_ptr<CDlgLiveVideo> page_;
    std::vector<std::string> messages_;
};

// The expected origins fit half the room left beside a width of 587, cut toward zero to a multiple
// of six: (1000 - 587) / 2 is 206, which gives 204, and (500 - 587) / 2 is -43, which gives -42,
// so the row then begins outside the client area. A left edge of 10 is added before the cut: 216,
// not 214.
TEST(CtrlBarLayoutTest, TheRowIsCentredOnANominalWidthAndCutOffWhenNarrower) {
    const struct {
        RECT client;
        int x0;
    } cases[] = {{{0, 0, 1000, 50}, 204}, {{0, 0, 780, 50}, 96},  {{0, 0, 587, 50}, 0},
                 {{0, 0, 500, 50}, -42},  {{10, 0, 1010, 50}, 216}, {{0, 0, 600, 47}, 6}};
    for (const auto& c : cases) EXPECT_EQ(lumet::CtrlBarOrigin(c.client), c.x0) << c.client.right;
}

// Places follow from the origin, 204 for this client: button 2001 stands 48 to its right, at 252.
// Six pairs share a place because one button of each replaces the other, such as 2002 and 2003.
// The small button 2009 sits at y 15 so that its 18 pixels are centred on the same line as the 36
// pixels from y 6.
TEST(CtrlBarLayoutTest, EveryButtonHasItsOffsetAndTheSeparatorsStandBetweenTheGroups) {
    const RECT client{0, 0, 1000, 50};
    const std::pair<UINT, POINT> places[] = {
        {2000, {204, 6}}, {2013, {204, 6}}, {2001, {252, 6}}, {2002, {303, 6}}, {2003, {303, 6}},
        {2004, {351, 6}}, {2005, {399, 6}}, {2014, {399, 6}}, {2006, {450, 6}}, {2007, {498, 6}},
        {2008, {546, 6}}, {2012, {546, 6}}, {2009, {585, 15}}, {2010, {609, 6}}, {2011, {609, 6}},
        {2015, {657, 6}}, {2016, {657, 6}}};
    for (const auto& [id, at] : places) {
        const POINT got = lumet::CtrlBarButtonPos(id, client);
        EXPECT_EQ(got.x, at.x) << id;
        EXPECT_EQ(got.y, at.y) << id;
    }
    // Each line falls in a gap between buttons: 296 between 288, where 2001 ends, and 303; 391
    // between 387 and 399; 606 between 603 and 609.
    EXPECT_EQ(lumet::CtrlBarSeparators(client), (std::array<int, 3>{296, 391, 606}));
    const RECT gauges = lumet::CtrlBarGaugesRect(client);
    EXPECT_EQ(CRect(gauges), CRect(845, 4, 997, 46));
}

// A page 1220 wide leaves the bar 1000, as its left edge is at 220, so the numbers of the layout
// tests apply to the real windows. The bar is 50 high and ends 3 pixels above the page's bottom.
TEST_F(CtrlBarTest, TheBarSitsUnderTheGridWithItsSeventeenButtonsInPlace) {
    MakePage(1220, 700);  // a bar of 1000 x 50
    CRect bar;
    Bar().GetWindowRect(&bar);
    page_->ScreenToClient(&bar);
    EXPECT_EQ(bar, CRect(220, 647, 1220, 697));
    std::vector<UINT> order;
    for (const lumet::CtrlBarButton& row : lumet::kCtrlBarButtons) order.push_back(row.id);
    EXPECT_EQ(order, (std::vector<UINT>{2000, 2013, 2001, 2002, 2003, 2004, 2005, 2014, 2006, 2007,
                                         2008, 2009, 2010, 2011, 2012, 2015, 2016}));
    for (const lumet::CtrlBarButton& row : lumet::kCtrlBarButtons) {
        const POINT at = lumet::CtrlBarButtonPos(row.id, CRect(0, 0, 1000, 50));
        const int size = row.id == 2009 ? 18 : 36;
        EXPECT_EQ(InBar(Button(row.id)), CRect(at.x, at.y, at.x + size, at.y + size)) << row.id;
    }
    ASSERT_NE(Bar().InfoShow(), nullptr);
    EXPECT_EQ(InBar(*Bar().InfoShow()), CRect(845, 4, 997, 46));
}

TEST_F(CtrlBarTest, ADraggedSplitterTakesTheBarsLeftEdgeAlongWithTheGrids) {
    MakePage(1000, 700);
    QWidget* splitter = page_->Splitter().GetQWidget();
    // The target is given in the page's coordinates but Drag takes the splitter's, so it goes
    // through global ones.
    const QPoint to = splitter->mapFromGlobal(page_->GetQWidget()->mapToGlobal(QPoint(252, 200)));
    kvtest::Drag(splitter, QPoint(2, 2), to);
    CRect bar;
    Bar().GetWindowRect(&bar);
    page_->ScreenToClient(&bar);
    EXPECT_EQ(bar, CRect(255, 647, 1000, 697));
    // The drag moved only the left edge. The next resize brings the other height, 47 instead of
    // 50, still 3 pixels above the bottom: 701 - 3 = 698.
    page_->MoveWindow(0, 0, 1000, 701);  // the dragged regime's own place
    Bar().GetWindowRect(&bar);
    page_->ScreenToClient(&bar);
    EXPECT_EQ(bar, CRect(255, 651, 1000, 698));
}

TEST_F(CtrlBarTest, WithNothingPlayingTheSelectedPaneActionsAreOff) {
    MakePage();
    EXPECT_TRUE(Shown(2000));
    EXPECT_FALSE(Shown(2013));
    EXPECT_TRUE(Shown(2002));
    EXPECT_FALSE(Shown(2003));
    // 2006 and 2007 are off for another reason than the rest: they turn the pages of a cycle, and
    // none runs.
    for (UINT id : {2004u, 2005u, 2011u, 2006u, 2007u}) EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Shown(2011));
    EXPECT_FALSE(Shown(2010));
    // Hidden by the first refresh.
    EXPECT_FALSE(Shown(2014));
    EXPECT_TRUE(Shown(2008));
    EXPECT_FALSE(Shown(2012));
    EXPECT_TRUE(Shown(2015));
    EXPECT_FALSE(Enabled(2015));
    EXPECT_FALSE(Shown(2016));
}

TEST_F(CtrlBarTest, CameraEventsSetTheFlagsAndTheButtonsFollow) {
    MakePage();
    Grid().GetVideoWnd(2)->OpenVideo(kYard);  // some pane has a camera open
    const struct {
        int event;
        bool anyOpen, playing, recording, soundOn;
        bool snapshot, volumeOn, stopAll, stopRecord;
    } steps[] = {
        {3, true, false, false, false, false, false, true, false},
        {4, true, true, false, false, true, false, true, false},
        {1, true, true, true, false, true, false, true, true},
        {6, true, true, true, true, true, true, true, true},
        {7, true, true, true, false, true, false, true, true},
        {2, true, true, false, false, true, false, true, false},
        {8, true, true, false, false, true, false, true, false},
        {9, true, true, false, false, true, false, true, false},
        {6, true, true, false, true, true, true, true, false},
        // A stop clears playing; a pane still open keeps any open; every refresh then clears
        // recording and sound.
        {5, true, false, false, false, false, false, true, false},
    };
    // The bar keeps its flags from row to row, so the order of the table matters: 4 sets playing,
    // 1 recording and 6 sound, then 7 and 2 take back sound and recording, while 8 and 9 change
    // none of them. The second 6 turns the sound on again so that the stop, 5, has a flag to
    // clear.
    for (const auto& s : steps) {
        Bar().SetState(s.event);
        EXPECT_EQ(Bar().AnyOpen(), s.anyOpen) << s.event;
        EXPECT_EQ(Bar().Playing(), s.playing) << s.event;
        EXPECT_EQ(Bar().Recording(), s.recording) << s.event;
        EXPECT_EQ(Bar().SoundOn(), s.soundOn) << s.event;
        EXPECT_EQ(Enabled(2004), s.snapshot) << s.event;
        EXPECT_EQ(Enabled(2005), s.snapshot) << s.event;
        EXPECT_EQ(Shown(2010), s.volumeOn) << s.event;
        EXPECT_EQ(Shown(2011), !s.volumeOn) << s.event;
        EXPECT_EQ(Shown(2003), s.stopAll) << s.event;
        EXPECT_EQ(Shown(2014), s.stopRecord) << s.event;
        EXPECT_EQ(Shown(2005), !s.stopRecord) << s.event;
    }
    // Now event 5 finds no pane open, so the any-open flag goes false and 2002 takes its place
    // back from 2003.
    Grid().CloseAllVideo();
    Bar().SetState(5);
    EXPECT_FALSE(Bar().AnyOpen());
    EXPECT_TRUE(Shown(2002));
}

TEST_F(CtrlBarTest, APlayingPaneAndThenSelectingAnotherRereadTheFlags) {
    MakePage();
    Playing(kYard, 3);  // not the selected pane
    // The status event set the flag although another pane is selected. Selecting reads the flags
    // from the chosen pane instead, so pane 2 clears playing and pane 3 sets it again.
    EXPECT_TRUE(Bar().Playing());
    EXPECT_TRUE(Enabled(2004));
    Grid().SelectVideoWnd(2);  // an empty pane
    EXPECT_FALSE(Bar().Playing());
    EXPECT_FALSE(Enabled(2004));
    EXPECT_TRUE(Bar().AnyOpen());
    Grid().SelectVideoWnd(3);
    EXPECT_TRUE(Bar().Playing());
}

TEST_F(CtrlBarTest, SnapshotRecordAndStopAllActOnTheSelectedPaneAndTheGrid) {
    KvDOMAIN::Cavel folder;
    std::snprintf(folder.PrimaryValue, sizeof folder.PrimaryValue, "%s", "/tmp");
    business_.Cavels[7] = folder;
    business_.Cavels[8] = folder;
    MakePage();
    Playing(kGate, 1);
    ClickButton(2004);
    EXPECT_EQ(business_.CallCount("CapturePic"), 1);
    EXPECT_EQ(business_.LastCall("CapturePic").Arg<long>(0), kGateHandle);
    ClickButton(2005);
    EXPECT_EQ(business_.CallCount("RecordStart"), 1);
    EXPECT_TRUE(Shown(2014));  // the pane reported it
    ClickButton(2014);
    EXPECT_EQ(business_.CallCount("RecordStop"), 1);
    EXPECT_TRUE(Shown(2005));
    ClickButton(2003);
    EXPECT_EQ(business_.CallCount("StopRealPlay"), 1);
    EXPECT_FALSE(Grid().IsAnyVideoOpen());
    EXPECT_TRUE(Shown(2002));
    // Nothing open: the device panel plays its selected group, and there is none.
    ClickButton(2002);
    EXPECT_EQ(messages_, (std::vector<std::string>{"请选择要播放的组！"}));
}

// The cursor rests on the record button while its tip shows: the click swaps the buttons, and
// the tip of the action before the click goes; resting there shows the new action's.
TEST_F(CtrlBarTest, TheRecordTipNamesTheActionTheButtonNowOffers) {
    KvDOMAIN::Cavel folder;
    std::snprintf(folder.PrimaryValue, sizeof folder.PrimaryValue, "%s", "/tmp");
    business_.Cavels[7] = folder;
    MakePage();
    Playing(kGate, 1);
    CRect place;
    // 2005 and 2014 lie at the same place, so the centre measured here serves for both after the
    // swap.
    Button(2005).GetWindowRect(&place);
    const POINT at{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
    kvui::test::SetCursorProvider([at](POINT* p) {
        *p = at;
        return true;
    });
    // Moves the mouse onto the given button at the fixed point and waits until its tip shows. The
    // point is mapped anew for each button since MoveTo takes the widget's own coordinates.
    const auto rest = [&](UINT id) {
        QWidget* w = Button(id).GetQWidget();
        const QPoint local = w->mapFromGlobal(QPoint(static_cast<int>(at.x), static_cast<int>(at.y)));
        kvtest::MoveTo(w, local);
        return uitest::WaitFor([&] { return Button(id).GetToolTip()->IsShowing(); });
    };
    ASSERT_TRUE(rest(2005));
    EXPECT_EQ(TipOf(2005), "启动录像");
    ClickButton(2005);
    ASSERT_TRUE(Shown(2014));
    // The button is hidden now and its tip must go with it, or the old action's text would stay
    // over the new button.
    EXPECT_FALSE(Button(2005).GetToolTip()->IsShowing());
    EXPECT_TRUE(rest(2014));
    EXPECT_EQ(TipOf(2014), "停止录像");
    EXPECT_FALSE(Button(2005).GetToolTip()->IsShowing());
    kvui::test::SetCursorProvider(nullptr);
}

TEST_F(CtrlBarTest, TheVolumeButtonOpensThePopupAboveItAndItsButtonsSwitchTheSound) {
    MakePage();
    Playing(kGate, 1);
    CDlgVolumeCtrl* volume = Bar().VolumeCtrl();
    ASSERT_NE(volume, nullptr);
    ClickButton(2011);
    ASSERT_TRUE(volume->IsPopupShown());
    CRect button, popup;
    Button(2011).GetWindowRect(&button);
    volume->GetWindowRect(&popup);
    EXPECT_EQ(popup.TopLeft(), CPoint(button.left, button.top - 120));
    // Named for the state it shows: it is there while the sound is off, and a click on it turns
    // the sound on, hence AudioStart.
    Click(volume->SoundOffButton());
    EXPECT_EQ(business_.CallCount("AudioStart"), 1);
    EXPECT_TRUE(Bar().SoundOn());
    EXPECT_TRUE(Shown(2010));
    EXPECT_TRUE(volume->SoundOnButton().IsWindowVisible());
    Click(volume->SoundOnButton());
    EXPECT_EQ(business_.CallCount("AudioStop"), 1);
    EXPECT_FALSE(Bar().SoundOn());
    // Switching the sound off has brought 2011 back in place of 2010, so the closing click goes to
    // the same button as the opening one.
    ClickButton(2011);  // a second click closes it
    EXPECT_FALSE(volume->IsPopupShown());
}

TEST_F(CtrlBarTest, TalkbackSwapsItsButtonsAndTheStopTipNamesTheCameraAfterItsEvent) {
    MakePage();
    Playing(kYard, 1);
    EXPECT_TRUE(Enabled(2015));
    {
        std::lock_guard<std::mutex> guard(business_.Lock());
        business_.TalkbackDeviceId = kYard;
    }
    // With -1 instead of a camera event the refresh swaps the buttons but leaves the general tip;
    // the tip names the camera after event 8.
    Bar().UpdateButtons(-1);
    EXPECT_TRUE(Shown(2016));
    EXPECT_FALSE(Shown(2015));
    EXPECT_EQ(TipOf(2016), "停止语音通话");
    Bar().SetState(8);
    EXPECT_EQ(TipOf(2016), "东门正在语音通话中,点击可停止");
    ClickButton(2016);
    EXPECT_EQ(business_.CallCount("StopTalkBack"), 1);
}

TEST_F(CtrlBarTest, CyclingGoesThroughItsSeamAndLocksTheIntervalWhileItRuns) {
    FakeCycle cycle;
    FakeCycleSettings* settings = nullptr;
    // Made by hand because MakePage has no step for the factory, which is set before Create so
    // that the page uses the fake settings.
    ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, 1000, 700)));
    page_ = std::make_unique<CDlgLiveVideo>();
    page_->SetBusiness(&business_);
    page_->SetSkinModule(skin_);
    page_->SetCycleSettingsFactory([&](CWnd* bar, HMODULE) {
        auto made = std::make_unique<FakeCycleSettings>(bar);
        // Ownership leaves with the returned pointer; the raw one lets the test look at the fake
        // while the page lives.
        settings = made.get();
        return made;
    });
    ASSERT_TRUE(page_->Create(&host_));
    page_->MoveWindow(0, 0, 1000, 700);
    host_.ShowWindow(SW_SHOW);
    page_->ShowWindow(SW_SHOW);
    ASSERT_NE(settings, nullptr);
    Bar().SetCycleControl(&cycle);
    ClickButton(2007);  // disabled while nothing cycles
    EXPECT_TRUE(cycle.pages.empty());
    ClickButton(2008);
    EXPECT_EQ(cycle.starts, (std::vector<std::pair<int, int>>{{2, 180}}));
    EXPECT_TRUE(Shown(2012));
    EXPECT_FALSE(Shown(2008));
    EXPECT_TRUE(Enabled(2006));
    // The interval is locked while a cycle runs and enabled again by the stop below.
    EXPECT_FALSE(settings->intervalEnabled);
    ClickButton(2006);
    ClickButton(2007);
    EXPECT_EQ(cycle.pages, (std::vector<bool>{false, true}));
    ClickButton(2009);
    EXPECT_TRUE(settings->shown);
    CRect gear, popup;
    Button(2009).GetWindowRect(&gear);
    settings->window.GetWindowRect(&popup);
    EXPECT_EQ(popup.TopLeft(), CPoint(gear.left, gear.top - 160));
    ClickButton(2009);
    EXPECT_FALSE(settings->shown);
    ClickButton(2012);
    EXPECT_EQ(cycle.stops, 1);
    EXPECT_TRUE(Shown(2008));
    EXPECT_FALSE(Enabled(2007));
    EXPECT_TRUE(settings->intervalEnabled);
}

TEST_F(CtrlBarTest, ThePagesBarOpensTheCycleSettingsAndStartsTheGridsCycle) {
    MakePage();
    lumet::ICycleSettings* settings = Bar().CycleSettings();
    ASSERT_NE(settings, nullptr);
    ClickButton(2009);
    EXPECT_TRUE(settings->IsShown());
    CRect gear, popup;
    Button(2009).GetWindowRect(&gear);
    settings->Window()->GetWindowRect(&popup);
    EXPECT_EQ(popup.TopLeft(), CPoint(gear.left, gear.top - 160));
    ClickButton(2009);
    EXPECT_FALSE(settings->IsShown());
    // No group chosen in the device panel: the grid says so and nothing cycles.
    ClickButton(2008);
    // The start ended in a message, so the start button stays and the page buttons remain off: the
    // bar shows whether a cycle runs, not that a click was made.
    EXPECT_EQ(messages_, (std::vector<std::string>{"请选择轮巡组！"}));
    EXPECT_TRUE(Shown(2008));
    EXPECT_FALSE(Enabled(2007));
}

TEST_F(CtrlBarTest, FullScreenMovesTheBarIntoTheHostAtTheScreensBottom) {
    // A fixed screen size makes the host's place the same on every machine: its top is at 1080 -
    // 49 = 1031.
    kvui::test::SetScreenProvider([] { return SIZE{1920, 1080}; });
    MakePage();
    CDlgLiveVideoCtrBarFloat* host = Grid().FloatCtrlBar();
    ASSERT_NE(host, nullptr);
    CRect at;
    host->GetWindowRect(&at);
    EXPECT_EQ(at.top, 1080 - 49);
    EXPECT_EQ(at.Height(), 49);
    EXPECT_EQ(at.left, (1920 - at.Width()) / 2);
    ClickButton(2000);
    ASSERT_TRUE(page_->IsFullScreen());
    EXPECT_EQ(host->Bar(), &Bar());
    // The same bar window gets another parent, so its flags and buttons go along. It stays hidden
    // until the cursor calls for it.
    EXPECT_EQ(Bar().GetParent(), host);
    EXPECT_FALSE(Bar().IsWindowVisible());
    // The cursor reaches the grid's lowest five pixels: the host and the bar show.
    page_->MoveWindow(0, 0, 1000, 700);
    CLiveVideoWnd& pane = *Grid().GetVideoWnd(3);  // a bottom pane
    CRect grid;
    Grid().GetWindowRect(&grid);
    // Two pixels up from the bottom edge lies inside the five-pixel band that brings up the host.
    POINT bottom{grid.left + 10, grid.bottom - 2};
    pane.ScreenToClient(&bottom);
    kvtest::MoveTo(pane, QPoint(bottom.x, bottom.y));
    EXPECT_TRUE(host->IsShown());
    EXPECT_TRUE(Bar().IsWindowVisible());
    EXPECT_TRUE(Shown(2013));
    EXPECT_FALSE(Shown(2000));
    CRect inHost;
    Bar().GetWindowRect(&inHost);
    host->GetWindowRect(&at);
    EXPECT_EQ(inHost, at);
    // Events and the selection's flags go to the bar in the host.
    Playing(kGate, 1);
    EXPECT_TRUE(Bar().Playing());
    Grid().SelectVideoWnd(2);
    EXPECT_FALSE(Bar().Playing());
    Grid().SelectVideoWnd(1);
    EXPECT_TRUE(Bar().Playing());
    // Anywhere else over the grid hides both; the bottom band brings them back.
    kvtest::MoveTo(pane, QPoint(20, 20));
    EXPECT_FALSE(host->IsShown());
    EXPECT_FALSE(host->IsWindowVisible());
    EXPECT_FALSE(Bar().IsWindowVisible());
    kvtest::MoveTo(pane, QPoint(bottom.x, bottom.y));
    EXPECT_TRUE(host->IsShown());
    ClickButton(2013);
    EXPECT_FALSE(page_->IsFullScreen());
    // Leaving full screen gives the bar back to the page, and 2000 takes its place back from 2013.
    EXPECT_EQ(Bar().GetParent(), page_.get());
    EXPECT_TRUE(Bar().IsWindowVisible());
    EXPECT_FALSE(host->IsShown());
    EXPECT_TRUE(Shown(2000));
}

TEST_F(CtrlBarTest, ThePageGoesCleanlyWhileTheBarFloatsInFullScreen) {
    MakePage();
    ClickButton(2000);
    ASSERT_EQ(Bar().GetParent(), Grid().FloatCtrlBar());
    // The bar is now a child of the floating host and not of the page itself, so the page has to
    // come down with the bar still in there. Nothing is compared: reaching the end without a crash
    // is the result.
    page_->DestroyWindow();
    page_.reset();
    SUCCEED();
}

TEST_F(CtrlBarTest, Screenshots) {
    for (const char* skin : {"Nocta", "Cyano"}) {
        UseSkin(skin);
        MakePage(1220, 700);
        Playing(kGate, 1);
        const QString lower = QString(skin).toLower();
        const QString dir = kittest::ScreenshotDir();
        EXPECT_TRUE(kittest::Shot(Bar()).save(QString("%1/lumet_ctrlbar_%2.png").arg(dir, lower)));
        ClickButton(2001);
        EXPECT_TRUE(kittest::Shot(*Bar().ViewSwitch()).save(QString("%1/lumet_viewswitch_%2.png").arg(dir, lower)));
        ClickButton(2010);
        EXPECT_TRUE(kittest::Shot(*Bar().VolumeCtrl()).save(QString("%1/lumet_volume_%2.png").arg(dir, lower)));
        EXPECT_TRUE(kittest::Shot(*Bar().InfoShow()).save(QString("%1/lumet_gauges_%2.png").arg(dir, lower)));
        ClickButton(2000);
        // The host and the bar are shown directly instead of through the cursor, and the buttons
        // are then set for full screen so that the picture shows that state.
        CDlgLiveVideoCtrBarFloat& host = *Grid().FloatCtrlBar();
        host.ShowWindow(SW_SHOW);
        Bar().ShowWindow(SW_SHOW);
        Bar().UpdateFullScreenButtons();
        QCoreApplication::processEvents();
        EXPECT_TRUE(kittest::Shot(host).save(QString("%1/lumet_ctrlbar_fullscreen_%2.png").arg(dir, lower)));
        ClickButton(2013);
        // Page and host go before the next round: UseSkin frees the skin they were made with, and
        // MakePage creates both anew.
        page_->DestroyWindow();
        page_.reset();
        host_.DestroyWindow();
    }
}

}  // namespace ctrl_bar_test
