// The node model: counts and their stop rules, placing cameras and their state changes, sorted
// insertion, what deleting a camera node changes, and the group label.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Business/Settings.h"
#include "Business/tests/support/FakeBusiness.h"
#include "DeviceTree/Nodes/GroupLabel.h"
#include "DeviceTree/Nodes/KvCameraNode.h"
#include "DeviceTree/Nodes/KvGroupNode.h"

namespace nodes_test {

// root > middle > leaf, as a panel builds them.
struct Chain {
    // Declared from the top down because each node takes the address of the one above it.
    // Destruction runs the other way, leaf first.
    CKvGroupNode root{"root", "R", KvNodeType::kDepartment, nullptr};
    CKvGroupNode middle{"middle", "M", KvNodeType::kDepartment, &root};
    CKvGroupNode leaf{"leaf", "L", KvNodeType::kDepartment, &middle};
    // Passing a parent to the constructor sets only the upward link; AddChild is what puts a node
    // in its parent's list.
    Chain() {
        root.AddChild(&middle);
        middle.AddChild(&leaf);
    }
    // Does the listing and the counting as separate steps, to give tests plain control of the
    // counts. The total goes up before the online count, because an online count cannot pass its
    // total: at 0/0 the online step would be dropped. The caller owns the camera and the group
    // holds a bare pointer, so the result must be kept for as long as the camera should stay
    // listed.
    std::unique_ptr<CKvCameraNode> AddCamera(CKvGroupNode& group, const char* id, int state) {
        auto camera =
            std::make_unique<CKvCameraNode>(id, id, KvNodeType::kDepartmentCamera, &group);
        camera->SetState(state);
        group.AddCamera(camera.get());
        group.AddCameraCount(1);
        if (state == 1) group.AddOnlineCount(1);
        return camera;
    }
};

TEST(GroupNode, CountsPropagateToTheRoot) {
    // The chain comes before its cameras so that the cameras are destroyed first: their
    // destructors reach up into the groups.
    Chain chain;
    auto a = chain.AddCamera(chain.leaf, "a", 1);
    auto b = chain.AddCamera(chain.middle, "b", 0);
    EXPECT_EQ(chain.leaf.GetCameraCount(), 1);
    // One camera sits here and one below in leaf, so middle counts 2. The offline one adds to the
    // totals but not to the online counts.
    EXPECT_EQ(chain.middle.GetCameraCount(), 2);
    EXPECT_EQ(chain.root.GetCameraCount(), 2);
    EXPECT_EQ(chain.leaf.GetOnlineCount(), 1);
    EXPECT_EQ(chain.middle.GetOnlineCount(), 1);
    EXPECT_EQ(chain.root.GetOnlineCount(), 1);
}

TEST(GroupNode, AddOnlineCountStopsAtTheFirstFullNode) {
    Chain chain;
    chain.leaf.AddCameraCount(1);    // leaf 0/1, middle 0/1, root 0/1
    chain.middle.AddCameraCount(1);  // middle 0/2, root 0/2
    chain.middle.AddOnlineCount(1);  // middle 1/2, root 1/2
    chain.middle.AddOnlineCount(1);  // middle 2/2, root 2/2
    // Gives root room for one more, so that a walk going on past the full middle node would show
    // up as 3/3.
    chain.root.AddCameraCount(1);    // root 2/3
    // middle is full: the walk from leaf ends there, root stays below its total.
    chain.leaf.AddOnlineCount(1);
    EXPECT_EQ(chain.leaf.GetOnlineCount(), 1);
    EXPECT_EQ(chain.middle.GetOnlineCount(), 2);
    EXPECT_EQ(chain.root.GetOnlineCount(), 2);
    // Never past the total.
    chain.leaf.AddOnlineCount(1);
    EXPECT_EQ(chain.leaf.GetOnlineCount(), 1);
}

TEST(GroupNode, SubtractionsStopAtZero) {
    Chain chain;
    chain.root.AddCameraCount(1);
    chain.leaf.SubCameraCount(1);  // leaf is 0: nothing changes, not even above it
    EXPECT_EQ(chain.root.GetCameraCount(), 1);
    chain.root.AddOnlineCount(1);
    // Leaf has no online camera, so the walk stops there before it reaches root, which keeps its
    // 1.
    chain.leaf.SubOnlineCount(1);
    EXPECT_EQ(chain.root.GetOnlineCount(), 1);
    chain.root.SubOnlineCount(1);
    EXPECT_EQ(chain.root.GetOnlineCount(), 0);
}

// The return value is the id of the sibling that the new node follows, or an empty string when it
// comes first. A panel can use it to put its own item in the same place.
TEST(GroupNode, InsertChildSortedKeepsByteOrderAndNamesThePlace) {
    CKvGroupNode parent("p", "P", KvNodeType::kDepartment, nullptr);
    CKvGroupNode b("b", "idB", KvNodeType::kDepartment, &parent);
    CKvGroupNode d("d", "idD", KvNodeType::kDepartment, &parent);
    CKvGroupNode b2("b", "idB2", KvNodeType::kDepartment, &parent);
    CKvGroupNode a("a", "idA", KvNodeType::kDepartment, &parent);
    CKvGroupNode bb("bb", "idBB", KvNodeType::kDepartment, &parent);
    EXPECT_EQ(parent.InsertChildSorted(&b), "");
    EXPECT_EQ(parent.InsertChildSorted(&d), "idB");
    EXPECT_EQ(parent.InsertChildSorted(&b2), "idB");  // after its namesake
    EXPECT_EQ(parent.InsertChildSorted(&a), "");
    // The list is a, b, b, d at this point. "bb" goes after both nodes named "b", so the second of
    // them, idB2, is named.
    EXPECT_EQ(parent.InsertChildSorted(&bb), "idB2");  // the shorter name first
    std::vector<std::string> order;
    for (KvNodeData* node : parent.GetChildren()) order.push_back(node->GetId());
    EXPECT_EQ(order, (std::vector<std::string>{"idA", "idB", "idB2", "idBB", "idD"}));
}

// The 24 characters given are cut to the first 20, so two ids that differ only after that point
// would read the same. A null id becomes an empty string.
TEST(GroupNode, IdIsCutAtTwentyCharacters) {
    CKvGroupNode node("n", "123456789012345678901234", KvNodeType::kDepartment, nullptr);
    EXPECT_STREQ(node.GetId(), "12345678901234567890");
    CKvGroupNode none("n", nullptr, KvNodeType::kCustomGroupRoot, nullptr);
    EXPECT_STREQ(none.GetId(), "");
}

TEST(CameraNode, DeletingLowersTotalsOnlyAndLeavesTheList) {
    Chain chain;
    auto a = chain.AddCamera(chain.leaf, "a", 1);
    auto b = chain.AddCamera(chain.leaf, "b", 1);
    // The destructor takes the camera out of leaf's list and lowers the total along the whole
    // chain from 2 to 1. The online counts stay at 2, above the total, until the holder lowers
    // them.
    a.reset();
    EXPECT_EQ(chain.leaf.GetCameras().size(), 1u);
    EXPECT_STREQ(chain.leaf.GetCameras().front()->GetId(), "b");
    EXPECT_EQ(chain.root.GetCameraCount(), 1);
    // The online counts are the holder's to correct.
    EXPECT_EQ(chain.root.GetOnlineCount(), 2);
    EXPECT_EQ(chain.leaf.GetOnlineCount(), 2);
}

// PlaceCamera lists and counts a camera in one call, and ChangeState moves the online counts only
// when the state really changes. A new node starts online, so the first camera needs no SetState.
TEST(CameraNode, PlacingCountsItAndStateChangesMoveTheOnlineCountsOnce) {
    Chain chain;
    CKvCameraNode online("on", "on", KvNodeType::kDepartmentCamera, &chain.leaf);
    chain.leaf.PlaceCamera(&online);
    CKvCameraNode offline("off", "off", KvNodeType::kDepartmentCamera, &chain.middle);
    // The state is set before placing because PlaceCamera reads it to decide whether the camera
    // adds to the online counts.
    offline.SetState(CKvCameraNode::kOffline);
    chain.middle.PlaceCamera(&offline);
    EXPECT_EQ(chain.leaf.GetCameras().size(), 1u);
    EXPECT_EQ(chain.middle.GetCameras().size(), 1u);
    EXPECT_EQ(chain.root.GetCameraCount(), 2);
    EXPECT_EQ(chain.root.GetOnlineCount(), 1);
    EXPECT_EQ(chain.leaf.GetOnlineCount(), 1);

    EXPECT_FALSE(online.ChangeState(CKvCameraNode::kOnline));  // a repeat changes nothing
    EXPECT_EQ(chain.root.GetOnlineCount(), 1);
    EXPECT_TRUE(offline.ChangeState(CKvCameraNode::kOnline));
    // Middle goes from 1, which came from leaf's camera, to 2 with its own camera now online.
    EXPECT_EQ(chain.middle.GetOnlineCount(), 2);
    EXPECT_EQ(chain.root.GetOnlineCount(), 2);
    EXPECT_TRUE(online.ChangeState(7));  // any state but online is offline
    EXPECT_EQ(online.GetState(), CKvCameraNode::kOffline);
    EXPECT_FALSE(online.ChangeState(CKvCameraNode::kOffline));
    // The camera in leaf went offline: leaf falls from 1 to 0 and root from 2 to 1, and the repeat
    // just above takes nothing more away.
    EXPECT_EQ(chain.leaf.GetOnlineCount(), 0);
    EXPECT_EQ(chain.root.GetOnlineCount(), 1);
}

// With no parent there is no list to leave and no count to lower, so the destructor must cope with
// a null parent.
TEST(CameraNode, WithoutParentDeletesQuietly) {
    auto camera = std::make_unique<CKvCameraNode>("c", "c", KvNodeType::kDepartmentCamera, nullptr);
    EXPECT_EQ(camera->GetState(), 1);
    camera.reset();
}

TEST(GroupLabel, ShowsCountsUnlessOnlineOnly) {
    Chain chain;
    auto a = chain.AddCamera(chain.root, "a", 1);
    auto b = chain.AddCamera(chain.root, "b", 0);
    // The label gives online before total: one of the two cameras is online, hence 1/2.
    EXPECT_EQ(GroupLabel(chain.root, false), "root(1/2)");
    EXPECT_EQ(GroupLabel(chain.root, true), "root");
}

TEST(GroupLabel, OnlineOnlySettingIsReadFromTheBusiness) {
    FakeBusiness business;
    // The fake holds no such setting yet, and a failed read counts as off.
    EXPECT_FALSE(OnlineCamerasOnly(&business));  // unreadable: counts shown
    KvDOMAIN::Cavel setting;
    std::strcpy(setting.PrimaryValue, "1");
    business.Cavels[Setting::kIsCameraOnline] = setting;
    EXPECT_TRUE(OnlineCamerasOnly(&business));
    std::strcpy(business.Cavels[Setting::kIsCameraOnline].PrimaryValue, "0");
    EXPECT_FALSE(OnlineCamerasOnly(&business));
}

TEST(FormatToString, CutsAt1023Bytes) {
    std::string out;
    FormatToString(out, "%s-%d", "x", 5);
    EXPECT_EQ(out, "x-5");
    // Longer output is cut rather than refused: 2000 bytes become 1023. The earlier "x-5" is
    // replaced, not added to.
    FormatToString(out, "%s", std::string(2000, 'a').c_str());
    EXPECT_EQ(out.size(), 1023u);
}

}  // namespace nodes_test
