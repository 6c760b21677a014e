// The device panel on the page, against the business double: what the tree shows after
// loading, the camera items following the grid and the on/off notices, play by double-click
// and drop, the menus, the search list and the offline filter, and its pictures in both skins.
#include <gtest/gtest.h>

#include <QWheelEvent>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "Business/tests/support/FakeBusiness.h"
#include "DeviceTree/Tree/DepartmentTreeBuilder.h"
#include "DeviceTree/Tree/GroupTreeBuilder.h"
#include "Platform/Ui/Menu.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/UiClock.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"
#include "UiKit/DlgCommonInfoTip.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/DlgOperateTip.h"
#include "UiKit/MenuCH.h"
#include "UiKit/SkinXml.h"
#include "UiKit/tests/ScreenshotSupport.h"
#include "plugins/Lumet/DlgLiveVideo.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/Panel/DlgDeviceGroup.h"
#include "plugins/Lumet/Panel/PanelCommands.h"

namespace dlg_device_group_test {

// The ids go into fixed arrays, so the copy is limited to one less than their size: a longer id is
// cut and cannot run over. An empty parent puts the department at the top level.
KvDOMAIN::Department Department(const char* id, const char* parent, const char* name) {
    KvDOMAIN::Department d;
    std::strncpy(d.DeviceID, id, sizeof d.DeviceID - 1);
    std::strncpy(d.ParentID, parent, sizeof d.ParentID - 1);
    d.Name = name;
    return d;
}

// With hideOffline set, a camera whose status is 0 gets no item in the tree and is left out of its
// department's count.
KvDOMAIN::Camera Camera(const char* id, const char* department, const char* name, int status,
                        bool hideOffline = false) {
    KvDOMAIN::Camera c;
    std::strncpy(c.DeviceID, id, sizeof c.DeviceID - 1);
    std::strncpy(c.ParentGroupID, department, sizeof c.ParentGroupID - 1);
    c.Name = name;
    c.Status = status;
    c.BeofflineHide = hideOffline;
    return c;
}

// SetUp fills the business double but makes no page, so a test can still change departments,
// cameras or settings before it calls MakePage. Some tests run TearDown and SetUp themselves to
// build another page, for example in another skin.
class DlgDeviceGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseSkin("Nocta");
        // d1 and d3 are top-level departments and d2 lies below d1, so the cameras of d2 count in
        // the label of d1 too.
        for (const auto& d : {Department("d1", "", "总部"), Department("d2", "d1", "东区"),
                              Department("d3", "", "Sales")})
            business_.Departments[d.DeviceID] = d;
        // Of these, c01, c03, c04 and c05 are online, c02 and c06 offline, and c07 is offline and
        // hidden. So d1 reads 4/6 with its child d2, and d2 alone 0/1.
        for (const auto& c :
             {Camera("c01", "d1", "东门入口", 1), Camera("c02", "d1", "西门", 0),
              Camera("c03", "d1", "大厅", 1), Camera("c04", "d1", "仓库", 1),
              Camera("c05", "d1", "停车场", 1), Camera("c06", "d2", "北门", 0),
              Camera("c07", "d2", "后院", 0, true)})
            business_.Cameras[c.DeviceID] = c;
        // s0 to s2 are online and the other seven are not, which makes the label 3/10.
        for (int i = 0; i < 10; ++i) {
            const std::string id = "s" + std::to_string(i);
            business_.Cameras[id] =
                Camera(id.c_str(), "d3", ("Shop " + std::to_string(i)).c_str(), i < 3 ? 1 : 0);
        }
        KvDOMAIN::CustomGroup group;
        std::strcpy(group.GroupId, "g1");
        std::strcpy(group.Name, "值班");
        business_.CustomGroups.push_back(group);
        // c01 is now in a department, this group and the scene below, three items in all; c02 is
        // in a department and the group, and is offline.
        for (const char* camera : {"c01", "c02"}) {
            KvDOMAIN::Group_Camera member;
            std::strcpy(member.ParentID, "g1");
            std::strcpy(member.CameraId, camera);
            business_.GroupCameras.push_back(member);
        }
        KvDOMAIN::Scene scene;
        std::strcpy(scene.SceneId, "sc1");
        std::strcpy(scene.RemarkName, "巡逻");
        scene.ViewMode = 3;  // nine panes
        business_.Scenes.push_back(scene);
        // The panes are stored out of order and with a gap at 2, so a test can tell stored panes
        // from panes filled in turn.
        for (const auto& [camera, pane] : {std::pair{"c01", 3}, std::pair{"c03", 1}}) {
            KvDOMAIN::Scene_Camera member;
            std::strcpy(member.SceneId, "sc1");
            std::strcpy(member.CameraId, camera);
            member.ViewIndex = pane;
            business_.SceneCameras.push_back(member);
        }
        // Each started stream gets handle 7, the one the tests pass to ApplyPlayStatus.
        business_.SetResult("StartRealPlay", 7);
        // Every dialog is answered with OK, so questions count as confirmed; message boxes leave
        // their text in messages_.
        kvui::test::SetModalHandler([this](CDialog& dialog) -> INT_PTR {
            if (auto* box = dynamic_cast<CDlgMessage*>(&dialog)) messages_.push_back(box->GetMessageText());
            return IDOK;
        });
        // A fixed cursor keeps the tests independent of where the real mouse happens to be.
        kvui::test::SetCursorProvider([](POINT* p) {
            *p = POINT{100, 100};
            return true;
        });
    }
    void TearDown() override {
        kvui::test::SetModalHandler(nullptr);
        kvui::test::SetMenuHandler(nullptr);
        kvui::test::SetCursorProvider(nullptr);
        // The page can be missing here: a test that rebuilds in a loop ends with SetUp, and the
        // framework then calls TearDown with no page made.
        if (page_ != nullptr) page_->DestroyWindow();
        page_.reset();
        host_.DestroyWindow();
        SkinXml::GetInstance()->Clear();
        if (skin_ != 0) FreeResourceModule(skin_);
    }
    // To be called before MakePage, which hands skin_ to the new page. The style sheet is read
    // again because it belongs to the skin.
    void UseSkin(const char* name) {
        if (skin_ != 0) FreeResourceModule(skin_);
        skin_ = LoadSkinLibrary(std::string(KV_BIN_DIR) + "/skin", name);
        ASSERT_NE(skin_, 0) << name;
        SkinXml::GetInstance()->SetSkinModule(skin_);
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
    }
    // The page as the host makes and shows it; the panel starts loading when it is shown.
    void MakePage(bool show = true) {
        // The host must exist first, as the page is created as its child.
        ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, 1000, 700)));
        host_.ShowWindow(SW_SHOW);
        page_ = std::make_unique<CDlgLiveVideo>();
        // Business and skin are set before Create, so both are at hand when the page builds its
        // children.
        page_->SetBusiness(&business_);
        page_->SetSkinModule(skin_);
        ASSERT_TRUE(page_->Create(&host_));
        page_->MoveWindow(0, 0, 1000, 700);
        ASSERT_NE(page_->DevicePanel(), nullptr);
        // With show false the panel exists but has not begun to load, which is the state needed to
        // send it notices early.
        if (show) ShowAndLoad();
    }
    void ShowAndLoad() {
        page_->ShowPage(true);
        // Loading goes on beside the test. Both conditions are needed before the items and counts
        // may be compared.
        ASSERT_TRUE(uitest::WaitFor([&] { return Panel().IsTreeLoaded() && Panel().IsIdle(); }));
        Flush();
    }
    // Runs several rounds, since the handling of one event may post the next.
    static void Flush() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    CDlgDeviceGroup& Panel() { return *page_->DevicePanel(); }
    CCustomTreeCtrl& Tree() { return Panel().Tree(); }
    CDlgVideoView& Grid() { return *page_->VideoView(); }
    // Gives 0 for a department without an item, which the tests use to show that it has left the
    // tree.
    HTREEITEM Dept(const char* id) { return Panel().Departments()->ItemOf(id); }
    // Looks in the department tree only; the camera's items in groups and scenes come from
    // Groups()->ItemOf. The result is 0 when the camera has no item.
    HTREEITEM CameraItem(const char* id) {
        HTREEITEM item = 0;
        Panel().Departments()->VisitCamera(id, [&](CKvCameraNode&, HTREEITEM at) { item = at; });
        return item;
    }
    // GetRootItem is the first item of the top row, so walking its siblings reads departments and
    // folders in display order.
    std::vector<std::string> TopLevel() {
        std::vector<std::string> texts;
        for (HTREEITEM i = Tree().GetRootItem(); i != 0; i = Tree().GetNextSiblingItem(i))
            texts.push_back(Tree().GetItemText(i));
        return texts;
    }
    // The picture index shows the camera's state. In the tests below 2 is online and idle, 4
    // playing, 16 offline and 18 in talkback. The preset -1 is none of them, so an item that
    // cannot be read does not pass for one.
    int Image(HTREEITEM item) {
        int image = -1, selected = -1;
        Tree().GetItemImage(item, image, selected);
        return image;
    }
    // Empty for a closed pane as well as for a number the layout does not have. Panes count from
    // 1.
    std::string PaneCamera(int number) {
        CLiveVideoWnd* pane = Grid().GetVideoWnd(number);
        return pane != nullptr && pane->IsOpened() ? pane->CameraId() : "";
    }
    // In screen coordinates, as OnDrop takes them, since a drop joins two windows.
    CPoint ScreenCentre(CWnd& wnd) {
        CRect r;
        wnd.GetWindowRect(&r);
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // The point is in the tree's client coordinates and may lie outside the tree, which the drag
    // test needs.
    void Mouse(QEvent::Type type, CPoint at, Qt::MouseButton button) {
        kvtest::Mouse(Tree(), type, QPoint(static_cast<int>(at.x), static_cast<int>(at.y)), button,
                      button);
    }
    // Scrolls the item into view and lets that take effect before asking for the rectangle, which
    // would otherwise be the one from before the scroll. TRUE asks for the text alone, so five
    // pixels in from its left is on the label.
    CPoint ItemPoint(HTREEITEM item) {
        Tree().EnsureVisible(item);
        Flush();
        CRect r;
        EXPECT_TRUE(Tree().GetItemRect(item, &r, TRUE));
        return CPoint(r.left + 5, (r.top + r.bottom) / 2);
    }
    void DoubleClick(HTREEITEM item) {
        const CPoint at = ItemPoint(item);
        kvtest::DoubleClick(Tree(), QPoint(static_cast<int>(at.x), static_cast<int>(at.y)));
        Flush();
    }
    // The menu a right-click on the item opens, as ids and texts.
    std::vector<std::pair<UINT, std::string>> MenuOf(HTREEITEM item) {
        std::vector<std::pair<UINT, std::string>> shown;
        // The handler gets the menu in place of the user and only reads it, so no command is
        // chosen.
        kvui::test::SetMenuHandler([&](CMenu& menu) {
            auto& owned = dynamic_cast<CMenuCH&>(menu);
            int position = 0;
            // The ids are read from the menu by position and the texts from the owner-drawn
            // entries; the two run in the same order.
            for (const auto& entry : owned.Items())
                shown.emplace_back(menu.GetMenuItemID(position++), entry->text);
        });
        Mouse(QEvent::MouseButtonPress, ItemPoint(item), Qt::RightButton);
        Mouse(QEvent::MouseButtonRelease, ItemPoint(item), Qt::RightButton);
        // The handler refers to locals of this call, so it must not stay behind.
        kvui::test::SetMenuHandler(nullptr);
        return shown;
    }
    void ExpandAll() {
        // Opens d1 but leaves d2 and d3 closed; the menu test relies on this for its 收起 and 展开
        // entries.
        Tree().ExpandItem(Dept("d1"));
        for (bool scenes : {false, true}) {
            Tree().ExpandItem(Panel().Groups()->ItemOf(scenes, CGroupTreeBuilder::kRootId));
            Tree().ExpandItem(Panel().Groups()->ItemOf(scenes, scenes ? "sc1" : "g1"));
        }
        Flush();
    }
    // The command has been carried out on the selected item when this returns, though work it
    // started may still run.
    void Command(UINT id) { Panel().SendMessage(WM_COMMAND, id, 0); }
    // Sends the message that the search box would send. The text travels as a bare pointer, which
    // is good for the length of the call.
    void Search(const char* text) {
        Panel().SendMessage(CSearchEdit::kSearchMessage, reinterpret_cast<WPARAM>(text), 0);
    }
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int i = 0; i < Panel().FindList().GetItemCount(); ++i)
            rows.push_back(Panel().FindList().GetItemText(i, 0));
        return rows;
    }
    // Waits for the exact number of rows and an idle panel together, since either may hold for a
    // moment while a search is under way. The comma expression flushes only when the wait
    // succeeded, and keeps the result true.
    bool SearchDone(size_t rows) {
        return uitest::WaitFor([&] {
            return Panel().IsIdle() && Rows().size() == rows;
        }) && (Flush(), true);
    }
    // The rows of one search, once shown.
    std::vector<std::string> SearchRows(const char* text) {
        Search(text);
        // Unlike SearchDone this needs no expected number, so it also serves for searches that
        // find nothing.
        EXPECT_TRUE(uitest::WaitFor([&] { return Panel().IsIdle() && Panel().IsSearchShown(); }))
            << text;
        Flush();
        return Rows();
    }
    // The filter does its work after the command returns; the tree is settled only when the panel
    // is idle again.
    void Filter(UINT command) {
        Command(command);
        ASSERT_TRUE(uitest::WaitFor([&] { return Panel().IsIdle(); }));
        Flush();
    }

    // Declared before page_, which points to it, and so destroyed after it.
    FakeBusiness business_;
    HMODULE skin_ = 0;
    uitest::RecordingWnd host_;
    std::unique_ptr<CDlgLiveVideo> page_;
    std::vector<std::string> messages_;
};

