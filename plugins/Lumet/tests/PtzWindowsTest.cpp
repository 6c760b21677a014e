// The preset, tour, track and scan windows of the PTZ panel against the business double, as
// the operator clicks their buttons: what each command sends, what it stores, and what it
// leaves alone (no row selected, a track not being recorded, an empty tour).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>
#include <vector>

#include "Business/tests/support/FakeBusiness.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/SkinXml.h"
#include "UiKit/tests/ScreenshotSupport.h"
#include "plugins/Lumet/Ptz/DlgPtzCtrl.h"
#include "plugins/Lumet/Ptz/DlgPresetAdd.h"
#include "plugins/Lumet/Ptz/DlgPtzNameAdd.h"
#include "plugins/Lumet/Ptz/DlgTourAdd.h"
#include "plugins/Lumet/Ptz/PresetCtrlWnd.h"
#include "plugins/Lumet/Ptz/ScanCtrlWnd.h"
#include "plugins/Lumet/Ptz/TourCtrlWnd.h"
#include "plugins/Lumet/Ptz/TrackCtrlWnd.h"

namespace ptz_windows_test {

constexpr const char* kCamera = "34020000001320000001";

// Makes the panel with one camera and replaces the operator at its dialogs. A test sets typed_ and
// answer_, clicks the real buttons, and then reads the calls in the double, the dialog titles and
// the message texts.
class PtzWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvui::test::UseManualTimers(true);
        skin_ = LoadSkinLibrary(std::string(KV_BIN_DIR) + "/skin", "Nocta");
        ASSERT_NE(skin_, 0);
        SkinXml::GetInstance()->SetSkinModule(skin_);
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
        KvDOMAIN::Camera camera;
        std::strcpy(camera.DeviceID, kCamera);
        business_.Cameras[kCamera] = camera;
        // The platform confirms a PTZ command with its sequence number.
        for (const char* op : {"PTZPreset", "PTZCruise", "PTZTrack", "PTZScan"})
            business_.SetResult(op, 5);
        ASSERT_TRUE(parent_.CreatePopup(CRect(0, 0, 800, 600)));
        panel_ = std::make_unique<CDlgPtzCtrl>(&parent_);
        panel_->SetBusiness(&business_);
        panel_->SetSkinModule(skin_);
        ASSERT_TRUE(panel_->Create(&parent_));
        // The camera is set before the panel is shown, so its windows have an id to work on from
        // the start.
        panel_->SetCameraId(kCamera);
        panel_->SetShown(true);
        // Runs in place of a modal loop, inside the click that opened the dialog. A message box
        // leaves its text and gets answer_. A name dialog is cancelled while typed_ is empty;
        // otherwise the name is typed in and OK clicked, so the dialog's own handling of the name
        // runs as well.
        kvui::test::SetModalHandler([this](CDialog& dialog) -> INT_PTR {
            if (auto* box = dynamic_cast<CDlgMessage*>(&dialog)) boxes_.push_back(box->GetMessageText());
            if (auto* name = dynamic_cast<CDlgPtzNameAdd*>(&dialog)) {
                titles_.push_back(name->GetWindowText());
                if (typed_.empty()) return IDCANCEL;
                name->GetDlgItem(CDlgPtzNameAdd::kEditId)->SetWindowText(typed_.c_str());
                Click(name, IDOK);
                return IDOK;
            }
            if (auto* tour = dynamic_cast<CDlgTourAdd*>(&dialog)) {
                titles_.push_back(tour->GetWindowText());
                // Row 4 is preset 5, since the rows count from 0 and the presets from 1.
                tour->PresetBox().SetCurSel(4);
                Click(tour, IDOK);
                return IDOK;
            }
            return answer_;
        });
    }
    void TearDown() override {
        // The handler captures the fixture, so it is removed before the members it uses are gone.
        kvui::test::SetModalHandler(nullptr);
        panel_->DestroyWindow();
        panel_.reset();
        parent_.DestroyWindow();
        kvui::test::UseManualTimers(false);
        SkinXml::GetInstance()->Clear();
        FreeResourceModule(skin_);
    }
    static void Click(CWnd* parent, UINT id) {
        auto* button = dynamic_cast<CPngButton*>(parent->GetDlgItem(static_cast<int>(id)));
        ASSERT_NE(button, nullptr) << id;
        button->click();
        QCoreApplication::processEvents();
    }
    // Forgets the calls made by switching the tab itself, so a test counts only what its own
    // clicks cause.
    void Tab(int tab) {
        Click(panel_.get(), 3000 + tab);
        business_.ClearCalls();
    }
    // Leaves out the first argument and returns the others as numbers, one inner list per call in
    // the order sent. Setting preset 7 gives {19, 7}.
    std::vector<std::vector<long>> Sent(const char* op) const {
        std::vector<std::vector<long>> sent;
        for (const FakeCall& call : business_.CallsOf(op)) {
            std::vector<long> args;
            for (size_t i = 1; i < call.Args.size(); ++i) args.push_back(call.Arg<int>(i));
            sent.push_back(args);
        }
        return sent;
    }

    FakeBusiness business_;
    HMODULE skin_ = 0;
    uitest::RecordingWnd parent_;
    std::unique_ptr<CDlgPtzCtrl> panel_;
    std::vector<std::string> boxes_, titles_;
    std::string typed_;
    INT_PTR answer_ = IDOK;
};

