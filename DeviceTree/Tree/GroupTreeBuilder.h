#pragma once
// CGroupTreeBuilder: what a device panel does with its custom-group and scene loaders. It
// builds the custom-group tree under its root folder "自定义组" and the scene tree under
// "场景收藏夹", with camera and online counts in the group labels, follows cameras going on
// and off line in every group that holds them, and takes a group tree's offline cameras out
// and puts them back. Nodes change under the tree lock on the calling thread; every change of
// a tree control goes to the GUI thread.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Business/IBusiness.h"
#include "Common/Technic/KvMutex.h"
#include "DeviceTree/Loaders/IDeviceCustomGroup.h"
#include "DeviceTree/Loaders/IDeviceGroup.h"
#include "DeviceTree/Nodes/KvCameraNode.h"
#include "DeviceTree/Nodes/KvGroupNode.h"
#include "DeviceTree/Tree/GuiQueue.h"
#include "DeviceTree/Tree/TreeItemInfo.h"
#include "Platform/Ui/TreeCtrl.h"

class CCustomTreeCtrl;

class CGroupTreeBuilder : public IDeviceCustomGroup {
public:
    static constexpr const char* kGroupRootName = "自定义组";
    static constexpr const char* kSceneRootName = "场景收藏夹";
    static constexpr const char* kRootId = "null";

    // On the GUI thread; the trees outlive the builder.
    CGroupTreeBuilder(CCustomTreeCtrl& groupTree, CCustomTreeCtrl& sceneTree, IBusiness* business);
    ~CGroupTreeBuilder() override;

    // Set when the panel closes: a build, hide or show ends after its current item.
    std::atomic<bool> stop{false};
    // Set before the load: group and scene items show their names without counts (the counts
    // are still kept).
    bool plainLabels = false;

    // The two root folders at the end of the top level, each unless it is there; the loads
    // put them there otherwise.
    void CreateRoots();

    // Loader threads.
    bool OnCustomGroupsLoaded(KvObjectList& roots) override;
    bool OnScenesLoaded(KvObjectList& roots) override;
    // The hiding thread, through the panel's IDeviceGroup: offline cameras of the custom
    // groups go out, recorded per group, and come back as the camera cache has them now.
    bool HideOfflineGroupCameras(GroupCameraIds& hidden);
    bool ShowHiddenGroupCameras(GroupCameraIds& hidden);
    // Any thread: a camera's online state, in every group and scene that holds it.
    void SetCameraState(const char* id, int state);

    // Under the tree lock: every node of the camera in a group or scene that has an item.
    void VisitCamera(const std::string& id,
                     const std::function<void(CKvCameraNode&, HTREEITEM)>& visit);
    // False for an item that is not the builder's.
    bool DescribeItem(HTREEITEM item, KvItemInfo& out);
    // The group's or scene's own cameras, in list order.
    std::vector<KvItemInfo> OwnCameras(bool scenes, const std::string& groupId);

    // The owner's own changes, on the GUI thread, once the platform accepted them
    // (GroupTreeEdits.cpp). parentId kRootId is the root folder.
    // A new group or scene among its siblings in name order; 0 without that parent.
    HTREEITEM AddGroup(bool scenes, const std::string& parentId, const std::string& id,
                       const std::string& name);
    // A camera among the group's cameras in name order, after its child groups, its item in
    // the live state (KvLiveState) given; 0 without that group or when it holds the camera.
    HTREEITEM AddMember(bool scenes, const std::string& groupId, const std::string& cameraId,
                        const std::string& name, bool online, int liveState, int viewIndex);
    void RenameGroup(bool scenes, const std::string& id, const std::string& name);
    // The group with every group and camera below it, their items included.
    void RemoveGroup(bool scenes, const std::string& id);
    void RemoveMember(bool scenes, const std::string& groupId, const std::string& cameraId);
    // Every group or scene under the root folder.
    void RemoveAll(bool scenes);
    std::vector<std::string> ChildNames(bool scenes, const std::string& parentId);
    std::vector<std::string> MemberIds(bool scenes, const std::string& groupId);
    bool HasGroup(bool scenes, const std::string& id);

    // For the owner and for tests.
    std::string LabelOf(bool scenes, const std::string& groupId);
    HTREEITEM ItemOf(bool scenes, const std::string& groupId, const std::string& cameraId = "");

private:
    struct Tree {
        explicit Tree(CCustomTreeCtrl& control) : control(control) {}
        CCustomTreeCtrl& control;
        std::unique_ptr<CKvGroupNode> root;
        std::map<std::string, std::unique_ptr<CKvGroupNode>> groups;
        // By group id, then camera id.
        std::map<std::string, std::map<std::string, std::unique_ptr<CKvCameraNode>>> cameras;
        std::map<const KvNodeData*, HTREEITEM> items;
    };

    void Build(Tree& tree, KvObjectList& roots, int rootType, const char* rootName);
    void BuildGroup(Tree& tree, CKvObject& object, CKvGroupNode& parent, HTREEITEM parentItem);
    void AddCamera(Tree& tree, CKvGroupNode& group, const std::string& cameraId,
                   const std::string& name, int cameraType, int viewIndex = 0);
    void ShowCamera(Tree& tree, CKvCameraNode& node, CKvGroupNode& group);
    void MakeRoot(Tree& tree, int rootType, const char* rootName);
    std::string Label(CKvGroupNode& group) const;
    CKvGroupNode* GroupOf(Tree& tree, const std::string& id);
    void RemoveGroupNodes(Tree& tree, CKvGroupNode& group);
    void PostLabels(Tree& tree);
    Tree& TreeOf(bool scenes) { return scenes ? scenes_ : groups_; }

    IBusiness* business_;
    CGuiQueue gui_;
    bool onlineOnly_ = false;
    KvMutex treeLock_;
    Tree groups_;  // guarded by treeLock_
    Tree scenes_;  // guarded by treeLock_
};
