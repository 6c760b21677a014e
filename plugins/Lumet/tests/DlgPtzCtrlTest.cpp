// The PTZ panel against the business double on the offscreen platform: where its controls
// stand, what enabling leaves alone, the camera it takes, and the commands its buttons send as
// an operator presses and releases them, with the right and emergency check and the logs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <string>
#include <vector>

#include "Business/tests/support/FakeBusiness.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/SkinXml.h"
#include "UiKit/tests/ScreenshotSupport.h"
#include "plugins/Lumet/Ptz/DlgPtzCtrl.h"
#include "plugins/Lumet/Ptz/PresetCtrlWnd.h"
#include "plugins/Lumet/Ptz/ScanCtrlWnd.h"
#include "plugins/Lumet/Ptz/TourCtrlWnd.h"
#include "plugins/Lumet/Ptz/TrackCtrlWnd.h"

namespace dlg_ptz_ctrl_test {

// Drives a real CDlgPtzCtrl over a FakeBusiness: a test sets the fake's cameras and results, works
// the panel's controls, and reads back the calls and log entries the fake recorded. The fixture
// loads the skin, creates the parent window and then the panel, and takes them down in the
// opposite order. Mouse and click helpers pump the event queue before they return, so a test can
// check the outcome on its next line. The fake's cameras and logs are shared state, which the
// tests read and change under its lock. Where a test does not move the slider, the expected speed
// is its starting position, 150.
constexpr const char* kCamera = "34020000001320000001";
// Both ids have 20 characters, the length the panel accepts, and differ only in the last digit.
constexpr const char* kOther = "34020000001320000002";

class DlgPtzCtrlTest : public ::testing::Test {
protected:
    // A fatal failure in here, also one raised inside UseSkin or MakePanel, makes GoogleTest skip
    // the test body, so the tests use panel_ without checking it for null.
    void SetUp() override {
        kvui::test::UseManualTimers(true);
        UseSkin("Nocta");
        // Both cameras carry the same name, so a text that must tell them apart has to hold the
        // id. The emergency failure text is the one that shows the name.
        for (const char* id : {kCamera, kOther}) {
            KvDOMAIN::Camera camera;
            std::strcpy(camera.DeviceID, id);
            camera.Name = "北门球机";
            business_.Cameras[id] = camera;
        }
        ASSERT_TRUE(parent_.CreatePopup(CRect(0, 0, 800, 600)));
        MakePanel();
    }
    void TearDown() override {
        // Handlers capture locals of the test body by reference, and those are gone by now. The
        // handler goes first so that nothing during the teardown can run it.
        kvui::test::SetModalHandler(nullptr);
        // panel_ is still null when SetUp failed before MakePanel. The window is destroyed while
        // its C++ object is still alive, and before its parent.
        if (panel_ != nullptr) panel_->DestroyWindow();
        panel_.reset();
        parent_.DestroyWindow();
        kvui::test::UseManualTimers(false);
        // The style sheet singleton outlives the fixture, so it is emptied before the module it
        // was loaded from is freed.
        SkinXml::GetInstance()->Clear();
        if (skin_ != 0) FreeResourceModule(skin_);
    }
    // Also used to change skins in the middle of a test. The previous module is freed first, so
    // the fixture holds one at a time; a panel that already exists still has the old handle, and
    // the caller must run MakePanel afterwards.
    void UseSkin(const char* name) {
        if (skin_ != 0) FreeResourceModule(skin_);
        skin_ = LoadSkinLibrary(std::string(KV_BIN_DIR) + "/skin", name);
        ASSERT_NE(skin_, 0) << name;
        SkinXml::GetInstance()->SetSkinModule(skin_);
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
    }
    // As the grid makes it.
    void MakePanel() {
        // May be called again to replace the panel. The assignment below builds the new panel
        // before it deletes the old object, so the old window has to be destroyed by hand first.
        if (panel_ != nullptr) panel_->DestroyWindow();
        panel_ = std::make_unique<CDlgPtzCtrl>(&parent_);
        panel_->SetBusiness(&business_);
        panel_->SetSkinModule(skin_);
        ASSERT_TRUE(panel_->Create(&parent_));
        panel_->SetCameraId(kCamera);
        panel_->SetShown(true);
    }
    // The point (10, 10) is relative to the control and lies inside even the smallest button
    // measured here, 25 by 24.
    static void Mouse(CWnd& wnd, QEvent::Type type) {
        kvtest::Mouse(wnd, type, QPoint(10, 10));
        // The button posts to the panel.
        QCoreApplication::processEvents();
    }
    // Press and Release are separate so that a test can change the right, the camera or the slider
    // while the button is held.
    void Press(UINT id) { Mouse(*panel_->Control(id), QEvent::MouseButtonPress); }
    void Release(UINT id) { Mouse(*panel_->Control(id), QEvent::MouseButtonRelease); }
    // For buttons that act on a whole click, such as the light, the step buttons and the tabs. A
    // failed ASSERT returns only from this helper, so the calling test runs on with the failure
    // recorded.
    void Click(UINT id) {
        auto* button = dynamic_cast<CPngButton*>(panel_->Control(id));
        ASSERT_NE(button, nullptr) << id;
        button->click();
        QCoreApplication::processEvents();
    }
    // Converts from screen to panel client coordinates, so the expected places do not depend on
    // where the parent stands.
    CRect Place(CWnd& wnd) const {
        CRect r;
        wnd.GetWindowRect(&r);
        panel_->ScreenToClient(&r);
        return r;
    }
    // Each pair is the command code and its parameter, in the order sent. Up pressed at speed 150
    // and then released gives {3, 150} and {11, 0}. The camera id is argument 0 and is checked
    // apart.
    std::vector<std::pair<int, int>> PtzCommands() const {
        std::vector<std::pair<int, int>> sent;
        for (const FakeCall& call : business_.CallsOf("PTZControl"))
            sent.emplace_back(call.Arg<int>(1), call.Arg<int>(2));
        return sent;
    }
    // Joins description and note as "description|note" and checks the two type numbers of each
    // entry on the way, so a test that compares these texts checks the types too.
    std::vector<std::string> LogTexts() {
        std::vector<std::string> texts;
        std::lock_guard<std::mutex> guard(business_.Lock());
        for (const CLocalLogInfo& entry : business_.LocalLogs) {
            EXPECT_EQ(entry.nType, 1);
            EXPECT_EQ(entry.nLogType, 64);
            texts.push_back(entry.szDesc + "|" + entry.szNote);
        }
        return texts;
    }
    // Drops the level, so the comparisons cover the wording and the order of the entries but not
    // their level.
    std::vector<std::string> DebugTexts() {
        std::vector<std::string> texts;
        std::lock_guard<std::mutex> guard(business_.Lock());
        for (const auto& [level, text] : business_.DebugLog) texts.push_back(text);
        return texts;
    }
    void ClearRecords() {
        // Called before the guard is taken: std::mutex is not recursive, so a second lock of it on
        // this thread would hang.
        business_.ClearCalls();
        std::lock_guard<std::mutex> guard(business_.Lock());
        business_.LocalLogs.clear();
        business_.DebugLog.clear();
    }

