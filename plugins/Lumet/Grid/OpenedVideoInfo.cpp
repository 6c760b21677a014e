/*
 * Keeps the tree items of one opened camera behind the record's own lock, while the camera id,
 * handle and pane are fixed at construction and can be read without it.
 */
#include "plugins/Lumet/Grid/OpenedVideoInfo.h"

#include <algorithm>

COpenedVideoInfo::COpenedVideoInfo(const std::vector<int>& treeItems, const std::string& cameraId,
                                   long playHandle, CLiveVideoWnd* pane)
    : m_strCameraId(cameraId),
      m_lPlayHandle(playHandle),
      m_pWnd(pane),
      m_bItemsPending(false),
      m_treeItems(treeItems) {
    // Runs before the record can be shared, so no method meets the lock unprepared.
    m_lock.Init();
}

COpenedVideoInfo::COpenedVideoInfo(const std::string& cameraId, long playHandle,
                                   CLiveVideoWnd* pane)
    : m_strCameraId(cameraId), m_lPlayHandle(playHandle), m_pWnd(pane), m_bItemsPending(true) {
    m_lock.Init();
}

void COpenedVideoInfo::AddWnd(int item) {
    KvMutexGuard guard(m_lock);
    m_treeItems.push_back(item);
}

void COpenedVideoInfo::RemoveWnd(int item) {
    KvMutexGuard guard(m_lock);
    const auto it = std::find(m_treeItems.begin(), m_treeItems.end(), item);
    // An item that is not in the list is ignored.
    if (it != m_treeItems.end()) m_treeItems.erase(it);
}

void COpenedVideoInfo::SetWnds(const std::vector<int>& items) {
    KvMutexGuard guard(m_lock);
    m_treeItems = items;
}

// Returns a copy, so the caller can walk the items without holding the lock while other threads
// change them.
std::vector<int> COpenedVideoInfo::Wnds() const {
    KvMutexGuard guard(m_lock);
    return m_treeItems;
}
