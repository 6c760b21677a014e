// The offline-hiding thread's record and order of requests, and the camera and custom-group
// choosers' loaders.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "Business/tests/support/FakeBusiness.h"
#include "DeviceTree/Loaders/AddCameraRsrcToTreeList.h"
#include "DeviceTree/Loaders/AddCustomGroupToTreeListThread.h"
#include "DeviceTree/Loaders/HideOffLineDeviceThread.h"
#include "DeviceTree/tests/LoaderTestSupport.h"
#include "Platform/Win/DebugOutput.h"

namespace hide_and_chooser_loaders_test {

using namespace loadertest;

// Takes out whatever cameras the test says are offline now.
class HidingReceiver : public IDeviceGroup {
public:
    // Appends to the lists it is given and never clears them, so what the thread passes in from
    // earlier hides stays visible. offlineNow must not be empty, since front() is taken.
    bool HideOfflineCameras(IdList& groups, IdList& cameras) override {
        recorder.Note([&] {
            calls.push_back("hide");
            for (const std::string& id : offlineNow) cameras.push_back(id);
            groups.push_back("group-of-" + offlineNow.front());
        });
        return true;
    }
    // Copies the record as it is handed over and leaves it untouched, so if it is empty
    // afterwards, the thread emptied it.
    bool ShowHiddenCameras(IdList& groups, IdList& cameras) override {
        recorder.Note([&] {
            calls.push_back("show");
            shownGroups = groups;
            shownCameras = cameras;
        });
        return true;
    }
    bool HideOfflineGroupCameras(GroupCameraIds& map) override {
        recorder.Note([&] {
            calls.push_back("hide-groups");
            map["g1"].push_back(offlineNow.front());
        });
        return true;
    }
    bool ShowHiddenGroupCameras(GroupCameraIds& map) override {
        recorder.Note([&] {
            calls.push_back("show-groups");
            shownMap = map;
        });
        return true;
    }