    // Members are destroyed in reverse order, so panel_ goes before the parent and the business it
    // points to.
    FakeBusiness business_;
    HMODULE skin_ = 0;
    uitest::RecordingWnd parent_;
    std::unique_ptr<CDlgPtzCtrl> panel_;
};

using Texts = std::vector<std::string>;
using Commands = std::vector<std::pair<int, int>>;

// Pins the layout in pixels, then the state the panel starts in.
TEST_F(DlgPtzCtrlTest, TheControlsStandInTheirRows) {
    CRect client;
    panel_->GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(213, 432));
    struct Row {
        int top;
        std::vector<std::pair<UINT, int>> controls;  // id, left
    };
    // Within the two button blocks the columns are 32 apart and the rows 33, which is the button
    // size, so neighbours touch: 9 + 32 = 41, 41 + 32 = 73. The tabs are 48 wide at steps of 49,
    // which leaves one pixel between them.
    const Row rows[] = {
        {40, {{4005, 9}, {4001, 41}, {4007, 73}, {4009, 111}, {2002, 143}, {4010, 175}}},
        {73, {{4003, 9}, {2001, 41}, {4004, 73}, {4011, 111}, {2003, 143}, {4012, 175}}},
        {106, {{4006, 9}, {4002, 41}, {4008, 73}, {4013, 111}, {2004, 143}, {4014, 175}}},
        {140, {{2010, 11}, {2011, 178}}},
        {172, {{2005, 9}, {2006, 59}, {2008, 91}, {2007, 141}, {2009, 173}}},
        {205, {{3001, 9}, {3002, 58}, {3003, 107}, {3004, 156}}},
    };
    for (const Row& row : rows) {
        for (const auto& [id, left] : row.controls) {
            CWnd* control = panel_->Control(id);
            ASSERT_NE(control, nullptr) << id;
            EXPECT_EQ(Place(*control).TopLeft(), CPoint(left, row.top)) << id;
        }
    }
    EXPECT_EQ(Place(*panel_->Control(4001)).Size(), CSize(32, 33));
    EXPECT_EQ(Place(*panel_->Control(2010)).Size(), CSize(25, 24));
    EXPECT_EQ(Place(*panel_->Control(3001)).Size(), CSize(48, 28));
    // The slider runs from 40 to 177 and so ends just before the right step button at 178. Its
    // height is only bounded: it must end above the row that starts at 172.
    const CRect slider = Place(*panel_->Slider());
    EXPECT_EQ(slider.TopLeft(), CPoint(40, 149));
    EXPECT_EQ(slider.Width(), 137);
    EXPECT_LE(slider.bottom, 171) << "inside the speed strip";
    EXPECT_EQ(panel_->Slider()->GetPos(), 150);
    // The top is the tabs' top plus their height, 205 + 28 = 233, and the other sides keep 5
    // pixels from the 213 by 432 client area. All four windows share this place, so the tabs must
    // show one and hide the rest.
    const CRect sub(5, 233, 208, 427);
    for (CWnd* window : {static_cast<CWnd*>(panel_->Presets()), static_cast<CWnd*>(panel_->Tours()),
                         static_cast<CWnd*>(panel_->Tracks()), static_cast<CWnd*>(panel_->Scans())})
        EXPECT_EQ(Place(*window), sub);
    // The presets tab is chosen at the start, the automatic and 3D buttons cannot be used.
    EXPECT_EQ(panel_->CurrentTab(), 1);
    EXPECT_TRUE(panel_->Presets()->IsWindowVisible());
    for (UINT id : {2001u, 2002u, 2003u, 2004u, 2005u})
        EXPECT_FALSE(panel_->Control(id)->IsWindowEnabled()) << id;
    EXPECT_EQ(panel_->GetDlgItem(CDlgBaseMode::kCaptionId)->GetWindowText(), "PTZ");
    EXPECT_EQ(Place(*panel_->GetDlgItem(CDlgBaseMode::kCaptionId)).Width(), 100);
}

