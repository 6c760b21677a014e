// The department loader: linking passes and roots, cameras of unplaced departments, and the
// queues of added and changed records.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Business/tests/support/FakeBusiness.h"
#include "DeviceTree/Loaders/RsrcTreeGuarder.h"
#include "DeviceTree/tests/LoaderTestSupport.h"

namespace rsrc_tree_guarder_test {

using namespace loadertest;

// What a full load handed over, flattened while the objects still live.
struct Placed {
    // Roots have no entry here, because Walk records only what it finds beneath a group.
    std::map<std::string, std::string> parentOf;  // department id -> parent department id
    std::map<std::string, std::string> cameraIn;  // camera id -> department id
    std::vector<std::string> roots;
    std::vector<std::string> childOrder;  // of the first root, as created
};

// Copies what each call hands over, under the recorder's lock, for the test to compare later. The
// two department batches are answered with false, which stands for a refusal; the other calls are
// accepted.
class RecordingReceiver : public IDeviceGroup {
public:
    bool OnTreeLoaded(KvObjectList& roots) override {
        // The gate is passed before Note, so the recorder's lock is not held while the loader's
        // thread waits here.
        if (gate != nullptr) gate->Pass();
        recorder.Note([&] {
            ++loads;
            for (CKvObject* root : roots) {
                placed.roots.push_back(static_cast<CKvGroupObj*>(root)->department.DeviceID);
                Walk(static_cast<CKvGroupObj*>(root));
            }
            if (!roots.empty())
                for (CKvObject* child : static_cast<CKvGroupObj*>(roots.front())->children)
                    placed.childOrder.push_back(child->GetName());
        });
        return true;
    }
    bool OnDepartmentsAdded(DepartmentMap& departments) override {
        recorder.Note([&] { added.push_back(departments); });
        return false;
    }
    bool OnDepartmentsChanged(std::vector<KvDOMAIN::Department>& departments) override {
        recorder.Note([&] { changed.push_back(departments); });
        return false;
    }
    bool OnCamerasAdded(CameraMap& cameras) override {
        recorder.Note([&] { addedCameras.push_back(cameras); });
        return true;
    }
    bool OnCamerasChanged(std::vector<KvDOMAIN::Camera>& cameras) override {
        recorder.Note([&] { changedCameras.push_back(cameras); });
        return true;
    }

    // Goes down depth first and takes any child that is not a department for a camera. It runs
    // inside Note with the lock already held, so it must not call Note itself.
    void Walk(CKvGroupObj* group) {
        for (CKvObject* child : group->children) {
            if (child->GetType() == KvObjectType::kDepartment) {
                auto* department = static_cast<CKvGroupObj*>(child);
                placed.parentOf[department->department.DeviceID] = group->department.DeviceID;
                Walk(department);
            } else {
                placed.cameraIn[static_cast<CKvCameraObj*>(child)->camera.DeviceID] =
                    group->department.DeviceID;
            }
        }
    }

    Recorder recorder;
    // Null means no holding. A test sets it before StartLoad, because the loader's thread reads it
    // without a lock.
    Gate* gate = nullptr;
    int loads = 0;
    // Added to by each load and not cleared in between.
    Placed placed;
    std::vector<DepartmentMap> added;
    std::vector<std::vector<KvDOMAIN::Department>> changed;
    std::vector<CameraMap> addedCameras;
    std::vector<std::vector<KvDOMAIN::Camera>> changedCameras;
};

class RsrcTreeGuarderTest : public ::testing::Test {
protected:
    void SetUp() override {
        loader.business = &business;
        loader.receiver = &receiver;
    }
    // Records are keyed by id, so adding the same id again replaces the earlier record.
    void Add(const KvDOMAIN::Department& d) { business.Departments[d.DeviceID] = d; }
    void Add(const KvDOMAIN::Camera& c) { business.Cameras[c.DeviceID] = c; }
    // Meant for the first load of a test, since it waits for a count of exactly 1. A later load
    // calls StartLoad and waits for its own count.
    void Load() {
        ASSERT_EQ(loader.StartLoad(), 0);
        ASSERT_TRUE(receiver.recorder.WaitFor([&] { return receiver.loads == 1; }));
    }

