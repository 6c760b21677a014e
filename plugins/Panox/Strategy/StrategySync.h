#pragma once
// How a run-state notice of the platform marks the strategy tree: the output, the screen it
// switched to, the window that decodes and the camera it shows become running, and the
// screen or camera that ran before in the same place goes idle; the wall is told which cells
// are active and what they show. GUI thread.
#include <string>

#include "Common/Domain/WallRecords.h"

namespace panox {

class StrategyTreeModel;
struct StrategyItem;

// What the wall view is told; the ids are wall, strategy, output and screen, then window,
// display tour and camera.
class IWallMarks {
public:
    virtual ~IWallMarks() = default;
    virtual void SetTourCellsActive(std::string wall, std::string strategy, std::string output,
                                    std::string screen) = 0;
    virtual void SetTourCellsIdle(std::string wall, std::string strategy, std::string output,
                                  std::string screen) = 0;
    virtual void ShowDisplayCamera(std::string wall, std::string strategy, std::string output,
                                   std::string screen, std::string window,
                                   std::string disTourId, std::string cameraId) = 0;
    virtual void ResetAllScreens(std::string wall) = 0;
};

// Applies one notice; what a failed step leaves is what the steps before it changed. Nothing
// while not subscribed.
void ApplySyncNotice(StrategyTreeModel& model, bool subscribed,
                     const KvDOMAIN::DecStrategySyncInfo& notice, IWallMarks* wall);

}  // namespace panox