TEST_F(DlgDeviceGroupTest, TheTopLevelReadsDepartmentsThenTheTwoFolders) {
    struct Case {
        const char* setting;  // nullptr: setting 34 cannot be read
        std::vector<std::string> top;
    };
    // Unread and "0" both show the counts, and "1" takes them off. Sales stands before 总部 as ASCII
    // bytes sort below Chinese ones, and the two folders follow the departments whatever their
    // names.
    const Case cases[] = {
        {nullptr, {"Sales(3/10)", "总部(4/6)", "自定义组", "场景收藏夹"}},
        {"0", {"Sales(3/10)", "总部(4/6)", "自定义组", "场景收藏夹"}},
        {"1", {"Sales", "总部", "自定义组", "场景收藏夹"}},
    };
    for (const Case& c : cases) {
        business_.Cavels.erase(34);
        // The index operator creates the record for setting 34; in the case with nullptr it stays
        // erased.
        if (c.setting != nullptr) std::strcpy(business_.Cavels[34].PrimaryValue, c.setting);
        MakePage();
        EXPECT_EQ(TopLevel(), c.top) << (c.setting ? c.setting : "unread");
        // Groups and scenes keep their plain names; the hidden offline camera has no item.
        EXPECT_EQ(Tree().GetItemText(Panel().Groups()->ItemOf(false, "g1")), "值班");
        EXPECT_EQ(Tree().GetItemText(Panel().Groups()->ItemOf(true, "sc1")), "巡逻");
        EXPECT_EQ(CameraItem("c07"), 0);
        if (c.setting == nullptr) {
            EXPECT_EQ(Tree().GetItemText(Dept("d2")), "东区(0/1)");
        }
        // The next setting needs a page loaded from the start. The last round ends with SetUp,
        // which leaves the framework's own TearDown something to take down.
        TearDown();
        SetUp();
    }
}