using Sends = std::vector<std::vector<long>>;

TEST_F(PtzWindowsTest, WithoutASelectedRowNothingIsSentOrStored) {
    struct Case {
        int tab;
        CWnd* window;
        std::vector<UINT> buttons;
    };
    // With a name ready, a name dialog opened by mistake would be confirmed and its result stored,
    // so the test would notice it.
    typed_ = "名称";
    // The stop buttons are missing from these lists because they need no row; they are tried after
    // the loop.
    const Case cases[] = {
        {1, panel_->Presets(), {2000, 2001, 2002}},
        {3, panel_->Tracks(), {2000, 2002, 2003, 2005}},
        {4, panel_->Scans(), {2000, 2002, 2003, 2004}},
    };
    for (const Case& c : cases) {
        Tab(c.tab);
        auto* list = dynamic_cast<CListCtrlCl*>(c.window->GetDlgItem(c.tab == 1 ? 2003 : c.tab == 3 ? 2004 : 2005));
        ASSERT_NE(list, nullptr);
        // Row -1 leaves the list without a selection.
        lumet::ptz::SelectOnlyRow(*list, -1);
        for (UINT id : c.buttons) Click(c.window, id);
        for (const char* op : {"PTZPreset", "PTZTrack", "PTZScan", "SetPTZPreset", "SetPTZTrack",
                               "SetPTZScan", "RemovePTZPreset", "RemoveTrack", "RemovePTZScan"})
            EXPECT_EQ(business_.CallCount(op), 0) << c.tab << " " << op;
        EXPECT_TRUE(titles_.empty());
    }
    // The stops name no row and go anyway.
    Click(panel_->Tracks(), TrackCtrlWnd::kStopId);
    // Switching the tab clears the recorded calls, so the one scan command below comes from the
    // stop button. It carries 0 where the other commands carry the scan's number.
    Tab(4);
    lumet::ptz::SelectOnlyRow(panel_->Scans()->List(), -1);
    Click(panel_->Scans(), ScanCtrlWnd::kStopId);
    EXPECT_EQ(Sent("PTZScan"), (Sends{{34, 0, 0}}));
}

TEST_F(PtzWindowsTest, PresetsAreSetCalledAndDeletedOnTheSelectedNumber) {
    Tab(1);
    // Row 6 stands for preset 7, the number sent, stored and removed below.
    lumet::ptz::SelectOnlyRow(panel_->Presets()->List(), 6);
    typed_ = "大门";
    Click(panel_->Presets(), PresetCtrlWnd::kSetId);
    Click(panel_->Presets(), PresetCtrlWnd::kCallId);
    Click(panel_->Presets(), PresetCtrlWnd::kDeleteId);
    // The commands in click order: 19 sets, 21 calls and 20 deletes, each with the preset's
    // number.
    EXPECT_EQ(Sent("PTZPreset"), (Sends{{19, 7}, {21, 7}, {20, 7}}));
    EXPECT_EQ(titles_, (std::vector<std::string>{"添加预置点"}));
    const auto stored = business_.LastCall("SetPTZPreset").Arg<KvDOMAIN::CameraPreset>(0);
    EXPECT_EQ(stored.iPresetIndex, 7);
    EXPECT_STREQ(stored.cPresetName, "大门");
    EXPECT_STREQ(stored.cCameraId, kCamera);
    EXPECT_EQ(business_.LastCall("RemovePTZPreset").Arg<int>(1), 7);
    // With the stored name removed, the row goes back to the default text made from its number.
    EXPECT_EQ(panel_->Presets()->List().GetItemText(6, 1), "预置点7");
    // A device that refuses: the notice, nothing stored.
    business_.SetResult("PTZPreset", -1);
    Click(panel_->Presets(), PresetCtrlWnd::kSetId);
    EXPECT_EQ(boxes_, (std::vector<std::string>{"设置预置点失败!"}));
    // Still the single call from the successful set: a name is stored only after the device took
    // the command.
    EXPECT_EQ(business_.CallsOf("SetPTZPreset").size(), 1u);
    // Each command leaves its row in the operator log, as PTZ control.
    const std::string camera = std::string("<") + kCamera + ">摄像机";
    std::vector<std::pair<std::string, std::string>> rows;
    for (const FakeCall& call : business_.CallsOf("WriteLocalLog")) {
        const auto entry = call.Arg<CLocalLogInfo>(0);
        EXPECT_EQ(entry.nType, 1);
        EXPECT_EQ(entry.nLogType, 64);
        rows.emplace_back(entry.szDesc, entry.szNote);
    }
    // One row per command in click order. The refused set is logged too, with the note for
    // failure.
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{
                        {camera + "设置预置位操作", "成功"},
                        {camera + "调用预置位操作", "成功"},
                        {camera + "删除预置位操作", "成功"},
                        {camera + "设置预置位操作", "失败"}}));
}

