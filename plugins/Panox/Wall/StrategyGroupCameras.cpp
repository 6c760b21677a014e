// The strategy tree's cameras: the online notices that change their images or make them go
// and come back (the model's camera map keeps an entry without an item for a hidden one).
#include <memory>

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
            auto added = std::make_unique<panox::StrategyItem>();
            added->Kind = panox::kCameraItem;
            added->Id = entry.disTourId + "," + cameraId;
            added->Label = camera.Name;
            added->State = panox::kIdle;
            added->Parent = entry.window;
            added->ImageChanges = entry.window->ImageChanges;
            added->SetImages(panox::kCameraOnlineImage);
            entry.camera = added.get();
            entry.window->Children.push_back(std::move(added));
            entry.camera->Handle =
                m_tree.InsertItemEx(entry.window->Handle, entry.camera->Label.c_str(),
                                    entry.camera->Image, entry.camera->SelectedImage, -1, -1,
                                    TVI_LAST);
            m_tree.SetItemData(entry.camera->Handle, reinterpret_cast<DWORD_PTR>(entry.camera));
        }
    }
    RepaintChangedImages();
}