TEST_F(DlgDeviceGroupTest, ShowingThePageAgainStartsOnceAndRelabelsBySetting) {
    MakePage();
    EXPECT_EQ(Tree().GetItemText(Dept("d3")), "Sales(3/10)");
    std::strcpy(business_.Cavels[34].PrimaryValue, "1");
    // The second showing reads the setting again and renames the items, but must not register the
    // listeners once more, or each notice would arrive twice.
    page_->ShowPage(true);
    Flush();
    EXPECT_EQ(Tree().GetItemText(Dept("d3")), "Sales");
    EXPECT_EQ(business_.CallCount("AddDataUpdateListener"), 1);
    EXPECT_EQ(business_.CallCount("AddDeviceStatusListener"), 1);
}

TEST_F(DlgDeviceGroupTest, OnOffNoticesBeforeTheLoadApplyOnceAfterItTheLastWinning) {
    MakePage(false);
    // The panel is not loading yet, so these notices have no items to act on and must be kept. For
    // c02 the sequence on, off, on has to end as on.
    Panel().OnEncoderOnline("c02", 1);
    Panel().OnEncoderOnline("c02", 0);
    Panel().OnEncoderOnline("c02", 1);
    Panel().OnEncoderOnline("c01", 0);
    Panel().OnEncoderOnline("c0123456789012345678901", 1);  // over 20 characters: dropped
    ShowAndLoad();
    EXPECT_EQ(Image(CameraItem("c02")), 2);
    EXPECT_EQ(Image(CameraItem("c01")), 16);
    // c02 gained and c01 lost, so the count is 4 of 6 as before: each camera was applied once.
    EXPECT_EQ(Tree().GetItemText(Dept("d1")), "总部(4/6)");
    // The same offline notice twice moves the counts once; they stay within 0 and the total.
    for (int i = 0; i < 2; ++i) business_.FireEncoderOnline("c03", 0);
    Flush();
    EXPECT_EQ(Tree().GetItemText(Dept("d1")), "总部(3/6)");
    // From 3 online (c02, c04, c05) these bring the count to 0, and the second c02 must not take
    // it below.
    for (const char* id : {"c04", "c05", "c02", "c02"}) business_.FireEncoderOnline(id, 0);
    // Back from 0 to 6: the five cameras of d1 and c06 of d2, with the repeated c01 counted once.
    for (const char* id : {"c01", "c01", "c03", "c04", "c05", "c02", "c06"})
        business_.FireEncoderOnline(id, 1);
    Flush();
    EXPECT_EQ(Tree().GetItemText(Dept("d1")), "总部(6/6)");
    EXPECT_EQ(Tree().GetItemText(Dept("d2")), "东区(1/1)");
}

TEST_F(DlgDeviceGroupTest, ACameraThatHidesWhenOfflineLeavesAndComesBackWithItsDepartment) {
    // The only camera of d4 is hidden while offline, so d4 has nothing to show and gets no item at
    // loading.
    business_.Departments["d4"] = Department("d4", "d2", "仓储");
    business_.Cameras["c08"] = Camera("c08", "d4", "库门", 0, true);
    MakePage();
    EXPECT_EQ(Dept("d4"), 0);
    for (const char* id : {"c07", "c08"}) {
        // The cached record is changed before the notice is sent, so the two agree when the panel
        // handles it.
        business_.Cameras[id].Status = 1;
        business_.FireEncoderOnline(id, 1);
    }
    Flush();
    ASSERT_NE(Dept("d4"), 0);
    EXPECT_EQ(Tree().GetParentItem(Dept("d4")), Dept("d2"));
    EXPECT_NE(CameraItem("c08"), 0);
    EXPECT_NE(CameraItem("c07"), 0);
    // c07 and c08 join the offline c06, making 2 of 3; for d1 the counts grow from 4/6 by two
    // online cameras to 6/8.
    EXPECT_EQ(Tree().GetItemText(Dept("d2")), "东区(2/3)");
    EXPECT_EQ(Tree().GetItemText(Dept("d1")), "总部(6/8)");
    for (const char* id : {"c07", "c08"}) {
        business_.Cameras[id].Status = 0;
        business_.FireEncoderOnline(id, 0);
    }
    Flush();
    EXPECT_EQ(CameraItem("c08"), 0);
    EXPECT_EQ(Dept("d4"), 0);  // left empty
    EXPECT_EQ(CameraItem("c07"), 0);
    EXPECT_NE(Dept("d2"), 0);  // still holds an offline camera
    EXPECT_EQ(Tree().GetItemText(Dept("d2")), "东区(0/1)");
    EXPECT_EQ(Tree().GetItemText(Dept("d1")), "总部(4/6)");
}

TEST_F(DlgDeviceGroupTest, CameraEventsMoveEveryItemOfTheCameraWithTheTalkbackGuard) {
    MakePage();
    const std::vector<HTREEITEM> items = Panel().CameraItems("c01");
    // One item in the department, one in the custom group and one in the scene; every event has to
    // reach the three of them.
    ASSERT_EQ(items.size(), 3u);  // department, custom group, scene
    struct Step {
        int event;
        int image;
    };
    // The steps build on each other. Event 8 starts the talkback picture 18, and the events 4, 1
    // and 5 after it must not replace it; 9 ends it and gives 2, after which 4 and 5 work again as
    // usual.
    const Step steps[] = {{4, 4}, {1, 6}, {2, 4}, {3, 4}, {6, 4}, {8, 18}, {4, 18},
                          {1, 18}, {5, 18}, {9, 2}, {4, 4}, {5, 2}};
    for (const Step& s : steps) {
        EXPECT_TRUE(Panel().UpdateCameraState("c01", s.event));
        Flush();
        for (HTREEITEM item : items) EXPECT_EQ(Image(item), s.image) << "event " << s.event;
    }
}

TEST_F(DlgDeviceGroupTest, ADoubleClickPlaysTheCameraWhoseItemsTurnPlaying) {
    MakePage();
    Tree().ExpandItem(Dept("d1"));
    DoubleClick(CameraItem("c01"));
    const int selected = Grid().GetSelected();
    EXPECT_EQ(PaneCamera(selected), "c01");
    // Opening the pane is not enough for the playing picture; the items change when stream 7 is
    // reported as running.
    Grid().ApplyPlayStatus(7, 0);  // the stream runs
    Flush();
    for (HTREEITEM item : Panel().CameraItems("c01")) EXPECT_EQ(Image(item), 4);
    // Offline: its pane closes and every item greys; online again, they come back.
    business_.FireEncoderOnline("c01", 0);
    Flush();
    EXPECT_EQ(PaneCamera(selected), "");
    for (HTREEITEM item : Panel().CameraItems("c01")) EXPECT_EQ(Image(item), 16);
    business_.FireEncoderOnline("c01", 1);
    Flush();
    for (HTREEITEM item : Panel().CameraItems("c01")) EXPECT_EQ(Image(item), 2);
}

