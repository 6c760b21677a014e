#pragma once
// What the strategy tree shows, apart from the tree control: every wall with its strategies,
// outputs, screens, windows and cameras as items of a kind, a platform id, a running state
// and an image pair; the walls by id and the strategy that runs on each. The tree control
// mirrors it. GUI thread only: loaders and the synchronisation task hand their records over.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Common/Domain/ResourceRecords.h"
#include "Common/Domain/WallRecords.h"
#include "plugins/Panox/Wall/CameraItemMap.h"

namespace panox {

enum ItemKind { kWallItem = 9, kStrategyItem, kOutputItem, kScreenItem, kWindowItem, kCameraItem };
enum ItemState { kNoState = 2, kIdle = 6, kRunning = 7, kAutoIdle = 8, kAutoRunning = 9 };

struct StrategyItem {
    int Kind = 0;
    std::string Id;  // a camera's is CameraItemId(DecDisTourID, CameraId)
    std::string Label;
    int State = kNoState;
    int Extra = 0;  // a window's auto-decoding flag
    int Image = 0;
    int SelectedImage = 0;
    long Handle = 0;  // the tree control's item that shows it, 0 while it has none
    StrategyItem* Parent = nullptr;
    std::vector<std::unique_ptr<StrategyItem>> Children;
    // Where image changes are noted, so that the control repaints only those.
    std::vector<StrategyItem*>* ImageChanges = nullptr;

    void SetImages(int normal) {
        if (Image == normal && SelectedImage == normal + 1) return;
        Image = normal;
        SelectedImage = normal + 1;
        if (ImageChanges != nullptr) ImageChanges->push_back(this);
    }
    void SetState(int state, int normalImage) {
        State = state;
        SetImages(normalImage);
    }
    StrategyItem* Child(const std::string& id) const;
    // A camera item's display tour id: what precedes the first comma.
    std::string TourId() const { return Id.substr(0, Id.find(',')); }
    // A camera item's camera id: what follows the first comma.
    std::string CameraId() const { return Id.substr(Id.find(',') + 1); }
};

// The id of a camera item: its display tour's id and its camera's, joined by a comma.
inline std::string CameraItemId(const std::string& disTourId, const std::string& cameraId) {
    return disTourId + "," + cameraId;
}

class StrategyTreeModel {
public:
    using CameraLookup = std::function<KvDOMAIN::Camera(const std::string& cameraId)>;

    explicit StrategyTreeModel(CameraLookup camera) : camera_(std::move(camera)) {}
    StrategyTreeModel(const StrategyTreeModel&) = delete;
    StrategyTreeModel& operator=(const StrategyTreeModel&) = delete;

    // A wall at the top level; false when its id is already there.
    bool AddWall(const KvDOMAIN::MonitorWall& wall);
    // The strategy's subtree under its wall; false (nothing added) while the wall is not
    // there. A running strategy becomes its wall's running one unless the wall has one.
    bool BuildStrategySubtree(const KvDOMAIN::DecStrategy& strategy);

    StrategyItem* Wall(const std::string& wallId) const;
    StrategyItem* RunningStrategy(const std::string& wallId) const;
    size_t RunningCount() const { return running_.size(); }
    const std::map<std::string, StrategyItem*>& Running() const { return running_; }
    // The strategy shown idle or running again (its images 4/5 or 6/7); the running map
    // keeps it either way.
    void SetStrategyRunning(StrategyItem& strategy, bool running);
    // The running outputs, their running screen and its windows and cameras go idle.
    void MarkStrategyIdle(StrategyItem& strategy);
    // Items whose images changed since the last call, in order (an item may repeat).
    std::vector<StrategyItem*> TakeImageChanges();
    const std::vector<std::unique_ptr<StrategyItem>>& Walls() const { return walls_; }
    // The idle image of a camera item: online or offline.
    int CameraIdleImage(const std::string& cameraId) const;
    KvDOMAIN::Camera Camera(const std::string& cameraId) const { return camera_(cameraId); }

    // A new last child of the parent, idle unless stated.
    StrategyItem* AddItem(StrategyItem& parent, int kind, const std::string& id,
                          const std::string& label, int image, int state = kIdle);
    // The item and its subtree go, and with them their entries in the camera map, the screen
    // intervals and the running map, so that no entry names a freed item.
    void RemoveItem(StrategyItem& item);
    // The item the ids name from the wall down (wall, strategy, output ...); null when any is
    // missing.
    StrategyItem* Find(const std::vector<std::string>& path) const;
    static std::vector<std::string> PathOf(const StrategyItem& item);

    void SetRunningStrategy(const std::string& wallId, StrategyItem* strategy);
    void ClearRunningStrategy(const std::string& wallId) { running_.erase(wallId); }
    CameraItemMap& Cameras() { return cameras_; }
    // The camera interval of each screen, in seconds.
    std::map<const StrategyItem*, int>& ScreenIntervals() { return screenIntervals_; }

private:
    CameraLookup camera_;
    std::vector<std::unique_ptr<StrategyItem>> walls_;
    std::map<std::string, StrategyItem*> wallIndex_;
    std::map<std::string, StrategyItem*> running_;
    std::vector<StrategyItem*> imageChanges_;
    CameraItemMap cameras_;
    std::map<const StrategyItem*, int> screenIntervals_;
};

}  // namespace panox
