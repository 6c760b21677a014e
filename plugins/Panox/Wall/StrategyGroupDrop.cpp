// What the strategy tree does with a camera dropped on a wall cell and with a click on a
// cell. The record a drop or a click brings is the tree's to free, on every path.
#include <memory>

#include "plugins/Panox/Strategy/DlgStrategyGroup.h"
#include "plugins/Panox/Strategy/StrategyStore.h"
#include "plugins/Panox/Wall/WallCellRecord.h"

namespace panox_drop {

using panox::StrategyItem;

constexpr int kDisplayTourKind = 10;
constexpr int kCameraOnlineImage = 22;
// A screen whose tours were never given an interval turns each camera after 15 seconds.
constexpr int kDefaultInterval = 15;

int IntervalOf(panox::StrategyTreeModel& model, const StrategyItem* screen) {
    const auto it = model.ScreenIntervals().find(screen);
    return it == model.ScreenIntervals().end() ? kDefaultInterval : it->second;
}

template <size_t N>
void Copy(char (&to)[N], const std::string& from) {
    std::snprintf(to, N, "%s", from.c_str());
}

// The window the record names in the strategy's own record, or null.
KvDOMAIN::DecDisStrategy* FindDisplay(StrategyStore* store, const WallCellRecord& r) {
    KvDOMAIN::DecStrategy* strategy = store != nullptr ? store->Find(r.DecStrategyID) : nullptr;
    if (strategy == nullptr) return nullptr;
    for (KvDOMAIN::DecOutStrategy& output : strategy->DecOutStrategyList) {
        if (r.DecOutStrategyID != output.DecOutStrategyID) continue;
        for (KvDOMAIN::DecOutTour& tour : output.DecOutTourList) {
            if (r.DecOutTourId != tour.DecOutTourId) continue;
            for (KvDOMAIN::DecDisStrategy& display : tour.DecDisStrategyList)
                if (r.DecDisStrategyID == display.DecDisStrategyID) return &display;
        }
    }
    return nullptr;
}

// The camera a running window decodes now, or null.
StrategyItem* DecodingCamera(const StrategyItem& window) {
    if (window.State != panox::kRunning && window.State != panox::kAutoRunning) return nullptr;
    for (const auto& child : window.Children)
        if (child->Kind == panox::kCameraItem && child->State == panox::kRunning)
            return child.get();
    return nullptr;
}

}  // namespace panox_drop

panox::StrategyItem* CDlgStrategyGroup::FindWindowItem(const WallCellRecord& r) const {
    return m_model.Find(
        {r.MonitorWallID, r.DecStrategyID, r.DecOutStrategyID, r.DecOutTourId, r.DecDisStrategyID});
}

// The strategy's record is looked up before the tree changes, so that a drop the platform
// is never told of leaves the tree as it was.
LRESULT CDlgStrategyGroup::OnCameraDrop(WallCellRecord* dropped) {
    using namespace panox_drop;
    const std::unique_ptr<WallCellRecord> record(dropped);
    if (record == nullptr || !IsDecodeServiceOnline()) return -1;
    if (m_model.Wall(record->MonitorWallID) == nullptr) return -1;
    StrategyItem* window = FindWindowItem(*record);
    if (window == nullptr) return 0;
    KvDOMAIN::DecDisStrategy* display = FindDisplay(m_pStore, *record);
    if (display == nullptr || m_pBusiness == nullptr) return 0;

    StrategyItem* replaced = DecodingCamera(*window);
    std::string oldTourId;
    if (replaced != nullptr) oldTourId = replaced->Id.substr(0, replaced->Id.find(','));
    std::string id;
    if (!NewSpaceId(kDisplayTourKind, &id)) {
        ShowBox(3, "警告", "获取解码显示轮巡编号失败！");
        return -1;
    }
    record->DecDisTourID = id;

    KvDOMAIN::Camera camera;
    m_pBusiness->GetCamera(record->CameraId.c_str(), camera);
    StrategyItem* item = m_model.AddItem(*window, panox::kCameraItem,
                                         record->DecDisTourID + "," + record->CameraId,
                                         camera.Name, kCameraOnlineImage);
    InsertNewItem(*item);
    m_model.Cameras().emplace(record->CameraId,
                              panox::CameraEntry{item, window, record->DecDisTourID});
    m_tree.SelectItem(window->Handle);
    m_tree.Expand(window->Handle, TVE_EXPAND);
    // The replaced camera's item goes, and its camera-map entry with it.
    if (replaced != nullptr) DeleteItem(*replaced);

    KvDOMAIN::DecDisTour tour;
    Copy(tour.DecDisTourID, record->DecDisTourID);
    Copy(tour.CameraId, record->CameraId);
    Copy(tour.DecDisStrategyID, record->DecDisStrategyID);
    tour.GroupIndex = static_cast<int>(display->DecDisTourList.size()) + 1;
    tour.IntervalTime = IntervalOf(m_model, window->Parent);
    display->DecDisTourList.push_back(tour);
    if (replaced != nullptr) {
        auto& tours = display->DecDisTourList;
        for (auto it = tours.begin(); it != tours.end(); ++it) {
            if (oldTourId != it->DecDisTourID) continue;
            tours.erase(it);
            break;
        }
    }

    KvDOMAIN::SpecDecDisTourList list;
    Copy(list.DecStrategyID, record->DecStrategyID);
    Copy(list.DecOutStrategyID, record->DecOutStrategyID);
    Copy(list.DecOutTourId, record->DecOutTourId);
    Copy(list.DecDisStrategyID, record->DecDisStrategyID);
    list.DecDisTourList = {tour};
    RepaintChangedImages();
    if (replaced != nullptr) {
        if (m_pBusiness->ReplaceDecDisTourList(list, false, oldTourId) != 0)
            ShowBox(2, "提示", "实时解码失败！");
    } else if (m_pBusiness->AddSpecDecDisTourList(list) != 0) {
        ShowBox(2, "提示", "添加显示轮巡失败！");
    }
    return 0;
}

LRESULT CDlgStrategyGroup::OnCellSelect(WallCellRecord* clicked) {
    const std::unique_ptr<WallCellRecord> record(clicked);
    if (record == nullptr) return 0;
    panox::StrategyItem* item = m_model.Wall(record->MonitorWallID);
    for (const std::string* id : {&record->DecStrategyID, &record->DecOutStrategyID}) {
        if (item == nullptr) return 0;
        item = item->Child(*id);
    }
    if (item != nullptr && !record->DecOutTourId.empty()) {
        item = item->Child(record->DecOutTourId);
        item = item != nullptr ? item->Child(record->DecDisStrategyID) : nullptr;
    }
    if (item != nullptr && item->Handle != 0) m_tree.SelectItem(item->Handle);
    return 0;
}