TEST_F(DlgPtzCtrlTest, EnablingLeavesTheAutomaticAndStepButtonsAlone) {
    // The step buttons only move the slider and stay usable while the rest is off. The disabling
    // reaches into the sub windows too, as the presets list shows.
    panel_->EnableControls(false);
    for (UINT id : {4001u, 4008u, 4014u, 2006u, 2009u, 3001u, 3004u, 2040u})
        EXPECT_FALSE(panel_->Control(id)->IsWindowEnabled()) << id;
    for (UINT id : {2010u, 2011u}) EXPECT_TRUE(panel_->Control(id)->IsWindowEnabled()) << id;
    EXPECT_FALSE(panel_->Presets()->List().IsWindowEnabled());
    panel_->EnableControls(true);
    for (UINT id : {4001u, 2040u, 3004u}) EXPECT_TRUE(panel_->Control(id)->IsWindowEnabled());
    // These were disabled from the start, and a blanket enable would wrongly switch them on.
    for (UINT id : {2001u, 2002u, 2003u, 2004u, 2005u})
        EXPECT_FALSE(panel_->Control(id)->IsWindowEnabled()) << id;
    EXPECT_TRUE(panel_->Presets()->List().IsWindowEnabled());
    // The tracks window keeps its delete button usable.
    Click(3003);
    // The controls were enabled again above, so this second disabling is what the tracks window's
    // two buttons are checked against.
    panel_->EnableControls(false);
    EXPECT_FALSE(panel_->Tracks()->GetDlgItem(TrackCtrlWnd::kCallId)->IsWindowEnabled());
    EXPECT_TRUE(panel_->Tracks()->GetDlgItem(TrackCtrlWnd::kDeleteId)->IsWindowEnabled());
}

