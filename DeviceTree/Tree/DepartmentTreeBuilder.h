#pragma once
// CDepartmentTreeBuilder: what a device panel does with its department loader and its
// offline-hiding thread. It builds the department tree's nodes and items from a full load,
// keeps camera and online counts in the group labels, follows cameras going on and off line,
// and takes offline cameras out and puts them back. Nodes change under the tree lock on the
// calling thread; every change of the tree control goes to the GUI thread.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Business/IBusiness.h"
#include "Common/Technic/KvMutex.h"
#include "DeviceTree/Loaders/IDeviceGroup.h"
#include "DeviceTree/Nodes/KvCameraNode.h"
#include "DeviceTree/Nodes/KvGroupNode.h"
#include "DeviceTree/Tree/GuiQueue.h"
#include "DeviceTree/Tree/TreeItemInfo.h"
#include "Platform/Ui/TreeCtrl.h"

class CCustomTreeCtrl;

class CDepartmentTreeBuilder : public IDeviceGroup {
public:
    // Labels are refreshed after this many cameras taken out or put back.
    static constexpr size_t kLabelBatch = 1000;

    // On the GUI thread; the tree outlives the builder.
    CDepartmentTreeBuilder(CCustomTreeCtrl& tree, IBusiness* business);
    ~CDepartmentTreeBuilder() override;

    // Set when the panel closes: a build, hide or show ends after its current item.
    std::atomic<bool> stop{false};
    // Set before the load: the top-level departments go in front of what the owner put at the
    // top before them (the live panel's group and scene folders), in load order.
    bool rootsFirst = false;

    // Loader and hiding threads.
    bool OnTreeLoaded(KvObjectList& roots) override;
    bool HideOfflineCameras(IdList& groupIds, IdList& cameraIds) override;
    bool ShowHiddenCameras(IdList& groupIds, IdList& cameraIds) override;
    // Any thread: a camera's online state; a repeated state changes nothing. A camera that
    // hides when offline leaves the tree, with the departments it leaves empty (a top-level
    // one stays), and comes back with the departments on its path.
    void SetCameraState(const char* id, int state);

    // Under the tree lock, for the search and for tests: every camera node in id order.
    KvMutex& TreeLock() { return treeLock_; }
    void ForEachCamera(const std::function<bool(CKvCameraNode&)>& visit);
    CKvGroupNode* FindGroup(const std::string& id);
    CKvCameraNode* FindCamera(const std::string& id);
    HTREEITEM ItemOf(const std::string& id);
    bool IsLoaded() const { return loaded_.load(); }

    // Any thread: the label setting read again and every label posted.
    void RefreshLabels();
    // Under the tree lock: the camera's node and item, when the tree holds it.
    void VisitCamera(const std::string& id,
                     const std::function<void(CKvCameraNode&, HTREEITEM)>& visit);
    // False for an item that is not the builder's.
    bool DescribeItem(HTREEITEM item, KvItemInfo& out);
    // The group's own cameras, not those of its sub-groups, in list order.
    std::vector<KvItemInfo> OwnCameras(const std::string& groupId);
    // Copies of every camera's id and name, in id order.
    std::vector<std::pair<std::string, std::string>> CameraNames();

private:
    HTREEITEM BuildGroup(CKvGroupObj& object, CKvGroupNode* parent, HTREEITEM parentItem,
                         HTREEITEM after);
    void AddCameraNode(const KvDOMAIN::Camera& camera, CKvGroupNode& group, HTREEITEM groupItem);
    CKvGroupNode* PlaceGroup(const KvDOMAIN::Department& department);
    void PruneEmptyGroups(CKvGroupNode& group, IdList& groupIds);
    void ApplyState(CKvCameraNode& camera, int state);
    void RemoveHiddenCamera(CKvCameraNode& camera);
    void InsertHiddenCamera(const std::string& id);
    void RemoveGroupSubtree(CKvGroupNode& group, IdList& groupIds);
    // Under the tree lock: posts the labels of every group, or of the ones given.
    void PostLabels();
    void PostLabels(const std::vector<CKvGroupNode*>& groups);

    CCustomTreeCtrl& tree_;
    IBusiness* business_;
    CGuiQueue gui_;
    std::atomic<bool> loaded_{false};
    bool onlineOnly_ = false;  // guarded by treeLock_

    KvMutex treeLock_;
    std::vector<CKvGroupNode*> roots_;                               // guarded by treeLock_
    std::map<std::string, std::unique_ptr<CKvGroupNode>> groups_;    // guarded by treeLock_
    std::map<std::string, std::unique_ptr<CKvCameraNode>> cameras_;  // guarded by treeLock_
    std::map<const KvNodeData*, HTREEITEM> items_;                   // guarded by treeLock_
};
