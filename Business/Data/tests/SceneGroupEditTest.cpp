/*
 * Edits cached scenes, custom groups and their camera members by operation code and checks what
 * remains. In these tests 2 adds, 3 removes, 4 clears and 5 renames. Each fixture fills its own
 * manager and waits for the merge; a test then edits and reads the lists back as short texts.
 * There is no wait after an edit, so its result must be visible as soon as the call returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Business/Data/RemoteDataManager.h"
#include "Business/Data/tests/Records.h"

namespace scene_group_edit_test {

using namespace records;

// Gives id:remark, such as A:a, so one comparison covers order, id and remark.
std::vector<std::string> Ids(const std::vector<KvDOMAIN::Scene>& scenes) {
    std::vector<std::string> ids;
    for (const auto& s : scenes) ids.push_back(std::string(s.SceneId) + ":" + s.RemarkName);
    return ids;
}
// Gives scene/camera:remark; an empty remark leaves the colon at the end, as in B/X:.
std::vector<std::string> Ids(const std::vector<KvDOMAIN::Scene_Camera>& members) {
    std::vector<std::string> ids;
    for (const auto& m : members)
        ids.push_back(std::string(m.SceneId) + "/" + m.CameraId + ":" + m.RemarkName);
    return ids;
}
// Gives id:name:description, so G2 without a description reads G2:two:.
std::vector<std::string> Ids(const std::vector<KvDOMAIN::CustomGroup>& groups) {
    std::vector<std::string> ids;
    for (const auto& g : groups)
        ids.push_back(std::string(g.GroupId) + ":" + g.Name + ":" + g.Description);
    return ids;
}
// Leaves out the member's name; a test that cares about it looks the member up by its pair.
std::vector<std::string> Ids(const std::vector<KvDOMAIN::Group_Camera>& members) {
    std::vector<std::string> ids;
    for (const auto& m : members) ids.push_back(std::string(m.ParentID) + "/" + m.CameraId);
    return ids;
}

// Two scenes A and B, camera X in both, camera Y in A.
class SceneEdits : public testing::Test {
protected:
    SceneEdits() {
        // The members of A stand on both sides of B's member, so removing A has to take out
        // entries that are not adjacent.
        remote.SetSceneRsrc({Scene("A", "a"), Scene("B", "b")},
                            {SceneMember("A", "X"), SceneMember("B", "X"), SceneMember("A", "Y")});
        // Edits work on the cached lists, so the answer has to be merged before a test starts.
        remote.WaitForMerges();
    }
    std::vector<std::string> Scenes() {
        std::vector<KvDOMAIN::Scene> scenes;
        // The getter fills both lists at once; this helper needs only the scenes.
        std::vector<KvDOMAIN::Scene_Camera> members;
        remote.GetSceneRsrc(scenes, members);
        return Ids(scenes);
    }
    std::vector<std::string> Members() {
        std::vector<KvDOMAIN::Scene> scenes;
        std::vector<KvDOMAIN::Scene_Camera> members;
        remote.GetSceneRsrc(scenes, members);
        return Ids(members);
    }

    // gtest builds a new fixture for each test, so no edit carries over to the next one.
    RemoteDataManager remote;
};

TEST_F(SceneEdits, RemovingASceneRemovesItsMembersOnly) {
    // An id that is not cached is passed over, and the call still returns 0.
    EXPECT_EQ(remote.UploadScene(3, {Scene("A"), Scene("unknown")}), 0);
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"B:b"}));
    EXPECT_EQ(Members(), (std::vector<std::string>{"B/X:"}));
}

TEST_F(SceneEdits, RemovingACameraFromOneSceneLeavesItInTheOther) {
    EXPECT_EQ(remote.UploadSceneCamera(3, {SceneMember("B", "X")}), 0);
    EXPECT_EQ(Members(), (std::vector<std::string>{"A/X:", "A/Y:"}));
    KvDOMAIN::Scene_Camera member;
    EXPECT_TRUE(remote.GetScene_Camera("A", "X", member));
    EXPECT_FALSE(remote.GetScene_Camera("B", "X", member));
}

TEST_F(SceneEdits, AddingACachedMemberReplacesIt) {
    remote.UploadSceneCamera(2, {SceneMember("A", "X", "new"), SceneMember("B", "Z")});
    // A/X keeps its place and takes the new remark, while B/Z was not cached and goes to the end.
    EXPECT_EQ(Members(), (std::vector<std::string>{"A/X:new", "B/X:", "A/Y:", "B/Z:"}));
}

TEST_F(SceneEdits, AddingASceneAppendsEvenWhenItsIdIsCached) {
    // Unlike members, scenes are not matched by id when added, so A is now listed twice and a
    // lookup finds the older one.
    remote.UploadScene(2, {Scene("A", "second")});
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"A:a", "B:b", "A:second"}));
    KvDOMAIN::Scene scene;
    ASSERT_TRUE(remote.GetScene("A", scene));
    EXPECT_STREQ(scene.RemarkName, "a");  // the first
}

TEST_F(SceneEdits, RenamingChangesTheRemarkNameOnly) {
    // The description in the request must not reach the cached scene.
    remote.UploadScene(5, {Scene("B", "renamed", "ignored")});
    KvDOMAIN::Scene scene;
    ASSERT_TRUE(remote.GetScene("B", scene));
    EXPECT_STREQ(scene.RemarkName, "renamed");
    EXPECT_STREQ(scene.Description, "");
}

TEST_F(SceneEdits, ClearingEmptiesBothLists) {
    // Clearing needs no ids, and it takes the members along with the scenes.
    remote.UploadScene(4, {});
    EXPECT_TRUE(Scenes().empty());
    EXPECT_TRUE(Members().empty());
}

TEST_F(SceneEdits, OtherCodesChangeNothing) {
    // Codes 4 and 5 act on scenes but have no effect on scene members; only 2 and 3 do.
    for (int code : {0, 1, 6, 4, 5}) remote.UploadSceneCamera(code, {SceneMember("A", "X")});
    remote.UploadScene(7, {Scene("A")});
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"A:a", "B:b"}));
    EXPECT_EQ(Members().size(), 3u);
}

TEST_F(SceneEdits, PairLookupsRefuseNullIds) {
    KvDOMAIN::Scene_Camera member;
    // A null in either half of the pair counts as not found.
    EXPECT_FALSE(remote.GetScene_Camera("A", nullptr, member));
    EXPECT_FALSE(remote.GetScene_Camera(nullptr, "X", member));
    KvDOMAIN::Scene scene;
    EXPECT_FALSE(remote.GetScene(nullptr, scene));
}

// Groups G1 and G2, camera X in both.
class GroupEdits : public testing::Test {
protected:
    GroupEdits() {
        // X is in both groups, so an edit that matched by camera id alone would hit the wrong
        // member as well.
        remote.SetCustomGroupRsrc({Group("G1", "one", "first"), Group("G2", "two")},
                                  {GroupMember("G1", "X"), GroupMember("G2", "X")});
        remote.WaitForMerges();
    }
    std::vector<std::string> Groups() {
        std::vector<KvDOMAIN::CustomGroup> groups;
        std::vector<KvDOMAIN::Group_Camera> members;
        remote.GetCustomGroupRsrc(groups, members);
        return Ids(groups);
    }
    std::vector<std::string> Members() {
        std::vector<KvDOMAIN::CustomGroup> groups;
        std::vector<KvDOMAIN::Group_Camera> members;
        remote.GetCustomGroupRsrc(groups, members);
        return Ids(members);
    }

    RemoteDataManager remote;
};

TEST_F(GroupEdits, RenamingChangesTheNameOnly) {
    remote.UploadCustomGroup(5, {Group("G1", "renamed", "new text")});
    // G1 takes the new name but keeps its description, first, instead of the new text.
    EXPECT_EQ(Groups(), (std::vector<std::string>{"G1:renamed:first", "G2:two:"}));
}

TEST_F(GroupEdits, RemovingAGroupRemovesItsMembersOnly) {
    remote.UploadCustomGroup(3, {Group("G2")});
    EXPECT_EQ(Groups(), (std::vector<std::string>{"G1:one:first"}));
    EXPECT_EQ(Members(), (std::vector<std::string>{"G1/X"}));
}

TEST_F(GroupEdits, RemovingACameraFromOneGroupLeavesItInTheOther) {
    remote.UploadCustomGroupCamera(3, {GroupMember("G2", "X")});
    EXPECT_EQ(Members(), (std::vector<std::string>{"G1/X"}));
    KvDOMAIN::Group_Camera member;
    EXPECT_TRUE(remote.GetGroup_Camera("G1", "X", member));
    EXPECT_FALSE(remote.GetGroup_Camera("G2", "X", member));
}

TEST_F(GroupEdits, AddingAppendsGroupsAndReplacesCachedMembers) {
    remote.UploadCustomGroup(2, {Group("G3", "three")});
    remote.UploadCustomGroupCamera(2, {GroupMember("G1", "X", "named"), GroupMember("G3", "Y")});
    EXPECT_EQ(Groups().back(), "G3:three:");
    // G1/X is replaced where it stands and G3/Y is appended.
    EXPECT_EQ(Members(), (std::vector<std::string>{"G1/X", "G2/X", "G3/Y"}));
    KvDOMAIN::Group_Camera member;
    // The texts compared above do not show names, so the replacement is confirmed by a lookup.
    ASSERT_TRUE(remote.GetGroup_Camera("G1", "X", member));
    EXPECT_STREQ(member.Name, "named");
}

TEST_F(GroupEdits, ClearingEmptiesGroupsAndMembers) {
    remote.UploadCustomGroup(4, {});
    EXPECT_TRUE(Groups().empty());
    EXPECT_TRUE(Members().empty());
}

TEST_F(GroupEdits, TemplatesAreStoredWhole) {
    std::vector<KvDOMAIN::GroupTemplet> templets(2);
    // Only the second template gets a name, so the check covers position as well as count.
    CopyText(templets[1].Name, "t");
    remote.SetCustomGroupTempRsrc(templets);
    std::vector<KvDOMAIN::GroupTemplet> copy;
    remote.GetCustomGroupTempRsrcs(copy);
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_STREQ(copy[1].Name, "t");
}

}  // namespace scene_group_edit_test
