#pragma once
// COpenedVideoInfo: one camera opened in a pane through the device panel, an alarm or the
// view restore, with the device-tree items that show it. The item list has a lock of its own;
// the registry's lock is never held while it is taken.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "Common/Technic/KvMutex.h"

class CLiveVideoWnd;

class COpenedVideoInfo {
public:
    // From the device panel: the items that show the camera are known.
    COpenedVideoInfo(const std::vector<int>& treeItems, const std::string& cameraId,
                     long playHandle, CLiveVideoWnd* pane);
    // From the restore and the alarm: the device panel fills the items in later.
    COpenedVideoInfo(const std::string& cameraId, long playHandle, CLiveVideoWnd* pane);
    virtual ~COpenedVideoInfo() = default;
    COpenedVideoInfo(const COpenedVideoInfo&) = delete;
    COpenedVideoInfo& operator=(const COpenedVideoInfo&) = delete;

    void AddWnd(int item);
    // Removes the first copy of the item only.
    void RemoveWnd(int item);
    void SetWnds(const std::vector<int>& items);
    std::vector<int> Wnds() const;

    const std::string m_strCameraId;
    const long m_lPlayHandle;
    CLiveVideoWnd* const m_pWnd;  // not owned
    std::atomic<bool> m_bItemsPending;

private:
    std::vector<int> m_treeItems;  // guarded by m_lock
    mutable KvMutex m_lock;
};

using OpenedVideoPtr = std::shared_ptr<COpenedVideoInfo>;