// Ids of 19 and 21 characters and a null pointer leave the old camera in place; one of 20 is
// taken. The second argument of SetCamera becomes the enabled state of the controls.
TEST_F(DlgPtzCtrlTest, OnlyAWholeIdentifierChangesTheCamera) {
    panel_->SetCameraId("3402000000132000000");  // 19 characters
    EXPECT_STREQ(panel_->GetCameraId(), kCamera);
    panel_->SetCameraId(nullptr);
    EXPECT_STREQ(panel_->GetCameraId(), kCamera);
    panel_->SetCamera("340200000013200000011", true);  // 21 characters
    EXPECT_STREQ(panel_->GetCameraId(), kCamera);
    panel_->SetCamera(kOther, false);
    EXPECT_STREQ(panel_->GetCameraId(), kOther);
    EXPECT_FALSE(panel_->ControlsEnabled());
    // The current tab reloads for the new camera.
    EXPECT_EQ(business_.LastCall("GetPTZPreset").Arg<std::string>(0), kOther);
}

TEST_F(DlgPtzCtrlTest, EachHeldButtonStartsAtTheSpeedAndStopsOnRelease) {
    // The texts are listed for each button because they do not follow one pattern: 4005 fails with
    // 向左上 at the start but with 左上 at the stop.
    struct Case {
        UINT id;
        int start;
        const char* startText;
        const char* stopText;
        const char* startFailure;
        const char* stopFailure;
    };
    const std::string c = kCamera;
    // The start codes do not follow the button ids either: 4006 sends 9 and 4007 sends 8. The stop
    // is the same {11, 0} for all of them.
    const Case cases[] = {
        {4001, 3, "摄像机向上操作", "摄像机向上操作", "摄像机向上失败", "摄像机向上停止失败"},
        {4002, 4, "摄像机向下操作", "摄像机向下操作", "摄像机向下失败", "摄像机向下停止失败"},
        {4003, 5, "摄像机向左操作", "摄像机向左操作", "摄像机向左失败", "摄像机向左停止失败"},
        {4004, 6, "摄像机向右操作", "摄像机向右操作", "摄像机向右失败", "摄像机向右停止失败"},
        {4005, 7, "摄像机向左上操作", "摄像机向左上操作", "摄像机向左上失败", "摄像机左上停止失败"},
        {4006, 9, "摄像机向左下操作", "摄像机向左下操作", "摄像机左下失败", "摄像机左下停止失败"},
        {4007, 8, "摄像机向右上操作", "摄像机向右上操作", "摄像机右上失败", "摄像机右上停止失败"},
        {4008, 10, "摄像机向右下操作", "摄像机向右下操作", "摄像机右下失败", "摄像机右下停止失败"},
        {4009, 16, "摄像机镜头近操作", "摄像机镜头近操作", "摄像机镜头近失败", "摄像机镜头近停止失败"},
        {4010, 17, "摄像机镜头远操作", "摄像机镜头远操作", "摄像机镜头远失败", "摄像机镜头远停止失败"},
        {4011, 12, "摄像机光圈增大操作", "摄像机光圈增大操作", "摄像机光圈增大失败",
         "摄像机光圈增大停止失败"},
        {4012, 13, "摄像机光圈减小操作", "摄像机光圈减小操作", "摄像机光圈减小失败",
         "摄像机光圈减少停止失败"},
        {4013, 15, "摄像机焦距近操作", "摄像机焦距近操作", "摄像机焦距近失败", "摄像机焦距近停止失败"},
        {4014, 14, "摄像机焦距远操作", "摄像机焦距远操作", "摄像机焦距远失败", "摄像机焦距远停止失败"},
    };
    int speed = 7;
    for (const Case& k : cases) {
        ClearRecords();
        // The previous round left the result at -3, so success has to be set again.
        business_.SetResult("PTZControl", 0);
        panel_->Slider()->SetPos(speed);
        Press(k.id);
        panel_->Slider()->SetPos(200);  // the release reads no speed
        Release(k.id);
        EXPECT_EQ(PtzCommands(), (Commands{{k.start, speed}, {11, 0}})) << k.id;
        EXPECT_EQ(business_.LastCall("PTZControl").Arg<std::string>(0), c);
        EXPECT_EQ(LogTexts(), (Texts{"<" + c + ">" + k.startText + "|成功",
                                     "停止<" + c + ">" + k.stopText + "|成功"}))
            << k.id;
        EXPECT_TRUE(DebugTexts().empty());
        // The slider stands at 200 now, but the speed in use is still the one read at the press.
        EXPECT_EQ(panel_->Speed(), speed);
        // A refused command: the note and the debug texts with the result.
        ClearRecords();
        // A refused start does not cancel the stop: the release still sends its command and writes
        // its own log entry and debug text.
        business_.SetResult("PTZControl", -3);
        Press(k.id);
        Release(k.id);
        EXPECT_EQ(LogTexts(), (Texts{"<" + c + ">" + k.startText + "|失败",
                                     "停止<" + c + ">" + k.stopText + "|失败"}))
            << k.id;
        EXPECT_EQ(DebugTexts(), (Texts{"<" + c + ">" + k.startFailure + ":<-3>",
                                       "<" + c + ">" + k.stopFailure + ":<-3>"}))
            << k.id;
        // Each button gets its own speed, 7, 24, 41 and so on up to 7 + 13 * 17 = 228, so a value
        // left from the round before would show. None of them equals the 200 set before the
        // release.
        speed += 17;
    }
}

