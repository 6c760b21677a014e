// The record manager's device panel against the business double on the offscreen platform:
// the tree it builds from the loader's full load, its labels and counts, the on/off notices,
// cameras hidden when offline, the keyword search and the cameras picked for a query.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "DeviceTree/Loaders/KvObjects.h"
#include "DeviceTree/Search/LettersManager.h"
#include "Platform/Ui/Bitmap.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"
#include "UiKit/DlgMessage.h"
#include "plugins/Kelda/Group/DlgRecordManagerGroup.h"
#include "plugins/Kelda/tests/KeldaTestSupport.h"

namespace device_group_test {

using namespace kelda_test;
using G = CDlgRecordManagerGroup;

class DeviceGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        skin_ = UseSkin("Nocta", 0);
        CLettersManager::GetInstance()->LoadFile(std::string(KV_BIN_DIR) + "/" +
                                                 CLettersManager::kFileName);
        Department("t1", "", "总部");
        Department("t2", "", "分部");
        Department("sa", "t1", "A区");
        Department("sb", "t1", "B区");
        Department("sc", "t1", "C区");
        Department("hidden", "t1", "隐藏区");
        Department("deep", "hidden", "深处");
        Camera("c1", "t1", "东门", 1);
        Camera("c2", "sa", "北门", 0);
        Camera("c3", "sb", "西门", 1);
        Camera("c6", "sa", "Abc大门", 1);
        Camera("c4", "deep", "隐身", 0, true);  // hidden and offline: its departments go
        Camera("c7", "sc", "侧门", 1, true);
        Camera("c8", "t1", "阿门", 1, true);
    }
    void TearDown() override {
        if (panel_ != nullptr) panel_->DestroyWindow();
        panel_.reset();
        if (host_.GetSafeHwnd() != 0) host_.DestroyWindow();
        kvui::test::SetModalHandler(nullptr);
        SkinXml::GetInstance()->Clear();
        FreeResourceModule(skin_);
    }
    void Department(const char* id, const char* parent, const char* name) {
        KvDOMAIN::Department d;
        std::snprintf(d.DeviceID, sizeof d.DeviceID, "%s", id);
        std::snprintf(d.ParentID, sizeof d.ParentID, "%s", parent);
        d.Name = name;
        std::lock_guard<std::mutex> guard(business_.Lock());
        business_.Departments[id] = d;
    }
    void Camera(const char* id, const char* department, const char* name, int status,
                bool hideOffline = false) {
        KvDOMAIN::Camera c;
        std::snprintf(c.DeviceID, sizeof c.DeviceID, "%s", id);
        std::snprintf(c.ParentGroupID, sizeof c.ParentGroupID, "%s", department);
        c.Name = name;
        c.Status = status;
        c.BeofflineHide = hideOffline;
        std::lock_guard<std::mutex> guard(business_.Lock());
        business_.Cameras[id] = c;
    }
    void SetNamesOnly(const char* value) {
        KvDOMAIN::Cavel setting;
        std::snprintf(setting.PrimaryValue, sizeof setting.PrimaryValue, "%s", value);
        std::lock_guard<std::mutex> guard(business_.Lock());
        business_.Cavels[34] = setting;
    }
    void MakePanel(bool init = true) {
        ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, 215, 470)));
        host_.ShowWindow(SW_SHOW);
        panel_ = std::make_unique<G>();
        panel_->SetBusiness(&business_);
        panel_->SetSkinModule(skin_);
        ASSERT_TRUE(panel_->Create(&host_));
        panel_->MoveWindow(0, 0, 215, 470);
        panel_->ShowWindow(SW_SHOW);
        if (init) Load();
    }
    void Load() {
        panel_->InitDeviceTree();
        ASSERT_TRUE(uitest::WaitFor([&] { return panel_->IsTreeLoaded(); }));
        Settle();
    }
    // Everything posted to the GUI thread so far has run.
    void Settle() {
        bool done = false;
        QMetaObject::invokeMethod(
            panel_->GetQWidget(), [&] { done = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(uitest::WaitFor([&] { return done; }));
    }
    // The tree as the operator reads it: one text per item, indented two blanks a level.
    std::vector<std::string> Outline() {
        std::vector<std::string> lines;
        Walk(panel_->Tree().GetRootItem(), 0, lines);
        return lines;
    }
    void Walk(HTREEITEM item, int depth, std::vector<std::string>& lines) {
        for (; item != 0; item = panel_->Tree().GetNextSiblingItem(item)) {
            lines.push_back(std::string(depth * 2, ' ') + panel_->Tree().GetItemText(item));
            Walk(panel_->Tree().GetChildItem(item), depth + 1, lines);
        }
    }
    void Notice(const char* id, int status) { business_.FireEncoderOnline(id, status); }
    std::vector<std::string> Checked() {
        std::vector<std::string> ids;
        panel_->GetCheckedCameras(ids);
        return ids;
    }
    void OpenSearchBox() {
        uitest::Grab(panel_->SearchBox());
        uitest::Grab(panel_->SearchBox());
        ASSERT_NE(panel_->SearchBox().GetEdit().GetSafeHwnd(), 0);
        // The operator clicks into the box: it has the focus, and the hint goes.
        host_.GetQWidget()->activateWindow();
        panel_->SearchBox().GetEdit().SetFocus();
        panel_->SearchBox().GetEdit().SendMessage(WM_SETFOCUS);
    }
    // The operator ticks a result row's box.
    static void ClickCheckBox(CCheckBoxListCtrlCl& list, int row) {
        CRect label;
        ASSERT_TRUE(list.GetSubItemRect(row, 0, LVIR_LABEL, label));
        Click(list, QPoint(label.left + list.GetCheckImageSize().cx / 2, label.CenterPoint().y));
    }
    std::vector<std::string> ResultRows() {
        std::vector<std::string> rows;
        for (int i = 0; i < panel_->ResultList().GetItemCount(); ++i)
            rows.push_back(panel_->ResultList().GetItemText(i, 0));
        return rows;
    }

    FakeBusiness business_;
    HMODULE skin_ = 0;
    uitest::RecordingWnd host_;
    std::unique_ptr<G> panel_;
};

TEST_F(DeviceGroupTest, BuildsDepartmentsFirstInNameOrderWithoutHiddenOfflineBranches) {
    MakePanel();
    // Top-level departments each go before the ones there: the last in name order is first.
    // "隐藏区" holds only a hidden offline camera, so it and "深处" are left out.
    EXPECT_EQ(Outline(), (std::vector<std::string>{
                             "总部(5/6)", "  A区(1/2)", "    Abc大门", "    北门", "  B区(1/1)",
                             "    西门", "  C区(1/1)", "    侧门", "  阿门", "  东门",
                             "分部(0/0)"}));
    const HTREEITEM top = panel_->Tree().GetRootItem();
    EXPECT_NE(panel_->Tree().GetItemState(top, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
    EXPECT_EQ(panel_->FindGroup("hidden"), nullptr);
    EXPECT_EQ(panel_->FindCamera("c4"), nullptr);
    EXPECT_TRUE(business_.HasDeviceStatusListener(reinterpret_cast<long>(panel_.get())));
    EXPECT_TRUE(business_.HasDataUpdateListener(reinterpret_cast<long>(panel_.get())));
}

TEST_F(DeviceGroupTest, LabelsFollowSettingThirtyFourWhenTheManagerIsShownAgain) {
    SetNamesOnly("1");
    MakePanel();
    EXPECT_EQ(panel_->LabelOf("t1"), "总部");
    EXPECT_FALSE(panel_->ShowsCameraCounts());
    SetNamesOnly("0");
    panel_->InitDeviceTree();  // the record manager shown again
    ASSERT_TRUE(uitest::WaitFor([&] { return panel_->LabelOf("t1") == "总部(5/6)"; }));
    EXPECT_EQ(panel_->LabelOf("sa"), "A区(1/2)");
}

TEST_F(DeviceGroupTest, NoticesDuringTheLoadAreAppliedAfterItTheLastOneWins) {
    MakePanel(false);
    // Before the tree is loaded the notices wait; c3 ends offline, c2 ends online.
    panel_->OnEncoderOnline("c3", 1);
    panel_->OnEncoderOnline("c3", 0);
    panel_->OnEncoderOnline("c2", 1);
    Load();
    ASSERT_TRUE(uitest::WaitFor([&] { return panel_->LabelOf("sb") == "B区(0/1)"; }));
    EXPECT_EQ(panel_->LabelOf("sa"), "A区(2/2)");
    EXPECT_EQ(panel_->LabelOf("t1"), "总部(5/6)");
    EXPECT_EQ(panel_->FindCamera("c3")->GetState(), 0);
    int image = 0, selected = 0;
    panel_->Tree().GetItemImage(panel_->ItemOf("c3"), image, selected);
    EXPECT_EQ(image, 16);
    EXPECT_EQ(selected, 17);
}

TEST_F(DeviceGroupTest, OnOffNoticesMoveTheCountsOnlyOnARealChange) {
    MakePanel();
    struct Case {
        const char* camera;
        int status;
        const char* sa;  // A区 after the notice
        const char* t1;
    };
    const Case cases[] = {
        {"c6", 1, "A区(1/2)", "总部(5/6)"},  // already online: nothing
        {"c6", 0, "A区(0/2)", "总部(4/6)"},  // online to offline: one down, up to the top
        {"c6", 0, "A区(0/2)", "总部(4/6)"},  // again: nothing
        {"c6", 2, "A区(0/2)", "总部(4/6)"},  // no such status: nothing
        {"c2", 1, "A区(1/2)", "总部(5/6)"},
        {"nobody", 0, "A区(1/2)", "总部(5/6)"},  // unknown camera: nothing
    };
    for (const Case& c : cases) {
        Notice(c.camera, c.status);
        // A marker notice after it: once the marker is applied, so is the case.
        Notice("c1", 1);
        Settle();
        EXPECT_EQ(panel_->LabelOf("sa"), c.sa) << c.camera << " " << c.status;
        EXPECT_EQ(panel_->LabelOf("t1"), c.t1) << c.camera << " " << c.status;
    }
}

TEST_F(DeviceGroupTest, AHiddenWhenOfflineCameraGoesWithItsEmptiedDepartmentsAndComesBack) {
    MakePanel();
    Camera("c7", "sc", "侧门", 0, true);
    Notice("c7", 0);
    ASSERT_TRUE(uitest::WaitFor([&] { return panel_->FindGroup("sc") == nullptr; }));
    Settle();
    EXPECT_EQ(panel_->FindCamera("c7"), nullptr);
    EXPECT_EQ(panel_->LabelOf("t1"), "总部(4/5)") << "only an online camera lowers the online count";
    Camera("c7", "sc", "侧门", 1, true);
    Notice("c7", 1);
    ASSERT_TRUE(uitest::WaitFor([&] { return panel_->FindCamera("c7") != nullptr; }));
    Settle();
    // Back at its place: its department among the sorted sub-departments, itself inside.
    EXPECT_EQ(Outline(), (std::vector<std::string>{
                             "总部(5/6)", "  A区(1/2)", "    Abc大门", "    北门", "  B区(1/1)",
                             "    西门", "  C区(1/1)", "    侧门", "  阿门", "  东门",
                             "分部(0/0)"}));

    // A camera first by name in a department with sub-departments goes after them.
    Camera("c8", "t1", "阿门", 0, true);
    Notice("c8", 0);
    ASSERT_TRUE(uitest::WaitFor([&] { return panel_->FindCamera("c8") == nullptr; }));
    Camera("c9", "t1", "爱门", 1, true);  // "爱" sorts before "东" and "阿" in GBK
    Notice("c9", 1);
    ASSERT_TRUE(uitest::WaitFor([&] { return panel_->FindCamera("c9") != nullptr; }));
    Settle();
    const std::vector<std::string> outline = Outline();
    ASSERT_GE(outline.size(), 9u);
    EXPECT_EQ(outline[8], "  爱门");
    EXPECT_EQ(outline[9], "  东门");
    EXPECT_EQ(panel_->LabelOf("t1"), "总部(5/6)");
}

TEST_F(DeviceGroupTest, AnUnloadableDepartmentChainInsertsNothing) {
    MakePanel();
    // A hidden camera comes back in a department whose parents form a cycle.
    Department("x", "y", "环甲");
    Department("y", "x", "环乙");
    Camera("cx", "x", "环门", 1, true);
    Notice("cx", 1);
    Notice("c1", 1);
    Settle();
    EXPECT_EQ(panel_->FindCamera("cx"), nullptr);
    EXPECT_EQ(panel_->FindGroup("x"), nullptr);
}

// The loader's report names one camera twice: the tree shows it once, with its node.
TEST_F(DeviceGroupTest, ACameraListedTwiceHasOneRow) {
    MakePanel(false);
    KvDOMAIN::Department top;
    std::snprintf(top.DeviceID, sizeof top.DeviceID, "%s", "t1");
    top.Name = "总部";
    KvDOMAIN::Camera camera;
    std::snprintf(camera.DeviceID, sizeof camera.DeviceID, "%s", "c1");
    camera.Name = "东门";
    camera.Status = 1;
    CKvGroupObj root(top, nullptr);
    CKvCameraObj first(camera, &root), second(camera, &root);
    root.children = {&first, &second};
    KvObjectList roots{&root};
    panel_->OnTreeLoaded(roots);
    Settle();
    EXPECT_EQ(Outline(), (std::vector<std::string>{"总部(1/1)", "  东门"}));
    const HTREEITEM item = panel_->ItemOf("c1");
    ASSERT_NE(item, HTREEITEM{0});
    EXPECT_EQ(panel_->Tree().GetItemData(item),
              reinterpret_cast<DWORD_PTR>(panel_->FindCamera("c1")));
}

// The operator ticks 总部: every camera below it is searched, also those the tree does not
// hold (hidden while offline, or added after the tree was built); a department ticked only
// in part stands for its ticked cameras alone.
TEST_F(DeviceGroupTest, ATickedDepartmentStandsForEveryCameraBelowIt) {
    MakePanel();
    Camera("c9", "sb", "新门", 1);  // after the load: not in the tree
    Camera("c5", "t2", "别处", 1);
    CCustomTreeCtrl& tree = panel_->Tree();
    const HTREEITEM top = panel_->ItemOf("t1");
    CRect row;
    ASSERT_TRUE(tree.GetItemRect(top, &row, FALSE));
    HTREEITEM hit = 0;
    int x = row.left;
    while (x < row.right && !(tree.HitTestCheckBox(x, row.CenterPoint().y, &hit) && hit == top))
        ++x;
    ASSERT_LT(x, row.right) << "the item has a check box";
    Click(tree, QPoint(x, row.CenterPoint().y));
    ASSERT_TRUE(tree.GetCheck(top));
    EXPECT_EQ(Checked(), (std::vector<std::string>{"c6", "c2", "c3", "c7", "c8", "c1", "c4", "c9"}));

    tree.ToggleCheck(panel_->ItemOf("c1"), FALSE);
    EXPECT_TRUE(tree.GetCheck(top)) << "a parent shows a tick while one child has one";
    EXPECT_EQ(Checked(), (std::vector<std::string>{"c6", "c2", "c3", "c7", "c8", "c9"}))
        << "B区 is still ticked whole";
}

TEST_F(DeviceGroupTest, CheckedCamerasComeInTreeOrderAndAQueryClearsThem) {
    MakePanel();
    CCustomTreeCtrl& tree = panel_->Tree();
    tree.ToggleCheck(panel_->ItemOf("sa"), TRUE);  // A区: both its cameras
    tree.ToggleCheck(panel_->ItemOf("c1"), TRUE);
    EXPECT_EQ(Checked(), (std::vector<std::string>{"c6", "c2", "c1"}));
    panel_->ClearAllChecks();
    EXPECT_TRUE(Checked().empty());
    EXPECT_FALSE(tree.GetCheck(panel_->ItemOf("sa")));
}

// The operator ticks a camera with a click on its box: the box then shows the skin's ticked
// picture, its department's box too, and an untouched camera's box the unticked one.
TEST_F(DeviceGroupTest, AClickOnACameraBoxTicksItAndTheBoxShowsTheTick) {
    MakePanel();
    CCustomTreeCtrl& tree = panel_->Tree();
    const HTREEITEM east = panel_->ItemOf("c1");
    const CRect box = tree.CheckBoxRect(east);
    ASSERT_FALSE(box.IsRectEmpty());
    const CPoint centre = box.CenterPoint();
    Click(tree, QPoint(static_cast<int>(centre.x), static_cast<int>(centre.y)));
    EXPECT_EQ(Checked(), (std::vector<std::string>{"c1"}));
    kvtest::Mouse(tree, QEvent::MouseMove, QPoint(2, 2));
    const QImage shot = uitest::Grab(tree);
    CBitmap strip;
    ASSERT_TRUE(strip.LoadBitmap(skin_, 242));
    const QImage cells = strip.Image().GetQImage();
    const int cell = cells.width() / 5;
    const auto shows = [&](HTREEITEM item, int index) {
        const CRect r = tree.CheckBoxRect(item);
        int differing = 0;
        for (int y = 0; y < cells.height(); ++y)
            for (int x = 0; x < cell; ++x)
                differing += (cells.pixel(index * cell + x, y) | 0xFF000000u) !=
                                     (shot.pixel(static_cast<int>(r.left) + x,
                                                 static_cast<int>(r.top) + y) |
                                      0xFF000000u)
                                 ? 1
                                 : 0;
        return differing;
    };
    EXPECT_EQ(shows(east, 2), 0);
    EXPECT_EQ(shows(panel_->ItemOf("t1"), 2), 0);
    EXPECT_EQ(shows(panel_->ItemOf("t2"), 1), 0);
}

TEST_F(DeviceGroupTest, SearchKeepsTheLatestKeywordAndReturnsToTheTreeWithItsChecks) {
    MakePanel();
    panel_->Tree().ToggleCheck(panel_->ItemOf("c3"), TRUE);
    OpenSearchBox();
    Type(panel_->SearchBox().GetEdit(), "ab");
    EXPECT_TRUE(panel_->IsSearchMode());
    EXPECT_FALSE(panel_->Tree().IsWindowVisible());
    EXPECT_TRUE(panel_->ResultList().IsWindowVisible());
    ASSERT_TRUE(uitest::WaitFor([&] { return ResultRows() == std::vector<std::string>{"Abc大门"}; }));

    // Initials: "东门" is "dm", "Abc大门" "abcdm"; rows come in camera id order.
    panel_->SearchBox().GetEdit().SetWindowText("");
    Type(panel_->SearchBox().GetEdit(), "dm");
    ASSERT_TRUE(uitest::WaitFor([&] { return ResultRows().size() == 2; }));
    EXPECT_EQ(ResultRows(), (std::vector<std::string>{"东门", "Abc大门"}));

    // A name that matches by itself, its letters and its initials is one row.
    panel_->SearchBox().GetEdit().SetWindowText("");
    Type(panel_->SearchBox().GetEdit(), "abc");
    ASSERT_TRUE(uitest::WaitFor([&] { return ResultRows() == std::vector<std::string>{"Abc大门"}; }));
    // While the list shows, its checked rows are the pick and the tree's checks are not.
    ClickCheckBox(panel_->ResultList(), 0);
    EXPECT_EQ(Checked(), std::vector<std::string>{"c6"});

    panel_->SearchBox().GetClearButton().click();
    EXPECT_FALSE(panel_->IsSearchMode());
    EXPECT_TRUE(panel_->Tree().IsWindowVisible());
    EXPECT_EQ(panel_->Tree().GetSelectedItem(), panel_->Tree().GetRootItem());
    EXPECT_EQ(Checked(), std::vector<std::string>{"c3"}) << "the tree kept its check";
}

TEST_F(DeviceGroupTest, TheSearchButtonWantsAKeyword) {
    MakePanel();
    std::vector<std::string> boxes;
    kvui::test::SetModalHandler([&](CDialog& d) -> INT_PTR {
        if (auto* box = dynamic_cast<CDlgMessage*>(&d)) boxes.push_back(box->GetMessageText());
        return IDOK;
    });
    OpenSearchBox();
    panel_->SendMessage(WM_COMMAND, G::kSearchButtonId, 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"请输入关键字!"});
    EXPECT_FALSE(panel_->IsSearching());
}

// More cameras than one batch: the loader waits for the GUI thread between batches, the tree
// still ends whole and counted, and a panel closed in the middle of a build goes at once.
TEST_F(DeviceGroupTest, ATreeOfSeveralBatchesIsBuiltWholeAndAClosingPanelDoesNotWaitForIt) {
    const int extra = 3 * G::kLabelBatch;
    for (int i = 0; i < extra; ++i) {
        const std::string id = "m" + std::to_string(10000 + i);
        Camera(id.c_str(), "sb", ("m" + std::to_string(i)).c_str(), 1);
    }
    MakePanel();
    EXPECT_EQ(panel_->Tree().GetCount(), 11u + extra);  // the eleven items above and the extra
    EXPECT_EQ(panel_->LabelOf("sb"), "B区(" + std::to_string(extra + 1) + "/" +
                                         std::to_string(extra + 1) + ")");
    panel_->DestroyWindow();
    panel_.reset();

    host_.DestroyWindow();
    MakePanel(false);
    panel_->InitDeviceTree();  // the GUI thread does not run while the panel closes
    const auto start = std::chrono::steady_clock::now();
    panel_->DestroyWindow();
    panel_.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace device_group_test
