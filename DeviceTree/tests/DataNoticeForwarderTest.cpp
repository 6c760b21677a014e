// The platform's data notices as a device panel forwards them: which record is read again from
// the cache and which loader queue it goes to, over the business double, without a window.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Business/tests/support/FakeBusiness.h"
#include "DeviceTree/Panel/DataNoticeForwarder.h"
#include "DeviceTree/tests/LoaderTestSupport.h"

namespace data_notice_forwarder_test {

using loadertest::Camera;
using loadertest::Department;
using loadertest::Group;

// Targets that note what reaches them.
class Noting {
public:
    // Gives every kind both targets, each writing a line such as "camera added c1 东门". Departments
    // and cameras include the name, because it tells the cache's record from the notice's, which
    // has only an id.
    Noting() {
        targets.departments = Pair<KvDOMAIN::Department>(
            "department", [](auto& r) { return std::string(r.DeviceID) + " " + r.Name; });
        targets.cameras = Pair<KvDOMAIN::Camera>(
            "camera", [](auto& r) { return std::string(r.DeviceID) + " " + r.Name; });
        targets.groups =
            Pair<KvDOMAIN::CustomGroup>("group", [](auto& r) { return std::string(r.GroupId); });
        targets.groupCameras = Pair<KvDOMAIN::Group_Camera>(
            "group camera", [](auto& r) { return std::string(r.ParentID) + " " + r.CameraId; });
        targets.scenes =
            Pair<KvDOMAIN::Scene>("scene", [](auto& r) { return std::string(r.SceneId); });
        targets.sceneCameras = Pair<KvDOMAIN::Scene_Camera>(
            "scene camera", [](auto& r) { return std::string(r.SceneId) + " " + r.CameraId; });
    }
    DataNoticeTargets targets;
    // Grows in order of arrival and is not cleared between notices.
    std::vector<std::string> notes;

private:
    // Builds the two targets of one kind by position, the addition first and the change second;
    // swapping them would mix up the words in the notes. Both closures keep this, so a Noting must
    // stay where it was constructed and not be copied.
    template <typename Record, typename Describe>
    DataNoticeTargets::Pair<Record> Pair(const std::string& kind, Describe describe) {
        return {
            [this, kind, describe](Record& r) { notes.push_back(kind + " added " + describe(r)); },
            [this, kind, describe](Record& r) {
                notes.push_back(kind + " changed " + describe(r));
            }};
    }
};

// Keeps two sets of records: full ones in the cache double, and bare ones with only an id, which
// serve as the items of the notices.
class DataNoticeForwarderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The cache's records carry names the notices' do not: what goes on is read again.
        business_.Departments["d1"] = Department("d1", "", "总部");
        business_.Cameras["c1"] = Camera("c1", "d1", 1, false, "东门");
        business_.CustomGroups.push_back(Group("g1", ""));
        // The membership is known by its group and its camera together, so a notice for c1 with
        // owner g2 finds nothing although c1 is a member of g1.
        KvDOMAIN::Group_Camera member;
        std::strcpy(member.ParentID, "g1");
        std::strcpy(member.CameraId, "c1");
        business_.GroupCameras.push_back(member);
        KvDOMAIN::Scene scene;
        std::strcpy(scene.SceneId, "s1");
        business_.Scenes.push_back(scene);
        KvDOMAIN::Scene_Camera sceneMember;
        std::strcpy(sceneMember.SceneId, "s1");
        std::strcpy(sceneMember.CameraId, "c1");
        business_.SceneCameras.push_back(sceneMember);
        std::strcpy(d1_.DeviceID, "d1");
        // d9 is deliberately not in the cache: it stands for a record that is gone by the time the
        // notice is handled.
        std::strcpy(d9_.DeviceID, "d9");
        std::strcpy(c1_.DeviceID, "c1");
        std::strcpy(g1_.GroupId, "g1");
        std::strcpy(s1_.SceneId, "s1");
    }
    // Sends one notice through the forwarder and returns all notes so far, not just the new ones;
    // a test that uses the same Noting again has to count on earlier lines.
    std::vector<std::string> Forward(int type, int operation, std::vector<void*> items,
                                     const char* owner, Noting& noting) {
        UpdateDataType event;
        event.DataType = type;
        event.Operation = operation;
        event.Items = std::move(items);
        // Extra is not const, hence the cast. It carries the id of the group or scene that owns
        // the cameras, and null stands for a notice without an owner.
        event.Extra = const_cast<char*>(owner);
        ForwardDataNotice(&business_, &event, noting.targets);
        return noting.notes;
    }

    FakeBusiness business_;
    KvDOMAIN::Department d1_, d9_;
    KvDOMAIN::Camera c1_;
    KvDOMAIN::CustomGroup g1_;
    KvDOMAIN::Scene s1_;
    // Group and scene camera notices carry plain camera ids as items instead of records. The array
    // is writable because Items holds void pointers.
    char cameraId_[4] = "c1";
};