// 4000 and 4015 lie just outside the held buttons' range of 4001 to 4014. The list of calls must
// stay empty altogether, so not even the right is asked for.
TEST_F(DlgPtzCtrlTest, OtherIdsOfTheHeldMessageDoNothing) {
    ClearRecords();
    for (WPARAM id : {4000u, 4015u}) {
        panel_->SendMessage(CDlgPtzCtrl::kHeldButtonMessage, id, 0);
        panel_->SendMessage(CDlgPtzCtrl::kHeldButtonMessage, id, 1);
    }
    EXPECT_TRUE(business_.Calls().empty());
}

TEST_F(DlgPtzCtrlTest, TheStepButtonsStopAtTheEndsOfTheRange) {
    struct Case {
        int from;
        UINT button;
        int to;
    };
    // One step is 32: 100 goes to 68 or 132. At the ends the result is clamped, 20 - 32 = -12 to 0
    // and 240 + 32 = 272 to 255.
    for (const Case& k : {Case{20, 2010, 0}, Case{240, 2011, 255}, Case{100, 2010, 68},
                          Case{100, 2011, 132}}) {
        panel_->Slider()->SetPos(k.from);
        Click(k.button);
        EXPECT_EQ(panel_->Slider()->GetPos(), k.to) << k.from;
    }
    EXPECT_EQ(panel_->Speed(), 150) << "the speed is taken at the next press";
}

