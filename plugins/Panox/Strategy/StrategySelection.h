#pragma once
// What a selection in the strategy tree shows on the wall: the wall alone, or a strategy with
// the output, screen and window the selection lies in; a running strategy's cells and cameras
// are then marked again.
#include <string>

#include "Common/Domain/WallRecords.h"
#include "plugins/Panox/Strategy/StrategySync.h"

class StrategyStore;

namespace panox {

class StrategyTreeModel;
struct StrategyItem;

// The wall view as a selection uses it.
class IWallSelectionView : public IWallMarks {
public:
    virtual void ShowMonitorWall(std::string wallId) = 0;
    virtual void ShowStrategyOutput(KvDOMAIN::DecStrategy& strategy, std::string outputId,
                                    std::string screenId, std::string windowId) = 0;
};

void ShowSelection(const StrategyItem& selected, const StrategyTreeModel& model,
                   StrategyStore& store, IWallSelectionView& view);

// The running outputs' running screen, its running windows' running cameras, marked again.
void ShowRunningOnWall(const std::string& wallId, const StrategyItem* strategy,
                       IWallMarks& view);

}  // namespace panox