TEST_F(PtzWindowsTest, ATrackIsSavedOnlyWhileItIsRecorded) {
    Tab(3);
    typed_ = "巡逻";
    lumet::ptz::SelectOnlyRow(panel_->Tracks()->List(), 2);
    Click(panel_->Tracks(), TrackCtrlWnd::kEditId);
    EXPECT_EQ(panel_->Tracks()->RecordingTrack(), 3);
    // Moves the selection to track 4 while track 3 is being recorded. Saving goes by the recorded
    // track, so it must not ask for a name here.
    lumet::ptz::SelectOnlyRow(panel_->Tracks()->List(), 3);
    Click(panel_->Tracks(), TrackCtrlWnd::kSaveId);
    EXPECT_TRUE(titles_.empty()) << "track 4 is not being recorded";
    Click(panel_->Tracks(), TrackCtrlWnd::kDeleteId);
    EXPECT_EQ(business_.CallCount("RemoveTrack"), 0) << "no stored name";
    lumet::ptz::SelectOnlyRow(panel_->Tracks()->List(), 2);
    Click(panel_->Tracks(), TrackCtrlWnd::kSaveId);
    EXPECT_EQ(titles_, (std::vector<std::string>{"添加轨迹"}));
    // One start and one end of the recording, both for track 3; the clicks on track 4 sent
    // nothing.
    EXPECT_EQ(Sent("PTZTrack"), (Sends{{28, 3}, {29, 3}}));
    EXPECT_EQ(panel_->Tracks()->List().GetItemText(2, 1), "巡逻");
    // Stored now: the delete takes only the name, no device command.
    Click(panel_->Tracks(), TrackCtrlWnd::kDeleteId);
    EXPECT_EQ(business_.LastCall("RemoveTrack").Arg<int>(1), 3);
    // Still the two commands from before, so the delete went to the store alone.
    EXPECT_EQ(Sent("PTZTrack").size(), 2u);
    EXPECT_EQ(panel_->Tracks()->List().GetItemText(2, 1), "轨迹3");
}

TEST_F(PtzWindowsTest, AScanWithoutStoredNameIsStillDeletedOnTheDevice) {
    Tab(4);
    // Row 1 is scan 2.
    lumet::ptz::SelectOnlyRow(panel_->Scans()->List(), 1);
    Click(panel_->Scans(), ScanCtrlWnd::kStartPointId);
    EXPECT_EQ(panel_->Scans()->StartPointScan(), 2);
    EXPECT_EQ(panel_->Scans()->InfoTip()->GetText(), "设置扫描起点成功！");
    Click(panel_->Scans(), ScanCtrlWnd::kDeleteId);
    // Unlike a track, a scan is deleted on the device even if no name is stored for it. Command 38
    // goes out, while the store is left alone because it holds nothing to remove.
    EXPECT_EQ(Sent("PTZScan"), (Sends{{35, 2, 0}, {38, 2, 0}}));
    EXPECT_EQ(business_.CallCount("RemovePTZScan"), 0);
    typed_ = "围墙";
    // The end point completes the scan: this is where the name is asked for and stored, under the
    // number of the selected row.
    Click(panel_->Scans(), ScanCtrlWnd::kEndPointId);
    EXPECT_EQ(titles_, (std::vector<std::string>{"添加扫描"}));
    EXPECT_EQ(business_.LastCall("SetPTZScan").Arg<KvDOMAIN::CameraScan>(0).iScanIndex, 2);
}