// Cache changes go to the loaders, whose reports the panel leaves alone: no notice of any
// kind adds, renames or removes an item, and one whose record the cache lacks is skipped.
TEST_F(DlgDeviceGroupTest, DataUpdateNoticesLeaveTheTreesAsLoaded) {
    MakePage();
    // Taken before the cache is changed: comparing the count and a label afterwards shows that
    // nothing was added, renamed or removed.
    const unsigned items = Tree().GetCount();
    const std::string label = Tree().GetItemText(Dept("d2"));
    // A name that would show if a notice made the panel read the department again; c08 below does
    // the same for an added camera.
    business_.Departments["d2"].Name = "东区二";
    business_.Cameras["c08"] = Camera("c08", "d1", "新门", 1);
    KvDOMAIN::Department department = business_.Departments["d2"];
    // Its id is in no cache, which makes the notice that carries it one without a record.
    KvDOMAIN::Department unknown;
    std::strcpy(unknown.DeviceID, "zz");
    KvDOMAIN::Camera camera = business_.Cameras["c08"];
    KvDOMAIN::CustomGroup group = business_.CustomGroups[0];
    KvDOMAIN::Scene scene = business_.Scenes[0];
    // For members of groups and scenes the item is a camera id and the extra value is the id of
    // the group or scene. The last notice leaves the extra out.
    char member[] = "c03";
    char groupId[] = "g1";
    char sceneId[] = "sc1";
    struct Notice {
        int type, operation;
        void* item;
        void* extra;
    } notices[] = {
        {UpdateData::kDepartments, UpdateData::kDepartmentChanged, &department, nullptr},
        {UpdateData::kDepartments, UpdateData::kDepartmentAdded, &unknown, nullptr},
        {UpdateData::kCameras, DataNotice::kCameraAdded, &camera, nullptr},
        {UpdateData::kCustomGroups, UpdateData::kCustomGroupChanged, &group, nullptr},
        {UpdateData::kGroupCameras, UpdateData::kGroupCameraAdded, member, groupId},
        {UpdateData::kScenes, UpdateData::kSceneChanged, &scene, nullptr},
        {UpdateData::kSceneCameras, UpdateData::kSceneCameraAdded, member, sceneId},
        {UpdateData::kGroupCameras, UpdateData::kGroupCameraAdded, member, nullptr},
    };
    for (const Notice& n : notices) {
        UpdateDataType event;
        event.DataType = n.type;
        event.Operation = n.operation;
        event.Items = {n.item, nullptr};
        event.Extra = n.extra;
        business_.FireDataUpdate(event);
    }
    // That nothing changed can only be judged once the loaders have worked through their queues.
    ASSERT_TRUE(uitest::WaitFor([&] { return Panel().IsIdle(); }));
    Flush();
    EXPECT_EQ(Tree().GetCount(), items);
    EXPECT_EQ(Tree().GetItemText(Dept("d2")), label);
    EXPECT_EQ(CameraItem("c08"), 0);
}

// While the client logs in, the caches fill and tell of it on their worker's thread, which
// may be the moment the panel starts listening: the notices wait in their loaders' queues and
// the trees load as usual.
TEST_F(DlgDeviceGroupTest, NoticesAsThePanelStartsListeningWaitForItsLoaders) {
    KvDOMAIN::Department department = business_.Departments["d2"];
    KvDOMAIN::CustomGroup group = business_.CustomGroups[0];
    KvDOMAIN::Scene scene = business_.Scenes[0];
    // Runs while the panel is registering itself, the earliest moment at which a notice can reach
    // it.
    business_.OnDataListenerAdded = [&](IDataUpdateListener*) {
        std::thread cacheWorker([&] {
            const std::pair<int, void*> notices[] = {
                {UpdateData::kDepartments, &department},
                {UpdateData::kCustomGroups, &group},
                {UpdateData::kScenes, &scene}};
            const int changed[] = {UpdateData::kDepartmentChanged,
                                   UpdateData::kCustomGroupChanged, UpdateData::kSceneChanged};
            for (int i = 0; i < 3; ++i) {
                UpdateDataType event;
                event.DataType = notices[i].first;
                event.Operation = changed[i];
                event.Items = {notices[i].second};
                business_.FireDataUpdate(event);
            }
        });
        // The registering thread stands still until the worker is done. A notice that waited for
        // that thread would therefore hang here, so it has to be queued and return.
        cacheWorker.join();
    };
    MakePage();
    // The hook refers to locals of this test and is taken away before they end.
    business_.OnDataListenerAdded = nullptr;
    EXPECT_EQ(TopLevel(), (std::vector<std::string>{"Sales(3/10)", "总部(4/6)", "自定义组",
                                                    "场景收藏夹"}));
    EXPECT_EQ(Tree().GetItemText(Panel().Groups()->ItemOf(false, "g1")), "值班");
    EXPECT_EQ(Tree().GetItemText(Panel().Groups()->ItemOf(true, "sc1")), "巡逻");
}

TEST_F(DlgDeviceGroupTest, AnOfflineCameraIsNotPlayedAndTheOperatorIsTold) {
    MakePage();
    Tree().ExpandItem(Dept("d1"));
    DoubleClick(CameraItem("c02"));
    EXPECT_EQ(messages_, std::vector<std::string>{"摄像机不在线！"});
    // The camera is refused before any stream is asked for.
    EXPECT_EQ(business_.CallCount("StartRealPlay"), 0);
}

TEST_F(DlgDeviceGroupTest, ADepartmentDroppedOnFourPanesPlaysItsFirstOnlineOwnCameras) {
    MakePage();
    Grid().SetLayoutMode(2, false);
    Flush();
    // Dropped on pane 3, yet the cameras fill the panes from 1 on; the pane hit merely becomes the
    // selected one. c02 is skipped as offline, and c06 does not count because it belongs to the
    // child department d2.
    Panel().OnDrop(ScreenCentre(*Grid().GetVideoWnd(3)).x, ScreenCentre(*Grid().GetVideoWnd(3)).y,
                   Dept("d1"));
    Flush();
    EXPECT_EQ(PaneCamera(1), "c01");
    EXPECT_EQ(PaneCamera(2), "c03");
    EXPECT_EQ(PaneCamera(3), "c04");
    EXPECT_EQ(PaneCamera(4), "c05");
    EXPECT_EQ(Grid().GetSelected(), 3);
}

TEST_F(DlgDeviceGroupTest, ASceneDroppedPlaysInItsLayoutAndStoredPanes) {
    MakePage();
    const CPoint at = ScreenCentre(*Grid().GetVideoWnd(1));
    // The pane hit does not matter for a scene: its layout of nine panes is set, c03 goes to pane
    // 1 and c01 to pane 3 as stored, and pane 2 stays empty.
    Panel().OnDrop(at.x, at.y, Panel().Groups()->ItemOf(true, "sc1"));
    Flush();
    int mode = 0, count = 0;
    Grid().GetLayoutMode(&mode, &count);
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(PaneCamera(1), "c03");
    EXPECT_EQ(PaneCamera(3), "c01");
    EXPECT_EQ(PaneCamera(2), "");
}

// A slow drag as a user makes it: pressed on the item, held past the drag delay, moved down
// out of the tree and released over the pane's top and bottom edge rows.
TEST_F(DlgDeviceGroupTest, ACameraDraggedFromTheTreeOpensInEveryPaneOfTheGrid) {
    // A clock set by hand lets the drag delay pass without waiting. The provider refers to this
    // local, so it is removed at the end of the test.
    DWORD now = 1000;
    kvui::test::SetTickProvider([&] { return now; });
    MakePage();
    // Within the offscreen screen, where the window under a point is found.
    host_.MoveWindow(0, 0, 780, 580);
    page_->MoveWindow(0, 0, 780, 580);
    ExpandAll();
    // Four and nine panes, each tried at its top and its bottom edge: 13 panes and 26 drags.
    for (int mode : {2, 3}) {
        Grid().SetLayoutMode(mode, false);
        Flush();
        for (int number = 1; number <= lumet::PaneCount(mode); ++number) {
            for (bool top : {true, false}) {
                // Closes what the last drag opened, so a camera found in the pane can only come
                // from this one.
                Grid().CloseAllVideo();
                CRect pane;
                Grid().GetVideoWnd(number)->GetWindowRect(&pane);
                // One pixel inside the top edge, or on the last row but one at the bottom, where
                // an error of a pixel would hit a neighbour or nothing.
                const CPoint drop(pane.left + pane.Width() / 2, top ? pane.top + 1 : pane.bottom - 2);
                const CPoint start = ItemPoint(CameraItem("c01"));
                Mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
                // Time spent holding the button; without it the move would still fall within the
                // drag delay.
                now += 200;
                // Heading down, as to the lower row: the cursor leaves the item's row before
                // it leaves the drag distance.
                Mouse(QEvent::MouseMove, CPoint(start.x + 1, start.y + 2), Qt::LeftButton);
                Mouse(QEvent::MouseMove, CPoint(start.x + 4, start.y + 24), Qt::LeftButton);
                ASSERT_TRUE(Tree().IsDragging()) << mode << " " << number;
                // The tree has the mouse during the drag, so the pane's screen point is given in
                // tree coordinates, though it lies outside the tree.
                CPoint local = drop;
                Tree().ScreenToClient(&local);
                Mouse(QEvent::MouseMove, local, Qt::LeftButton);
                Mouse(QEvent::MouseButtonRelease, local, Qt::LeftButton);
                Flush();
                EXPECT_EQ(PaneCamera(number), "c01")
                    << "mode " << mode << " pane " << number << (top ? " top" : " bottom");
            }
        }
    }
    kvui::test::SetTickProvider(nullptr);
}