// The two codes with a tip and any other negative code, here -5, block both a held button and the
// light click. The last has no tip of its own.
TEST_F(DlgPtzCtrlTest, ARefusedOrUnknownRightShowsItsTipAndSendsNothing) {
    struct Case {
        long right;
        const char* tip;
    };
    for (const Case& k : {Case{-1201, "权限不足，无法操控云台！"}, Case{-1200, "权限未知，无法操控云台！"},
                          Case{-5, ""}}) {
        ClearRecords();
        // Clears the tip of the round before; otherwise the -5 case, which expects an empty tip,
        // would still find the old text.
        panel_->Tip()->ShowTip("");
        business_.SetResult("JudgePrivilege", k.right);
        Press(4001);
        Release(4001);
        Click(2006);
        EXPECT_EQ(business_.CallCount("PTZControl"), 0) << k.right;
        EXPECT_EQ(business_.CallCount("WriteLocalLog"), 0) << k.right;
        EXPECT_EQ(panel_->Tip()->GetText(), k.tip) << k.right;
        EXPECT_EQ(business_.LastCall("JudgePrivilege").Arg<int>(1), 2);
    }
}

TEST_F(DlgPtzCtrlTest, ACameraThatNeedsAnEmergencyAsksAndRequestsItInsteadOfMoving) {
    {
        std::lock_guard<std::mutex> guard(business_.Lock());
        business_.Cameras[kCamera].NeedEmergency = true;
        business_.Cameras[kCamera].EmergencyState = 1;
    }
    std::vector<std::string> questions;
    INT_PTR answer = IDOK;
    // Takes the place of the dialog's modal loop, and its return value is the operator's answer.
    // It captures answer by reference, so the later change to IDCANCEL works without installing it
    // again.
    kvui::test::SetModalHandler([&](CDialog& dialog) -> INT_PTR {
        auto* box = dynamic_cast<CDlgMessage*>(&dialog);
        EXPECT_NE(box, nullptr);
        if (box != nullptr) {
            questions.push_back(box->GetMessageText());
            EXPECT_EQ(box->GetMessageType(), CDlgMessage::kQuestion);
            EXPECT_STREQ(box->GetTitle(), "提示");
        }
        return answer;
    });
    business_.SetResult("RequestEmergency", -2);
    Press(4001);
    Release(4001);
    // One question for a press and a release: the release of a button that started nothing does
    // not ask again.
    EXPECT_EQ(questions, (Texts{"本摄像机的操作需要申请,\n请求应急？"}));
    EXPECT_EQ(business_.CallCount("PTZControl"), 0);
    ASSERT_EQ(business_.CallCount("RequestEmergency"), 1);
    const FakeCall request = business_.LastCall("RequestEmergency");
    EXPECT_EQ(request.Arg<std::string>(0), kCamera);
    EXPECT_EQ(request.Arg<long>(1), 3600);
    EXPECT_TRUE(request.Arg<bool>(2));
    EXPECT_EQ(DebugTexts(), (Texts{"<北门球机>摄像机请求应急失败:<-2>"}));
    // "否" requests nothing; a granted emergency (0 or 4) lets the press through.
    answer = IDCANCEL;
    Press(4002);
    EXPECT_EQ(business_.CallCount("RequestEmergency"), 1);
    // NeedEmergency stays true in both rounds, so the state alone lets the press through.
    for (int granted : {0, 4}) {
        {
            std::lock_guard<std::mutex> guard(business_.Lock());
            business_.Cameras[kCamera].EmergencyState = granted;
        }
        // Drops the calls of the round before, so the comparison sees just one start and one stop.
        business_.ClearCalls();
        Press(4001);
        Release(4001);
        EXPECT_EQ(PtzCommands(), (Commands{{3, 150}, {11, 0}})) << granted;
    }
}

