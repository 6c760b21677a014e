// Pictures of the device tree's windows in each skin, for people to look at: a department
// tree and a custom-group tree with online and offline cameras, the camera chooser with its tree
// and its result list, the custom-group chooser and a name dialog.
#include <gtest/gtest.h>

#include "Business/tests/support/FakeBusiness.h"
#include "DeviceTree/Choosers/DlgCustomGroupFloat.h"
#include "DeviceTree/Choosers/DlgDeviceGroupFloat.h"
#include "DeviceTree/Dialogs/DlgNameAdd.h"
#include "DeviceTree/Loaders/CustomRsrcTreeGuarder.h"
#include "DeviceTree/Loaders/RsrcTreeGuarder.h"
#include "DeviceTree/Search/LettersManager.h"
#include "DeviceTree/Tree/DepartmentTreeBuilder.h"
#include "DeviceTree/Tree/GroupTreeBuilder.h"
#include "DeviceTree/Tree/SkinLook.h"
#include "DeviceTree/tests/LoaderTestSupport.h"
#include "Platform/Ui/ResourceModule.h"
#include "UiKit/KitSkinModule.h"
#include "UiKit/SkinXml.h"
#include "UiKit/tests/KitTestSupport.h"
#include "UiKit/tests/ScreenshotSupport.h"

namespace device_tree_screenshot_test {

using loadertest::Camera;
using loadertest::Department;

// QImage::save picks the format from the ".png" suffix and returns false when it cannot write, so
// the callers check the result. "Nocta" and "camera_chooser" give "Nocta_camera_chooser.png" in
// the screenshot folder.
bool SaveShot(const QImage& image, const char* skin, const char* what) {
    return image.save(QString("%1/%2_%3.png").arg(kittest::ScreenshotDir(), skin, what));
}

// The other functions count on this data: the camera search waits for exactly three matches, and
// the group chooser for exactly four groups. Change a name or add an entry here and those numbers
// must follow. The departments are three levels deep: d1 holds d2 and d3, and d2 holds d4.
void FillBusiness(FakeBusiness& business) {
    for (const auto& d :
         {Department("d1", "", "市公安局"), Department("d2", "d1", "东城分局"),
          Department("d3", "d1", "西城分局"), Department("d4", "d2", "北京东站派出所")})
        business.Departments[d.DeviceID] = d;
    for (const auto& c :
         {Camera("c01", "d4", 1, false, "北京东站进站口"),
          Camera("c02", "d4", 1, false, "北京东站候车厅"),
          Camera("c03", "d4", 0, false, "北京东站出站口"),
          Camera("c04", "d2", 1, false, "东直门路口"), Camera("c05", "d3", 0, false, "西单路口"),
          Camera("c06", "d3", 0, false, "西四环辅路"), Camera("c07", "d1", 1, false, "局机关大门")})
        business.Cameras[c.DeviceID] = c;
    // g1 is the one group with children (g2 and g3); ShootGroupChooser waits for such a parent and
    // selects its first child.
    business.CustomGroups = {
        loadertest::Group("g1", "", "重点部位"), loadertest::Group("g2", "g1", "车站"),
        loadertest::Group("g3", "g1", "路口"), loadertest::Group("g4", "", "巡逻路线")};
    business.GroupCameras = {loadertest::Member("g2", "c01"), loadertest::Member("g2", "c03"),
                             loadertest::Member("g3", "c04"), loadertest::Member("g3", "c05"),
                             loadertest::Member("g4", "c06")};
}

// Walks the siblings from first and recurses into the children of each, so one call on the root
// item opens every level. An item of 0 ends the loop at once, which makes an empty tree a valid
// argument.
void ExpandAll(CCustomTreeCtrl& tree, HTREEITEM first) {
    for (HTREEITEM item = first; item != 0; item = tree.GetNextSiblingItem(item)) {
        if (tree.GetChildItem(item) == 0) continue;
        tree.ExpandItem(item);
        ExpandAll(tree, tree.GetChildItem(item));
    }
}

// Handling one event can post another, hence several rounds. The number is fixed, so this only
// lets queued work run; for a loader to finish, wait with WaitFor first.
void Flush() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// The loader reports to the builder, which fills the tree, so they are declared in the order tree,
// builder, loader: locals are destroyed in reverse, and each goes before the object it was given.
// A failed ASSERT_TRUE leaves only this function, and the test goes on to the next picture.
void ShootDeviceTree(const char* skin, HMODULE module, FakeBusiness& business) {
    uitest::RecordingWnd host;
    host.CreatePopup(CRect(100, 100, 380, 460));
    CCustomTreeCtrl tree;
    tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                CRect(0, 0, 280, 360), &host, 1);
    ApplyBaseTreeStyle(tree, module);
    CDepartmentTreeBuilder builder(tree, &business);
    CRsrcTreeGuarder loader;
    loader.business = &business;
    loader.receiver = &builder;
    loader.StartLoad();
    ASSERT_TRUE(uitest::WaitFor([&] { return builder.IsLoaded(); }));
    Flush();
    ExpandAll(tree, tree.GetRootItem());
    // Selected after loading, because ItemOf needs the camera's item to be in the tree; the
    // picture then also shows a selected row.
    tree.SelectItem(builder.ItemOf("c02"));
    host.ShowWindow(SW_SHOW);
    Flush();
    EXPECT_TRUE(SaveShot(kittest::Shot(host), skin, "device_tree_online_offline")) << skin;
    loader.Stop();
}