TEST_F(DlgDeviceGroupTest, DropsOutsideAPaneOrOfAFolderPlayNothing) {
    MakePage();
    // A point over the panel belongs to no pane, so even an online camera is not played.
    const CPoint onPanel = ScreenCentre(Panel());
    Panel().OnDrop(onPanel.x, onPanel.y, CameraItem("c01"));
    const CPoint onPane = ScreenCentre(*Grid().GetVideoWnd(1));
    Panel().OnDrop(onPane.x, onPane.y, Panel().GroupRootItem());
    Panel().OnDrop(onPane.x, onPane.y, Panel().SceneRootItem());
    Flush();
    EXPECT_EQ(business_.CallCount("StartRealPlay"), 0);
    // On a pane, an offline camera is not ignored like the folders: the operator is told.
    Panel().OnDrop(onPane.x, onPane.y, CameraItem("c02"));
    EXPECT_EQ(messages_, std::vector<std::string>{"摄像机不在线！"});
}

TEST_F(DlgDeviceGroupTest, EveryNodeKindOpensItsMenu) {
    using Menu = std::vector<std::pair<UINT, std::string>>;
    MakePage();
    // The expanded state decides between 收起 and 展开 in the menus below, so it is fixed before the
    // table is made.
    ExpandAll();
    struct Case {
        HTREEITEM item;
        Menu menu;
    };
    // The offline filter is offered on the top-level departments d1 and d3 but not on d2. One
    // camera has different command ids for the same text in each part of the tree, such as 3030,
    // 3047 and 3048 for 设备信息, so ids and texts are both compared.
    const Case cases[] = {
        {Panel().GroupRootItem(),
         {{3014, "添加自定义组"}, {3019, "删除所有自定义组"}, {3032, "隐藏离线摄像机"},
          {3033, "显示离线摄像机"}}},
        {Panel().SceneRootItem(), {{3021, "添加场景"}, {3022, "删除所有场景"}}},
        {Dept("d1"),
         {{3027, "播放"}, {3029, "收起"}, {3034, "隐藏离线摄像机"}, {3035, "显示离线摄像机"}}},
        {Dept("d3"),
         {{3027, "播放"}, {3028, "展开"}, {3034, "隐藏离线摄像机"}, {3035, "显示离线摄像机"}}},
        {Dept("d2"), {{3027, "播放"}, {3028, "展开"}}},
        {Panel().Groups()->ItemOf(false, "g1"),
         {{3027, "播放"}, {3014, "添加自定义组"}, {3015, "添加监控点"}, {3016, "删除自定义组"},
          {3018, "修改自定义组名称"}}},
        {Panel().Groups()->ItemOf(true, "sc1"),
         {{3036, "播放"}, {3023, "删除场景"}, {3025, "修改场景名称"}}},
        {CameraItem("c01"),
         {{3029, "收起组"}, {3030, "设备信息"}, {3031, "添加到自定义组"}, {3039, "开始语音通话"}}},
        {Panel().Groups()->ItemOf(false, "g1", "c01"),
         {{3046, "收起组"}, {3047, "设备信息"}, {3017, "删除监控点"}}},
        {Panel().Groups()->ItemOf(true, "sc1", "c01"),
         {{3049, "收起组"}, {3048, "设备信息"}, {3024, "删除场景摄像机"}}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.item, 0);
        EXPECT_EQ(MenuOf(c.item), c.menu) << Tree().GetItemText(c.item);
        // The right-click also has to select the item, since the menu's command acts on the
        // selection.
        EXPECT_EQ(Tree().GetSelectedItem(), c.item);
    }
    // A camera in talkback offers its stop instead of its start.
    Panel().UpdateCameraState("c01", 8);
    Flush();
    EXPECT_EQ(MenuOf(CameraItem("c01")).back(), (std::pair<UINT, std::string>{3040, "停止语音通话"}));
}

