/*
 * Builds and maintains the item tree behind the strategy control. Parents own their children
 * through unique pointers, while the wall index, running map, camera map, screen intervals and
 * list of changed images hold plain pointers into the tree. Walls must be added before their
 * strategies, since a strategy's subtree hangs under its wall. Later state changes note the items
 * whose images changed, and the control collects that list to repaint. Removal has to clear the
 * plain pointers before it frees the items.
 */
#include "plugins/Panox/Strategy/StrategyTreeModel.h"

#include <algorithm>
#include <iterator>

#include "plugins/Panox/Strategy/StrategyImages.h"

namespace panox {
namespace {

StrategyItem* Add(StrategyItem* parent, int kind, const std::string& id, const std::string& label,
                  int state, int image) {
    auto item = std::make_unique<StrategyItem>();
    item->Kind = kind;
    item->Id = id;
    item->Label = label;
    item->State = state;
    // The images are set before the change list is attached, so a new item is not noted as a
    // repaint.
    item->SetImages(image);
    item->Parent = parent;
    item->ImageChanges = parent->ImageChanges;
    parent->Children.push_back(std::move(item));
    // The pointer stays valid when the vector grows, since only the unique pointers move and not
    // the items.
    return parent->Children.back().get();
}

}  // namespace

StrategyItem* StrategyItem::Child(const std::string& id) const {
    // Ids are compared among direct children only, and the first match wins.
    for (const auto& child : Children) {
        if (child->Id == id) return child.get();
    }
    return nullptr;
}

bool StrategyTreeModel::AddWall(const KvDOMAIN::MonitorWall& wall) {
    const std::string id = wall.MonitorWallID;
    if (wallIndex_.count(id) != 0) return false;
    auto item = std::make_unique<StrategyItem>();
    item->Kind = kWallItem;
    item->Id = id;
    item->Label = wall.MonitorWallName;
    item->State = kIdle;
    item->SetImages(kWallImage);
    item->ImageChanges = &imageChanges_;
    // The plain pointer must be taken before the move on the next line empties the unique pointer.
    wallIndex_[id] = item.get();
    walls_.push_back(std::move(item));
    return true;
}

StrategyItem* StrategyTreeModel::Wall(const std::string& wallId) const {
    const auto it = wallIndex_.find(wallId);
    return it == wallIndex_.end() ? nullptr : it->second;
}

StrategyItem* StrategyTreeModel::RunningStrategy(const std::string& wallId) const {
    const auto it = running_.find(wallId);
    return it == running_.end() ? nullptr : it->second;
}

int StrategyTreeModel::CameraIdleImage(const std::string& cameraId) const {
    return camera_(cameraId).Status == 1 ? kCameraOnlineImage : kCameraOfflineImage;
}

// Adds the levels from the top down, because each new item needs its parent's pointer. Outputs and
// screens start idle even in an enabled strategy; the notices mark them running later.
bool StrategyTreeModel::BuildStrategySubtree(const KvDOMAIN::DecStrategy& strategy) {
    StrategyItem* wall = Wall(strategy.MonitorWallID);
    if (wall == nullptr) return false;
    StrategyItem* item = Add(wall, kStrategyItem, strategy.DecStrategyID, strategy.Name, kIdle,
                             kStrategyIdleImage);
    for (const KvDOMAIN::DecOutStrategy& output : strategy.DecOutStrategyList) {
        StrategyItem* out = Add(item, kOutputItem, output.DecOutStrategyID, output.Name, kIdle,
                                kOutputIdleImage);
        for (const KvDOMAIN::DecOutTour& tour : output.DecOutTourList) {
            StrategyItem* screen =
                Add(out, kScreenItem, tour.DecOutTourId, tour.Name, kIdle, kScreenIdleImage);
            for (const KvDOMAIN::DecDisStrategy& display : tour.DecDisStrategyList) {
                // Going through unsigned char gives a value from 0 to 255, never a negative one.
                const int autoDecode = static_cast<unsigned char>(display.AutoDecEnable);
                StrategyItem* window =
                    Add(screen, kWindowItem, display.DecDisStrategyID, display.Name,
                        autoDecode != 0 ? kAutoIdle : kIdle,
                        autoDecode == 1 ? kWindowAutoIdleImage : kWindowIdleImage);
                window->Extra = autoDecode;
                for (const KvDOMAIN::DecDisTour& entry : display.DecDisTourList) {
                    const KvDOMAIN::Camera camera = camera_(entry.CameraId);
                    const bool online = camera.Status == 1;
                    StrategyItem* shown = nullptr;
                    // Status 1 is shown with the online image. Status 0 is shown as offline unless
                    // the camera is to be hidden then, and any other status gets no item.
                    if (online || (camera.Status == 0 && !camera.BeofflineHide))
                        shown = Add(window, kCameraItem,
                                    CameraItemId(entry.DecDisTourID, entry.CameraId), camera.Name,
                                    kIdle, online ? kCameraOnlineImage : kCameraOfflineImage);
                    // The entry is made even without an item, so the map still knows the window
                    // and display tour of a camera that is not shown.
                    cameras_.Add(entry.CameraId, {shown, window, entry.DecDisTourID});
                }
            }
        }
    }
    if (strategy.IsEnable != 0) {
        item->State = kRunning;
        item->SetImages(kStrategyRunningImage);
        // Unlike an assignment, emplace leaves an entry that the wall already has.
        running_.emplace(strategy.MonitorWallID, item);
    }
    return true;
}

void StrategyTreeModel::SetStrategyRunning(StrategyItem& strategy, bool running) {
    strategy.SetState(running ? kRunning : kIdle,
                      running ? kStrategyRunningImage : kStrategyIdleImage);
}

// Descends only through running outputs and screens, so idle branches cost nothing. Auto-running
// windows return to auto-idle, which keeps their auto-decoding mark. The strategy item itself is
// not changed here.
void StrategyTreeModel::MarkStrategyIdle(StrategyItem& strategy) {
    for (const auto& output : strategy.Children) {
        if (output->State != kRunning) continue;
        output->SetState(kIdle, kOutputIdleImage);
        for (const auto& screen : output->Children) {
            if (screen->State != kRunning) continue;
            screen->SetState(kIdle, kScreenIdleImage);
            for (const auto& window : screen->Children) {
                if (window->State == kRunning)
                    window->SetState(kIdle, kWindowIdleImage);
                else if (window->State == kAutoRunning)
                    window->SetState(kAutoIdle, kWindowAutoIdleImage);
                else
                    continue;
                for (const auto& camera : window->Children) {
                    if (camera->State != kRunning) continue;
                    camera->SetState(kIdle, kCameraOnlineImage);
                    break;
                }
            }
            break;  // an output runs one screen
        }
    }
}

StrategyItem* StrategyTreeModel::AddItem(StrategyItem& parent, int kind, const std::string& id,
                                         const std::string& label, int image, int state) {
    return Add(&parent, kind, id, label, state, image);
}

namespace {

// The root counts as part of its own subtree, and a null item is in none, which lets camera
// entries without an item be tested.
bool InSubtree(const StrategyItem* item, const StrategyItem* root) {
    for (; item != nullptr; item = item->Parent)
        if (item == root) return true;
    return false;
}

}  // namespace

// The lookups are cleared first because the subtree test climbs Parent pointers, which must still
// lead through living items. Freeing the subtree earlier would leave the test reading freed
// memory.
void StrategyTreeModel::RemoveItem(StrategyItem& item) {
    cameras_.RemoveWhere([&](const CameraItemEntry& entry) {
        return InSubtree(entry.window, &item) || InSubtree(entry.camera, &item);
    });
    for (auto it = screenIntervals_.begin(); it != screenIntervals_.end();)
        it = InSubtree(it->first, &item) ? screenIntervals_.erase(it) : std::next(it);
    // Erasing returns the next valid iterator; advancing an erased one would be undefined.
    for (auto it = running_.begin(); it != running_.end();)
        it = InSubtree(it->second, &item) ? running_.erase(it) : std::next(it);
    // Pending repaints of the subtree are dropped with it.
    imageChanges_.erase(std::remove_if(imageChanges_.begin(), imageChanges_.end(),
                                       [&](StrategyItem* i) { return InSubtree(i, &item); }),
                        imageChanges_.end());
    StrategyItem* parent = item.Parent;
    if (parent == nullptr) return;  // walls stay
    auto& siblings = parent->Children;
    // Dropping the unique pointer frees the item with all its descendants, so the reference passed
    // in is dangling from here on.
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                  [&](const auto& child) { return child.get() == &item; }),
                   siblings.end());
}

