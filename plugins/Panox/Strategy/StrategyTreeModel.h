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

namespace panox {

enum ItemKind { kWallItem = 9, kStrategyItem, kOutputItem, kScreenItem, kWindowItem, kCameraItem };
enum ItemState { kNoState = 2, kIdle = 6, kRunning = 7, kAutoIdle = 8, kAutoRunning = 9 };

struct StrategyItem {
    int Kind = 0;
    std::string Id;  // a camera's is "DecDisTourID,CameraId"
    std::string Label;
    int State = kNoState;
    int Extra = 0;  // a window's auto-decoding flag
    int Image = 0;
    int SelectedImage = 0;
    StrategyItem* Parent = nullptr;
    std::vector<std::unique_ptr<StrategyItem>> Children;

    void SetImages(int normal) {
        Image = normal;
        SelectedImage = normal + 1;
    }
    StrategyItem* Child(const std::string& id) const;
};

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
    const std::vector<std::unique_ptr<StrategyItem>>& Walls() const { return walls_; }
    // The idle image of a camera item: online or offline.
    int CameraIdleImage(const std::string& cameraId) const;
    KvDOMAIN::Camera Camera(const std::string& cameraId) const { return camera_(cameraId); }

private:
    CameraLookup camera_;
    std::vector<std::unique_ptr<StrategyItem>> walls_;
    std::map<std::string, StrategyItem*> wallIndex_;
    std::map<std::string, StrategyItem*> running_;
};

}  // namespace panox