TEST_F(DlgDeviceGroupTest, TheMenusPlayGroupsAndCollapse) {
    MakePage();
    Grid().SetLayoutMode(2, false);
    // The command plays the selected department: four panes take its four online cameras, c01 to
    // c05 without c02.
    Tree().SelectItem(Dept("d1"));
    Command(lumet::PanelCommand::kPlayGroup);
    Flush();
    EXPECT_EQ(PaneCamera(1), "c01");
    EXPECT_EQ(PaneCamera(4), "c05");
    Tree().SelectItem(Dept("d1"));
    Command(lumet::PanelCommand::kCollapse);
    // GetItemState may return more than was asked for, so the result is masked again before the
    // comparison.
    EXPECT_EQ(Tree().GetItemState(Dept("d1"), TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
    Command(lumet::PanelCommand::kExpand);
    EXPECT_NE(Tree().GetItemState(Dept("d1"), TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
}

TEST_F(DlgDeviceGroupTest, TheSearchFindsANameByItsLettersAndGoesBackToTheTree) {
    MakePage();
    // The letters of the names are made ready apart from the tree; a search by letters before that
    // could miss its rows.
    ASSERT_TRUE(uitest::WaitFor([&] { return Panel().LettersLoaded(); }));
    struct Case {
        std::string keyword;
        std::vector<std::string> rows;
    };
    // 东门入口 is found by its initials, by its full spelling in capitals, by spelling and initials
    // mixed, and by a character followed by letters. Plain names match without regard to case. A
    // keyword of 65 letters gives no rows.
    const Case cases[] = {
        {"dmrk", {"东门入口"}},
        {"DONGMENRUKOU", {"东门入口"}},
        {"dongmrk", {"东门入口"}},
        {"东men", {"东门入口"}},
        {"shop 1", {"Shop 1"}},
        {std::string(65, 'd'), {}},
    };
    for (const Case& c : cases) {
        Search(c.keyword.c_str());
        // The panel switches to searching at once, before the rows are there.
        EXPECT_TRUE(Panel().IsSearching());
        EXPECT_TRUE(SearchDone(c.rows.size())) << c.keyword;
        EXPECT_EQ(Rows(), c.rows) << c.keyword;
        EXPECT_FALSE(Tree().IsWindowVisible());
    }
    Search("dmrk");
    ASSERT_TRUE(SearchDone(1));
    // The command takes the marked row, so the mark is set by hand here in place of a click.
    Panel().FindList().SetSelectionMark(0);
    Command(lumet::PanelCommand::kFindListGotoTree);
    EXPECT_FALSE(Panel().IsSearching());
    EXPECT_TRUE(Tree().IsWindowVisible());
    EXPECT_EQ(Tree().GetSelectedItem(), CameraItem("c01"));
    Search("");
    // An empty keyword leaves the search and puts the selection on the first item, away from the
    // camera chosen before.
    EXPECT_EQ(Tree().GetSelectedItem(), Tree().GetRootItem());
}

TEST_F(DlgDeviceGroupTest, HidingAndShowingOfflineCamerasRestoresTheTree) {
    MakePage();
    Tree().SelectItem(Dept("d1"));
    Filter(lumet::PanelCommand::kHideOfflineInTree);
    EXPECT_EQ(CameraItem("c02"), 0);
    EXPECT_EQ(Dept("d2"), 0);  // emptied, and not a top-level department
    EXPECT_NE(Dept("d3"), 0);
    // With c02 and c06 taken out the total falls from 6 to 4 and the online number stays.
    EXPECT_EQ(Tree().GetItemText(Dept("d1")), "总部(4/4)");
    Filter(lumet::PanelCommand::kShowOfflineInTree);
    EXPECT_NE(CameraItem("c02"), 0);
    ASSERT_NE(Dept("d2"), 0);
    EXPECT_NE(CameraItem("c06"), 0);
    EXPECT_EQ(Tree().GetItemText(Dept("d1")), "总部(4/6)");
    // The custom groups: their offline cameras lose their items, then get them back.
    Filter(lumet::PanelCommand::kHideOfflineInGroups);
    EXPECT_EQ(Panel().Groups()->ItemOf(false, "g1", "c02"), 0);
    Filter(lumet::PanelCommand::kShowOfflineInGroups);
    // The groups are filtered apart from the departments, by their own pair of commands.
    EXPECT_NE(Panel().Groups()->ItemOf(false, "g1", "c02"), 0);
}

TEST_F(DlgDeviceGroupTest, GroupItemsTheFilterTakesOutLeaveTheGridAndComeBackToIt) {
    MakePage();
    // c02 came online in the cache and the department tree; its custom-group node still
    // shows it offline.
    business_.Cameras["c02"].Status = 1;
    // Told to the department tree alone, so the two parts of the tree disagree about c02: it can
    // be played, yet the group filter still takes it out.
    Panel().Departments()->SetCameraState("c02", CKvCameraNode::kOnline);
    Flush();
    std::vector<int> items;
    // The grid keeps the items of a played camera as plain numbers, in the order given: the
    // department's first, then the group's.
    for (HTREEITEM item : Panel().CameraItems("c02")) items.push_back(static_cast<int>(item));
    ASSERT_EQ(items.size(), 2u);  // department, custom group
    ASSERT_GE(Grid().PlayCameraVideo(items, "c02", 1), 0);
    // Reads the items that the grid has on record for c02, or none if the camera is not open.
    const auto kept = [this] {
        OpenedVideoPtr record;
        return Grid().OpenedVideos().FindOpenedVideo("c02", record) ? record->Wnds()
                                                                    : std::vector<int>{};
    };
    Filter(lumet::PanelCommand::kHideOfflineInGroups);
    EXPECT_EQ(Panel().Groups()->ItemOf(false, "g1", "c02"), 0);
    // The removed item must leave the record, or the grid would go on reporting to an item that no
    // longer exists. The department's item stays.
    EXPECT_EQ(kept(), std::vector<int>{items[0]});
    Filter(lumet::PanelCommand::kShowOfflineInGroups);
    // Looked up anew, since the item was made again and need not have its old number.
    const HTREEITEM back = Panel().Groups()->ItemOf(false, "g1", "c02");
    ASSERT_NE(back, 0);
    EXPECT_EQ(kept(), (std::vector<int>{items[0], static_cast<int>(back)}));
    // The new item follows the pane: the stream runs.
    Grid().ApplyPlayStatus(7, 0);
    Flush();
    EXPECT_EQ(Image(back), 4);
    EXPECT_EQ(Image(CameraItem("c02")), 4);
}

TEST_F(DlgDeviceGroupTest, ARowWhoseCameraTheFilterRemovedDoesNothing) {
    MakePage();
    ASSERT_TRUE(uitest::WaitFor([&] { return Panel().LettersLoaded(); }));
    Search("xm");  // 西门, offline
    ASSERT_TRUE(SearchDone(1));
    // The row found stays in the list while the item behind it leaves the tree.
    Filter(lumet::PanelCommand::kHideOfflineInTree);
    Panel().FindList().SetSelectionMark(0);
    // Item 0 names no tree node, which leaves the marked row of the list as the thing dropped.
    Panel().OnDrop(ScreenCentre(*Grid().GetVideoWnd(1)).x, ScreenCentre(*Grid().GetVideoWnd(1)).y,
                   0);
    Command(lumet::PanelCommand::kFindListGotoTree);
    // Not even the offline message may appear, as there is no camera left to speak of.
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(business_.CallCount("StartRealPlay"), 0);
}

// Many rows, scrolled to with the wheel: a row is played by a double-click, opens its menu by
// the right button and plays in the pane it is dragged to, as the operator does it.
class DlgDeviceGroupListTest : public DlgDeviceGroupTest {
protected:
    // More rows than the list can show at once, so that it has to scroll.
    static constexpr int kGates = 300;
    // Three digits keep the ids m000 to m299 at one length, well within the buffer. They are added
    // before any page is made, so the first loading includes them.
    void SetUp() override {
        DlgDeviceGroupTest::SetUp();
        for (int i = 0; i < kGates; ++i) {
            char id[8];
            std::snprintf(id, sizeof id, "m%03d", i);
            business_.Cameras[id] = Camera(id, "d3", ("Gate " + std::to_string(i)).c_str(), 1);
        }
    }
    // Typed into the box, as the operator does.
    void SearchGates() {
        MakePage();
        ASSERT_TRUE(uitest::WaitFor([&] { return Panel().LettersLoaded(); }));
        // The box is given the focus before the keys arrive, as it would be for an operator.
        Panel().SearchEdit().GetEdit().SendMessage(WM_SETFOCUS);
        for (const QString key : {"g", "a", "t", "e"}) Type(key);
        ASSERT_TRUE(SearchDone(kGates));
    }
    // A character is carried by its text with the code left unknown; Backspace is carried by its
    // code with no text.
    void Type(const QString& key, Qt::Key code = Qt::Key_unknown) {
        kvtest::Key(Panel().SearchEdit().GetEdit(), code, Qt::NoModifier, key);
    }
    CFindListCtrl& List() { return Panel().FindList(); }
    // The rectangle is relative to the list, so the row has to be in view for the point to be on
    // it.
    QPoint RowPoint(int row) {
        CRect r;
        EXPECT_TRUE(List().GetItemRect(row, &r, LVIR_BOUNDS));
        return QPoint(20, static_cast<int>(r.CenterPoint().y));
    }
    void ListMouse(QEvent::Type type, QPoint at, Qt::MouseButton button) {
        kvtest::Mouse(List(), type, at, button, button);
    }
    void Wheel(int notches) {
        QWidget* w = List().GetQWidget();
        const QPoint at(20, 40);
        // One notch is 120 units, and a negative value scrolls down. The global position goes with
        // the local one, as in a real wheel event.
        QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &wheel);
        Flush();
    }
};

TEST_F(DlgDeviceGroupListTest, AScrolledRowPlaysByDoubleClickMenuAndDrag) {
    SearchGates();
    EXPECT_EQ(List().GetItemText(0, 0), "Gate 0");
    Wheel(10);
    // Ten notches move the list by 30 rows, three for each notch. The rows 32, 34 and 35 used
    // below are therefore in view, where unscrolled positions would give other cameras.
    ASSERT_EQ(List().GetTopIndex(), 30);
    EXPECT_EQ(List().GetItemText(32, 0), "Gate 32");

    kvtest::DoubleClick(List(), RowPoint(32));
    Flush();
    EXPECT_EQ(List().GetSelectionMark(), 32);
    // The gate's number is in its id, so this shows that the row hit was counted from the scrolled
    // top.
    EXPECT_EQ(PaneCamera(Grid().GetSelected()), "m032");

    std::vector<std::string> menu;
    kvui::test::SetMenuHandler([&](CMenu& shown) {
        for (const auto& entry : dynamic_cast<CMenuCH&>(shown).Items())
            menu.push_back(entry->text);
    });
    kvtest::RightClick(List(), RowPoint(35));
    kvui::test::SetMenuHandler(nullptr);
    EXPECT_EQ(List().GetSelectionMark(), 35);
    EXPECT_EQ(menu, (std::vector<std::string>{"设备信息", "添加到自定义组", "开启语音通话",
                                              "转到组织节点"}));

    // Pressed on row 34, moved along it, released over pane 3.
    ListMouse(QEvent::MouseButtonPress, RowPoint(34), Qt::LeftButton);
    // Ten pixels along the row are enough to begin the drag without passing over another row.
    ListMouse(QEvent::MouseMove, RowPoint(34) + QPoint(10, 0), Qt::LeftButton);
    ASSERT_TRUE(List().IsDragging());
    const CPoint pane = ScreenCentre(*Grid().GetVideoWnd(3));
    // The list has the mouse until the release, so the pane's point is turned into list
    // coordinates.
    const QPoint over = List().GetQWidget()->mapFromGlobal(
        QPoint(static_cast<int>(pane.x), static_cast<int>(pane.y)));
    ListMouse(QEvent::MouseButtonRelease, over, Qt::LeftButton);
    Flush();
    EXPECT_EQ(PaneCamera(3), "m034");
    // One start from the double-click and one from the drag; the right-click between them played
    // nothing.
    EXPECT_EQ(business_.CallCount("StartRealPlay"), 2);
}

// Keystroke by keystroke the list repaints only the rows that changed: what it shows is what a
// whole paint of it shows, a chosen row unmarked, a scrolled list back at its top.
TEST_F(DlgDeviceGroupListTest, EachKeystrokeShowsWhatAWholePaintShows) {
    SearchGates();
    // Chooses row 3, so that the first new result has a selection to take away.
    ListMouse(QEvent::MouseButtonPress, RowPoint(3), Qt::LeftButton);
    ListMouse(QEvent::MouseButtonRelease, RowPoint(3), Qt::LeftButton);
    Flush();
    // Compares what the list's own partial repaints left on screen with a picture of the list
    // painted whole.
    const auto shownAsAWhole = [&] { return uitest::Painted(List()) == uitest::Grab(List()); };
    struct Step {
        QString key;
        Qt::Key code;
        int wheel;  // notches scrolled before the key
        size_t rows;
        std::string first;
    };
    // The keys add to "gate" already typed. "gate 10" finds 10 and 100 to 109, which is 11 rows;
    // Backspace returns to the 111 of "gate 1"; "gate 12" finds 12 and 120 to 129, again 11.
    const Step steps[] = {
        {" ", Qt::Key_unknown, 0, kGates, "Gate 0"},
        {"1", Qt::Key_unknown, 0, 111, "Gate 1"},  // 1, 10-19, 100-199
        {"0", Qt::Key_unknown, 2, 11, "Gate 10"},
        {"", Qt::Key_Backspace, 0, 111, "Gate 1"},
        {"2", Qt::Key_unknown, 0, 11, "Gate 12"},
    };
    for (const Step& step : steps) {
        // Scrolled before the key, so that the new result has to bring the list back to its top.
        if (step.wheel != 0) Wheel(step.wheel);
        Type(step.key, step.code);
        ASSERT_TRUE(SearchDone(step.rows)) << step.rows;
        EXPECT_EQ(List().GetTopIndex(), 0);
        EXPECT_EQ(List().GetItemText(0, 0), step.first);
        EXPECT_EQ(List().GetItemState(3, LVIS_SELECTED), 0u);
        // Waited for, because the rows can be in the list before they have been painted.
        EXPECT_TRUE(uitest::WaitFor(shownAsAWhole)) << step.first;
    }
}

// The list scrolled down with a row chosen, in both skins.
TEST_F(DlgDeviceGroupListTest, Screenshots) {
    for (const char* skin : {"Nocta", "Cyano"}) {
        UseSkin(skin);
        SearchGates();
        Wheel(40);
        // Counted from the row now at the top, so that the chosen row shows in the picture
        // wherever the scroll ended.
        ListMouse(QEvent::MouseButtonPress, RowPoint(List().GetTopIndex() + 3), Qt::LeftButton);
        ListMouse(QEvent::MouseButtonRelease, RowPoint(List().GetTopIndex() + 3), Qt::LeftButton);
        Flush();
        const QString dir = kittest::ScreenshotDir();
        EXPECT_TRUE(
            kittest::Shot(Panel()).save(dir + "/lumet_device_search_scrolled_" + skin + ".png"));
        // Typed on: the list as the keystrokes' own repaints left it on screen.
        for (const QString key : {" ", "1", "2"}) Type(key);
        // "gate 12" leaves 11 rows: 12 and 120 to 129.
        ASSERT_TRUE(SearchDone(11));
        EXPECT_TRUE(
            uitest::Painted(List()).save(dir + "/lumet_device_search_typed_" + skin + ".png"));
        TearDown();
        SetUp();
    }
}

TEST_F(DlgDeviceGroupTest, TheSearchFollowsCamerasThatLeaveTheTreeAndComeBack) {
    MakePage();
    ASSERT_TRUE(uitest::WaitFor([&] { return Panel().LettersLoaded(); }));
    const std::vector<std::string> west = {"西门"};
    const std::vector<std::string> yard = {"后院"};
    EXPECT_EQ(SearchRows("xm"), west);
    // c02, named 西门, leaves the tree with the filter, and the search has to lose it too and find
    // it again afterwards.
    Filter(lumet::PanelCommand::kHideOfflineInTree);
    EXPECT_TRUE(SearchRows("xm").empty());
    Filter(lumet::PanelCommand::kShowOfflineInTree);
    EXPECT_EQ(SearchRows("xm"), west);
    // The camera that hides while offline is found only while it is online.
    EXPECT_TRUE(SearchRows("hy").empty());
    business_.Cameras["c07"].Status = 1;
    // c07 had no item when the panel loaded, so its name has to become searchable when the notice
    // brings it in, and to stop being so when it goes.
    business_.FireEncoderOnline("c07", 1);
    Flush();
    EXPECT_EQ(SearchRows("hy"), yard);
    business_.Cameras["c07"].Status = 0;
    business_.FireEncoderOnline("c07", 0);
    Flush();
    EXPECT_TRUE(SearchRows("hy").empty());
}

TEST_F(DlgDeviceGroupTest, TalkbackFromTheMenuChecksTheRightAndTellsWhyItFailed) {
    MakePage();
    struct Case {
        long right;
        long started;
        const char* operateTip;  // nullptr: none
        const char* infoTip;
        int image;
    };
    // An answer of 0 grants the right; with any other the start is not attempted. A start that
    // fails gives a tip of its own kind, and only the last case ends in the talkback picture 18.
    const Case cases[] = {
        {-1200, 0, "权限未知,无法进行语音对讲", nullptr, 2},
        {-1201, 0, "权限不足,无法进行语音对讲", nullptr, 2},
        {-7, 0, "权限未知,无法进行语音对讲", nullptr, 2},  // an unknown answer refuses
        {0, -1353, nullptr, "扬声器或麦克风工作异常!", 2},
        {0, -4, nullptr, "启动语音对讲失败!", 2},
        {0, 0, nullptr, nullptr, 18},
    };
    for (const Case& c : cases) {
        // The counts below are per case, so the calls of the case before are dropped.
        business_.ClearCalls();
        business_.SetResult("JudgePrivilege", c.right);
        business_.SetResult("StartTalkBack", c.started);
        // Event 9 takes the camera out of talkback, so each case begins from the same picture.
        Panel().UpdateCameraState("c01", 9);
        Tree().SelectItem(CameraItem("c01"));
        Command(lumet::PanelCommand::kStartTalkback);
        Flush();
        EXPECT_EQ(business_.CallCount("StartTalkBack"), c.right == 0 ? 1 : 0) << c.right;
        if (c.operateTip != nullptr) {
            EXPECT_EQ(CDlgOperateTip::GetInstance(skin_)->GetText(), c.operateTip);
        }
        if (c.infoTip != nullptr) {
            EXPECT_EQ(CDlgCommonInfoTip::GetInstance(skin_)->GetText(), c.infoTip);
            // A start that failed is followed by a stop, so that no half-open talk remains.
            EXPECT_EQ(business_.CallCount("StopTalkBack"), 1);
        }
        EXPECT_EQ(Image(CameraItem("c01")), c.image) << c.right << " " << c.started;
    }
    // Stopping: the talkback ends and the items leave the talkback state.
    Command(lumet::PanelCommand::kStopTalkback);
    Flush();
    // The last case of the table started without a stop, so the one counted here comes from the
    // menu command.
    EXPECT_EQ(business_.CallCount("StopTalkBack"), 1);
    EXPECT_EQ(Image(CameraItem("c01")), 2);
}

TEST_F(DlgDeviceGroupTest, ATalkbackThePlatformEndsLeavesTheItemAndTheMenu) {
    MakePage();
    ExpandAll();
    Tree().SelectItem(CameraItem("c01"));
    Command(lumet::PanelCommand::kStartTalkback);
    Flush();
    ASSERT_EQ(Image(CameraItem("c01")), 18);
    // The last entry is the stop command, 3040, so the panel regards the talk as running before
    // the platform ends it.
    ASSERT_EQ(MenuOf(CameraItem("c01")).back().first, 3040u);
    // The platform refuses the talk that runs: no pane shows the camera.
    business_.FireTalkbackStatus(3, -1201);
    // The status is dealt with after the call that reports it, so the stop is waited for.
    ASSERT_TRUE(uitest::WaitFor([&] { return business_.CallCount("StopTalkBack") == 1; }));
    Flush();
    EXPECT_EQ(Image(CameraItem("c01")), 2);
    EXPECT_EQ(MenuOf(CameraItem("c01")).back(),
              (std::pair<UINT, std::string>{3039, "开始语音通话"}));
}

TEST_F(DlgDeviceGroupTest, APaneClosedByAGroupPlayLosesTheReasonItShowed) {
    MakePage();
    ExpandAll();
    Grid().SetLayoutMode(2, false);
    // Refuses the right for c03 alone; the cameras played later are still allowed.
    business_.SetResultFor("JudgePrivilege", {std::string("c03")}, -1200);
    // Selecting pane 4 sends the double-clicked camera there, a pane that the following group play
    // does not fill.
    Grid().SelectVideoWnd(4);
    DoubleClick(CameraItem("c03"));
    ASSERT_EQ(Grid().GetVideoWnd(4)->GetText(), "摄像机 大厅权限未知!");
    // Three cameras of its own on line: panes 1 to 3 play, pane 4 is only closed.
    Tree().SelectItem(Dept("d3"));
    Command(lumet::PanelCommand::kPlayGroup);
    Flush();
    // s0, s1 and s2 take the panes 1 to 3, so the reason in pane 4 has to go by the closing alone.
    ASSERT_EQ(PaneCamera(3), "s2");
    EXPECT_EQ(Grid().GetVideoWnd(4)->GetText(), "");
}

TEST_F(DlgDeviceGroupTest, ADepartmentWithoutCamerasOfItsOwnLeavesThePanesPlaying) {
    // d4 gets d2 as a child, so it has cameras below it but none directly its own, and a group
    // play takes only those.
    business_.Departments["d4"] = Department("d4", "", "空部门");
    std::strcpy(business_.Departments["d2"].ParentID, "d4");
    MakePage();
    ExpandAll();
    DoubleClick(CameraItem("c01"));
    ASSERT_EQ(PaneCamera(1), "c01");
    // Leaves out what the double-click did, so a stop counted below could come only from the group
    // play.
    business_.ClearCalls();
    Tree().SelectItem(Dept("d4"));
    Command(lumet::PanelCommand::kPlayGroup);
    Flush();
    EXPECT_EQ(PaneCamera(1), "c01");
    EXPECT_EQ(business_.CallCount("StopRealPlay"), 0);
}

TEST_F(DlgDeviceGroupTest, AStartWhileAnotherCameraTalksAsksToCloseItFirst) {
    MakePage();
    // The double now reports c03 as the camera in talkback. The question names it by its camera
    // name, 大厅, and the handler's OK agrees to close it.
    business_.TalkbackDeviceId = "c03";
    Tree().SelectItem(CameraItem("c01"));
    Command(lumet::PanelCommand::kStartTalkback);
    EXPECT_EQ(messages_, std::vector<std::string>{"程序将先关闭 \"大厅\" 的语音通话,是否继续？"});
    EXPECT_EQ(business_.CallCount("StopTalkBack"), 1);
    EXPECT_EQ(business_.CallsOf("StartTalkBack").at(0).Arg<std::string>(0), "c01");
    // An offline camera is refused before the right is asked.
    Tree().SelectItem(CameraItem("c02"));
    Command(lumet::PanelCommand::kStartTalkback);
    EXPECT_EQ(messages_.back(), "摄像机不在线！");
    // Still the one start for c01; the offline c02 added none.
    EXPECT_EQ(business_.CallCount("StartTalkBack"), 1);
}

TEST_F(DlgDeviceGroupTest, TeardownWhileLoadingStopsEveryWorker) {
    // Enough cameras to keep the loaders at work while the page is taken down, with a search begun
    // on top.
    for (int i = 0; i < 3000; ++i) {
        const std::string id = "m" + std::to_string(i);
        business_.Cameras[id] = Camera(id.c_str(), "d3", id.c_str(), i % 2);
    }
    MakePage(false);
    page_->ShowPage(true);
    Search("m1");
    // The listeners are registered under the panel's address. It is taken now, because Panel()
    // cannot be called once the page is gone.
    const long key = reinterpret_cast<intptr_t>(&Panel());
    EXPECT_TRUE(business_.HasDataUpdateListener(key));
    // The page is told of the closing first, then its window is destroyed and the object last. No
    // wait comes before this, so the workers may still be running.
    page_->NotifyClose();
    page_->DestroyWindow();
    page_.reset();
    EXPECT_FALSE(business_.HasDataUpdateListener(key));
    EXPECT_FALSE(business_.HasDeviceStatusListener(key));
}

TEST_F(DlgDeviceGroupTest, Screenshots) {
    for (const char* skin : {"Nocta", "Cyano"}) {
        UseSkin(skin);
        MakePage();
        ExpandAll();
        // Gives three cameras different states, so that playing and talkback pictures are seen
        // side by side in one shot.
        Panel().UpdateCameraState("c01", 4);
        Panel().UpdateCameraState("c03", 1);
        Panel().UpdateCameraState("c04", 8);
        Tree().SelectItem(CameraItem("c05"));
        Flush();
        const QString dir = kittest::ScreenshotDir();
        EXPECT_TRUE(kittest::Shot(Panel()).save(dir + "/lumet_device_panel_" + skin + ".png"));
        // The picture is taken inside the handler, while the menu exists with its second entry
        // pointed at. The ASSERT leaves only the handler, not the test.
        kvui::test::SetMenuHandler([&](CMenu& menu) {
            QWidget* popup = menu.GetPopupWindow();
            uitest::PointMenuItem(menu, 1, false);
            ASSERT_NE(popup, nullptr);
            popup->grab().save(dir + "/lumet_device_menu_" + skin + ".png");
        });
        Mouse(QEvent::MouseButtonPress, ItemPoint(CameraItem("c01")), Qt::RightButton);
        kvui::test::SetMenuHandler(nullptr);
        ASSERT_TRUE(uitest::WaitFor([&] { return Panel().LettersLoaded(); }));
        // Typed into the box, as the operator does.
        CWnd& edit = Panel().SearchEdit().GetEdit();
        edit.SendMessage(WM_SETFOCUS);
        kvtest::Type(edit, "m");
        // Any result will do for the picture, so the wait asks for at least one row and no exact
        // number.
        ASSERT_TRUE(uitest::WaitFor([&] { return Panel().IsIdle() && !Rows().empty(); }));
        Flush();
        EXPECT_TRUE(kittest::Shot(Panel()).save(dir + "/lumet_device_search_" + skin + ".png"));
        TearDown();
        SetUp();
    }
}

}  // namespace dlg_device_group_test