// A narrow, short tree of many long camera names: both scroll bars, scrolled down a little.
void ShootScrolledTree(const char* skin, HMODULE module, FakeBusiness& business) {
    // The extra cameras go into a business of their own. Their names begin with the same four
    // characters as c01 to c03, so in the shared one they would add matches to the search in
    // ShootCameraChooser, which runs later and waits for exactly three.
    FakeBusiness many;
    many.Departments = business.Departments;
    many.Cameras = business.Cameras;
    for (int i = 1; i <= 16; ++i) {
        const std::string id = "m" + std::to_string(i);
        // Every third camera gets 0 instead of 1: numbers 3, 6, 9, 12 and 15, five of the sixteen.
        many.Cameras[id] = Camera(id.c_str(), "d4", i % 3 == 0 ? 0 : 1, false,
                                  ("北京东站北广场地下停车场出入口" + std::to_string(i) + "号机")
                                      .c_str());
    }
    uitest::RecordingWnd host;
    // The window is 220 by 260 pixels. Fully expanded, the tree has 27 rows (4 departments, 7 + 16
    // cameras), far more than fit.
    host.CreatePopup(CRect(100, 100, 320, 360));
    CCustomTreeCtrl tree;
    tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                CRect(0, 0, 220, 260), &host, 1);
    ApplyBaseTreeStyle(tree, module);
    CDepartmentTreeBuilder builder(tree, &many);
    CRsrcTreeGuarder loader;
    loader.business = &many;
    loader.receiver = &builder;
    loader.StartLoad();
    ASSERT_TRUE(uitest::WaitFor([&] { return builder.IsLoaded(); }));
    Flush();
    ExpandAll(tree, tree.GetRootItem());
    host.ShowWindow(SW_SHOW);
    Flush();
    // Sent once the tree is expanded and shown, since a line down has an effect only when there is
    // something to scroll.
    tree.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0));
    Flush();
    EXPECT_TRUE(SaveShot(kittest::Shot(host), skin, "device_tree_scroll_bars")) << skin;
    loader.Stop();
}

void ShootGroupTree(const char* skin, HMODULE module, FakeBusiness& business) {
    uitest::RecordingWnd host;
    host.CreatePopup(CRect(100, 100, 380, 400));
    CCustomTreeCtrl groups, scenes;
    for (CCustomTreeCtrl* tree : {&groups, &scenes}) {
        tree->Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                     CRect(0, 0, 280, 300), &host, 1);
        ApplyBaseTreeStyle(*tree, module);
    }
    // Both trees cover the same rectangle of the host, so the second is hidden to leave the groups
    // in the picture.
    scenes.ShowWindow(SW_HIDE);
    CGroupTreeBuilder builder(groups, scenes, &business);
    CCustomRsrcTreeGuarder loader;
    loader.business = &business;
    loader.receiver = &builder;
    loader.StartLoad();
    ASSERT_TRUE(uitest::WaitFor([&] { return !loader.IsBusy(); }));
    Flush();
    ExpandAll(groups, groups.GetRootItem());
    host.ShowWindow(SW_SHOW);
    Flush();
    EXPECT_TRUE(SaveShot(kittest::Shot(host), skin, "custom_group_tree")) << skin;
}

