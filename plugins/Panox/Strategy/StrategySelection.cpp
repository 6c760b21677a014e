/*
 * Turns a selected tree item into calls on the wall view. It climbs from the item to its wall and
 * strategy, looks the strategy's record up in the store and shows it, then replays the running
 * marks if that strategy is the one running on the wall. The marks come last, since they apply to
 * the output just shown.
 */
#include "plugins/Panox/Strategy/StrategySelection.h"

#include "plugins/Panox/Strategy/StrategyStore.h"
#include "plugins/Panox/Strategy/StrategyTreeModel.h"

namespace panox {
namespace {

// The selected item's ancestor of a kind, the item itself included.
const StrategyItem* Up(const StrategyItem* item, int kind) {
    while (item != nullptr && item->Kind != kind) item = item->Parent;
    return item;
}

// Levels below the selection have no ancestor item and become empty ids; a selected output
// therefore passes its own id and empty screen and window ids.
std::string IdOf(const StrategyItem* item) { return item == nullptr ? std::string() : item->Id; }

}  // namespace

void ShowSelection(const StrategyItem& selected, const StrategyTreeModel& model,
                   StrategyStore& store, IWallSelectionView& view) {
    const StrategyItem* wall = Up(&selected, kWallItem);
    if (wall == nullptr) return;
    const StrategyItem* strategy = Up(&selected, kStrategyItem);
    if (selected.Kind == kWallItem) {
        if (wall->Children.empty()) {
            view.ShowMonitorWall(wall->Id);
            return;
        }
        // A selected wall stands for its first strategy, whether or not that one is running.
        strategy = wall->Children.front().get();
    }
    if (KvDOMAIN::DecStrategy* record = store.Find(strategy->Id))
        view.ShowStrategyOutput(*record, IdOf(Up(&selected, kOutputItem)),
                                IdOf(Up(&selected, kScreenItem)), IdOf(Up(&selected, kWindowItem)));
    // Comparing pointers is enough, because the running map points at the tree's own items.
    if (model.RunningStrategy(wall->Id) == strategy) ShowRunningOnWall(wall->Id, strategy, view);
}

void ShowRunningOnWall(const std::string& wallId, const StrategyItem* strategy,
                       IWallMarks& view) {
    if (strategy == nullptr || strategy->State != kRunning) return;
    // Follows running states downward and skips idle branches. Each output contributes its first
    // running screen, and each running window its first running camera, hence the two breaks.
    for (const auto& output : strategy->Children) {
        if (output->State != kRunning) continue;
        for (const auto& screen : output->Children) {
            if (screen->State != kRunning) continue;
            view.SetTourCellsActive(wallId, strategy->Id, output->Id, screen->Id);
            for (const auto& window : screen->Children) {
                if (window->State != kRunning && window->State != kAutoRunning) continue;
                for (const auto& camera : window->Children) {
                    if (camera->State != kRunning) continue;
                    view.ShowDisplayCamera(wallId, strategy->Id, output->Id, screen->Id, window->Id,
                                           camera->TourId(), camera->CameraId());
                    break;
                }
            }
            break;
        }
    }
}

}  // namespace panox
