#pragma once
// CLivePanelTrees: the device panel's one tree and what fills it. The department builder and
// the custom-group and scene builder keep the nodes and items; the three loaders and the
// offline filter run beside them and report to the panel; the platform's data notices become
// loader requests, and the cameras' on/off notices wait for the department tree before they
// reach the items and the grid.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "DeviceTree/Loaders/CustomRsrcTreeGuarder.h"
#include "DeviceTree/Loaders/HideOffLineDeviceThread.h"
#include "DeviceTree/Loaders/IDeviceGroup.h"
#include "DeviceTree/Loaders/RsrcTreeGuarder.h"
#include "DeviceTree/Loaders/SceneRsrcTreeGuarder.h"
#include "DeviceTree/Panel/DataNoticeForwarder.h"
#include "DeviceTree/Tree/TreeItemInfo.h"
#include "plugins/Lumet/Panel/DevicePanelContext.h"

class CDepartmentTreeBuilder;
class CGroupTreeBuilder;

class CLivePanelTrees {
public:
    // Camera ids longer than this name no camera of ours.
    static constexpr int kMaxCameraIdLength = 20;

    explicit CLivePanelTrees(DevicePanelContext& context);
    ~CLivePanelTrees();
    CLivePanelTrees(const CLivePanelTrees&) = delete;
    CLivePanelTrees& operator=(const CLivePanelTrees&) = delete;

    // Once, before the panel listens: the builders with the two root folders, and the loaders
    // and the filter bound to the receiver of their reports.
    void SetUp(IDeviceGroup& receiver);
    bool IsStarted() const { return started_; }
    void StartLoading();
    // The builders' loops end after their current item.
    void SetClosing();
    // The loaders and the filter, in that order.
    void Stop();
    // GUI thread, after Stop: the builders and every item go.
    void Clear();
    bool IsBusy() const;
    void RefreshGroupLabels();

    // Runs with the ids of cameras whose items the filter or an on/off notice took or gave.
    std::function<void(const std::vector<std::string>&)> onCamerasMoved;

    // The reports of the department loader and the filter; false when there is no tree yet.
    bool OnTreeLoaded(KvObjectList& roots);
    void HideOfflineCameras(IdList& groupIds, IdList& cameraIds);
    void ShowHiddenCameras(IdList& groupIds, IdList& cameraIds);
    void HideOfflineGroupCameras(GroupCameraIds& hidden);
    void ShowHiddenGroupCameras(GroupCameraIds& hidden);
    // A command given while a pass runs waits for it: the filter performs its requests in order.
    void RequestFilter(int mode);

    // The business manager's threads.
    void OnDataUpdate(UpdateDataType* event);
    void OnEncoderOnline(const char* deviceId, int status);

    CDepartmentTreeBuilder* Departments() const { return departments_.get(); }
    CGroupTreeBuilder* Groups() const { return groups_.get(); }
    HTREEITEM GroupRootItem() const { return groupRoot_; }
    HTREEITEM SceneRootItem() const { return sceneRoot_; }
    bool IsTreeLoaded() const { return treeLoaded_.load(); }

    // Every item of the camera: its department item, then its custom-group and scene items.
    std::vector<HTREEITEM> CameraItems(const std::string& cameraId);
    // The same, as the grid keeps them.
    std::vector<int> CameraItemIds(const std::string& cameraId);
    // The node behind a tree item, copied.
    bool DescribeItem(HTREEITEM item, KvItemInfo& out);
    bool DescribeSelected(KvItemInfo& out) {
        return DescribeItem(context_.tree->GetSelectedItem(), out);
    }
    // The group of the selected item (a camera's own group), or false.
    bool GetSelectedGroupNode(KvItemInfo& out);
    // A department, custom group or scene by its id.
    HTREEITEM FindGroupItem(const std::string& id);
    void SelectCameraItem(const char* cameraId);

private:
    void FlushPendingOnline();
    void ApplyDeviceOnline(const std::string& cameraId, int status);
    void CamerasMoved(const std::vector<std::string>& cameraIds);

    DevicePanelContext& context_;
    std::unique_ptr<CDepartmentTreeBuilder> departments_;
    std::unique_ptr<CGroupTreeBuilder> groups_;
    HTREEITEM groupRoot_ = 0;
    HTREEITEM sceneRoot_ = 0;
    bool started_ = false;

    CRsrcTreeGuarder deptLoader_;
    CCustomRsrcTreeGuarder groupLoader_;
    CSceneRsrcTreeGuarder sceneLoader_;
    // Where the platform's data notices go: the three loaders.
    const DataNoticeTargets noticeTargets_ =
        DataNoticeTargets{}.Into(deptLoader_).Into(groupLoader_).Into(sceneLoader_);
    CHideOffLineDeviceThread filter_;

    // Set under pendingLock_, so an on/off notice either waits in the map or follows the flush.
    std::atomic<bool> treeLoaded_{false};
    std::mutex pendingLock_;
    std::map<std::string, int> pendingOnline_;  // guarded by pendingLock_
};