TEST_F(DlgPtzCtrlTest, AStartedMovementStopsWhateverHappensMeanwhile) {
    // The right is withdrawn between press and release.
    Press(4001);
    // With this result a new press would be refused. The stop must not depend on the right, or the
    // camera would keep moving.
    business_.SetResult("JudgePrivilege", -1201);
    Release(4001);
    EXPECT_EQ(PtzCommands(), (Commands{{3, 150}, {11, 0}}));
    EXPECT_EQ(LogTexts().back(), std::string("停止<") + kCamera + ">摄像机向上操作|成功");
    business_.SetResult("JudgePrivilege", 0);
    // The panel hides, or turns to another camera, while the button is held.
    struct Case {
        // Each change runs between press and release and must send the stop by itself.
        const char* what;
        std::function<void(CDlgPtzCtrl&)> change;
    };
    const Case cases[] = {
        {"hidden", [](CDlgPtzCtrl& p) { p.SetShown(false); }},
        {"closed", [](CDlgPtzCtrl& p) { p.OnCancel(); }},
        {"other camera", [](CDlgPtzCtrl& p) { p.SetCamera(kOther, true); }},
    };
    for (const Case& k : cases) {
        // Undoes the change of the previous round, which left the panel hidden, closed or on the
        // other camera.
        panel_->SetCameraId(kCamera);
        panel_->SetShown(true);
        business_.ClearCalls();
        Press(4003);
        k.change(*panel_);
        EXPECT_EQ(PtzCommands(), (Commands{{5, 150}, {11, 0}})) << k.what;
        // In the last case the panel already shows kOther, yet the stop has to go to the camera
        // that was set moving.
        EXPECT_EQ(business_.LastCall("PTZControl").Arg<std::string>(0), kCamera) << k.what;
        Release(4003);
        // The start and the stop sent by the change make two; the late release must add nothing.
        EXPECT_EQ(business_.CallCount("PTZControl"), 2) << k.what << ": one stop";
    }
}

// The panel remembers for each camera whether its light is on and sends only a real change: 2006
// switches on with {1, 1}, 2008 off with {1, 0}, and a repeated click sends nothing.
TEST_F(DlgPtzCtrlTest, TheLightIsSwitchedOncePerCamera) {
    Click(2006);
    Click(2006);
    EXPECT_EQ(PtzCommands(), (Commands{{1, 1}}));
    EXPECT_EQ(LogTexts(), (Texts{std::string("<") + kCamera + ">摄像机灯光操作|成功"}));
    // Another camera has its own light.
    panel_->SetCamera(kOther, true);
    Click(2006);
    EXPECT_EQ(PtzCommands(), (Commands{{1, 1}, {1, 1}}));
    Click(2008);
    Click(2008);
    EXPECT_EQ(PtzCommands(), (Commands{{1, 1}, {1, 1}, {1, 0}}));
    EXPECT_TRUE(panel_->IsLightOn(kCamera));
    EXPECT_FALSE(panel_->IsLightOn(kOther));
    // A failed switch is tried again on the next click.
    ClearRecords();
    // The light of kOther is off at this point. If the refused command were remembered as on, the
    // second click would send nothing and only one pair would be recorded.
    business_.SetResult("PTZControl", -1);
    Click(2006);
    business_.SetResult("PTZControl", 0);
    Click(2006);
    EXPECT_EQ(PtzCommands(), (Commands{{1, 1}, {1, 1}}));
    EXPECT_EQ(DebugTexts(), (Texts{std::string("<") + kOther + ">摄像机的灯光打开失败:<-1>"}));
}

TEST_F(DlgPtzCtrlTest, TheUnsupportedButtonsOnlyWriteTheDebugLog) {
    // The disabled automatic buttons still answer their command when it comes.
    for (UINT id : {2001u, 2002u, 2003u, 2004u, 2005u, 2007u, 2009u})
        panel_->SendMessage(WM_COMMAND, id, 0);
    EXPECT_EQ(DebugTexts(), (Texts{"暂不支持扫描操作", "暂不支持镜头自动", "暂不支持光圈自动",
                                   "暂不支持焦距自动", "暂不支持3D定位", "暂不支持开启雨刷",
                                   "暂不支持关闭雨刷"}));
    EXPECT_EQ(business_.CallCount("PTZControl"), 0);
    // Seven commands less the two wiper buttons, 2007 and 2009, make five questions about the
    // right.
    EXPECT_EQ(business_.CallCount("JudgePrivilege"), 5) << "the wiper asks no right";
}