// Stops at the first id that is not found. A path of wall and strategy ids, say "3" and "8",
// yields strategy "8" under wall "3".
StrategyItem* StrategyTreeModel::Find(const std::vector<std::string>& path) const {
    if (path.empty()) return nullptr;
    StrategyItem* item = Wall(path.front());
    for (size_t i = 1; i < path.size() && item != nullptr; ++i) item = item->Child(path[i]);
    return item;
}

// The reverse of Find: it climbs to the wall and puts each id in front, so the wall's comes first.
// Ids can outlive the item, where a pointer could not.
std::vector<std::string> StrategyTreeModel::PathOf(const StrategyItem& item) {
    std::vector<std::string> path;
    for (const StrategyItem* at = &item; at != nullptr; at = at->Parent)
        path.insert(path.begin(), at->Id);
    return path;
}

void StrategyTreeModel::SetRunningStrategy(const std::string& wallId, StrategyItem* strategy) {
    // Replaces the wall's earlier entry, if any, without changing the state or images of either
    // strategy.
    running_[wallId] = strategy;
}

std::vector<StrategyItem*> StrategyTreeModel::TakeImageChanges() {
    std::vector<StrategyItem*> taken;
    // The swap empties the model's list while keeping its address, which the items hold, so later
    // changes go on being noted there.
    taken.swap(imageChanges_);
    return taken;
}

}  // namespace panox
