// The video-wall device panel against the business double: what its tree shows, its search,
// and cameras dragged from the tree and from the result list onto the wall's display cells,
// with real mouse events on the offscreen platform.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Business/tests/support/FakeBusiness.h"
#include "Common/Domain/CopyText.h"
#include "DeviceTree/Search/LettersManager.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/UiClock.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/SkinXml.h"
#include "UiKit/tests/ScreenshotSupport.h"
#include "plugins/Panox/Panel/DlgDeviceGroup.h"
#include "plugins/Panox/Strategy/StrategyStore.h"
#include "plugins/Panox/Wall/DecScreenWnd.h"
#include "plugins/Panox/Wall/DecSubScreenWnd.h"
#include "plugins/Panox/Wall/DlgDecScreenS.h"
#include "plugins/Panox/Wall/DlgVideoWallMgr.h"
#include "plugins/Panox/Wall/WallCellRecord.h"
#include "plugins/Panox/tests/support/TestSkin.h"
#include "plugins/Panox/tests/support/WallView.h"

namespace device_panel_test {

// These ids serve as map keys, as DeviceID values, for tree lookups and for comparing the CameraId
// of a drop, so one spelling has to run through the records and the expectations.
constexpr const char* kGate = "34020000001310000001";
constexpr const char* kEast = "34020000001310000004";
constexpr const char* kSide = "34020000001310000002";
constexpr const char* kStore = "34020000001310000003";

// The id has to equal the key the record is stored under in Departments, and a nested department
// passes its parent's id: d3 passes d1.
KvDOMAIN::Department Department(const char* id, const char* name, const char* parent) {
    KvDOMAIN::Department d;
    CopyText(d.DeviceID, id);
    d.Name = name;
    CopyText(d.ParentID, parent);
    return d;
}

// The tests treat status 1 as online and 0 as offline. hideOffline is passed for kStore alone;
// together with status 0 it keeps that camera, and so its department d3, out of the tree.
KvDOMAIN::Camera Camera(const char* id, const char* name, const char* department, int status,
                        bool hideOffline = false) {
    KvDOMAIN::Camera c;
    CopyText(c.DeviceID, id);
    c.Name = name;
    CopyText(c.ParentGroupID, department);
    c.Status = status;
    c.BeofflineHide = hideOffline;
    return c;
}

// Holds a real panel and a real wall view in two separate popup hosts, both fed by one business
// double. A test calls MakePanel, then MakeWall if it needs cells, and drives both with mouse
// events. A drag passes from the panel to a cell, whose message goes to tree_ and ends as a copy
// in drops_; a refusal ends in boxes_ if RecordBoxes was called first.
class DevicePanelTest : public ::testing::Test {
protected:
    // Fills the business double before a panel exists, because the panel builds its tree from it.
    // d1 gets one online and one offline camera, d2 one online camera, and d3, inside d1, a single
    // hidden one. The counts in the first test follow from exactly these records.
    void SetUp() override {
        UseSkin("Nocta");
        // Loaded here for the search test, which types a single Latin letter and expects Chinese
        // names back.
        CLettersManager::GetInstance()->LoadFile(std::string(KV_BIN_DIR) + "/" +
                                                 CLettersManager::kFileName);
        business_.Departments["d1"] = Department("d1", "A区", "");
        business_.Departments["d2"] = Department("d2", "B区", "");
        business_.Departments["d3"] = Department("d3", "A区仓库", "d1");
        business_.Cameras[kGate] = Camera(kGate, "大门", "d1", 1);
        business_.Cameras[kEast] = Camera(kEast, "东门", "d1", 0);
        business_.Cameras[kSide] = Camera(kSide, "侧门", "d2", 1);
        business_.Cameras[kStore] = Camera(kStore, "库房", "d3", 0, true);
        KvDOMAIN::MonitorWall wall;
        CopyText(wall.MonitorWallID, "wall-1");
        wall.MonitorWallWidth = 1920;
        wall.MonitorWallLength = 1080;
        wall.MonitorWallXScreenNum = 2;
        wall.MonitorWallYScreenNum = 2;
        business_.MonitorWalls = {wall};
        KvDOMAIN::DecOutChann channel;
        // The output built in MakeWall names this channel by the same id, and the channel names
        // the wall, so the three records have to agree.
        CopyText(channel.DecOutChannID, "chan-1");
        channel.Name = "左屏";
        channel.MonitorWallID = "wall-1";
        channel.WallInnerIndex = 1;
        business_.DecOutChanns = {channel};
    }
    void TearDown() override {
        // The hooks go first: the handler set by RecordBoxes captures this fixture, and must not
        // outlive it. The skin is released last, after the windows that draw with it are gone.
        kvui::test::SetTickProvider(nullptr);
        kvui::test::SetModalHandler(nullptr);
        Close();
        panox_test::ReleaseTestSkin(skin_);
    }
    // May run more than once: the screenshot test calls it for each skin and TearDown calls it
    // again, hence the null checks. The panel and the view are destroyed before the hosts that are
    // their parents. Tests without a wall come here with viewHost_ and tree_ not created.
    void Close() {
        if (panel_ != nullptr) panel_->DestroyWindow();
        panel_.reset();
        if (view_ != nullptr) view_->DestroyWindow();
        view_.reset();
        panelHost_.DestroyWindow();
        viewHost_.DestroyWindow();
        tree_.DestroyWindow();
    }
    void UseSkin(const char* name) { panox_test::SwitchTestSkin(skin_, name); }
    // The panel on the left of the screen, shown as the page shows it, its tree built.
    void MakePanel() {
        ASSERT_TRUE(panelHost_.CreatePopup(CRect(0, 0, 240, 420)));
        panelHost_.ShowWindow(SW_SHOW);
        panel_ = std::make_unique<CDlgDeviceGroup>();
        // The business goes in before Create, and the callback below before ShowPanel, so that a
        // build cannot finish unnoticed.
        panel_->SetBusiness(&business_);
        ASSERT_TRUE(panel_->Create(&panelHost_));
        panel_->MoveWindow(0, 0, 240, 420);
        ASSERT_NE(panel_->Contents(), nullptr);
        bool built = false;
        // The lambda writes to a local variable. It is taken off again before this method returns,
        // because a later ShowPanel builds the tree once more and would write to a variable that
        // no longer exists.
        panel_->Contents()->onBuilt = [&] { built = true; };
        panel_->ShowPanel();
        ASSERT_TRUE(uitest::WaitFor([&] { return built; }));
        panel_->Contents()->onBuilt = nullptr;
    }
    // The wall view to the panel's right with a strategy of one output split in four; what
    // its cells send up is kept by a stand-in for the strategy tree.
    void MakeWall() {
        // Starting at x = 300 keeps the view clear of the panel, which ends at 240, so a screen
        // point belongs to one of them at most. The 628 x 328 leave a margin of 14 around a 600 x
        // 300 canvas: 14 + 600 + 14 = 628.
        ASSERT_TRUE(viewHost_.CreatePopup(CRect(300, 0, 300 + 628, 328)));
        viewHost_.ShowWindow(SW_SHOW);
        // A fatal failure inside a helper ends just the helper; this wrapper makes it end MakeWall
        // too, before the view is used.
        ASSERT_NO_FATAL_FAILURE(
            panox_test::ShowWallView(view_, viewHost_, 628, 328, &business_, &store_));
        ASSERT_TRUE(tree_.CreatePopup(CRect(0, 0, 1, 1)));
        tree_.onMessage = [this](UINT message, WPARAM, LPARAM lParam) {
            if (message != panox::WM_WALL_CAMERA_DROP) return;
            // The receiver owns the record behind lParam: the unique_ptr frees it when the handler
            // returns, and drops_ keeps a copy.
            std::unique_ptr<WallCellRecord> record(panox::RecordOf(lParam));
            if (record != nullptr) drops_.push_back(*record);
        };
        // Set after tree_ has been created, since the target is a window handle.
        view_->SetSelectionTarget(tree_.GetSafeHwnd());
        KvDOMAIN::DecStrategy s;
        CopyText(s.DecStrategyID, "strategy-day");
        s.MonitorWallID = "wall-1";
        // The strategy measures 600 x 300 units on a canvas of 600 x 300 pixels, so one unit is
        // one pixel. The output takes 300 x 150 of it, which leaves bare canvas at points such as
        // (450, 250).
        s.MonitorWidth = 600;
        s.MonitorHight = 300;
        KvDOMAIN::DecOutStrategy output;
        CopyText(output.DecOutStrategyID, "out-1");
        CopyText(output.DecOutChannID, "chan-1");
        output.MonitorWidth = 300;
        output.MonitorHight = 150;
        KvDOMAIN::DecOutTour tour;
        CopyText(tour.DecOutTourId, "tour-1");
        // The order in the list gives the cell number: the first display is Cell(1) and the third,
        // dis-3, is Cell(3).
        for (int i = 1; i <= 4; ++i) {
            KvDOMAIN::DecDisStrategy display;
            CopyText(display.DecDisStrategyID, "dis-" + std::to_string(i));
            tour.DecDisStrategyList.push_back(display);
        }
        output.DecOutTourList = {tour};
        s.DecOutStrategyList = {output};
        view_->ShowStrategyOutput(store_.Put(s), "", "", "");
        view_->Canvas()->ShowWindow(SW_SHOW);
        view_->Canvas()->MoveWindow(14, 14, 600, 300);
    }
    // Needs MakeWall first, because the screen and the cell are dereferenced without a check. n
    // runs from 1 to 4.
    CDecSubScreenWnd& Cell(int n) { return *view_->Canvas()->Screen("out-1")->Cell(n); }
    // Drags begin in one window and end over another, so points are handed around in screen
    // coordinates and turned into window coordinates in Mouse.
    static QPoint GlobalCentre(CWnd& wnd) {
        const QWidget* w = wnd.GetQWidget();
        return w->mapToGlobal(w->rect().center());
    }
    // The event goes to wnd even when the point lies outside it, as happens with a real mouse: the
    // window that was pressed receives the moves and the release wherever the pointer is. A
    // release passes held as false, because Qt no longer counts the released button among those
    // held down.
    static void Mouse(CWnd& wnd, QEvent::Type type, QPoint global, bool held) {
        kvtest::Mouse(wnd, type, wnd.GetQWidget()->mapFromGlobal(global), Qt::LeftButton,
                      held ? Qt::LeftButton : Qt::NoButton);
    }
    // Pressed on a point of the window, held a moment, dragged and let go over a screen point.
    void DragTo(CWnd& from, QPoint start, QPoint drop) {
        // A hand-driven clock replaces the real one, so the time between press and move is 200
        // ticks however fast the machine runs. The provider refers to this local variable, so it
        // is taken off before the method ends.
        DWORD now = 1000;
        kvui::test::SetTickProvider([&now] { return now; });
        Mouse(from, QEvent::MouseMove, start, false);
        Mouse(from, QEvent::MouseButtonPress, start, true);
        now += 200;
        Mouse(from, QEvent::MouseMove, start + QPoint(12, 0), true);  // past the drag distance
        Mouse(from, QEvent::MouseMove, drop, true);
        Mouse(from, QEvent::MouseButtonRelease, drop, false);
        kvui::test::SetTickProvider(nullptr);
    }
    // The point is the middle of the row in height, but 40 pixels from its left edge across. FALSE
    // asks for the rectangle of the whole row instead of its text. EXPECT is used because ASSERT
    // cannot stand in a function that returns a value.
    QPoint ItemCentre(const char* id) {
        CRect r;
        EXPECT_TRUE(panel_->Tree().GetItemRect(panel_->Contents()->ItemOf(id), &r, FALSE));
        return panel_->Tree().GetQWidget()->mapToGlobal(QPoint(r.left + 40, r.CenterPoint().y));
    }
    void DragItem(const char* id, QPoint drop) { DragTo(panel_->Tree(), ItemCentre(id), drop); }
    std::string Label(const char* id) {
        return panel_->Tree().GetItemText(panel_->Contents()->ItemOf(id));
    }
    // Reads the first column in list order, so comparing the result checks the order of the rows
    // as well as their names.
    std::vector<std::string> ResultRows() {
        std::vector<std::string> rows;
        for (int i = 0; i < panel_->ResultList().GetItemCount(); ++i)
            rows.push_back(panel_->ResultList().GetItemText(i, 0));
        return rows;
    }
    // The operator clicks into the search box and types letters.
    void Type(const std::string& text) {
        CWnd& edit = panel_->SearchBox().GetEdit();
        panelHost_.GetQWidget()->activateWindow();
        edit.SetFocus();
        // The focus message is sent explicitly besides setting the focus, so the edit has received
        // it before the first key arrives.
        edit.SendMessage(WM_SETFOCUS);
        kvtest::Type(edit, text);
    }
    // The boxes shown, as (type, title, text).
    void RecordBoxes() {
        kvui::test::SetModalHandler([this](CDialog& dialog) -> INT_PTR {
            // IDOK answers whatever dialog comes up, but just CDlgMessage boxes are recorded. An
            // entry joins type, title and text with spaces, as in "2 提示 摄像机不在线！".
            if (auto* box = dynamic_cast<CDlgMessage*>(&dialog))
                boxes_.push_back(std::to_string(box->GetMessageType()) + " " + box->GetTitle() +
                                 " " + box->GetMessageText());
            return IDOK;
        });
    }