    // Each callback makes exactly one Note, which is why the tests can pass WaitCalls the number
    // of callbacks they expect.
    Recorder recorder;
    std::vector<std::string> offlineNow;  // guarded by recorder's lock
    std::vector<std::string> calls;
    IdList shownGroups, shownCameras;
    GroupCameraIds shownMap;
};

// The first hide records c1 and the second adds c2 to the same lists, so the single show must
// receive both cameras and both groups, in the order they were hidden.
TEST(HideOffLineDeviceThread, HidesAccumulateUntilOneShowPutsAllBack) {
    HidingReceiver receiver;
    CHideOffLineDeviceThread thread;
    thread.receiver = &receiver;
    receiver.offlineNow = {"c1"};
    thread.RequestHideShow(HideRequest::kHideDepartmentCameras);
    // The first hide must have read offlineNow before the test replaces it; otherwise both hides
    // could report c2 and c1 would never be recorded.
    ASSERT_TRUE(receiver.recorder.WaitCalls(1));
    {
        std::lock_guard<std::mutex> guard(receiver.recorder.Lock());
        receiver.offlineNow = {"c2"};
    }
    // These two are requested back to back without a wait. Both must still run, and in this order:
    // a show that overtook or replaced the hide would miss c2.
    thread.RequestHideShow(HideRequest::kHideDepartmentCameras);
    thread.RequestHideShow(HideRequest::kShowDepartmentCameras);
    ASSERT_TRUE(receiver.recorder.WaitCalls(3));
    // With the worker stopped, the receiver's fields can be read below without its lock.
    thread.Stop();
    EXPECT_EQ(receiver.calls, (std::vector<std::string>{"hide", "hide", "show"}));
    EXPECT_EQ(receiver.shownCameras, (IdList{"c1", "c2"}));
    EXPECT_EQ(receiver.shownGroups, (IdList{"group-of-c1", "group-of-c2"}));
    EXPECT_TRUE(thread.HiddenCameraIds().empty());
    EXPECT_TRUE(thread.HiddenGroupIds().empty());
}

TEST(HideOffLineDeviceThread, GroupTreeRecordIsKeptApartAndEmptiedByItsShow) {
    HidingReceiver receiver;
    CHideOffLineDeviceThread thread;
    thread.receiver = &receiver;
    receiver.offlineNow = {"c9"};
    // A show with an empty record still reaches the receiver, with an empty map, so it is the
    // first of the two calls waited for below.
    thread.RequestHideShow(HideRequest::kShowGroupCameras);  // nothing hidden yet
    thread.RequestHideShow(HideRequest::kHideGroupCameras);
    ASSERT_TRUE(receiver.recorder.WaitCalls(2));
    {
        std::lock_guard<std::mutex> guard(receiver.recorder.Lock());
        EXPECT_TRUE(receiver.shownMap.empty());
    }
    EXPECT_EQ(thread.HiddenGroupCameras(), (GroupCameraIds{{"g1", {"c9"}}}));
    // The group tree's hide leaves the department tree's record alone.
    EXPECT_TRUE(thread.HiddenCameraIds().empty());
    thread.RequestHideShow(HideRequest::kShowGroupCameras);
    ASSERT_TRUE(receiver.recorder.WaitCalls(3));
    thread.Stop();
    EXPECT_EQ(receiver.shownMap, (GroupCameraIds{{"g1", {"c9"}}}));
    EXPECT_TRUE(thread.HiddenGroupCameras().empty());
}

TEST(HideOffLineDeviceThread, IdleStopWritesNothing) {
    // Capturing starts before the thread object is made, so text written by its construction would
    // be covered as well as text written by Stop.
    kvwin::DebugOutputCapture capture;
    CHideOffLineDeviceThread thread;
    thread.Stop();
    EXPECT_FALSE(capture.Contains("HideOffLineDeviceThread exit!"));
}

// Keeps each batch as a set of ids, one entry per callback. An empty batch is recorded too, so a
// test can tell "called with nothing" from "not called".
class ChooserReceiver : public IDeviceGroup {
public:
    bool OnDepartmentsAdded(DepartmentMap& departments) override {
        recorder.Note([&] {
            std::set<std::string> ids;
            for (const auto& entry : departments) ids.insert(entry.first);
            departmentBatches.push_back(ids);
        });
        return true;
    }
    bool OnCamerasAdded(CameraMap& cameras) override {
        recorder.Note([&] {
            std::set<std::string> ids;
            for (const auto& entry : cameras) ids.insert(entry.first);
            cameraBatches.push_back(ids);
        });
        return false;
    }
    Recorder recorder;
    std::vector<std::set<std::string>> departmentBatches;
    std::vector<std::set<std::string>> cameraBatches;
};

class CameraChooserLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        loader.business = &business;
        loader.receiver = &receiver;
        loader.settleMs = 0;
        // Two chains lead down to cameras: top, l1, l2, l3 and under-zero, z1. empty-top and
        // empty-low have no cameras; the first is top-level and the second lies under top.
        for (const auto& d :
             {Department("top", ""), Department("l1", "top"), Department("l2", "l1"),
              Department("l3", "l2"), Department("empty-top", ""), Department("empty-low", "top"),
              Department("under-zero", "0"), Department("z1", "under-zero")})
            business.Departments[d.DeviceID] = d;
        for (const auto& c :
             {Camera("c1", "l3"), Camera("c2", "l3"), Camera("c3", "l2"), Camera("c4", "z1")})
            business.Cameras[c.DeviceID] = c;
    }
    FakeBusiness business;
    ChooserReceiver receiver;
    // Declared last and so destroyed first, while the business and the receiver it points to still
    // exist.
    AddCameraRsrcToTreeList loader;
};

// c1 in l3 brings l3, l2, l1 and top; c4 brings z1 and under-zero. empty-top comes in as a
// top-level department although it has no camera, while empty-low is neither top-level nor above a
// camera and stays out, which leaves seven.
TEST_F(CameraChooserLoaderTest, HandsOverAncestorChainsAndTopLevelDepartmentsOnce) {
    ASSERT_EQ(loader.StartLoad(), 0);
    ASSERT_TRUE(receiver.recorder.WaitCalls(2));
    std::lock_guard<std::mutex> guard(receiver.recorder.Lock());
    ASSERT_EQ(receiver.departmentBatches.size(), 1u);
    // "0" names no parent: under-zero is top-level, as "" is.
    EXPECT_EQ(receiver.departmentBatches[0],
              (std::set<std::string>{"top", "l1", "l2", "l3", "empty-top", "under-zero", "z1"}));
    EXPECT_EQ(receiver.cameraBatches[0], (std::set<std::string>{"c1", "c2", "c3", "c4"}));
}