TEST_F(DataNoticeForwarderTest, EachNoticeQueuesTheCachesRecordAsAnAdditionOrAChange) {
    using V = std::vector<std::string>;
    namespace U = UpdateData;
    // Each row is one notice and the notes it must leave. An operation counts only together with
    // its data type, so a camera operation on departments queues nothing. In the row with four
    // items, d1, null, d9 and d1 again, the null and the lost d9 drop out and d1 is queued twice:
    // repeats are not merged.
    const struct {
        const char* what;
        int type, operation;
        std::vector<void*> items;
        const char* owner;
        V queued;
    } cases[] = {
        {"department added",
         U::kDepartments,
         U::kDepartmentAdded,
         {&d1_},
         nullptr,
         V{"department added d1 总部"}},
        {"department changed",
         U::kDepartments,
         U::kDepartmentChanged,
         {&d1_},
         nullptr,
         V{"department changed d1 总部"}},
        {"a department the cache lost", U::kDepartments, U::kDepartmentAdded, {&d9_}, nullptr, V{}},
        {"each record of a notice, nulls skipped",
         U::kDepartments,
         U::kDepartmentAdded,
         {&d1_, nullptr, &d9_, &d1_},
         nullptr,
         V{"department added d1 总部", "department added d1 总部"}},
        {"a camera operation on departments",
         U::kDepartments,
         DataNotice::kCameraAdded,
         {&d1_},
         nullptr,
         V{}},
        {"camera added",
         U::kCameras,
         DataNotice::kCameraAdded,
         {&c1_},
         nullptr,
         V{"camera added c1 东门"}},
        {"camera changed",
         U::kCameras,
         DataNotice::kCameraChanged,
         {&c1_},
         nullptr,
         V{"camera changed c1 东门"}},
        {"a department operation on cameras",
         U::kCameras,
         U::kDepartmentChanged,
         {&c1_},
         nullptr,
         V{}},
        {"group added",
         U::kCustomGroups,
         U::kCustomGroupAdded,
         {&g1_},
         nullptr,
         V{"group added g1"}},
        {"group changed",
         U::kCustomGroups,
         U::kCustomGroupChanged,
         {&g1_},
         nullptr,
         V{"group changed g1"}},
        {"group camera added",
         U::kGroupCameras,
         U::kGroupCameraAdded,
         {cameraId_},
         "g1",
         V{"group camera added g1 c1"}},
        {"group camera changed",
         U::kGroupCameras,
         U::kGroupCameraChanged,
         {cameraId_},
         "g1",
         V{"group camera changed g1 c1"}},
        {"group camera without its owner",
         U::kGroupCameras,
         U::kGroupCameraAdded,
         {cameraId_},
         nullptr,
         V{}},
        {"group camera of another group",
         U::kGroupCameras,
         U::kGroupCameraAdded,
         {cameraId_},
         "g2",
         V{}},
        {"scene added", U::kScenes, U::kSceneAdded, {&s1_}, nullptr, V{"scene added s1"}},
        {"scene changed", U::kScenes, U::kSceneChanged, {&s1_}, nullptr, V{"scene changed s1"}},
        {"scene camera added",
         U::kSceneCameras,
         U::kSceneCameraAdded,
         {cameraId_},
         "s1",
         V{"scene camera added s1 c1"}},
        {"scene camera changed",
         U::kSceneCameras,
         U::kSceneCameraChanged,
         {cameraId_},
         "s1",
         V{"scene camera changed s1 c1"}},
        {"scene camera without its owner",
         U::kSceneCameras,
         U::kSceneCameraChanged,
         {cameraId_},
         nullptr,
         V{}},
        {"the settings saved", U::kSettings, U::kSettingsSaved, {&d1_}, nullptr, V{}},
    };
    for (const auto& c : cases) {
        // A new Noting for each row keeps one row's notes out of the next comparison.
        Noting noting;
        EXPECT_EQ(Forward(c.type, c.operation, c.items, c.owner, noting), c.queued) << c.what;
    }
}

TEST_F(DataNoticeForwarderTest, AKindWithoutATargetIsNotReadAgain) {
    Noting noting;
    noting.targets.departments.changed = nullptr;  // as a chooser takes additions only
    // Empties both camera targets, while departments keep the one for additions, so the test
    // covers a kind with no target and a kind with half a pair.
    noting.targets.cameras = {};
    // Starts the call counts afresh, so the zeros below speak only of the notices that follow.
    business_.ClearCalls();
    EXPECT_EQ(
        Forward(UpdateData::kDepartments, UpdateData::kDepartmentChanged, {&d1_}, nullptr, noting),
        std::vector<std::string>{});
    EXPECT_EQ(Forward(UpdateData::kCameras, DataNotice::kCameraAdded, {&c1_}, nullptr, noting),
              std::vector<std::string>{});
    // No lookup at all means that the target is checked before the cache is read, which spares a
    // read whose result nobody would take.
    EXPECT_EQ(business_.CallCount("GetDepartment"), 0);
    EXPECT_EQ(business_.CallCount("GetCamera"), 0);
    // The addition target still works beside the empty change target. Exactly one note is expected
    // because the two notices before it left none.
    EXPECT_EQ(
        Forward(UpdateData::kDepartments, UpdateData::kDepartmentAdded, {&d1_}, nullptr, noting),
        std::vector<std::string>{"department added d1 总部"});
}

TEST_F(DataNoticeForwarderTest, NoNoticeOrNoBusinessDoesNothing) {
    Noting noting;
    // The two missing arguments are tried one at a time, so each must be caught on its own. In the
    // second call the notice is complete and d1 is in the cache, so only the missing business can
    // keep the notes empty.
    ForwardDataNotice(&business_, nullptr, noting.targets);
    UpdateDataType event;
    event.DataType = UpdateData::kDepartments;
    event.Operation = UpdateData::kDepartmentAdded;
    event.Items = {&d1_};
    ForwardDataNotice(nullptr, &event, noting.targets);
    EXPECT_TRUE(noting.notes.empty());
}

}  // namespace data_notice_forwarder_test
