// The floating camera chooser: what it places, which cameras come up ticked, what OK returns
// from the tree and from the result list, and how closing stops a long batch.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "DeviceTree/Choosers/DlgDeviceGroupFloat.h"
#include "DeviceTree/tests/ChooserTestSupport.h"

namespace camera_chooser_test {

// Fixture with one top department, two departments below it and four cameras. c1 and c2 are online
// by AddCamera's default status of 1; c3 and c4 have status 0, and c4 is also marked as hidden
// while offline, so it must not show in the tree.
class CameraChooserTest : public choosertest::ChooserTest {
protected:
    void SetUp() override {
        // The base goes first, since it loads the letters table that the keyword test with
        // initials and full letters depends on.
        choosertest::ChooserTest::SetUp();
        AddDepartment("d-top", "", "总部");
        AddDepartment("d-b", "d-top", "b楼");
        AddDepartment("d-a", "d-top", "a楼");
        AddCamera("c1", "d-a", "北京东站");
        AddCamera("c2", "d-a", "gate");
        AddCamera("c3", "d-b", "hall", 0);
        AddCamera("c4", "d-b", "hidden", 0, true);
    }
    // Opens the chooser and runs the test's steps once it has loaded.
    INT_PTR Run(DlgDeviceGroupFloat& chooser,
                const std::function<INT_PTR(DlgDeviceGroupFloat&)>& steps) {
        chooser.SetSkinModule(skin_);
        chooser.SetBusiness(&business_);
        chooser.HideCloseButton();
        // Takes away the loader's waiting time. A test that needs a slow loader has to set it
        // again after this point.
        chooser.Loader().settleMs = 0;
        // The handler stands in for the modal loop: it waits for the first load, then runs the
        // steps against the open dialog. EXPECT is used because gtest's ASSERT macros cannot
        // return from a function with a result, so the steps run even after a failed wait.
        kvui::test::SetModalHandler([&](CDialog& d) -> INT_PTR {
            auto& c = static_cast<DlgDeviceGroupFloat&>(d);
            EXPECT_TRUE(Settle(c));
            return steps(c);
        });
        return chooser.DoModal();
    }
    // Finds an item by the id in its item data and not by its text, as texts may carry counts such
    // as "low(0/0)". Walks the tree with a stack of items still to look at and returns 0 when no
    // item has the id, which tests use to prove absence.
    static HTREEITEM ItemOf(DlgDeviceGroupFloat& c, const std::string& id) {
        std::vector<HTREEITEM> stack{c.Tree().GetRootItem()};
        for (HTREEITEM r = c.Tree().GetRootItem(); r != 0; r = c.Tree().GetNextSiblingItem(r))
            stack.push_back(r);
        while (!stack.empty()) {
            const HTREEITEM item = stack.back();
            stack.pop_back();
            // An empty tree puts a 0 root on the stack; it is skipped before its data or children
            // are asked for.
            if (item == 0) continue;
            const FloatItemData* data = c.ItemData(item);
            if (data != nullptr && data->id == id) return item;
            for (HTREEITEM ch = c.Tree().GetChildItem(item); ch != 0;
                 ch = c.Tree().GetNextSiblingItem(ch))
                stack.push_back(ch);
        }
        return 0;
    }
    // Sent and not posted, so the OK command has been handled by the time the step goes on.
    static void Ok(CDialog& d) { d.SendMessage(WM_COMMAND, DlgDeviceGroupFloat::kOkId, 0); }
};

TEST_F(CameraChooserTest, PresetCamerasComeUpTickedAndOkReturnsThem) {
    DlgDeviceGroupFloat chooser(nullptr);
    // An id without a camera in the tree must neither stop the others from being ticked nor come
    // back in chosenIds. c3 shows that an offline camera can be preset too.
    chooser.presetIds = {"c1", "c3", "not-in-tree"};
    const INT_PTR result = Run(chooser, [&](DlgDeviceGroupFloat& c) {
        EXPECT_TRUE(c.Tree().GetCheck(ItemOf(c, "c1")));
        EXPECT_TRUE(c.Tree().GetCheck(ItemOf(c, "c3")));
        EXPECT_FALSE(c.Tree().GetCheck(ItemOf(c, "c2")));
        EXPECT_EQ(c.GetWindowText(), "摄像机列表");
        Ok(c);
        // Returns the opposite of the expected result on purpose: the IDOK checked below can then
        // only come from the dialog's own closing.
        return static_cast<INT_PTR>(IDCANCEL);
    });
    EXPECT_EQ(result, IDOK);
    // Sorted first, so the test does not depend on the order in which the ticked cameras are
    // collected.
    std::sort(chooser.chosenIds.begin(), chooser.chosenIds.end());
    EXPECT_EQ(chooser.chosenIds, (std::vector<std::string>{"c1", "c3"}));
}

TEST_F(CameraChooserTest, PlacesDepartmentsByNameCamerasByIdAndLeavesHiddenOfflineOut) {
    DlgDeviceGroupFloat chooser(nullptr);
    Run(chooser, [&](DlgDeviceGroupFloat& c) {
        CCustomTreeCtrl& tree = c.Tree();
        const HTREEITEM top = tree.GetRootItem();
        EXPECT_EQ(tree.GetItemText(top), "总部");
        const HTREEITEM first = tree.GetChildItem(top);
        EXPECT_EQ(tree.GetItemText(first), "a楼");
        EXPECT_EQ(tree.GetItemText(tree.GetNextSiblingItem(first)), "b楼");
        EXPECT_EQ(ItemOf(c, "c4"), 0);  // offline and hidden when offline
        // The numbers agree with CameraItemImage: c3 with state 0 gives 16, and 16 + 1 = 17 when
        // selected; c1 with state 1 gives 2.
        int image = 0, selected = 0;
        tree.GetItemImage(ItemOf(c, "c3"), image, selected);
        EXPECT_EQ(image, 16);
        EXPECT_EQ(selected, 17);
        tree.GetItemImage(ItemOf(c, "c1"), image, selected);
        EXPECT_EQ(image, 2);
        return static_cast<INT_PTR>(IDCANCEL);
    });
}

TEST_F(CameraChooserTest, ChildDepartmentArrivingFirstIsPlacedUnderItsParent) {
    DlgDeviceGroupFloat chooser(nullptr);
    Run(chooser, [&](DlgDeviceGroupFloat& c) {
        DepartmentMap late;
        // The ids are chosen so that the child sorts before its parent: a walk in key order meets
        // a-child while z-parent has no item yet.
        late["a-child"] = loadertest::Department("a-child", "z-parent", "child");
        late["z-parent"] = loadertest::Department("z-parent", "", "parent");
        c.OnDepartmentsAdded(late);
        // The notice is given to the dialog directly and not through the loader's queue, so it is
        // enough to let the GUI thread work off its events.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        const HTREEITEM child = ItemOf(c, "a-child");
        EXPECT_NE(child, 0);
        EXPECT_EQ(c.Tree().GetParentItem(child), ItemOf(c, "z-parent"));
        return static_cast<INT_PTR>(IDCANCEL);
    });
}

TEST_F(CameraChooserTest, CameraOfAnUnloadedDepartmentBringsItsChain) {
    AddDepartment("d-mid", "d-top", "mid");
    AddDepartment("d-low", "d-mid", "low");
    DlgDeviceGroupFloat chooser(nullptr);
    Run(chooser, [&](DlgDeviceGroupFloat& c) {
        EXPECT_EQ(ItemOf(c, "d-mid"), 0);  // no camera below it yet
        // c9 goes to the loader alone and is not put into business_.Cameras. Its department d-low
        // has no item, nor has d-mid above it, so placing the camera must first create both, from
        // the top down.
        KvDOMAIN::Camera late = loadertest::Camera("c9", "d-low", 1, false, "late");
        c.Loader().QueueCameraAdd(late);
        EXPECT_TRUE(Settle(c));
        const HTREEITEM low = ItemOf(c, "d-low");
        const HTREEITEM mid = ItemOf(c, "d-mid");
        // Departments brought in by a late camera are expected with a count after the name, while
        // the first load's "总部" above is expected without one.
        EXPECT_EQ(c.Tree().GetItemText(low), "low(0/0)");
        EXPECT_EQ(c.Tree().GetItemText(mid), "mid(0/0)");
        EXPECT_EQ(c.Tree().GetParentItem(low), mid);
        EXPECT_EQ(c.Tree().GetParentItem(ItemOf(c, "c9")), low);
        return static_cast<INT_PTR>(IDCANCEL);
    });
}

TEST_F(CameraChooserTest, SearchModeSelectsPresetsAndOkReturnsSelectedRows) {
    AddCamera("c5", "d-a", "gate 2");
    DlgDeviceGroupFloat chooser(nullptr);
    // c1 does not match the keyword. It is preset to show that OK in search mode returns the
    // selected rows and leaves out presets that are not among them.
    chooser.presetIds = {"c5", "c1"};
    const INT_PTR result = Run(chooser, [&](DlgDeviceGroupFloat& c) {
        c.KeywordChanged("GATE");
        // The rows arrive some time after the keyword changes, so the list is polled. "GATE" finds
        // "gate" and "gate 2", which also shows that case does not matter.
        EXPECT_TRUE(uitest::WaitFor([&] { return c.ResultList().GetItemCount() == 2; }));
        EXPECT_TRUE(c.InSearchMode());
        EXPECT_TRUE(c.ResultList().IsWindowVisible());
        EXPECT_FALSE(c.Tree().IsWindowVisible());
        EXPECT_EQ(c.ResultList().GetItemText(0, 0), "gate");
        EXPECT_EQ(c.ResultList().GetItemState(0, LVIS_SELECTED), 0u);
        EXPECT_NE(c.ResultList().GetItemState(1, LVIS_SELECTED), 0u);  // c5, a preset
        // Adds c2 to the selection and leaves c5 selected, so the result below holds both, in row
        // order and without sorting.
        c.ResultList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        Ok(c);
        return static_cast<INT_PTR>(IDCANCEL);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(chooser.chosenIds, (std::vector<std::string>{"c2", "c5"}));
}

TEST_F(CameraChooserTest, ClearingTheKeywordBringsTheTreeBackWithItsTicks) {
    DlgDeviceGroupFloat chooser(nullptr);
    chooser.presetIds = {"c1"};
    Run(chooser, [&](DlgDeviceGroupFloat& c) {
        c.KeywordChanged("bjdz");  // 北京东站 by its initials
        EXPECT_TRUE(uitest::WaitFor([&] { return c.ResultList().GetItemCount() == 1; }));
        c.KeywordChanged("beijing");  // and by its full letters
        EXPECT_TRUE(uitest::WaitFor([&] {
            return c.ResultList().GetItemCount() == 1 &&
                   c.ResultList().GetItemText(0, 0) == "北京东站";
        }));
        // An empty keyword ends search mode; the tree is expected back at once, without waiting as
        // for a search.
        c.KeywordChanged("");
        EXPECT_TRUE(c.Tree().IsWindowVisible());
        EXPECT_FALSE(c.ResultList().IsWindowVisible());
        Ok(c);
        return static_cast<INT_PTR>(IDCANCEL);
    });
    EXPECT_EQ(chooser.chosenIds, (std::vector<std::string>{"c1"}));
}

TEST_F(CameraChooserTest, CancelStopsALongBatch) {
    constexpr int kMany = 50000;  // far more than can be placed before the cancel
    for (int i = 0; i < kMany; ++i) {
        // Adding i to 100000 gives ids of equal length, m100000 to m149999, so their text order is
        // also their number order.
        const std::string id = "m" + std::to_string(100000 + i);
        AddCamera(id.c_str(), "d-a", id.c_str());
    }
    // Both ways of closing are tried, each with a new chooser: the cancel button's command and a
    // direct OnCancel.
    for (const bool escape : {false, true}) {
        DlgDeviceGroupFloat chooser(nullptr);
        // Set up by hand because Run waits until the loader is idle, and by then the whole batch
        // would be placed.
        chooser.SetSkinModule(skin_);
        chooser.SetBusiness(&business_);
        chooser.Loader().settleMs = 0;
        kvui::test::SetModalHandler([&](CDialog& d) -> INT_PTR {
            auto& c = static_cast<DlgDeviceGroupFloat&>(d);
            // Waits for the first placed camera, so that the cancel falls inside the batch and not
            // before it.
            EXPECT_TRUE(uitest::WaitFor([&] { return c.PlacedCameraCount() > 0; }));
            if (escape)
                c.OnCancel();
            else
                c.SendMessage(WM_COMMAND, DlgDeviceGroupFloat::kCancelId, 0);
            return static_cast<INT_PTR>(IDOK);
        });
        EXPECT_EQ(chooser.DoModal(), IDCANCEL);
        // The loader is stopped before the count is read, so that it adds nothing while the two
        // numbers are compared.
        chooser.Loader().Stop();
        EXPECT_LT(chooser.PlacedCameraCount(), static_cast<size_t>(kMany)) << escape;
    }
}

TEST_F(CameraChooserTest, FollowsNewDepartmentsWhileOpenAndUnregistersOnClose) {
    DlgDeviceGroupFloat chooser(nullptr);
    Run(chooser, [&](DlgDeviceGroupFloat& c) {
        EXPECT_TRUE(business_.HasDataUpdateListener(c.Key));
        AddDepartment("d-new", "", "新区");
        KvDOMAIN::Department raised = business_.Departments["d-new"];
        UpdateDataType event;
        event.DataType = UpdateData::kDepartments;
        event.Operation = UpdateData::kDepartmentAdded;
        // Items holds a plain pointer to raised, which therefore has to outlive both notices fired
        // below.
        event.Items = {&raised};
        business_.FireDataUpdate(event);
        EXPECT_TRUE(uitest::WaitFor([&] { return ItemOf(c, "d-new") != 0; }));
        // A changed department is not followed.
        event.Operation = UpdateData::kDepartmentChanged;
        business_.FireDataUpdate(event);
        c.OnCancel();
        // Checked while the chooser object still exists: closing alone must remove the listener,
        // without help from the destructor.
        EXPECT_FALSE(business_.HasDataUpdateListener(c.Key));
        return static_cast<INT_PTR>(IDCANCEL);
    });
}

// The cache's worker may tell of a new department the moment the chooser listens, before
// the dialog has finished opening: the notice waits for the loader and the department shows.
// The loader takes its time over it, so that the opening goes on meanwhile.
TEST_F(CameraChooserTest, ADepartmentToldOfAsTheChooserStartsListeningShows) {
    AddDepartment("d-new", "", "新区");
    DlgDeviceGroupFloat chooser(nullptr);
    business_.OnDataListenerAdded = [this, &chooser](IDataUpdateListener*) {
        // Set here and not before Run, which would put it back to 0.
        chooser.Loader().settleMs = 100;
        std::thread cacheWorker([this] {
            KvDOMAIN::Department raised = business_.Departments["d-new"];
            UpdateDataType event;
            event.DataType = UpdateData::kDepartments;
            event.Operation = UpdateData::kDepartmentAdded;
            event.Items = {&raised};
            business_.FireDataUpdate(event);
        });
        // Joining inside the hook makes sure the whole notice is delivered before the registration
        // goes on. It also means that the chooser's listener must not wait for the thread that is
        // opening the dialog, or both would block for ever.
        cacheWorker.join();
    };
    Run(chooser, [&](DlgDeviceGroupFloat& c) {
        EXPECT_TRUE(uitest::WaitFor([&] { return ItemOf(c, "d-new") != 0; }));
        // The early notice must not displace the ordinary first load, so a camera from the fixture
        // is looked for as well.
        EXPECT_NE(0, ItemOf(c, "c1"));
        return static_cast<INT_PTR>(IDCANCEL);
    });
    // The hook refers to the local chooser, so it is cleared before that goes out of scope.
    business_.OnDataListenerAdded = nullptr;
}

TEST_F(CameraChooserTest, WithoutBusinessTheTreeStaysEmpty) {
    DlgDeviceGroupFloat chooser(nullptr);
    // Run is not used here because it would hand over a business. OK must still close the dialog
    // with IDOK, just with nothing chosen.
    chooser.SetSkinModule(skin_);
    kvui::test::SetModalHandler([&](CDialog& d) -> INT_PTR {
        auto& c = static_cast<DlgDeviceGroupFloat&>(d);
        EXPECT_EQ(c.Tree().GetRootItem(), 0);
        Ok(c);
        return static_cast<INT_PTR>(IDCANCEL);
    });
    EXPECT_EQ(chooser.DoModal(), IDOK);
    EXPECT_TRUE(chooser.chosenIds.empty());
}

}  // namespace camera_chooser_test
