// The strategy tree's cameras and their online notices: images change, and a camera shown
// only while online loses its items and gets them back; its camera-map entries stay.
#include <vector>

#include "plugins/Panox/Strategy/DlgStrategyGroup.h"

namespace panox_cameras {

constexpr int kCameraOnlineImage = 22;
constexpr int kCameraOfflineImage = 24;

}  // namespace panox_cameras

void CDlgStrategyGroup::UpdateCameraOnline(const std::string& cameraId, int status) {
    using namespace panox_cameras;
    KvDOMAIN::Camera camera;
    if (m_pBusiness == nullptr || !m_pBusiness->GetCamera(cameraId.c_str(), camera)) return;
    panox::StrategyTreeModel::CameraMap& cameras = m_model.Cameras();
    const auto range = cameras.equal_range(cameraId);
    std::vector<panox::CameraEntry> entries;
    for (auto it = range.first; it != range.second; ++it) entries.push_back(it->second);
    if (!camera.BeofflineHide) {
        for (const panox::CameraEntry& entry : entries) {
            if (entry.camera == nullptr) continue;
            if (status == 0) entry.camera->SetImages(kCameraOfflineImage);
            if (status == 1) entry.camera->SetImages(kCameraOnlineImage);
        }
        RepaintChangedImages();
        return;
    }
    if (status != 0 && status != 1) return;
    // The entries are made again: a removed item takes its entry with it.
    cameras.erase(cameraId);
    for (panox::CameraEntry entry : entries) {
        if (status == 0 && entry.camera != nullptr) {
            DeleteItem(*entry.camera);
            entry.camera = nullptr;
        } else if (status == 1 && entry.camera == nullptr) {
            entry.camera = m_model.AddItem(*entry.window, panox::kCameraItem,
                                           entry.disTourId + "," + cameraId, camera.Name,
                                           kCameraOnlineImage);
            InsertNewItem(*entry.camera);
        }
        cameras.emplace(cameraId, entry);
    }
    RepaintChangedImages();
}
