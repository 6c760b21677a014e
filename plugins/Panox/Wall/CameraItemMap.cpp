/*
 * Keeps a list of entries for each camera id and drops the id along with its last entry. Both
 * removal methods keep that rule, so a list that EntriesOf finds is not empty unless a caller
 * emptied it through the pointer.
 */
#include "plugins/Panox/Wall/CameraItemMap.h"

#include <algorithm>
#include <iterator>

namespace panox {

void CameraItemMap::Add(const std::string& cameraId, CameraItemEntry entry) {
    entries_[cameraId].push_back(std::move(entry));
}

bool CameraItemMap::RemoveFirst(const std::string& cameraId, const std::string& disTourId) {
    const auto it = entries_.find(cameraId);
    if (it == entries_.end()) return false;
    auto& list = it->second;
    const auto found = std::find_if(list.begin(), list.end(), [&](const CameraItemEntry& e) {
        return e.disTourId == disTourId;
    });
    if (found == list.end()) return false;
    list.erase(found);
    if (list.empty()) entries_.erase(it);
    return true;
}

// The pointer becomes invalid once the camera's last entry is removed through this class.
std::vector<CameraItemEntry>* CameraItemMap::EntriesOf(const std::string& cameraId) {
    const auto it = entries_.find(cameraId);
    return it == entries_.end() ? nullptr : &it->second;
}

size_t CameraItemMap::Count(const std::string& cameraId) const {
    const auto it = entries_.find(cameraId);
    return it == entries_.end() ? 0 : it->second.size();
}

size_t CameraItemMap::Size() const {
    size_t total = 0;
    for (const auto& entry : entries_) total += entry.second.size();
    return total;
}

void CameraItemMap::RemoveWhere(const std::function<bool(const CameraItemEntry&)>& picks) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto& list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(), picks), list.end());
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
        it = list.empty() ? entries_.erase(it) : std::next(it);
    }
}

}  // namespace panox
