// What the strategy tree does with a camera dropped on a wall cell and with a click on a
// cell. The record a drop or a click brings is the tree's to free, on every path.
#include <memory>

#include "Common/Domain/CopyText.h"
#include "UiKit/DlgMessage.h"
#include "plugins/Panox/PanoxModule.h"
#include "plugins/Panox/Strategy/DlgStrategyGroup.h"
#include "plugins/Panox/Strategy/StrategyImages.h"
#include "plugins/Panox/Strategy/StrategyStore.h"
#include "plugins/Panox/Wall/WallCellRecord.h"

namespace panox_drop {

using panox::StrategyItem;

// The window the record names in the strategy's own record, or null.
KvDOMAIN::DecDisStrategy* FindDisplay(StrategyStore* store, const WallCellRecord& r) {
    // The result points into the record the store returned, not at a copy, so OnCameraDrop changes
    // that record through it. It holds as long as the lists above it are not resized.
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
    // Window and child must both be running: a child marked kRunning under a stopped window does
    // not count. The first such child is taken.
    if (window.State != panox::kRunning && window.State != panox::kAutoRunning) return nullptr;
    for (const auto& child : window.Children)
        if (child->Kind == panox::kCameraItem && child->State == panox::kRunning)
            return child.get();
    return nullptr;
}

}  // namespace panox_drop

panox::StrategyItem* CDlgStrategyGroup::FindWindowItem(const WallCellRecord& r) const {
    // Each id leads one level down, from wall to strategy, output, screen and window. A level that
    // is missing ends the walk with null.
    panox::StrategyItem* item = m_model.Wall(r.MonitorWallID);
    for (const std::string* id : {&r.DecStrategyID, &r.DecOutStrategyID, &r.DecOutTourId,
                                  &r.DecDisStrategyID}) {
        if (item == nullptr) return nullptr;
        item = item->Child(*id);
    }
    return item;
}

// The strategy's record is looked up before the tree changes, so that a drop the platform
// is never told of leaves the tree as it was.
LRESULT CDlgStrategyGroup::OnCameraDrop(WallCellRecord* dropped) {
    using namespace panox_drop;
    const std::unique_ptr<WallCellRecord> record(dropped);
    // No record, a service that is down and an unknown wall give -1, while a known wall without
    // the window or its stored record gives 0.
    if (record == nullptr || !IsDecodeServiceOnline()) return -1;
    if (m_model.Wall(record->MonitorWallID) == nullptr) return -1;
    StrategyItem* window = FindWindowItem(*record);
    if (window == nullptr) return 0;
    KvDOMAIN::DecDisStrategy* display = FindDisplay(m_pStore, *record);
    if (display == nullptr || m_pBusiness == nullptr) return 0;

    StrategyItem* replaced = DecodingCamera(*window);
    std::string oldTourId;
    // The id is copied now because the item is deleted below, while the stored list and the
    // request still need to name its tour afterwards.
    if (replaced != nullptr) oldTourId = replaced->TourId();
    // The new id is fetched before the first change to the tree or the record, so a failure here
    // needs no undoing.
    if (!NewSpaceId(kSpaceDisplayTour, &record->DecDisTourID)) {
        ShowBox(CDlgMessage::kWarning, "警告", "获取解码显示轮巡编号失败！");
        return -1;
    }

    KvDOMAIN::Camera camera;
    m_pBusiness->GetCamera(record->CameraId.c_str(), camera);
    StrategyItem* item = m_model.AddItem(
        *window, panox::kCameraItem, panox::CameraItemId(record->DecDisTourID, record->CameraId),
        camera.Name, panox::kCameraOnlineImage);
    InsertNewItem(*item);
    // The entry ties the camera to its item, window and tour, which is what UpdateCameraOnline
    // works from when an online notice arrives.
    m_model.Cameras().Add(record->CameraId, {item, window, record->DecDisTourID});
    m_tree.SelectItem(window->Handle);
    m_tree.Expand(window->Handle, TVE_EXPAND);
    if (replaced != nullptr) DeleteItem(*replaced);

    KvDOMAIN::DecDisTour tour;
    CopyText(tour.DecDisTourID, record->DecDisTourID);
    CopyText(tour.CameraId, record->CameraId);
    CopyText(tour.DecDisStrategyID, record->DecDisStrategyID);
    // The size is read before the new tour goes in and the old one comes out: a window with one
    // stored tour gives 2, even when that tour is being replaced.
    tour.GroupIndex = static_cast<int>(display->DecDisTourList.size()) + 1;
    // Intervals are kept by screen item, the window's parent; a screen without an entry gets the
    // default.
    const auto interval = m_model.ScreenIntervals().find(window->Parent);
    tour.IntervalTime =
        interval == m_model.ScreenIntervals().end() ? kDefaultCameraInterval : interval->second;
    display->DecDisTourList.push_back(tour);
    if (replaced != nullptr) {
        auto& tours = display->DecDisTourList;
        // Erasing invalidates the iterator, so the loop has to stop right after it.
        for (auto it = tours.begin(); it != tours.end(); ++it) {
            if (oldTourId != it->DecDisTourID) continue;
            tours.erase(it);
            break;
        }
    }

    // The request names the window by its four ids and carries just the new tour, not the window's
    // whole list.
    KvDOMAIN::SpecDecDisTourList list;
    CopyText(list.DecStrategyID, record->DecStrategyID);
    CopyText(list.DecOutStrategyID, record->DecOutStrategyID);
    CopyText(list.DecOutTourId, record->DecOutTourId);
    CopyText(list.DecDisStrategyID, record->DecDisStrategyID);
    list.DecDisTourList = {tour};
    RepaintChangedImages();
    // Tree and record have changed by now. A refusal shows a box and rolls neither back, and the
    // result is still 0.
    if (replaced != nullptr) {
        if (m_pBusiness->ReplaceDecDisTourList(list, false, oldTourId) != 0)
            ShowBox(CDlgMessage::kNotice, "提示", "实时解码失败！");
    } else if (m_pBusiness->AddSpecDecDisTourList(list) != 0) {
        ShowBox(CDlgMessage::kNotice, "提示", "添加显示轮巡失败！");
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
    // With a screen id the walk goes on to the window; without one it stays at the output, which
    // is then selected. A screen or window that is not found leaves the selection alone.
    if (item != nullptr && !record->DecOutTourId.empty()) {
        item = item->Child(record->DecOutTourId);
        item = item != nullptr ? item->Child(record->DecDisStrategyID) : nullptr;
    }
    if (item != nullptr && item->Handle != 0) m_tree.SelectItem(item->Handle);
    return 0;
}