// Everything is set before DoModal, because the pictures are taken inside the handler while the
// dialog is open. The handler's cast holds only because the dialog opened here is a
// DlgDeviceGroupFloat; each function therefore sets its own handler.
void ShootCameraChooser(const char* skin, HMODULE module, FakeBusiness& business) {
    DlgDeviceGroupFloat chooser(nullptr);
    chooser.SetSkinModule(module);
    chooser.SetBusiness(&business);
    chooser.HideCloseButton();
    chooser.Loader().settleMs = 0;
    chooser.presetIds = {"c01", "c04"};
    kvui::test::SetModalHandler([&](CDialog& d) -> INT_PTR {
        auto& c = static_cast<DlgDeviceGroupFloat&>(d);
        EXPECT_TRUE(uitest::WaitFor([&] { return !c.Loader().IsBusy(); }));
        Flush();
        ExpandAll(c.Tree(), c.Tree().GetRootItem());
        Flush();
        EXPECT_TRUE(SaveShot(kittest::Shot(d), skin, "camera_chooser")) << skin;
        // The first letters of the pinyin of 北京东站 (bei jing dong zhan), with which the names of
        // c01, c02 and c03 begin. The match needs the letters file that the test loads at its
        // start.
        c.KeywordChanged("bjdz");
        EXPECT_TRUE(uitest::WaitFor([&] { return c.ResultList().GetItemCount() == 3; }));
        Flush();
        EXPECT_TRUE(SaveShot(kittest::Shot(d), skin, "camera_chooser_search")) << skin;
        return static_cast<INT_PTR>(IDCANCEL);
    });
    chooser.DoModal();
}

void ShootGroupChooser(const char* skin, HMODULE module, FakeBusiness& business) {
    CDlgCustomGroupFloat chooser(nullptr);
    chooser.SetSkinModule(module);
    chooser.SetBusiness(&business);
    chooser.HideCloseButton();
    chooser.Loader().settleMs = 0;
    kvui::test::SetModalHandler([&](CDialog& d) -> INT_PTR {
        auto& c = static_cast<CDlgCustomGroupFloat&>(d);
        EXPECT_TRUE(uitest::WaitFor([&] { return c.PlacedGroupCount() == 4; }));
        // The loader's insertions and the parent's expansion are queued for this thread.
        CTreeCtrl& tree = c.Tree();
        // Looked up anew on each call, as the items may not be there yet when the wait begins. The
        // parent is expected as the second top-level item.
        const auto parent = [&] { return tree.GetNextSiblingItem(tree.GetRootItem()); };
        EXPECT_TRUE(uitest::WaitFor([&] {
            return tree.GetChildItem(parent()) != 0 &&
                   (tree.GetItemState(parent(), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
        }));
        // The wait above has made sure that this child exists and that its parent is open, so the
        // selected row is visible.
        tree.SelectItem(tree.GetChildItem(parent()));
        Flush();
        EXPECT_TRUE(SaveShot(kittest::Shot(d), skin, "custom_group_chooser")) << skin;
        return static_cast<INT_PTR>(IDCANCEL);
    });
    chooser.DoModal();
}

// Nothing is loaded here, so a Flush is enough before the picture. The title and the name are
// filled in first to show the dialog as it looks when a group is renamed.
void ShootNameDialog(const char* skin, HMODULE module) {
    CDlgCustomGroupAdd dialog(nullptr);
    dialog.SetSkinModule(module);
    dialog.title = "修改自定义组";
    dialog.name = "重点部位";
    kvui::test::SetModalHandler([&](CDialog& d) -> INT_PTR {
        Flush();
        EXPECT_TRUE(SaveShot(kittest::Shot(d), skin, "custom_group_name")) << skin;
        return static_cast<INT_PTR>(IDCANCEL);
    });
    dialog.DoModal();
}

// Each skin must be in place in both SkinXml and the kit before a window is created, and is taken
// out again before the next one is loaded. An ASSERT that fails here ends the whole test, the
// remaining skin included.
TEST(Screenshots, DeviceTreeWindowsInBothSkins) {
    CLettersManager::GetInstance()->LoadFile(std::string(KV_BIN_DIR) + "/" +
                                             CLettersManager::kFileName);
    for (const char* skin : {"Nocta", "Cyano"}) {
        const HMODULE style = LoadSkinLibrary(kittest::SkinFolder(), skin);
        ASSERT_NE(style, 0) << skin;
        SkinXml::GetInstance()->SetSkinModule(style);
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
        SetKitSkinModule(style);
        {
            // The inner block ends the business's life before the skin module is released below.
            FakeBusiness business;
            FillBusiness(business);
            ShootDeviceTree(skin, style, business);
            ShootGroupTree(skin, style, business);
            ShootScrolledTree(skin, style, business);
            ShootCameraChooser(skin, style, business);
            ShootGroupChooser(skin, style, business);
            ShootNameDialog(skin, style);
        }
        // The last handler holds references to locals of a function that has returned, so it must
        // not stay registered.
        kvui::test::SetModalHandler(nullptr);
        // The kit lets go of the module before it is freed; in the other order it would keep a
        // handle to a released one.
        SetKitSkinModule(0);
        FreeResourceModule(style);
    }
}

}  // namespace device_tree_screenshot_test
