/*
 * Feeds answers to a remote data manager and checks which events a registered listener receives,
 * down to type, operation, item ids, extra text and order. Each parameterised case pairs a
 * function that hands in answers with the events expected from them. The test body registers a
 * recording listener first, runs the function, waits for the merges and only then compares. Two
 * separate tests cover a burst of answers handed in without waiting, and a listener that reads the
 * cache from inside its own notice.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Business/Data/DataManagerImpl.h"
#include "Business/Data/IRemoteDataManager.h"
#include "Business/Data/tests/Records.h"
#include "Business/Data/tests/RecordingListeners.h"

namespace event_catalogue_test {

using namespace records;
using Remote = IRemoteDataManager;

// The types the recording listener subscribes to. The cases that expect no events are only as
// strong as this list, so a new event type belongs here too.
const std::vector<int> kEveryType = {9, 10, 11, 12, 13, 14, 16, 18, 19, 20};

struct CatalogueCase {
    // Becomes the last part of the gtest name, so it must be unique within kCases and hold only
    // letters, digits and underscores.
    const char* name;
    // Two answers handed in one after the other: the second adds, changes and repeats.
    std::function<void(Remote&)> answers;
    // Compared whole and in order: a missing, additional or reordered event fails the case.
    std::vector<SeenEvent> expected;
};

class EventCatalogue : public testing::TestWithParam<CatalogueCase> {};

TEST_P(EventCatalogue, RaisesExactlyTheCatalogue) {
    DataManagerImpl data;
    RecordingDataListener listener(1, kEveryType);
    // Registered before the first answer, so the events of the initial fill are recorded as well.
    data.AddDataUpdateListener(&listener);
    Remote& remote = *data.GetRemoteDataManagerHandle();

    GetParam().answers(remote);
    // Merging may still be under way when the setters return, so reading the events earlier could
    // miss some.
    remote.WaitForMerges();

    EXPECT_EQ(listener.Events(), GetParam().expected);
}

// Expected entries read type, operation, item ids, extra. Where a type has two operations here,
// the lower one marks a new record and the higher one a changed record.
const CatalogueCase kCases[] = {
    {"Departments",
     [](Remote& r) {
         r.SetDepartmentRsrc({Department("A", "x"), Department("U", "u")});
         // B is new and A has another name, so 29 for B and then 30 for A follow the order of the
         // answer. U equals its cached record and stays silent.
         r.SetDepartmentRsrc({Department("B"), Department("A", "y"), Department("U", "u")});
     },
     {{10, 29, {"A"}, ""}, {10, 29, {"U"}, ""}, {10, 29, {"B"}, ""}, {10, 30, {"A"}, ""}}},
    {"ScenesAreGroupedChangedFirst",
     [](Remote& r) {
         r.SetSceneRsrc({Scene("S1", "a")}, {});
         // S1 stands second in the answer, yet its change (32) is raised first. The new S2 and S3
         // then share one event (31).
         r.SetSceneRsrc({Scene("S2"), Scene("S1", "b"), Scene("S3")}, {});
     },
     {{11, 31, {"S1"}, ""}, {11, 32, {"S1"}, ""}, {11, 31, {"S2", "S3"}, ""}}},
    {"SceneMembersOnePerMemberWithTheirScene",
     [](Remote& r) {
         r.SetSceneRsrc({}, {SceneMember("S1", "C1", "r"), SceneMember("S1", "C9")});
         // C1 in S1 has a new remark and is raised first (34), ahead of the new C2 (33). C9 is
         // unchanged and silent. C1 in S2 counts as new, because a member is known by scene and
         // camera together.
         r.SetSceneRsrc({}, {SceneMember("S1", "C2"), SceneMember("S1", "C1", "r2"),
                             SceneMember("S1", "C9"), SceneMember("S2", "C1")});
     },
     {{12, 33, {"C1"}, "S1"},
      {12, 33, {"C9"}, "S1"},
      {12, 34, {"C1"}, "S1"},
      {12, 33, {"C2"}, "S1"},
      {12, 33, {"C1"}, "S2"}}},
    {"CustomGroupsAreGroupedChangedFirst",
     [](Remote& r) {
         r.SetCustomGroupRsrc({Group("G1", "a"), Group("G2", "b")}, {});
         // Both changed groups share one event in answer order, G2 before G1, and the new G3
         // follows although it leads the answer.
         r.SetCustomGroupRsrc({Group("G3"), Group("G2", "c"), Group("G1", "z")}, {});
     },
     {{13, 35, {"G1", "G2"}, ""}, {13, 36, {"G2", "G1"}, ""}, {13, 35, {"G3"}, ""}}},
    {"GroupMembersOnePerMemberWithTheirGroup",
     [](Remote& r) {
         r.SetCustomGroupRsrc({}, {GroupMember("G1", "C1", "n")});
         // Only the name of C1 in G1 changes, from n to m, which gives 38. The same camera in G2
         // is a new member and gives 37.
         r.SetCustomGroupRsrc({}, {GroupMember("G1", "C1", "m"), GroupMember("G2", "C1")});
     },
     {{14, 37, {"C1"}, "G1"}, {14, 38, {"C1"}, "G1"}, {14, 37, {"C1"}, "G2"}}},
    {"RecordPolicies",
     [](Remote& r) {
         r.SetRecordPolicyRsrc({Policy("P1", 1)});
         r.SetRecordPolicyRsrc({Policy("P1", 2), Policy("P2")});
     },
     {{16, 41, {"P1"}, ""}, {16, 42, {"P1"}, ""}, {16, 41, {"P2"}, ""}}},
    {"MonitorWalls",
     [](Remote& r) {
         r.SetMonitorWallRsrc({Wall("W1", "a")});
         // W1 comes twice in one answer. The first copy equals the cached wall and is silent, the
         // second differs and raises 46, after the 45 for W2.
         r.SetMonitorWallRsrc({Wall("W1", "a"), Wall("W2"), Wall("W1", "b")});
     },
     {{18, 45, {"W1"}, ""}, {18, 45, {"W2"}, ""}, {18, 46, {"W1"}, ""}}},
    {"DecoderChannelsInAnswerOrder",
     [](Remote& r) { r.SetDecOutChannRsrc({Channel("D3"), Channel("D1"), Channel("D2")}); },
     {{19, 47, {"D3"}, ""}, {19, 47, {"D1"}, ""}, {19, 47, {"D2"}, ""}}},
    {"DecodingStrategies",
     [](Remote& r) {
         r.SetDecStrategyRsrc({Strategy("T1", "a")});
         r.SetDecStrategyRsrc({Strategy("T1", "b"), Strategy("T2")});
     },
     {{20, 49, {"T1"}, ""}, {20, 50, {"T1"}, ""}, {20, 49, {"T2"}, ""}}},
    {"CamerasAssetsAndPrivilegesAnnounceNothing",
     [](Remote& r) {
         r.SetCameraRsrc({Camera("C1")});
         // A renamed and a new camera would each raise an event if cameras were announced like
         // departments.
         r.SetCameraRsrc({Camera("C1", "renamed"), Camera("C2")});
         r.SetCameraAssetRsrc({Asset("A1", "C1")});
         KvDOMAIN::Purview purview;
         purview.PurviewType = 5;
         purview.RessourceID = "C1";
         r.SetPrivilegeRsrc({purview});
         r.SetClientPrivilegeRsrc({purview});
     },
     {}},
    {"AnEmptyAnswerRaisesNothing",
     [](Remote& r) {
         // Empty input must yield no event at all, not an event with an empty item list.
         r.SetDepartmentRsrc({});
         r.SetSceneRsrc({}, {});
         r.SetCustomGroupRsrc({}, {});
     },
     {}},
};

INSTANTIATE_TEST_SUITE_P(PerType, EventCatalogue, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CatalogueCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(AnswerHandIn, AnswersHandedInBeforeTheFirstIsMergedAreAllMerged) {
    DataManagerImpl data;
    Remote& remote = *data.GetRemoteDataManagerHandle();
    // Fifty answers with one distinct id each: a lost answer would show as a smaller count, and so
    // would an answer that replaced the earlier departments.
    for (int i = 0; i < 50; ++i) remote.SetDepartmentRsrc({Department(Id(i).c_str())});
    remote.WaitForMerges();
    std::map<std::string, KvDOMAIN::Department> departments;
    remote.GetDepartmentRsrc(departments);
    EXPECT_EQ(departments.size(), 50u);
}

// Reads the cache that raised the event while it is being told.
class ReadingListener : public IDataUpdateListener {
public:
    explicit ReadingListener(Remote& remote) : remote_(remote) {
        Key = 1;
        AddUpdateType(UpdateData::kDepartments);
        AddUpdateType(UpdateData::kScenes);
    }
    long OnDataUpdate(UpdateDataType* event) override {
        // The first item is enough, because departments are raised one per event and the test
        // hands in a single scene.
        const char* id = static_cast<const char*>(event->Items.front());
        KvDOMAIN::Department department;
        KvDOMAIN::Scene scene;
        // A successful lookup adds one, so the record must already be in the cache when its event
        // is told. A lock still held against readers during the notice would show up here.
        found += event->DataType == UpdateData::kDepartments ? remote_.GetDepartment(id, department)
                                                             : remote_.GetScene(id, scene);
        return 0;
    }
    // Written during the notices and read by the test only after WaitForMerges.
    int found = 0;

private:
    Remote& remote_;
};

TEST(AnswerHandIn, AListenerMayReadTheRaisingCacheDuringItsNotice) {
    DataManagerImpl data;
    Remote& remote = *data.GetRemoteDataManagerHandle();
    ReadingListener listener(remote);
    data.AddDataUpdateListener(&listener);
    remote.SetDepartmentRsrc({Department("A"), Department("B")});
    remote.SetSceneRsrc({Scene("S")}, {});
    remote.WaitForMerges();
    // Departments A and B and scene S, one successful lookup each.
    EXPECT_EQ(listener.found, 3);
}

}  // namespace event_catalogue_test
