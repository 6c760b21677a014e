#pragma once
// CDevicePanelTree: what the playback and video-wall device panels put into their trees and
// how the tree follows the platform. A full load builds it (top-level departments before the
// ones already there, each shown; below them only departments with a camera to show),
// department labels carry the counts unless setting 34 says online cameras only, states
// reported before the build are kept (the last wins) and applied after it, and cameras shown
// only while online come and go with their departments. Nodes change under one lock; the
// tree control is changed on the GUI thread only (the build hands its work over).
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
#include "Platform/Ui/TreeCtrl.h"

class CCustomTreeCtrl;

class CDevicePanelTree : public IDeviceGroup {
public:
    // Labels are refreshed after this many cameras of a build.
    static constexpr int kLabelBatch = 1000;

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
    // Cameras whose name the test accepts, in id order, until stop says so: id and name.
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

    std::string Label(CKvGroupNode& group, bool counts) const;
    CKvGroupNode* InsertGroup(const KvDOMAIN::Department& d, CKvGroupNode* parent,
                              HTREEITEM parentItem, HTREEITEM after);
    void AddChildren(CKvGroupObj& object, CKvGroupNode& group, HTREEITEM item);
    void InsertLoadedCamera(const KvDOMAIN::Camera& camera, CKvGroupNode& group, HTREEITEM item);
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
    std::atomic<bool> built_{false};
    int buildCount_ = 0;  // the loader's thread

    mutable KvMutex lock_;
    std::map<std::string, GroupEntry> groups_;    // guarded by lock_
    std::map<std::string, CameraEntry> cameras_;  // guarded by lock_
    std::map<HTREEITEM, std::string> cameraOfItem_;  // guarded by lock_
    std::map<std::string, int> pending_;          // guarded by lock_; states before the build
};
