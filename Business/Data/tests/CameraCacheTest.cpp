/*
 * Checks how the remote data manager's camera, department, asset, wall and scene caches merge
 * answers, copy records out and look them up. Merging runs apart from the caller, so the tests
 * hand records in, wait for the merges and only then read. The fixture gives each test a new
 * manager, so no cached record carries over from one test to the next.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Business/Data/RemoteDataManager.h"
#include "Business/Data/tests/Records.h"

namespace camera_cache_test {

using namespace records;

class CameraCache : public testing::Test {
protected:
    // Returns only once the answer is merged; without the wait a following read could still see
    // the state before it.
    void HandIn(const std::vector<KvDOMAIN::Camera>& cameras) {
        remote.SetCameraRsrc(cameras);
        remote.WaitForMerges();
    }
    // A miss is reported with its id but does not end the test, because a fatal gtest assertion
    // cannot stand in a function that returns a value.
    KvDOMAIN::Camera Cached(const char* id) {
        KvDOMAIN::Camera camera;
        EXPECT_TRUE(remote.GetCamera(id, camera)) << id;
        return camera;
    }

    RemoteDataManager remote;
};

TEST_F(CameraCache, MapCopiesAddWithoutOverwritingTheCallersRecords) {
    HandIn({Camera("C1", "cached"), Camera("C2", "cached")});
    std::map<std::string, KvDOMAIN::Camera> cameras{{"C1", Camera("C1", "caller's")}};
    // C1 is in both maps and keeps the caller's record; C2 is only in the cache and is added,
    // which makes two.
    remote.GetCamerRsrc(cameras);
    ASSERT_EQ(cameras.size(), 2u);
    EXPECT_EQ(cameras["C1"].Name, "caller's");
    EXPECT_EQ(cameras["C2"].Name, "cached");

    remote.SetDepartmentRsrc({Department("D1", "cached"), Department("D2", "cached")});
    remote.WaitForMerges();
    std::map<std::string, KvDOMAIN::Department> departments{{"D2", Department("D2", "mine")}};
    remote.GetDepartmentRsrc(departments);
    ASSERT_EQ(departments.size(), 2u);
    EXPECT_EQ(departments["D1"].Name, "cached");
    EXPECT_EQ(departments["D2"].Name, "mine");
}

TEST_F(CameraCache, AnAnswerOverwritesTheWholeCameraAndKeepsWhatItOmits) {
    HandIn({Camera("C1", "a", 1), Camera("C2", "b", 1)});
    // Sets a state that the next answer must wipe: the merge replaces the record whole, so C1 goes
    // from 3 back to the -1 its new record carries.
    remote.SetCameraEmergencyStatus("C1", 3);
    HandIn({Camera("C1", "a", 0)});
    EXPECT_EQ(Cached("C1").Status, 0);
    EXPECT_EQ(Cached("C1").EmergencyState, -1);  // the answer's own state
    EXPECT_EQ(Cached("C2").Name, "b");           // gone from the platform, kept here
    EXPECT_EQ(Cached("C2").Status, 1);
}

TEST_F(CameraCache, OnlineStateOfACameraNotYetCachedIsLost) {
    // The call answers 0 although no camera takes the state, and nothing is kept for later: the
    // answer that follows brings C1 in with its own 0.
    EXPECT_EQ(remote.SetCameraOnlineStatus("C1", 1), 0);
    HandIn({Camera("C1", "", 0)});
    EXPECT_EQ(Cached("C1").Status, 0);
}

TEST_F(CameraCache, OnlineIdsListExactlyStateOneInIdOrder) {
    // The leftover entry shows that the list is emptied even when no camera is online.
    std::vector<std::string> ids{"stale"};
    remote.GetOnlineCameraIds(ids);
    EXPECT_TRUE(ids.empty());

    // C2 stays out because its state is 2, not 1. C3 then goes offline and C4 online, which leaves
    // C1 and C4, in id order rather than in the order handed in.
    HandIn({Camera("C3", "", 1), Camera("C1", "", 1), Camera("C2", "", 2), Camera("C4")});
    remote.SetCameraOnlineStatus("C4", 1);
    remote.SetCameraOnlineStatus("C3", 0);
    remote.GetOnlineCameraIds(ids);
    EXPECT_EQ(ids, (std::vector<std::string>{"C1", "C4"}));
}

TEST_F(CameraCache, EmergencyStatesAreSetAndCleared) {
    remote.ResetAllCameraEmergencyStatus();  // empty cache: nothing to do
    HandIn({Camera("C1"), Camera("C2")});
    remote.SetCameraEmergencyStatus("C1", 2);
    remote.SetCameraEmergencyStatus("C2", 5);
    // An unknown id is passed over; the states of C1 and C2 are checked after it.
    remote.SetCameraEmergencyStatus("missing", 5);
    EXPECT_EQ(Cached("C1").EmergencyState, 2);
    remote.ResetCameraEmergencyStatus("C1");
    EXPECT_EQ(Cached("C1").EmergencyState, -1);
    EXPECT_EQ(Cached("C2").EmergencyState, 5);
    remote.ResetAllCameraEmergencyStatus();
    EXPECT_EQ(Cached("C2").EmergencyState, -1);
}

TEST_F(CameraCache, LookupsOfNullOrUnknownIdsFindNothing) {
    HandIn({Camera("C1")});
    KvDOMAIN::Camera camera;
    EXPECT_FALSE(remote.GetCamera(nullptr, camera));
    EXPECT_FALSE(remote.GetCamera("C9", camera));
    KvDOMAIN::Department department;
    EXPECT_FALSE(remote.GetDepartment(nullptr, department));
}

TEST_F(CameraCache, AssetLookupIsInvertedAndKeyedByCamera) {
    // False means found and true means not found in this lookup. On a miss, a null id included,
    // the caller's record is left as it was.
    remote.SetCameraAssetRsrc({Asset("A1", "C1")});
    remote.WaitForMerges();
    KvDOMAIN::AssetInfo asset;
    EXPECT_FALSE(remote.GetCameraAsset("C1", asset));  // found
    EXPECT_STREQ(asset.AssetID, "A1");

    KvDOMAIN::AssetInfo untouched = Asset("keep", "me");
    EXPECT_TRUE(remote.GetCameraAsset("A1", untouched));  // the asset id is no key
    EXPECT_TRUE(remote.GetCameraAsset(nullptr, untouched));
    EXPECT_STREQ(untouched.AssetID, "keep");
}

TEST_F(CameraCache, VectorCopiesReplaceTheCallersLists) {
    remote.SetMonitorWallRsrc({Wall("W1")});
    remote.SetSceneRsrc({Scene("S1")}, {SceneMember("S1", "C1")});
    remote.WaitForMerges();
    // Two entries stand against one cached wall, so a copy that appended or only overwrote the
    // front would give the wrong size.
    std::vector<KvDOMAIN::MonitorWall> walls{Wall("mine"), Wall("mine too")};
    remote.GetMonitorWall(walls);
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_STREQ(walls[0].MonitorWallID, "W1");

    std::vector<KvDOMAIN::Scene> scenes{Scene("x"), Scene("y")};
    std::vector<KvDOMAIN::Scene_Camera> members{SceneMember("x", "y")};
    remote.GetSceneRsrc(scenes, members);
    ASSERT_EQ(scenes.size(), 1u);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_STREQ(members[0].CameraId, "C1");
}

}  // namespace camera_cache_test
