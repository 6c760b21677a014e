// The custom-group and scene loaders: full loads with their roots and members, refused
// records offered again, and the stop texts.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <thread>

#include "Business/tests/support/FakeBusiness.h"
#include "DeviceTree/Loaders/CustomRsrcTreeGuarder.h"
#include "DeviceTree/Loaders/SceneRsrcTreeGuarder.h"
#include "DeviceTree/tests/LoaderTestSupport.h"
#include "Platform/Win/DebugOutput.h"

namespace group_loaders_test {

using namespace loadertest;

// The loader calls these methods on its own thread while the test waits on another, so what they
// record is written inside recorder.Note and read by the tests under the same lock. tree maps each
// placed id to its parent's id, with an empty string for a root; members holds "group/camera
// name"; offers keeps every queued record offered, in order and with repeats.
class RecordingReceiver : public IDeviceCustomGroup {
public:
    bool OnCustomGroupsLoaded(KvObjectList& roots) override {
        // The gate is passed before Note, so a load held here doesn't hold the recorder's lock and
        // the test can still use the recorder.
        if (gate != nullptr) gate->Pass();
        recorder.Note([&] {
            ++loads;
            for (CKvObject* root : roots) Walk(static_cast<CKvCustomGrpObj*>(root), "");
        });
        return true;
    }
    // Scenes don't nest: each root goes into tree with an empty parent and its children go
    // straight into members, without the recursion custom groups need.
    bool OnScenesLoaded(KvObjectList& roots) override {
        recorder.Note([&] {
            ++loads;
            for (CKvObject* root : roots) {
                auto* scene = static_cast<CKvSceneObj*>(root);
                tree[scene->scene.SceneId] = "";
                for (CKvObject* child : scene->children)
                    members.insert(std::string(scene->scene.SceneId) + "/" + child->GetName());
            }
        });
        return true;
    }
    // Places a group once its parent is placed; refuses the rest.
    bool OnCustomGroupAdded(KvDOMAIN::CustomGroup& group) override {
        // Declared outside the lambda to carry the answer out of Note. A false return makes the
        // loader keep the group and offer it again.
        bool placed = false;
        recorder.Note([&] {
            offers.push_back(group.GroupId);
            // A parent counts as placed if a full load or an earlier offer put it in tree. For
            // "child" under "parent", the first offer finds no "parent" and is refused; once
            // "parent" is entered, the next offer succeeds.
            placed = IsRootParentId(group.ParentID) || tree.count(group.ParentID) != 0;
            if (placed) tree[group.GroupId] = group.ParentID;
        });
        return placed;
    }
    bool OnCustomGroupChanged(KvDOMAIN::CustomGroup& group) override {
        bool accept = false;
        recorder.Note([&] {
            offers.push_back(group.GroupId);
            accept = acceptChanges;
        });
        return accept;
    }
    // Every scene is refused, so the tests can see how the loader keeps and repeats its records.
    bool OnSceneAdded(KvDOMAIN::Scene& scene) override {
        recorder.Note([&] { offers.push_back(scene.SceneId); });
        return false;
    }

    // Enters a group before its children, then recurses into child groups and records any other
    // child as a member. It runs inside Note, with the lock already held, so it must not call Note
    // itself.
    void Walk(CKvCustomGrpObj* group, const std::string& parent) {
        tree[group->group.GroupId] = parent;
        for (CKvObject* child : group->children) {
            if (child->GetType() == KvObjectType::kCustomGroup)
                Walk(static_cast<CKvCustomGrpObj*>(child), group->group.GroupId);
            else
                members.insert(std::string(group->group.GroupId) + "/" + child->GetName());
        }
    }