TEST_F(PtzWindowsTest, TourPointsAreAddedToThePathAndClearedAfterTheQuestion) {
    Tab(2);
    // An empty path: nothing to clear, nothing asked.
    Click(panel_->Tours(), TourCtrlWnd::kClearId);
    EXPECT_TRUE(boxes_.empty());
    // The last path chosen as the operator does; its points are read.
    CComboBox& paths = panel_->Tours()->PathBox();
    EXPECT_EQ(paths.GetCount(), 16);
    EXPECT_EQ(paths.GetLBText(9), "路径10");
    paths.SetCurSel(15);
    // Setting the selection from code sends no notification in Win32, so the change message that a
    // user's choice would cause is sent by hand. Index 15 is path 16.
    panel_->Tours()->SendMessage(WM_COMMAND, MAKEWPARAM(TourCtrlWnd::kPathBoxId, CBN_SELCHANGE), 0);
    EXPECT_EQ(business_.LastCall("GetPTZTour").Arg<int>(1), 16);
    Click(panel_->Tours(), TourCtrlWnd::kAddId);
    Click(panel_->Tours(), TourCtrlWnd::kAddId);
    EXPECT_EQ(titles_, (std::vector<std::string>{"添加巡航点", "添加巡航点"}));
    // The dialog handler picks preset 5 both times; a path may hold the same preset more than
    // once.
    EXPECT_EQ(panel_->Tours()->PointPresets(), (std::vector<int>{5, 5}));
    EXPECT_EQ(panel_->Tours()->List().GetItemText(1, 0), "2");
    EXPECT_EQ(panel_->Tours()->List().GetItemText(1, 1), "预置点5");
    EXPECT_EQ(business_.CallCount("AddPTZPresetToPTZTour"), 2);
    // Answers the question with cancel first: the two points stay, and no clear command appears in
    // the list at the end.
    answer_ = IDCANCEL;
    Click(panel_->Tours(), TourCtrlWnd::kClearId);
    EXPECT_EQ(boxes_, (std::vector<std::string>{"你确定要删除所有巡航点吗?"}));
    EXPECT_EQ(panel_->Tours()->List().GetItemCount(), 2);
    answer_ = IDOK;
    Click(panel_->Tours(), TourCtrlWnd::kClearId);
    EXPECT_EQ(panel_->Tours()->List().GetItemCount(), 0);
    EXPECT_EQ(business_.LastCall("RemoveAllPTZPresetOfPTZTour").Arg<int>(1), 16);
    Click(panel_->Tours(), TourCtrlWnd::kStopId);
    Click(panel_->Tours(), TourCtrlWnd::kStartId);
    // Two points added with 22, one clear with 25, the stop 27 without a path number and the start
    // 26 on path 16. The start is sent even though the path was emptied just before.
    EXPECT_EQ(Sent("PTZCruise"),
              (Sends{{22, 16, 5}, {22, 16, 5}, {25, 16, 0}, {27, 0, 0}, {26, 16, 0}}));
}

}  // namespace ptz_windows_test

namespace ptz_windows_test {

// The preset name dialog and the notice it gives for an empty name, in both skins.
TEST_F(PtzWindowsTest, NameDialogScreenshots) {
    for (const char* skin : {"Nocta", "Cyano"}) {
        SkinXml::GetInstance()->Clear();
        FreeResourceModule(skin_);
        skin_ = LoadSkinLibrary(std::string(KV_BIN_DIR) + "/skin", skin);
        ASSERT_NE(skin_, 0);
        SkinXml::GetInstance()->SetSkinModule(skin_);
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
        const QString dir = kittest::ScreenshotDir();
        // Set by the nested call of the handler, so it stays false if the empty name brings no
        // notice or the picture cannot be saved.
        bool noticeShot = false;
        // Takes the place of the fixture's handler and is entered twice per pass. DoModal brings
        // the name dialog, the click on OK with an empty name opens the notice inside that same
        // call, and the notice returns first. The name dialog is then cancelled, so nothing is
        // stored.
        kvui::test::SetModalHandler([&](CDialog& dialog) -> INT_PTR {
            if (dynamic_cast<CDlgMessage*>(&dialog) != nullptr) {
                noticeShot = kittest::Shot(dialog).save(dir + "/lumet_notice_" + skin + ".png");
                return IDOK;
            }
            EXPECT_TRUE(kittest::Shot(dialog).save(dir + "/lumet_preset_add_" + skin + ".png"));
            Click(&dialog, IDOK);  // no name typed: the notice
            return IDCANCEL;
        });
        CDlgPresetAdd dialog(panel_.get());
        dialog.SetSkinModule(skin_);
        dialog.SetTitleText("添加预置点");
        dialog.DoModal();
        EXPECT_TRUE(noticeShot);
    }
}

}  // namespace ptz_windows_test
