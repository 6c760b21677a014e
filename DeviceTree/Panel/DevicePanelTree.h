#pragma once
// CDevicePanelTree: what the playback, video-wall and record manager device panels put into
// their trees and how the tree follows the platform. A full load builds it (top-level
// departments before the ones already there, each shown; below them only departments with a
// camera to show), every item carries its node as item data, department labels carry the
// counts unless setting 34 says online cameras only, states reported before the build are
// kept (the last wins) and applied after it, and cameras shown only while online come and go
// with their departments (one without a department at the top level). Nodes change under one
// lock; the tree control is changed on the GUI thread only (the build hands its work over and,
// after each batch, lets the GUI thread catch up with the lock left). A state notice never
// waits for the build.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Business/IBusiness.h"
#include "Common/Technic/KvMutex.h"
#include "DeviceTree/Loaders/IDeviceGroup.h"
#include "DeviceTree/Nodes/KvCameraNode.h"
#include "DeviceTree/Nodes/KvGroupNode.h"
#include "DeviceTree/Tree/GuiQueue.h"
#include "Platform/Ui/TreeCtrl.h"

class CCustomTreeCtrl;

class CDevicePanelTree : public IDeviceGroup {
public:
    // Labels are refreshed after this many cameras of a build, and the GUI thread is given
    // up to kCatchUpMs to take in the batch before.
    static constexpr int kLabelBatch = 1000;
    static constexpr int kCatchUpMs = 200;

    // GUI thread; the tree outlives this.
    CDevicePanelTree(CCustomTreeCtrl& tree, IBusiness* business);
    ~CDevicePanelTree() override;
    CDevicePanelTree(const CDevicePanelTree&) = delete;
    CDevicePanelTree& operator=(const CDevicePanelTree&) = delete;

    // Set when the page closes: a build ends after its current item.
    std::atomic<bool> closing{false};

    // The loader's thread.
    bool OnDepartmentsAdded(DepartmentMap& departments) override;
    bool OnDepartmentAdded(KvDOMAIN::Department& department) override;
    bool ReservedDepartmentOp(intptr_t) override { return false; }
    bool OnCamerasAdded(CameraMap& cameras) override;
    bool ReservedCameraOp(intptr_t) override { return false; }
    bool OnTreeLoaded(KvObjectList& roots) override;

    // Any thread: before the build the state waits for it, after it goes to the GUI thread.
    void OnCameraState(const std::string& id, int state);
    // The business library's data notices, handed to the loader by the caller.
    bool IsBuilt() const { return built_.load(); }

    // GUI thread.
    void ApplyCameraState(const std::string& id, int state);
    void RelabelGroups();
    // False when setting 34 is "1": labels are the bare names.
    bool ShowsCounts() const;
    void Clear();
    // The camera an item stands for, "" for a department or an unknown item.
    std::string CameraIdOf(HTREEITEM item) const;
    // Cameras whose name the test accepts, in id order, until stop says so: id and name. The
    // map is walked in stretches, so that the GUI thread never waits long for it.
    std::vector<std::pair<std::string, std::string>> FindCameras(
        const std::function<bool(const std::string& name)>& matches,
        const std::function<bool()>& stop) const;
    // Called on the GUI thread once the built tree has taken its waiting states.
    std::function<void()> onBuilt;

    // For tests: nodes and items by id.
    CKvGroupNode* FindGroup(const std::string& id) const;
    CKvCameraNode* FindCamera(const std::string& id) const;
    HTREEITEM ItemOf(const std::string& id) const;

private:
    struct GroupEntry {
        std::unique_ptr<CKvGroupNode> node;
        HTREEITEM item = 0;
    };
    struct CameraEntry {
        std::unique_ptr<CKvCameraNode> node;
        HTREEITEM item = 0;
    };
    struct CatchUpMarker {
        std::mutex lock;
        std::condition_variable reached;
        bool done = false;  // guarded by lock
    };

    std::string Label(CKvGroupNode& group, bool counts) const;
    CKvGroupNode* InsertGroup(const KvDOMAIN::Department& d, CKvGroupNode* parent,
                              HTREEITEM parentItem, HTREEITEM after);
    bool AddChildren(CKvGroupObj& object, CKvGroupNode& group, HTREEITEM item, unsigned clears);
    bool InsertLoadedCamera(const KvDOMAIN::Camera& camera, CKvGroupNode& group, HTREEITEM item,
                            unsigned clears);
    bool PaceBuild(unsigned clears);
    void WaitForGuiCatchUp();
    void PostAllLabels();
    void ApplyPendingStates();
    void RemoveCamera(const std::string& id);
    void RemoveGroup(CKvGroupNode& group);
    void AddCamera(const KvDOMAIN::Camera& camera);
    CKvGroupNode* PlaceDepartment(const std::string& id, int depth);
    void RelabelChain(CKvGroupNode* group);

    CCustomTreeCtrl& tree_;
    IBusiness* business_;
    CGuiQueue gui_;
    std::atomic<bool> built_{false};  // set under pending_lock_
    int buildCount_ = 0;  // the loader's thread
    std::shared_ptr<CatchUpMarker> catchUp_;  // the loader's thread: the last batch's marker

    mutable KvMutex lock_;
    std::map<std::string, GroupEntry> groups_;    // guarded by lock_
    std::map<std::string, CameraEntry> cameras_;  // guarded by lock_
    std::map<HTREEITEM, std::string> cameraOfItem_;  // guarded by lock_
    // Items the build made whose node is still to be set as their data; guarded by lock_.
    std::vector<std::pair<HTREEITEM, KvNodeData*>> unposted_;
    unsigned clears_ = 0;  // guarded by lock_: a build ends when the tree was emptied under it
    std::mutex pending_lock_;
    std::map<std::string, int> pending_;  // guarded by pending_lock_; states before the build
};
