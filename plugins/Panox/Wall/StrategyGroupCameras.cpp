// The strategy tree's cameras: the online notices that change their images or make them go
// and come back (the model's camera map keeps an entry without an item for a hidden one).
#include "plugins/Panox/Strategy/DlgStrategyGroup.h"
#include "plugins/Panox/Strategy/StrategyImages.h"

void CDlgStrategyGroup::UpdateCameraOnline(const std::string& cameraId, int status) {
    KvDOMAIN::Camera camera;
    if (m_pBusiness == nullptr || !m_pBusiness->GetCamera(cameraId.c_str(), camera)) return;
    std::vector<panox::CameraItemEntry>* entries = m_model.Cameras().EntriesOf(cameraId);
    if (entries == nullptr) return;
    for (panox::CameraItemEntry& entry : *entries) {
        if (!camera.BeofflineHide) {
            if (entry.camera == nullptr) continue;
            if (status == 0) entry.camera->SetImages(panox::kCameraOfflineImage);
            if (status == 1) entry.camera->SetImages(panox::kCameraOnlineImage);
        } else if (status == 0 && entry.camera != nullptr) {
            RepaintChangedImages();  // no image change may point at the item once it went
            m_tree.DeleteItem(entry.camera->Handle);
            auto& children = entry.window->Children;
            for (auto it = children.begin(); it != children.end(); ++it) {
                if (it->get() != entry.camera) continue;
                children.erase(it);
                break;
            }
            entry.camera = nullptr;
        } else if (status == 1 && entry.camera == nullptr) {
            entry.camera = m_model.AddItem(*entry.window, panox::kCameraItem,
                                           panox::CameraItemId(entry.disTourId, cameraId),
                                           camera.Name, panox::kCameraOnlineImage);
            InsertSubtree(*entry.camera, entry.window->Handle);
        }
    }
    RepaintChangedImages();
}