// The first load makes two callbacks, departments and then cameras, and the added camera makes two
// more. l3 was already handed over with its ancestors, so the second department batch is empty but
// still delivered.
TEST_F(CameraChooserLoaderTest, NewCameraInShownDepartmentBringsNoDepartment) {
    loader.StartLoad();
    ASSERT_TRUE(receiver.recorder.WaitCalls(2));
    KvDOMAIN::Camera late = Camera("c9", "l3");
    loader.QueueCameraAdd(late);
    ASSERT_TRUE(receiver.recorder.WaitCalls(4));
    std::lock_guard<std::mutex> guard(receiver.recorder.Lock());
    EXPECT_TRUE(receiver.departmentBatches[1].empty());
    EXPECT_EQ(receiver.cameraBatches[1], (std::set<std::string>{"c9"}));
}

// A missing business is an error, whereas empty caches are a success with nothing to do: StartLoad
// returns 0, the loader is not busy, and Stop writes no text.
TEST_F(CameraChooserLoaderTest, EmptyCachesStartNothingAndNoBusinessRefuses) {
    FakeBusiness empty;
    AddCameraRsrcToTreeList idle;
    EXPECT_EQ(idle.StartLoad(), AddCameraRsrcToTreeList::kErrNoBusiness);
    idle.business = &empty;
    EXPECT_EQ(idle.StartLoad(), 0);
    EXPECT_FALSE(idle.IsBusy());
    kvwin::DebugOutputCapture capture;
    idle.Stop();
    EXPECT_TRUE(capture.Texts().empty());
}

// From c the climb takes b, then a, and ends because "missing" is not in the map; both stay
// although no root was reached. d starts at b, which is already taken, and e names a department
// that does not exist, so the result has two entries.
TEST(DepartmentsToShow, ClimbStopsAtKnownAndMissingDepartments) {
    DepartmentMap departments;
    for (const auto& d : {Department("a", "missing"), Department("b", "a")})
        departments[d.DeviceID] = d;
    CameraMap cameras;
    cameras["c"] = Camera("c", "b");
    cameras["d"] = Camera("d", "b");
    cameras["e"] = Camera("e", "unknown");
    const DepartmentMap shown = DepartmentsToShow(departments, cameras);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown.count("a"), 1u);
    EXPECT_EQ(shown.count("b"), 1u);
}

class GroupChooserReceiver : public IDeviceCustomGroup {
public:
    // Accepts a group only if it has no parent or its parent was accepted earlier. A false return
    // tells the loader that the group has no place yet.
    bool OnCustomGroupAdded(KvDOMAIN::CustomGroup& group) override {
        bool placed = false;
        recorder.Note([&] {
            placed = group.ParentID[0] == '\0' || placedIds.count(group.ParentID) != 0;
            if (placed) placedIds.insert(group.GroupId);
        });
        return placed;
    }
    bool OnGroupCameraAdded(KvDOMAIN::Group_Camera&) override {
        recorder.Note([&] { ++memberOffers; });
        return false;
    }
    Recorder recorder;
    std::set<std::string> placedIds;
    int memberOffers = 0;
};

// child is listed before its parent, so it can only be placed once parent has been accepted. lost
// names a parent that is nowhere in the list and must be dropped without holding up the load.
TEST(CustomGroupChooserLoader, PlacesParentsFirstAndDropsTheRest) {
    FakeBusiness business;
    business.CustomGroups = {Group("child", "parent"), Group("parent", ""), Group("lost", "none")};
    business.GroupCameras = {Member("parent", "cam")};
    GroupChooserReceiver receiver;
    AddCustomGroupToTreeListThread loader;
    // The refused start comes first on purpose: the same loader must still work once its business
    // is set.
    EXPECT_EQ(loader.StartLoad(), AddCustomGroupToTreeListThread::kErrNoBusiness);
    loader.business = &business;
    loader.receiver = &receiver;
    loader.settleMs = 0;
    ASSERT_EQ(loader.StartLoad(), 0);
    // The one member offer serves as the sign that the groups have been gone through, so placedIds
    // is complete when it is compared after Stop.
    ASSERT_TRUE(receiver.recorder.WaitFor([&] { return receiver.memberOffers == 1; }));
    loader.Stop();
    EXPECT_EQ(receiver.placedIds, (std::set<std::string>{"parent", "child"}));
}

}  // namespace hide_and_chooser_loaders_test