TEST_F(DlgPtzCtrlTest, TheTabsShowTheirWindowAndLoadItForTheCamera) {
    panel_->SetCameraId("");
    MakePanel();
    // Forgets what building the panel loaded, so the calls checked below come from the tab clicks.
    business_.ClearCalls();
    Click(3002);
    EXPECT_EQ(panel_->CurrentTab(), 2);
    EXPECT_TRUE(panel_->Tours()->IsWindowVisible());
    EXPECT_FALSE(panel_->Presets()->IsWindowVisible());
    EXPECT_EQ(business_.LastCall("GetPTZTour").Arg<std::string>(0), kCamera);
    EXPECT_EQ(business_.LastCall("GetPTZTour").Arg<int>(1), 1);
    Click(3003);
    // Rows count from 0 and the names from 1, so row 15 is track 16 and row 254 of the presets is
    // number 255.
    EXPECT_EQ(panel_->Tracks()->List().GetItemCount(), 16);
    EXPECT_EQ(panel_->Tracks()->List().GetItemText(15, 1), "轨迹16");
    Click(3004);
    EXPECT_EQ(panel_->Scans()->List().GetItemText(0, 1), "扫描1");
    EXPECT_EQ(panel_->Scans()->List().GetItemText(0, 2), "");
    Click(3001);
    EXPECT_EQ(panel_->Presets()->List().GetItemCount(), 255);
    EXPECT_EQ(panel_->Presets()->List().GetItemText(254, 1), "预置点255");
    EXPECT_EQ(panel_->Presets()->List().GetItemText(6, 0), "7");
}

// Writes six pictures for each skin, four tabs and two dialogs, and checks only that saving
// worked. The panel is rebuilt after each change of skin because it was given the old module.
TEST_F(DlgPtzCtrlTest, Screenshots) {
    for (const char* skin : {"Nocta", "Cyano"}) {
        UseSkin(skin);
        MakePanel();
        const QString lower = QString(skin).toLower();
        const char* tabs[] = {"presets", "tours", "tracks", "scans"};
        for (int tab = 0; tab < 4; ++tab) {
            Click(3001 + tab);
            QCoreApplication::processEvents();
            EXPECT_TRUE(kittest::Shot(*panel_).save(
                QString("%1/lumet_ptz_%2_%3.png").arg(kittest::ScreenshotDir(), tabs[tab], lower)));
        }
        // The emergency question and a name dialog, as the operator sees them.
        {
            std::lock_guard<std::mutex> guard(business_.Lock());
            business_.Cameras[kCamera].NeedEmergency = true;
            business_.Cameras[kCamera].EmergencyState = 1;
        }
        // One handler serves both dialogs and names the picture by the dialog's type. It cancels
        // each, so no emergency is requested and no name is accepted.
        kvui::test::SetModalHandler([&](CDialog& dialog) -> INT_PTR {
            QCoreApplication::processEvents();
            const char* name = dynamic_cast<CDlgMessage*>(&dialog) ? "emergency" : "presetname";
            EXPECT_TRUE(kittest::Shot(dialog).save(
                QString("%1/lumet_ptz_%2_%3.png").arg(kittest::ScreenshotDir(), name, lower)));
            return IDCANCEL;
        });
        Press(4001);
        Release(4001);
        {
            std::lock_guard<std::mutex> guard(business_.Lock());
            // Lifted so that the next dialog is the one for the name and not the emergency
            // question again.
            business_.Cameras[kCamera].NeedEmergency = false;
        }
        // The loop above ended on the scans tab, and the set button belongs to the presets.
        Click(3001);
        auto* set = dynamic_cast<CPngButton*>(panel_->Presets()->GetDlgItem(PresetCtrlWnd::kSetId));
        ASSERT_NE(set, nullptr);
        set->click();
        // The handler refers to lower, which ends with this round of the loop, so it must not stay
        // installed.
        kvui::test::SetModalHandler(nullptr);
    }
}

}  // namespace dlg_ptz_ctrl_test