    // Members are destroyed in reverse order, so the business and the store, declared first,
    // outlive the panel and the view that were given pointers to them.
    FakeBusiness business_;
    StrategyStore store_;
    HMODULE skin_ = 0;
    uitest::RecordingWnd panelHost_, viewHost_, tree_;
    std::unique_ptr<CDlgDeviceGroup> panel_;
    std::unique_ptr<CDlgVideoWallMgr> view_;
    std::vector<WallCellRecord> drops_;
    std::vector<std::string> boxes_;
};

// A label reads online/total. A区 shows 1/2 for the gate and the east gate; the hidden camera of
// its child department is not counted, or the total would be 3.
TEST_F(DevicePanelTest, DepartmentsShowTheirCountsAndOnlyCamerasToShow) {
    MakePanel();
    EXPECT_EQ(Label("d1"), "A区(1/2)");
    EXPECT_EQ(Label("d2"), "B区(1/1)");
    EXPECT_EQ(panel_->Contents()->ItemOf("d3"), HTREEITEM{0})
        << "a department whose only camera hides while offline is left out";
    // Starting from -1 shows whether GetItemImage wrote the values. The offline camera is expected
    // with the pair 16 and 17, the online one with 2 and 3.
    int image = -1, selected = -1;
    panel_->Tree().GetItemImage(panel_->Contents()->ItemOf(kEast), image, selected);
    EXPECT_EQ(std::make_pair(image, selected), std::make_pair(16, 17));
    panel_->Tree().GetItemImage(panel_->Contents()->ItemOf(kGate), image, selected);
    EXPECT_EQ(std::make_pair(image, selected), std::make_pair(2, 3));
    // Setting 34 says online cameras only: the next show gives the bare names.
    KvDOMAIN::Cavel online;
    CopyText(online.PrimaryValue, "1");
    business_.Cavels[34] = online;
    // The panel is already visible, so it is hidden first to make the next ShowPanel a fresh one
    // that takes up the setting. The new labels arrive later, hence the wait.
    panel_->HidePanel();
    panel_->ShowPanel();
    ASSERT_TRUE(uitest::WaitFor([&] { return Label("d1") == "A区"; }));
    EXPECT_EQ(Label("d2"), "B区");
    EXPECT_TRUE(panel_->IsPanelVisible());
}

// The record has to carry the whole chain of ids from the cell up to the wall, since the receiver
// gets nothing else to place the camera by.
TEST_F(DevicePanelTest, ACameraDraggedFromTheTreeOntoACellGoesToThatCell) {
    MakePanel();
    MakeWall();
    DragItem(kGate, GlobalCentre(Cell(3)));
    // Fatal on purpose: the lines below read drops_[0], which does not exist in an empty vector.
    ASSERT_EQ(drops_.size(), 1u);
    EXPECT_EQ(drops_[0].CameraId, kGate);
    EXPECT_EQ(drops_[0].DecDisStrategyID, "dis-3");
    EXPECT_EQ(drops_[0].DecOutTourId, "tour-1");
    EXPECT_EQ(drops_[0].DecOutStrategyID, "out-1");
    EXPECT_EQ(drops_[0].DecStrategyID, "strategy-day");
    EXPECT_EQ(drops_[0].MonitorWallID, "wall-1");
}

// Varies one thing at a time: first a department over a valid cell, then an online camera over
// three places that are not cells. The boxes have to stay empty too, so these drops pass without a
// word, unlike an offline camera.
TEST_F(DevicePanelTest, DepartmentsAndDropsBesideTheCellsDoNothing) {
    MakePanel();
    MakeWall();
    RecordBoxes();
    DragItem("d1", GlobalCentre(Cell(1)));
    CDecScreenWnd& screen = *view_->Canvas()->Screen("out-1");
    const QPoint title = screen.GetQWidget()->mapToGlobal(QPoint(40, 10));
    // The output covers 300 x 150 of the canvas, so (450, 250) lies outside it on the bare ground.
    // The other two places are the screen's title and the panel itself.
    const QPoint ground = view_->Canvas()->GetQWidget()->mapToGlobal(QPoint(450, 250));
    for (QPoint drop : {title, ground, GlobalCentre(*panel_)}) DragItem(kGate, drop);
    EXPECT_TRUE(drops_.empty());
    EXPECT_TRUE(boxes_.empty());
}

// The east gate is offline but not hidden, so it has a row to drag. The refusal has to come before
// the cell sends its message: drops_ stays empty.
TEST_F(DevicePanelTest, AnOfflineCameraIsRefusedWithItsBox) {
    MakePanel();
    MakeWall();
    RecordBoxes();
    DragItem(kEast, GlobalCentre(Cell(1)));
    EXPECT_TRUE(drops_.empty());
    EXPECT_EQ(boxes_, std::vector<std::string>{"2 提示 摄像机不在线！"});
    // Online again, it goes.
    business_.FireEncoderOnline(kEast, 1);
    // The status change reaches the tree with a delay. Waiting for the count to go from 1/2 to 2/2
    // makes sure that the second drag meets the new status.
    ASSERT_TRUE(uitest::WaitFor([&] { return Label("d1") == "A区(2/2)"; }));
    DragItem(kEast, GlobalCentre(Cell(1)));
    ASSERT_EQ(drops_.size(), 1u);
    EXPECT_EQ(drops_[0].CameraId, kEast);
}

TEST_F(DevicePanelTest, AResultRowDraggedOntoACellCarriesItsCamera) {
    MakePanel();
    MakeWall();
    Type("m");  // the initials of every "…门"
    // The swap from tree to list is checked without waiting, so it has to happen while typing; the
    // rows may come later.
    EXPECT_TRUE(panel_->InSearchMode());
    EXPECT_FALSE(panel_->Tree().IsWindowVisible());
    EXPECT_TRUE(panel_->ResultList().IsWindowVisible());
    // Three of the four names end in 门. 库房 does not match, so the count is 3.
    ASSERT_TRUE(uitest::WaitFor([&] { return ResultRows().size() == 3; }));
    EXPECT_EQ(ResultRows(), (std::vector<std::string>{"大门", "侧门", "东门"}));
    // Row 1 is the second row, 侧门. Checking its camera before the drag separates a wrong row
    // mapping from a wrong drop.
    EXPECT_EQ(panel_->RowCamera(1), kSide);
    CRect row;
    ASSERT_TRUE(panel_->ResultList().GetItemRect(1, &row, LVIR_BOUNDS));
    const QPoint start =
        panel_->ResultList().GetQWidget()->mapToGlobal(QPoint(row.left + 30, row.CenterPoint().y));
    DragTo(panel_->ResultList(), start, GlobalCentre(Cell(2)));
    ASSERT_EQ(drops_.size(), 1u);
    EXPECT_EQ(drops_[0].CameraId, kSide);
    EXPECT_EQ(drops_[0].DecDisStrategyID, "dis-2");
    // Cleared, the tree comes back with its first item selected.
    panel_->SearchBox().GetClearButton().click();
    EXPECT_FALSE(panel_->InSearchMode());
    EXPECT_TRUE(panel_->Tree().IsWindowVisible());
    EXPECT_EQ(panel_->Tree().GetSelectedItem(), panel_->Tree().GetRootItem());
}

// The skin is switched before the panel is made, so the panel is built with it. Close at the end
// of each round clears the windows that MakePanel is about to create again.
TEST_F(DevicePanelTest, Screenshots) {
    for (const char* skin : {"Nocta", "Cyano"}) {
        UseSkin(skin);
        MakePanel();
        // Selecting the camera puts a selected row into the picture.
        panel_->Tree().SelectItem(panel_->Contents()->ItemOf(kGate));
        const QString file =
            QString("%1/%2_videowall_device_panel.png").arg(kittest::ScreenshotDir(), skin);
        EXPECT_TRUE(kittest::Shot(*panel_).save(file)) << skin;
        Close();
    }
}

}  // namespace device_panel_test