    Recorder recorder;
    // Null means full loads run straight through; a test that sets a gate must do so before
    // StartLoad, because the loader's thread reads it.
    Gate* gate = nullptr;
    int loads = 0;
    bool acceptChanges = false;  // guarded by recorder's lock
    std::map<std::string, std::string> tree;
    std::set<std::string> members;
    std::vector<std::string> offers;
};

// Both loaders share one business double and one receiver. The loaders are declared last, so they
// are destroyed before the two objects they point to.
class GroupLoadersTest : public ::testing::Test {
protected:
    void SetUp() override {
        custom.business = &business;
        custom.receiver = &receiver;
        scenes.business = &business;
        scenes.receiver = &receiver;
        business.Cameras["cam1"] = Camera("cam1", "d", 1, false, "Gate camera");
    }
    FakeBusiness business;
    RecordingReceiver receiver;
    CCustomRsrcTreeGuarder custom;
    CSceneRsrcTreeGuarder scenes;
};

TEST_F(GroupLoadersTest, CustomGroupFullLoadPlacesRootsChildrenAndCachedCameras) {
    // "child" is listed before its parent to show that record order doesn't matter, and "zero" is
    // a root because a parent id of "0" counts as none. "orphan" names a parent that isn't there,
    // so it is left out together with "orphan-child" beneath it and its own camera record.
    business.CustomGroups = {Group("child", "top"), Group("top", ""), Group("zero", "0"),
                             Group("orphan", "missing"), Group("orphan-child", "orphan")};
    business.GroupCameras = {Member("child", "cam1"), Member("top", "cam1"),
                             Member("top", "not-cached"), Member("orphan", "cam1")};
    ASSERT_EQ(custom.StartLoad(), 0);
    ASSERT_TRUE(receiver.recorder.WaitFor([&] { return receiver.loads == 1; }));
    std::lock_guard<std::mutex> guard(receiver.recorder.Lock());
    EXPECT_EQ(receiver.tree,
              (std::map<std::string, std::string>{{"top", ""}, {"child", "top"}, {"zero", ""}}));
    // The camera's own name, not the member record's; one object in each group.
    EXPECT_EQ(receiver.members, (std::set<std::string>{"child/Gate camera", "top/Gate camera"}));
}

TEST_F(GroupLoadersTest, SceneFullLoadMakesEveryScenARootWithCachedCameras) {
    business.Scenes = {Scene("s1", "Morning"), Scene("s2", "Night")};
    // "s2" stays a root with no members because its camera isn't cached, and the record for "s9"
    // is dropped because no such scene exists.
    business.SceneCameras = {SceneMember("s1", "cam1"), SceneMember("s2", "not-cached"),
                             SceneMember("s9", "cam1")};
    ASSERT_EQ(scenes.StartLoad(), 0);
    ASSERT_TRUE(receiver.recorder.WaitFor([&] { return receiver.loads == 1; }));
    std::lock_guard<std::mutex> guard(receiver.recorder.Lock());
    EXPECT_EQ(receiver.tree.size(), 2u);
    EXPECT_EQ(receiver.members, (std::set<std::string>{"s1/Gate camera"}));
}

TEST_F(GroupLoadersTest, ChildQueuedBeforeParentIsPlacedInTheSameRequest) {
    // An empty full load holds the thread while the three are queued.
    Gate gate;
    receiver.gate = &gate;
    custom.StartLoad();
    ASSERT_TRUE(gate.WaitReached());
    KvDOMAIN::CustomGroup child = Group("child", "parent");
    KvDOMAIN::CustomGroup parent = Group("parent", "");
    KvDOMAIN::CustomGroup stray = Group("stray", "nobody");
    custom.QueueCustomGroupAdd(child);
    custom.QueueCustomGroupAdd(parent);
    custom.QueueCustomGroupAdd(stray);
    gate.Open();
    // Two groups are in tree as soon as the second pass places the child, which is before the
    // third pass offers the stray. Stop therefore comes before offers is compared.
    ASSERT_TRUE(receiver.recorder.WaitFor([&] { return receiver.tree.size() == 2; }));
    custom.Stop();
    std::lock_guard<std::mutex> guard(receiver.recorder.Lock());
    EXPECT_EQ(receiver.tree["child"], "parent");
    // Pass one offers all three, pass two the refused two and places the child; pass three
    // offers the stray alone, places nothing, and the passes end.
    EXPECT_EQ(receiver.offers,
              (std::vector<std::string>{"child", "parent", "stray", "child", "stray", "stray"}));
}

// The first change is refused and kept. Queuing the second starts a new request that offers the
// kept record ahead of the new one, giving three calls in all.
TEST_F(GroupLoadersTest, RefusedChangeIsOfferedAgainWithLaterRecords) {
    KvDOMAIN::CustomGroup first = Group("first", "");
    custom.QueueCustomGroupChange(first);
    ASSERT_TRUE(receiver.recorder.WaitCalls(1));
    {
        // The flag is changed under the lock that OnCustomGroupChanged reads it under. The inner
        // block ends before the next record is queued, so the lock is free for the loader and for
        // WaitCalls.
        std::lock_guard<std::mutex> guard(receiver.recorder.Lock());
        receiver.acceptChanges = true;
    }
    KvDOMAIN::CustomGroup second = Group("second", "");
    custom.QueueCustomGroupChange(second);
    ASSERT_TRUE(receiver.recorder.WaitCalls(3));
    std::lock_guard<std::mutex> guard(receiver.recorder.Lock());
    EXPECT_EQ(receiver.offers, (std::vector<std::string>{"first", "first", "second"}));
}

// Waiting for the first call puts the two adds in separate requests: the first makes one offer,
// the second offers the kept record and the new one, 1 + 2 = 3. Equal ids are not merged.
TEST_F(GroupLoadersTest, SceneRecordsAreOfferedOncePerRequestAndKept) {
    KvDOMAIN::Scene a = Scene("a", "A");
    scenes.QueueSceneAdd(a);
    ASSERT_TRUE(receiver.recorder.WaitCalls(1));
    scenes.QueueSceneAdd(a);  // queued twice: offered twice, behind the refused one
    ASSERT_TRUE(receiver.recorder.WaitCalls(3));
    std::lock_guard<std::mutex> guard(receiver.recorder.Lock());
    EXPECT_EQ(receiver.offers, (std::vector<std::string>{"a", "a", "a"}));
}

TEST(GroupLoaderStop, WritesItsTextOnlyAfterARun) {
    // The capture covers both halves: loaders that never ran must leave it empty, and the later
    // run must add exactly one text.
    kvwin::DebugOutputCapture capture;
    {
        CCustomRsrcTreeGuarder idleCustom;
        CSceneRsrcTreeGuarder idleScenes;
        idleCustom.Stop();
        idleScenes.Stop();
    }
    EXPECT_TRUE(capture.Texts().empty());
    Gate gate;
    // Overrides only the full-load callback and holds it at the gate, so the run is certain to be
    // under way when Stop is called.
    struct Blocking : IDeviceCustomGroup {
        Gate* gate;
        bool OnCustomGroupsLoaded(KvObjectList&) override {
            gate->Pass();
            return true;
        }
    } blocking;
    blocking.gate = &gate;
    FakeBusiness business;
    CCustomRsrcTreeGuarder loader;
    loader.business = &business;
    loader.receiver = &blocking;
    loader.StartLoad();
    ASSERT_TRUE(gate.WaitReached());
    // The run is let go only once Stop has found it under way.
    std::thread opener([&] {
        while (!loader.Stopping()) std::this_thread::yield();
        gate.Open();
    });
    // This thread is busy inside Stop while the run is held, so the gate has to be opened from the
    // other thread, which must be started before this call.
    loader.Stop();
    opener.join();
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"CCustomRsrcTreeGuarder exit!"}));
}

}  // namespace group_loaders_test