    FakeBusiness business;
    RecordingReceiver receiver;
    // Declared last and so destroyed first, while the business and receiver it points to still
    // exist.
    CRsrcTreeGuarder loader;
};

TEST_F(RsrcTreeGuarderTest, LinksInPassesWithBothRootForms) {
    // Children sort before their parents in id order, so they wait for later passes.
    Add(Department("a1", "z9"));
    // In id order b1 comes before its grandparent z9. It can be linked only after z9 has become a
    // root and a1 has been placed under it.
    Add(Department("b1", "a1"));
    Add(Department("z9", ""));
    Add(Department("r0", "0"));
    Add(Department("x1", "00"));  // "00" names a department, and there is none
    Load();
    std::lock_guard<std::mutex> guard(receiver.recorder.Lock());
    // An empty parent and "0" both make a root, and roots come in id order although z9 was added
    // first. x1 is in neither result, because its parent "00" was not found.
    EXPECT_EQ(receiver.placed.roots, (std::vector<std::string>{"r0", "z9"}));
    EXPECT_EQ(receiver.placed.parentOf,
              (std::map<std::string, std::string>{{"a1", "z9"}, {"b1", "a1"}}));
}

// c1 and c2 each wait for the other to be placed, so linking must stop once a pass places nothing
// new. A camera whose department is unplaced or unknown is left out as well, and the rest of the
// tree still loads.
TEST_F(RsrcTreeGuarderTest, LeavesCyclesAndTheirCamerasUnplaced) {
    Add(Department("c1", "c2"));
    Add(Department("c2", "c1"));
    Add(Department("root", ""));
    Add(Camera("cam-in-cycle", "c1"));
    Add(Camera("cam-nowhere", "missing"));
    Add(Camera("cam-root", "root"));
    Load();
    std::lock_guard<std::mutex> guard(receiver.recorder.Lock());
    EXPECT_EQ(receiver.placed.roots, (std::vector<std::string>{"root"}));
    EXPECT_TRUE(receiver.placed.parentOf.empty());
    EXPECT_EQ(receiver.placed.cameraIn, (std::map<std::string, std::string>{{"cam-root", "root"}}));
}

// Both the id "aaa" and the name "camera" sort before "sub", yet the department comes first: the
// order follows the kind of object, not the text.
TEST_F(RsrcTreeGuarderTest, CamerasFollowChildDepartments) {
    Add(Department("root", ""));
    Add(Department("sub", "root", "sub"));
    Add(Camera("aaa", "root", 1, false, "camera"));
    Load();
    std::lock_guard<std::mutex> guard(receiver.recorder.Lock());
    EXPECT_EQ(receiver.placed.childOrder, (std::vector<std::string>{"sub", "camera"}));
}

TEST_F(RsrcTreeGuarderTest, SecondFullLoadShowsTheCachesAsTheyAreNow) {
    Add(Department("root", ""));
    Add(Camera("gone", "root"));
    Load();
    business.Cameras.clear();
    Add(Camera("new", "root"));
    loader.StartLoad();
    ASSERT_TRUE(receiver.recorder.WaitFor([&] { return receiver.loads == 2; }));
    std::lock_guard<std::mutex> guard(receiver.recorder.Lock());
    // Placed gathers over both loads, so "gone" is still there from the first one. Finding "new"
    // shows that the second load read the caches again.
    EXPECT_EQ(receiver.placed.cameraIn.count("new"), 1u);
}

// The refusal comes back as the return value, and the loader is not left busy by it.
TEST_F(RsrcTreeGuarderTest, StartLoadWithoutBusinessRefuses) {
    CRsrcTreeGuarder bare;
    EXPECT_EQ(bare.StartLoad(), CRsrcTreeGuarder::kErrNoBusiness);
    EXPECT_FALSE(bare.IsBusy());
}

// Additions are merged by id and the first record wins, while changes are kept one by one in the
// order queued, so a receiver can apply them in turn.
TEST_F(RsrcTreeGuarderTest, AddedMapKeepsTheFirstRecordChangedVectorKeepsAll) {
    Gate gate;
    receiver.gate = &gate;
    loader.StartLoad();
    // While the thread is held, everything queued below gathers into one batch of each kind.
    // Without the gate, "first" could be handed over before "second" was queued, and the batch
    // counts would vary from run to run.
    ASSERT_TRUE(gate.WaitReached());  // the full load holds the thread
    KvDOMAIN::Department first = Department("d1", "", "first");
    KvDOMAIN::Department second = Department("d1", "", "second");
    loader.QueueDepartmentAdd(first);
    loader.QueueDepartmentAdd(second);
    loader.QueueDepartmentChange(first);
    loader.QueueDepartmentChange(second);
    KvDOMAIN::Camera camera = Camera("c1", "d1");
    loader.QueueCameraAdd(camera);
    loader.QueueCameraChange(camera);
    gate.Open();
    // One call for the full load and one for each of the four queues: departments added and
    // changed, cameras added and changed.
    ASSERT_TRUE(receiver.recorder.WaitCalls(5));
    std::lock_guard<std::mutex> guard(receiver.recorder.Lock());
    EXPECT_EQ(receiver.loads, 1);  // the full load's hand-over still happened
    ASSERT_EQ(receiver.added.size(), 1u);
    ASSERT_EQ(receiver.added[0].size(), 1u);
    EXPECT_EQ(receiver.added[0]["d1"].Name, "first");
    ASSERT_EQ(receiver.changed.size(), 1u);
    ASSERT_EQ(receiver.changed[0].size(), 2u);
    EXPECT_EQ(receiver.changed[0][0].Name, "first");
    EXPECT_EQ(receiver.changed[0][1].Name, "second");
    EXPECT_EQ(receiver.addedCameras.size(), 1u);
    EXPECT_EQ(receiver.changedCameras.size(), 1u);
}

// No StartLoad is called: queueing a record is enough to have it handed over. The receiver refuses
// d1, and the second batch must hold d2 alone.
TEST_F(RsrcTreeGuarderTest, RefusedBatchesAreEmptiedAnyway) {
    KvDOMAIN::Department d = Department("d1", "");
    loader.QueueDepartmentAdd(d);
    // Waiting for the first call keeps the two records in separate batches.
    ASSERT_TRUE(receiver.recorder.WaitCalls(1));
    KvDOMAIN::Department other = Department("d2", "");
    loader.QueueDepartmentAdd(other);
    ASSERT_TRUE(receiver.recorder.WaitCalls(2));
    std::lock_guard<std::mutex> guard(receiver.recorder.Lock());
    ASSERT_EQ(receiver.added.size(), 2u);
    EXPECT_EQ(receiver.added[1].size(), 1u);
    EXPECT_EQ(receiver.added[1].count("d2"), 1u);
}

// A camera is left out only when it is offline and also asks to be hidden while offline. Of the
// four combinations, just status 0 with the flag set gives false.
TEST(HasShowableCamera, FollowsTheHideFlagAndStatusAtAnyDepth) {
    struct Case {
        int status;
        bool hideOffline;
        bool showable;
    };
    for (const Case& c :
         {Case{0, true, false}, Case{1, true, true}, Case{0, false, true}, Case{1, false, true}}) {
        KvDOMAIN::Department top = Department("top", "");
        KvDOMAIN::Department deep = Department("deep", "top");
        CKvGroupObj topObj(top, nullptr);
        // Passing the parent is all the linking done here, and it is enough for the search from
        // topObj to reach the cameras two levels down.
        CKvGroupObj deepObj(deep, &topObj);
        // This one is hidden in each case, so the result rests on the second camera, and a hidden
        // camera met first must not end the search.
        CKvCameraObj hidden(Camera("h", "deep", 0, true), &deepObj);
        CKvCameraObj camera(Camera("c", "deep", c.status, c.hideOffline), &deepObj);
        EXPECT_EQ(HasShowableCamera(topObj), c.showable)
            << "status " << c.status << " hide " << c.hideOffline;
    }
    // A group without cameras has nothing to show.
    CKvGroupObj empty(Department("e", ""), nullptr);
    EXPECT_FALSE(HasShowableCamera(empty));
}

// Departments come before cameras, then names are compared byte by byte, and equal names keep
// their earlier order.
TEST(KvObjectOrder, TypeThenBytesStable) {
    CKvGroupObj b(Department("1", "", "b"), nullptr);
    CKvGroupObj a(Department("2", "", "a"), nullptr);
    CKvGroupObj a2(Department("3", "", "a"), nullptr);
    CKvCameraObj camA(Camera("4", "", 1, false, "a"), nullptr);
    CKvGroupObj z(Department("5", "", "z"), nullptr);
    KvObjectList list{&camA, &b, &a, &z, &a2};
    SortKvObjects(list);
    // camA goes last despite its name "a", because the type decides first. a stays ahead of a2, as
    // it was in the list before sorting, and b and z follow by name.
    EXPECT_EQ(list, (KvObjectList{&a, &a2, &b, &z, &camA}));
}

}  // namespace rsrc_tree_guarder_test
